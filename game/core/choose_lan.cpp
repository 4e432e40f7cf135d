#include "game/core/choose_lan.h"

#include "engine/scene/object.h"
#include "engine/store/save_store.h"

namespace game {

void ChooseLan::describe(engine::Fields<ChooseLan> &fields)
{
	fields.add("Check", &ChooseLan::Check);
	fields.action("englsh", &ChooseLan::englsh);
	fields.action("Prsian", &ChooseLan::Prsian);
}

void ChooseLan::onBegin()
{
	const std::string &language = store().getString("Zabane Bazi");
	if(language == "English" || language == "Farsi")
		close();
}

void ChooseLan::englsh()
{
	choose("English");
}

void ChooseLan::Prsian()
{
	choose("Farsi");
}

void ChooseLan::choose(std::string_view language)
{
	store().setString("Zabane Bazi", language);
	close();
}

void ChooseLan::close()
{
	object().setActive(false);
	if(IfEnglish *target = Check.get())
		target->Check();
}

} // namespace game
