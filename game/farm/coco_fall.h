#pragma once
// CocoFall: the coconuts of a palm, which hang still until the palm is felled and then fly to the player.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"

#include <vector>

namespace game {

class CocoFall final : public engine::Component {
public:
	std::vector<engine::ObjectRef> Cocos; // coconut pick-ups whose ItemMove and circle collider start off

	// Holds the coconuts still: their pick-up behaviour and collider are off until the palm falls.
	void onCreate() override;
	// The palm fell: each coconut's pick-up behaviour and collider are switched on; then this goes away.
	void Farm();

	static void describe(engine::Fields<CocoFall> &fields);
};

} // namespace game
