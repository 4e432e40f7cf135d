#pragma once
// A rewarded-ad placement as the rest of the game reaches it: whatever shows a placement's panel (a
// delivery's reward panel) asks it to load an ad through this, without knowing the ads themselves.

namespace engine {
class GameObject;
}

namespace game {

class AdLoader {
public:
	virtual ~AdLoader() = default;
	// Asks the ad network for an ad to show; its show control comes on when one is ready.
	virtual void Request() = 0;
};

// Asks every placement on an object and under it (inactive ones too) to load an ad; returns how many.
int requestAds(engine::GameObject &object);

} // namespace game
