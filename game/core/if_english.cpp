/*
 * Compares the saved language with the two known values and sets the two objects to opposite
 * states, at begin and whenever the Check action runs.
 */
#include "game/core/if_english.h"

#include "engine/scene/object.h"
#include "engine/store/save_store.h"
#include "game/core/keys.h"

namespace game {

void IfEnglish::describe(engine::Fields<IfEnglish> &fields)
{
	fields.add("englisi", &IfEnglish::englisi);
	fields.add("farsi", &IfEnglish::farsi);
	fields.action("Check", &IfEnglish::Check);
}

void IfEnglish::onBegin()
{
	Check();
}

void IfEnglish::Check()
{
	const std::string &language = store().getString(core_keys::kLanguage);
	bool english;
	if(language == core_keys::kEnglish)
		english = true;
	else if(language == core_keys::kFarsi)
		english = false;
	else
		return;
	// Each reference is tested on its own, so with one empty the other still switches.
	if(engine::GameObject *o = englisi.get())
		o->setActive(english);
	if(engine::GameObject *o = farsi.get())
		o->setActive(!english);
}

} // namespace game
