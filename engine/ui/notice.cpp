/*
 * Joins the engine's waiting notices into one text, one per line, shows it on the same object's
 * label and hides it after a wait in real time. Without a label the notices stay queued.
 */
#include "engine/ui/notice.h"

#include "engine/runtime/engine.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"

namespace engine {

void NoticeLabel::describe(Fields<NoticeLabel> &fields)
{
	fields.add("seconds", &NoticeLabel::seconds).atLeast(0);
	fields.state("shown", &NoticeLabel::shown);
}

void NoticeLabel::onBegin()
{
	Label *label = get<Label>();
	if(engine().notices.empty() || !label) {
		if(label)
			label->setEnabled(false);
		return;
	}
	// Each message is shown once, on the first screen that has a notice label.
	for(const std::string &n : engine().notices)
		shown += (shown.empty() ? "" : "\n") + n;
	engine().notices.clear();
	label->text = shown;
	label->setEnabled(true);
	routines().start("hideLater", hideLater());
}

Routine NoticeLabel::hideLater()
{
	co_await WaitRealSeconds{seconds};
	// Looked up again because the label may have gone during the wait.
	if(Label *label = get<Label>())
		label->setEnabled(false);
	shown.clear();
}

} // namespace engine
