#pragma once
// LevelUp: once a second, turns enough experience into a level and a skill point.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"
#include "game/core/experience.h"

#include <cstdint>

namespace game {

class PlayerHealthStafs;

// Experience needed to go from `level` to the next: level x 215 + 50 (clamped to the int range).
std::int32_t xpNeedFor(std::int32_t level);

// One per playable scene, usually on the player. The experience label lags the store by a second.
class LevelUp final : public engine::Component, public ExperienceReading {
public:
	engine::Ref<engine::Label> lvlText;          // the level on the skill screen; may be empty
	engine::Ref<engine::Label> lvlTextGame;      // the level on the play screen; may be empty
	engine::Ref<engine::Label> xpText;           // "experience / needed"; may be empty
	engine::ObjectRef Particl;                   // the level-up effect, shown at each new level
	engine::Ref<PlayerHealthStafs> PlayerHealth; // the player's meters; found in the scene when empty
	float interval = 1;                          // seconds of game time between two checks

	int index = 0;      // state: the level, read from "level" at start
	int currenXp = 0;   // state: "xp" as read at the last check, plus what addExperience gave since
	int XpNeed = 0;     // state: experience needed for the next level
	float nextTime = 0; // state: game time of the next check, seconds since the scene started

	void onBegin() override; // reads the level; the first check runs on this frame's tick
	void onTick() override;  // the once-a-second check
	// Experience given through addExperience counts at the next check (saturating).
	void experienceAdded(std::int32_t amount) override;

	static void describe(engine::Fields<LevelUp> &fields);

private:
	void check(); // one check: label, level-up, label, and a fresh read of "xp"
};

} // namespace game
