#include "game/farm/farm_cursor.h"

#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui.h"
#include "game/farm/farm_things.h"

#include <cmath>
#include <limits>
#include <string>

namespace game {

namespace {

// The plots the cursor may stand on: every shown object tagged "FarmG" with a plot on it.
std::vector<engine::GameObject *> plotsIn(const engine::Scene &scene)
{
	std::vector<engine::GameObject *> plots;
	for(engine::GameObject *o : scene.findAllByTag("FarmG"))
		if(o->activeInHierarchy() && o->get<FarmThings>())
			plots.push_back(o);
	return plots;
}

// The push of the move input as one of the four directions, or zero under the threshold.
engine::Vec2 pushOf(engine::Vec2 move)
{
	const float ax = std::fabs(move.x);
	const float ay = std::fabs(move.y);
	if(std::max(ax, ay) < FarmCursor::kPushThreshold)
		return {};
	if(ax >= ay)
		return {move.x > 0 ? 1.0f : -1.0f, 0};
	return {0, move.y > 0 ? 1.0f : -1.0f};
}

// A seed button presses as a finger would: its click calls, or the seed operation when it has no button.
void press(engine::GameObject &button)
{
	if(!button.activeInHierarchy())
		return;
	if(auto *b = button.get<engine::Button>()) {
		if(b->interactable)
			for(const engine::Call &c : std::vector<engine::Call>(b->onClick))
				c.invoke();
		return;
	}
	if(auto *seed = button.get<BazrSelect>())
		seed->Bazr();
}

} // namespace

void FarmCursor::describe(engine::Fields<FarmCursor> &fields)
{
	fields.add("frame", &FarmCursor::frame).required();
	fields.add("seedBar", &FarmCursor::seedBar);
	fields.state("plot", &FarmCursor::plot);
	fields.state("held", &FarmCursor::held);
	fields.state("heldFor", &FarmCursor::heldFor);
	fields.state("fresh", &FarmCursor::fresh);
	fields.action("Use", &FarmCursor::Use);
	fields.action("Seed", &FarmCursor::Seed);
}

void FarmCursor::onShown()
{
	fresh = true;
	held = {};
	heldFor = 0;
	startNearPlayer();
}

void FarmCursor::startNearPlayer()
{
	engine::GameObject *player = scene().findByTag("Player");
	const engine::Vec2 from = player ? player->worldPosition().xy() : engine::Vec2{};
	engine::GameObject *best = nullptr;
	float bestDistance = std::numeric_limits<float>::max();
	for(engine::GameObject *o : plotsIn(scene())) {
		const float d = (o->worldPosition().xy() - from).length();
		if(d < bestDistance) {
			bestDistance = d;
			best = o;
		}
	}
	place(best);
}

void FarmCursor::onHidden()
{
	plot = {};
	if(engine::GameObject *f = frame.get())
		f->setActive(false);
}

void FarmCursor::place(engine::GameObject *to)
{
	plot = engine::refTo(to);
	engine::GameObject *f = frame.get();
	if(!f)
		return;
	f->setActive(to != nullptr);
	if(to)
		f->setWorldPosition(to->worldPosition().xy());
}

void FarmCursor::Step(engine::Vec2 direction)
{
	engine::GameObject *at = plot.get();
	if(!at || !at->activeInHierarchy()) {
		startNearPlayer();
		return;
	}
	const engine::Vec2 from = at->worldPosition().xy();
	const engine::Vec2 side{-direction.y, direction.x};
	engine::GameObject *best = nullptr;
	float bestScore = std::numeric_limits<float>::max();
	for(engine::GameObject *o : plotsIn(scene())) {
		const engine::Vec2 d = o->worldPosition().xy() - from;
		const float along = d.x * direction.x + d.y * direction.y;
		const float across = std::fabs(d.x * side.x + d.y * side.y);
		// Only plots ahead within a 45 degree cone; a plot in line beats a nearer one off to the side.
		if(along <= 0.01f || across > along)
			continue;
		const float score = along + 2 * across;
		if(score < bestScore) {
			bestScore = score;
			best = o;
		}
	}
	if(best)
		place(best);
}

void FarmCursor::Use()
{
	engine::GameObject *at = plot.get();
	if(!at || !at->activeInHierarchy())
		return;
	// The plots take taps only while the view has turned them on; the cursor obeys the same switch.
	FarmThings *things = at->get<FarmThings>();
	if(things && things->live())
		things->onTap();
}

void FarmCursor::Seed(int number)
{
	engine::GameObject *bar = seedBar.get();
	if(!bar)
		return;
	std::vector<engine::GameObject *> buttons;
	for(engine::GameObject *child : bar->children())
		if(child->get<BazrSelect>())
			buttons.push_back(child);
	if(number == 0) {
		// Pressing the selected seed's button again is how a seed is put away.
		for(engine::GameObject *b : buttons)
			if(b->get<BazrSelect>()->esm == FarmThings::BazrName)
				press(*b);
		return;
	}
	if(number >= 1 && number <= static_cast<int>(buttons.size()))
		press(*buttons[static_cast<std::size_t>(number - 1)]);
}

void FarmCursor::onTick()
{
	if(engine::ui::coveredByScreen(object()))
		return; // a screen (settings) is open over the farm view
	const engine::Input &input = engine().input;
	const engine::Vec2 push = pushOf(input.move());
	if(push.x == 0 && push.y == 0) {
		held = {};
		heldFor = 0;
	} else if(push.x != held.x || push.y != held.y) {
		held = push;
		heldFor = 0;
		Step(push);
	} else {
		heldFor += time().unscaledDt;
		if(heldFor >= kRepeatSeconds) {
			heldFor = 0;
			Step(push);
		}
	}

	if(!fresh && input.actionPressed("use"))
		Use();
	fresh = false;

	for(int n = 0; n <= 9; ++n)
		if(input.keyPressed(std::to_string(n)))
			Seed(n);
}

} // namespace game
