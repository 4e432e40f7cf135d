/*
 * Overwrites the text of the label on its own object at begin when the saved language is English.
 * Any other language leaves the scene's text; a missing label gives a warning.
 */
#include "game/core/english_txt.h"

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui.h"
#include "game/core/keys.h"

namespace game {

void EnglishTxt::describe(engine::Fields<EnglishTxt> &fields)
{
	fields.add("matn", &EnglishTxt::matn);
}

void EnglishTxt::onBegin()
{
	if(store().getString(core_keys::kLanguage) != core_keys::kEnglish)
		return;
	if(engine::Label *label = get<engine::Label>())
		label->text = matn;
	else
		warn("no Label on this object to write \"" + matn + "\" to");
}

} // namespace game
