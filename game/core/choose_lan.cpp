/*
 * Keeps a language panel open until one of two known languages is saved. Both buttons go through
 * choose, and a saved choice found at begin goes straight to close, so the linked switch is
 * refreshed either way.
 */
#include "game/core/choose_lan.h"

#include "engine/scene/object.h"
#include "engine/store/save_store.h"
#include "game/core/keys.h"

namespace game {

void ChooseLan::describe(engine::Fields<ChooseLan> &fields)
{
	fields.add("Check", &ChooseLan::Check);
	fields.action("englsh", &ChooseLan::englsh);
	fields.action("Prsian", &ChooseLan::Prsian);
}

void ChooseLan::onBegin()
{
	const std::string &language = store().getString(core_keys::kLanguage);
	if(language == core_keys::kEnglish || language == core_keys::kFarsi)
		close();
}

void ChooseLan::englsh()
{
	choose(core_keys::kEnglish);
}

void ChooseLan::Prsian()
{
	choose(core_keys::kFarsi);
}

void ChooseLan::choose(std::string_view language)
{
	// Saved before close, so the linked switch's Check runs with the new language already stored.
	store().setString(core_keys::kLanguage, language);
	close();
}

void ChooseLan::close()
{
	object().setActive(false);
	if(IfEnglish *target = Check.get())
		target->Check();
}

} // namespace game
