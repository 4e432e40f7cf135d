/*
 * Turns press, release and touch events into the per-frame state that the queries read. Down
 * events fill a held list and a pressed list, while up events shrink only the held one, so a tap
 * that starts and ends within one frame still counts as pressed. Each frame, endPointerEvents()
 * runs after the pointer events to work out the pinch, and endFrame() comes last to empty whatever
 * lasts a single frame.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace engine {

namespace {

bool contains(const std::vector<std::string> &list, std::string_view name)
{
	return std::find(list.begin(), list.end(), name) != list.end();
}

} // namespace

std::vector<ActionBinding> defaultBindings()
{
	return {{"attack", {"space", "j"}, {"x", "rb"}},
	        {"use", {"e", "return", "k"}, {"a"}},
	        {"inventory", {"i", "tab"}, {"y"}},
	        {"back", {"escape", "backspace", "acback"}, {"b"}},
	        {"confirm", {"return"}, {"a"}},
	        {"axe", {"1"}, {"dpleft"}},
	        {"pickaxe", {"2"}, {"dpup"}},
	        {"weapon", {"3"}, {"dpright"}},
	        {"gun", {"4"}, {"dpdown"}},
	        {"whistle", {"h"}, {"lb"}},
	        {"dog", {"g"}, {"back"}}};
}

bool Input::keyHeld(std::string_view key) const
{
	return contains(keysHeld_, key);
}

bool Input::keyPressed(std::string_view key) const
{
	return contains(keysPressed_, key);
}

void Input::keyDown(const std::string &key)
{
	// A repeated down event for a held key is ignored, so keyPressed() is true only in the frame
	// the key first went down.
	if(keyHeld(key))
		return;
	keysHeld_.push_back(key);
	keysPressed_.push_back(key);
}

void Input::keyUp(const std::string &key)
{
	std::erase(keysHeld_, key);
}

bool Input::buttonHeld(std::string_view button) const
{
	return contains(buttonsHeld_, button);
}

bool Input::buttonPressed(std::string_view button) const
{
	return contains(buttonsPressed_, button);
}

void Input::buttonDown(const std::string &button)
{
	if(buttonHeld(button))
		return;
	buttonsHeld_.push_back(button);
	buttonsPressed_.push_back(button);
}

void Input::buttonUp(const std::string &button)
{
	std::erase(buttonsHeld_, button);
}

Vec2 Input::move() const
{
	auto held = [&](std::string_view a, std::string_view b) { return keyHeld(a) || keyHeld(b); };
	// Opposite keys cancel out: with d and a both held, x is 1 - 1 = 0.
	Vec2 v{static_cast<float>(held("d", "right")) - static_cast<float>(held("a", "left")),
	       static_cast<float>(held("w", "up")) - static_cast<float>(held("s", "down"))};
	v = v + gamepadStick;
	const float length = v.length();
	// Keys and stick can add up to more than 1: w and d give (1, 1), length 1.41, scaled to about
	// (0.71, 0.71). Shorter vectors pass unchanged, so a half-pushed stick stays slow and zero is
	// never divided.
	return length > 1 ? Vec2{v.x / length, v.y / length} : v;
}

bool Input::actionHeld(std::string_view action) const
{
	// The search goes on past a matching binding, so several entries with the same action name all
	// count.
	for(const ActionBinding &b : bindings)
		if(b.action == action) {
			for(const std::string &k : b.keys)
				if(keyHeld(k))
					return true;
			for(const std::string &p : b.buttons)
				if(buttonHeld(p))
					return true;
		}
	return false;
}

bool Input::actionPressed(std::string_view action) const
{
	for(const ActionBinding &b : bindings)
		if(b.action == action) {
			for(const std::string &k : b.keys)
				if(keyPressed(k))
					return true;
			for(const std::string &p : b.buttons)
				if(buttonPressed(p))
					return true;
		}
	return false;
}

void Input::releaseAll()
{
	keysHeld_.clear();
	buttonsHeld_.clear();
	gamepadStick = {};
}

void Input::fingerDown(int finger, Vec2 screen, bool onUi)
{
	// Drops an earlier touch with this id, so an id is listed once and the new press goes last in
	// the order.
	fingerUp(finger);
	touches_.push_back({finger, screen, {}, onUi, true});
}

void Input::fingerMove(int finger, Vec2 screen)
{
	for(Touch &t : touches_)
		if(t.finger == finger) {
			// Several moves in one frame add up: x going from 10 to 14 to 20 gives a delta of 10.
			t.delta = t.delta + (screen - t.screen);
			t.screen = screen;
		}
}

void Input::fingerUp(int finger)
{
	std::erase_if(touches_, [&](const Touch &t) { return t.finger == finger; });
}

void Input::endPointerEvents()
{
	// The pinch uses the first two fingers that did not start on a widget (the joystick is not a pinch).
	const Touch *a = nullptr, *b = nullptr;
	for(const Touch &t : touches_)
		if(!t.onUi) {
			if(!a)
				a = &t;
			else if(!b)
				b = &t;
		}
	pinchDelta_ = wheel;
	if(a && b) {
		const float d = (a->screen - b->screen).length();
		// -1 means no pair was measured last time, so the first frame of a pinch only records the
		// distance. After that, fingers going from 100 to 130 pixels apart add 30.
		if(lastPinchDistance_ >= 0)
			pinchDelta_ += d - lastPinchDistance_;
		lastPinchDistance_ = d;
	} else {
		lastPinchDistance_ = -1;
	}
}

void Input::endFrame()
{
	keysPressed_.clear();
	buttonsPressed_.clear();
	wheel = 0;
	for(Touch &t : touches_) {
		t.delta = {};
		t.began = false;
	}
}

} // namespace engine
