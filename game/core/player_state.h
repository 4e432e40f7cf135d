#pragma once
// What the camera, the HUD and the beds read of the player or do to him, without knowing his components.

namespace game {

// A swing or shot is under way (the camera holds its zoom meanwhile).
class AttackState {
public:
	virtual ~AttackState() = default;
	virtual bool attacking() const = 0;
};

// The player rides the horse (buttons that only work on foot hide meanwhile).
class RidingState {
public:
	virtual ~RidingState() = default;
	virtual bool riding() const = 0;
};

// The player's eyes, which a bed shuts.
class Eyes {
public:
	virtual ~Eyes() = default;
	// Shut for good: the blinking stops until the scene is loaded again.
	virtual void shutForGood() = 0;
};

} // namespace game
