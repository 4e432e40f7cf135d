#pragma once
// A door whose destination another subsystem may change (the wedding sends the house door to the
// married home).

#include <string>

namespace game {

class DoorDestination {
public:
	virtual ~DoorDestination() = default;
	// The scene the door opens from now on.
	virtual void setDestination(const std::string &scene) = 0;
};

} // namespace game
