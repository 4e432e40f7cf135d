#pragma once
// AnimalHealth: a creature's health and death. Whether it is about today (it stays away for days after it
// was killed), the hit effect, the panic of a passive creature, the bleeding from half health, and death:
// at once for a one-stage creature (and a boss, which stays in the scene), or first a fall as a corpse and
// then, at the next blow, the end with its loot, experience, kill count and day of death.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/scene/template_ref.h"
#include "game/core/hurt.h"

#include <string>

namespace game {

class AnimalHealth final : public engine::Component, public Hurtable {
public:
	float MaxHealth = 10;            // full health
	int Xp = 0;                      // experience when finished off
	engine::TemplateRef hitParticl;  // hit effect, created at the creature on every hit
	engine::TemplateRef DieParticl;  // death effect of a one-stage creature
	engine::ObjectRef DieParticlObj; // a boss's death effect, an object that is shown
	engine::TemplateRef ItemDrop;    // the loot, created where the creature is finished off
	engine::ObjectRef Pelk;          // closed eyelids, shown on the corpse
	engine::ObjectRef bleeding;      // bleeding effect, a child shown from half health (DestroyAfterSec)
	engine::ObjectRef zakhm;         // the wound picture, shown with the bleeding
	engine::TemplateRef blood;       // blood pool at the fall (the snowman's burst when it ends)
	bool collAzad = false;           // the corpse's collider stays solid
	bool prande = false;             // one stage: dies at once, no corpse, never flees
	bool BossFight = false;          // a boss (with prande): stays in the scene when dead
	engine::ObjectRef animboss;      // the object whose animator plays the boss's death
	std::string AchivName;           // saved key of the kill counter
	bool bossbol = false;            // no day of death is written: it is back at the next load
	int SpawnDay = 0;                // days it stays away after its death
	bool Snowman = false;            // no bleeding and no corpse stage
	bool Hamishe = false;            // always about, whatever the day of death
	bool Coal = false;               // a one-stage creature that drops ItemDrop when it dies

	float currentHealth = 0; // state: health left (may go below 0)
	bool dead = false;       // state: lying as a corpse
	bool bossdead = false;   // state: a boss that has died
	bool finished = false;   // state: finished off and paid for; nothing more happens to it
	int hits = 0;            // state: blows, bullets and bites taken in this scene

	void onCreate() override; // full health, so a blow before the first frame counts
	void onBegin() override;  // full health; away for this visit while its days after death last

	// A blow, bullet or bite of `Damage` points.
	void TakeDamage(int Damage);
	// The fall as a corpse, and the end (loot, experience, day of death, gone).
	void Die();
	void Des();

	bool hurtBy(Blow blow) const override
	{
		return blow == Blow::Sword || blow == Blow::Punch || blow == Blow::Bullet || blow == Blow::Bite;
	}
	void hurt(Blow, int damage) override { TakeDamage(damage); }

	static void describe(engine::Fields<AnimalHealth> &fields);

private:
	void oneStage(int damage);
	void twoStage(int damage);
	void writeDeathDay();
	void countKill();
	// A copy of a template at a world point, when the template is set.
	void spawn(const engine::TemplateRef &what, engine::Vec3 at);
};

} // namespace game
