#include "engine/input/input.h"

#include <algorithm>

namespace engine {

bool Input::keyHeld(std::string_view key) const
{
	return std::find(keysHeld_.begin(), keysHeld_.end(), key) != keysHeld_.end();
}

bool Input::keyPressed(std::string_view key) const
{
	return std::find(keysPressed_.begin(), keysPressed_.end(), key) != keysPressed_.end();
}

void Input::keyDown(const std::string &key)
{
	if(keyHeld(key))
		return;
	keysHeld_.push_back(key);
	keysPressed_.push_back(key);
}

void Input::keyUp(const std::string &key)
{
	std::erase(keysHeld_, key);
}

void Input::fingerDown(int finger, Vec2 screen, bool onUi)
{
	fingerUp(finger);
	touches_.push_back({finger, screen, {}, onUi, true});
}

void Input::fingerMove(int finger, Vec2 screen)
{
	for(Touch &t : touches_)
		if(t.finger == finger) {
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
	wheel = 0;
	for(Touch &t : touches_) {
		t.delta = {};
		t.began = false;
	}
}

} // namespace engine
