#pragma once
// Handles to scene objects that read null once the object or its scene is gone.

#include <cstdint>

namespace engine {

struct ObjectId {
	std::uint32_t index = 0;       // slot in the scene's object table
	std::uint32_t generation = 0;  // slot generation; 0 is never issued, so a default id is null
	std::uint32_t sceneSerial = 0; // which loaded scene issued it

	bool isNull() const { return generation == 0; }
	bool operator==(const ObjectId &) const = default;
};

} // namespace engine
