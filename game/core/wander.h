#pragma once
// Something that wanders about on its own and can be made to stand still: a barn animal that is milked or
// shorn stops walking for a moment, whoever moves it.

namespace game {

class Wandering {
public:
	virtual ~Wandering() = default;
	// The wandering speed factor: 0 stands still, a positive value walks again.
	virtual void setWanderSpeed(float speed) = 0;
};

} // namespace game
