/*
 * Runs one purchasable rank against the save store. Creation caches the object's parts, begin
 * marks a rank already owned, each tick refreshes the points and tests whether a locked rank can
 * open, and a press pays and records the rank. The saved number under SkillName is shared by the
 * ranks of a skill, so one button's purchase is what opens the next.
 */
#include "game/player/skill.h"

#include "engine/store/save_store.h"
#include "game/core/keys.h"

namespace game {

void Skill::describe(engine::Fields<Skill> &fields)
{
	fields.add("SkillName", &Skill::SkillName).required();
	fields.add("skillNum", &Skill::skillNum).atLeast(1);
	fields.add("AblityNeed", &Skill::AblityNeed).atLeast(0);
	fields.add("Qofl", &Skill::Qofl);
	fields.add("UnlockSp", &Skill::UnlockSp);
	fields.state("Ablity", &Skill::Ablity);
	fields.state("Ax", &Skill::Ax);
	fields.state("Tedad", &Skill::Tedad);
	fields.state("Btn", &Skill::Btn);
	fields.action("Activate", &Skill::Activate);
}

void Skill::onCreate()
{
	Ax = engine::refTo<engine::Image>(get<engine::Image>());
	Btn = engine::refTo<engine::Button>(get<engine::Button>());
	if(!object().children().empty())
		Tedad = engine::refTo(object().children().front());
}

void Skill::onBegin()
{
	// The saved value is the highest rank learned, so with 2 saved, ranks 1 and 2 both show as
	// spent.
	if(store().getInt(SkillName) >= skillNum) {
		spend();
		if(Qofl)
			if(engine::Image *image = Ax.get(); image && !UnlockSp.empty())
				image->sprite = UnlockSp;
	}
}

void Skill::onTick()
{
	Ablity = store().getInt(core_keys::kPoint);
	// The previous rank learned (skillNum - 1 without overflow: skillNum is at least 1).
	if(Qofl && store().getInt(SkillName) >= skillNum - 1) {
		if(engine::Image *image = Ax.get(); image && !UnlockSp.empty())
			image->sprite = UnlockSp;
		// Clearing the lock keeps this block from running again on later ticks.
		Qofl = false;
		if(engine::GameObject *price = Tedad.get())
			price->setActive(true);
	}
}

void Skill::Activate()
{
	// The points are read now rather than from the last frame, and taken off in one step.
	Ablity = store().getInt(core_keys::kPoint);
	if(Ablity < AblityNeed || Qofl)
		return;
	store().addInt(core_keys::kPoint, -AblityNeed);
	Ablity = store().getInt(core_keys::kPoint);
	spend();
	store().setInt(SkillName, skillNum);
}

void Skill::spend()
{
	if(engine::Image *image = Ax.get())
		image->color = kLearned;
	if(engine::Button *button = Btn.get())
		button->interactable = false;
	if(engine::GameObject *price = Tedad.get())
		price->destroy();
}

} // namespace game
