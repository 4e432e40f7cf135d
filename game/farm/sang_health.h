#pragma once
// SangHealth: a rock broken by the axe or the pickaxe; gone for GrowDays days, then it stands again.
// The day it broke is saved under the rock's object name, and its state key says whether it is down.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/scene/template_ref.h"
#include "game/core/hurt.h"

#include <string>

namespace engine {
class Animator;
}

namespace game {

// Saved rock states (the string under farm_keys::rockStateKey).
inline constexpr const char *kRockBroken = "DesShode"; // broken, gone until its days are over
inline constexpr const char *kRockStanding = "Salem";  // stands again

class SangHealth final : public engine::Component, public Hurtable {
public:
	int MaxHealth = 10;              // health of a whole rock
	int Xp = 0;                      // experience for breaking it
	int GrowDays = 3;                // days until a broken rock stands again
	engine::TemplateRef hitParticl;  // hit effect
	engine::TemplateRef SangParticl; // break effect
	engine::TemplateRef ItemDrop;    // the pick-up left behind (stone or ore)
	engine::ObjectRef particlePos;   // where effects and the drop appear
	bool snow = false;               // a rock of the snowy land, which may hide a creature
	engine::TemplateRef golem;       // the creature a snowy rock may release

	std::string SaveName;               // state: the object's name, the key of its break day
	int currentHealth = 0;              // state: health left (may go below 0)
	bool broken = false;                // state: broken in this scene; further blows do nothing
	int hits = 0;                       // state: blows taken in this scene
	engine::Ref<engine::Animator> anim; // state: the rock's own animator, if it has one

	// Full health from the settings, so a blow before the first frame still counts.
	void onCreate() override;
	// Removes a rock still broken today, or marks it standing again once its days are over.
	void onBegin() override;
	// A blow: at no health left the rock breaks, drops its item, gives experience and is removed.
	void TakeDamage(int damage);
	// Hurt by the axe and pickaxe.
	bool hurtBy(Blow blow) const override { return blow == Blow::Axe || blow == Blow::Pickaxe; }
	void hurt(Blow, int damage) override { TakeDamage(damage); }

	static void describe(engine::Fields<SangHealth> &fields);

private:
	void breakRock();
};

} // namespace game
