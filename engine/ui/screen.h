#pragma once
// The screen stack: every screen (inventory, settings, skills, shops, crafting, death, any panel that takes
// over the play view) carries a `Screen` on the object that is active while it is open. Opening puts it on
// top of its scene's stack; only the top screen's widgets take presses and keys, the back action closes it
// through its own close operation, and the game stands still while any screen that pauses is open.

#include "engine/scene/call.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Screen final : public Component {
public:
	std::vector<Call>
	    close;        // the screen's own close operation, called by the back action; empty: hide the object
	bool back = true; // the back action closes it; off for screens that must be answered (death, cut-scenes)
	std::string action;     // an input action whose keys close it too (the key that opened it: "inventory"),
	                        // except a press that also presses the focused button of its panel
	bool pauses = false;    // the game stands still (time scale 0) while it is open
	bool passWorld = false; // presses beside its widgets still reach the world (a view over the fields)
	bool open = false;      // state: on the stack now

	void onShown() override;  // goes on top of the stack
	void onHidden() override; // leaves the stack
	void onTick() override;   // the top screen answers the back action and its own action

	// Closes it as the back action does (its close operation), whether or not back is allowed.
	void Close();

	static void describe(Fields<Screen> &fields);

private:
	std::uint64_t openedFrame_ = 0; // the frame it opened in, when the key that opened it is still fresh
};

// The open screens of a scene, bottom first; a scene service, so it lives and dies with its scene.
class ScreenStack final : public SceneService {
public:
	explicit ScreenStack(Scene &scene) : scene_(&scene) {}
	~ScreenStack() override; // a scene replaced under a pausing screen lets the game run again

	// The top open screen, or nullptr.
	Screen *top() const;
	const std::vector<Ref<Screen>> &open() const { return open_; }
	// How many open screens pause the game.
	int pausing() const { return pausing_; }
	// Whether an object is below the top screen: its presses and keys are blocked.
	bool covers(const GameObject &object) const;
	// Whether presses that hit no widget of the top screen are kept from the world.
	bool blocksWorld() const;

	// Called by Screen as it opens and closes.
	void push(Screen &screen);
	void remove(Screen &screen);
	// One back or close key per frame: false when one was answered already this frame.
	bool takeKey(std::uint64_t frame);
	// A key closed a screen in this frame, so no button under it takes that press as well.
	bool keyTaken(std::uint64_t frame) const { return keyFrame_ == frame && frame != 0; }

private:
	Scene *scene_;                  // whose screens these are
	std::vector<Ref<Screen>> open_; // bottom to top
	int pausing_ = 0;               // open screens that pause the game
	float resumeScale_ = 1;         // the time scale the first pausing screen stopped
	std::uint64_t keyFrame_ = 0;    // the last frame a key closed a screen (0: none yet)
};

namespace ui {

// The scene's screen stack, or nullptr while no screen ever opened in it.
const ScreenStack *screensOf(const Scene &scene);
// Whether an object is under an open screen other than the top one, or outside the top screen: its
// presses and keys are blocked.
bool coveredByScreen(const GameObject &object);
// Whether world input (taps, zoom) is blocked by the open screen.
bool worldBlocked(const Scene &scene);
// Whether a key closed a screen this frame (buttons then leave that press alone).
bool screenKeyTaken(const Scene &scene);
// Whether the object carries a screen on the stack: it is drawn after the rest of its canvas, not in place.
bool drawnAsOpenScreen(const GameObject &object);
// The open screens of one canvas, bottom first: drawn after its other widgets, so above every HUD button.
std::vector<const GameObject *> openScreensOn(const GameObject &canvas);

} // namespace ui

} // namespace engine
