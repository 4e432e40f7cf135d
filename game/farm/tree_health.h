#pragma once
// TreeHealth: a tree felled in two steps (crown, then stump) that regrows over days.
// Its growth state is saved under the tree's object name, and the day its stump broke under its own key.

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/scene/template_ref.h"
#include "game/core/hurt.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
}

namespace game {

class JoyStick2;

// Saved growth states of a tree (the string under its name).
inline constexpr const char *kTreeStanding = "";              // full size, never cut or grown back
inline constexpr const char *kTreeFelled = "QatShode";        // full-size crown down, stump standing
inline constexpr const char *kTreeHalf = "NimRise";           // regrowing at half size
inline constexpr const char *kTreeHalfFelled = "NimQatShode"; // half-size crown down, stump standing
inline constexpr const char *kTreeGone = "KoleshQate";        // stump broken: gone until it regrows

class TreeHealth final : public engine::Component, public Hurtable {
public:
	int MaxHealth = 10;                  // crown health at full size
	int MaxTaneHeal = 10;                // stump health at full size
	int treeXp = 0;                      // experience for felling the crown
	int taneXp = 0;                      // experience for breaking the stump
	int GrowDays = 6;                    // days from a broken stump to a full-size tree
	engine::ObjectRef Tree;              // the crown
	engine::ObjectRef Saye;              // the crown's shadow
	engine::ObjectRef Tane;              // the stump picture; its second child shows on a felled tree
	engine::ObjectRef SayeTane;          // the stump's shadow
	engine::ObjectRef collFade;          // a part of the standing tree removed once it is down
	engine::ObjectRef miniMapIcon;       // the tree's mark on the mini-map
	engine::TemplateRef particl;         // hit effect of the crown
	engine::ObjectRef particlePos;       // where hit effects appear
	engine::TemplateRef TaneParticle;    // effect when the stump breaks
	engine::ObjectRef TaneParticlePos;   // where that effect appears
	engine::ObjectRef treeParticle;      // effect object shown when the crown falls
	engine::ObjectRef itemDropTane;      // the stump's drop, shown when it breaks
	engine::ObjectRef FullDrop;          // the crown's drop of a full-size tree
	engine::ObjectRef NimDrop;           // the crown's drop of a half-size tree
	bool Pulm = false;                   // a palm with coconuts
	std::vector<engine::ObjectRef> coco; // the palm's coconuts
	engine::ObjectRef sprite; // the picture that fades after the fall; unset: the crown's shown one
	engine::ObjectRef seda;   // the falling sound's object (an AudioSource)

	std::string saveName;      // state: the object's name, the key of its growth state
	int currentHealth = 0;     // state: crown health left (may go below 0)
	int HealthTane = 0;        // state: stump health left (may go below 0)
	bool tane = false;         // state: the crown is down and blows go to the stump
	int HalfGrow = 0;          // state: GrowDays / 2 in whole days, when the half-size tree appears
	bool FullRiseBool = false; // state: the stump broke while the tree stood at full size
	bool KoleshShode = false;  // state: the stump is broken; blows and the visibility switch leave it be
	int hits = 0;              // state: blows taken in this scene
	engine::Ref<engine::Animator> anim; // state: the tree's animator, if any
	engine::Ref<JoyStick2> joy;         // state: the player's joystick (which way he faces)

	// Full health from the settings, so a blow before the first frame still counts.
	void onCreate() override;
	// Reads the saved state and applies the day's growth: stump, absent, half or full size.
	void onBegin() override;
	// A blow of the axe: the crown first, then the stump.
	void TakeDamage(int damage);
	// Hurt by the axe.
	bool hurtBy(Blow blow) const override { return blow == Blow::Axe; }
	void hurt(Blow, int damage) override { TakeDamage(damage); }
	// From the fall animation: the crown's drop for the tree's size, and the felled state saved.
	void DropItems();
	// From the fall animation: removes the standing tree's extra part.
	void DesColl();

	// The saved growth state.
	std::string state() const;

	static void describe(engine::Fields<TreeHealth> &fields);

private:
	engine::Routine FadeOut();
	void crownDown();
	void stumpBroken();
	void setState(const std::string &value);
	void scaleHalf();
};

} // namespace game
