/*
 * Puts a text on screen by copying a template and writing into the copy's labels. showMessage does
 * the work; SayMessage reaches it from the Say action or, with onShow set, from its tick. Template
 * and text are both looked up before anything changes, so a failed lookup leaves the current
 * message up.
 */
#include "game/core/message.h"

#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/runtime/engine.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui.h"
#include "game/core/keys.h"

namespace game {

namespace {
constexpr const char *kTemplate = "message"; // the template a message is shown in
constexpr const char *kName = "Message";     // its copy's name, so a new message replaces the old
} // namespace

void showMessage(engine::Scene &scene, std::string_view textId)
{
	engine::Engine &e = scene.engine();
	const engine::TemplateRef tmpl{kTemplate, e.content().findTemplate(kTemplate)};
	if(!tmpl)
		return;
	const bool english = e.store().getString(core_keys::kLanguage) == core_keys::kEnglish;
	const std::string *text = e.content().text(english ? "en" : "fa", textId);
	if(!text) {
		engine::log::warn("message \"" + std::string(textId) + "\" has no text");
		return;
	}
	// Old messages go before the copy is made, because the copy bears the same name and this loop
	// would destroy it too.
	for(engine::GameObject *old : scene.roots())
		if(old->name == kName && !old->destroyed())
			old->destroy();
	engine::GameObject *copy = scene.instantiate(tmpl, {0, 0, 0}, 0, nullptr, kName);
	if(!copy)
		return;
	// Climbs the parents of each object: p ends at copy for the copy itself and what lies under
	// it, at null for the rest.
	scene.forEachObject([&](engine::GameObject &o) {
		engine::GameObject *p = &o;
		while(p && p != copy)
			p = p->parent();
		if(p)
			if(auto *label = o.get<engine::Label>())
				label->text = *text;
		return true;
	});
}

void SayMessage::describe(engine::Fields<SayMessage> &fields)
{
	fields.add("onShow", &SayMessage::onShow);
	fields.action("Say", &SayMessage::Say);
}

void SayMessage::onTick()
{
	if(onShow.empty())
		return;
	showMessage(scene(), onShow);
	object().setActive(false);
}

void SayMessage::Say(std::string textId)
{
	showMessage(scene(), textId);
}

} // namespace game
