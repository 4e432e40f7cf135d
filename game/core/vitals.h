#pragma once
// The player's four meters as the rest of the game uses them (sleeping, tools, tilling, fishing),
// whoever keeps them.

#include <string_view>

namespace engine {
class GameObject;
class SaveStore;
class Scene;
} // namespace engine

namespace game {

// The four meters.
enum class Meter { Health, Water, Food, Energy };

class Vitals {
public:
	virtual ~Vitals() = default;
	virtual float meter(Meter which) const = 0;          // the current value
	virtual void setMeter(Meter which, float value) = 0; // a new current value, unchecked
	virtual float maximum(Meter which) const = 0;        // the meter's maximum now
	virtual void saveMeters() = 0;                       // writes the four meters to the store
};

// The player's vitals: on `player` when it has them, else the first in the scene (inactive ones too).
Vitals *findVitals(const engine::Scene &scene, const engine::GameObject *player = nullptr);

// A saved meter value: an infinity (a damaged save) reads as full (`max`) or empty, never as itself.
float savedMeter(const engine::SaveStore &store, std::string_view key, float max);

// Whether there is energy left for an action (none without vitals).
bool hasEnergy(const Vitals *vitals);

// An action's cost: energy goes down by `amount` and may go below 0 (a started action finishes).
void spendEnergy(Vitals *vitals, float amount = 1);

} // namespace game
