#pragma once
// How many of an item one pick-up adds; whatever doubles pick-ups (the double-collection period) says so
// through the contract below, so item collectors of any subsystem count alike.

#include <cstdint>

namespace engine {
class Scene;
}

namespace game {

class PickUpDoubler {
public:
	virtual ~PickUpDoubler() = default;
	// Whether pick-ups count twice now.
	virtual bool doublesPickUps() const = 0;
};

// 2 while an active object's PickUpDoubler says so, else 1. Every item collector adds this much per item.
std::int32_t pickUpCount(const engine::Scene &scene);

} // namespace game
