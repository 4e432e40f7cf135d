#pragma once
// The fruit catcher: a fruit-eater steered along the bottom of the screen catches falling fruit for points,
// experience drops and spells, until a falling hazard touches it; the entry fee and the revivals.

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/scene/template_ref.h"
#include "engine/ui/ui.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class Rigidbody;
} // namespace engine

namespace game {

class SpawnMivePive;
class SpellSpawner;
class SpawnChoob;

// Where falling things appear: x drawn from this range, at this height.
inline constexpr float kFallLeft = -13;
inline constexpr float kFallRight = 13;
inline constexpr float kFallTop = 9;

// The fruit-eater (tag "Player", a dynamic body): the two hold buttons (and the move keys and stick) steer
// it, spells change its speed and the score, a hazard ends the run, and a rewarded ad revives it.
class MiveKhorMovement final : public engine::Component {
public:
	static constexpr float kRightEdge = 11.8f; // it moves right only while left of this x
	static constexpr float kLeftEdge = -11.6f; // it moves left only while right of this x
	static constexpr int kMaxRevives = 6;      // revivals in one run
	static constexpr float kSpeedSpellSeconds = 5;
	static constexpr float kDoubleSpellSeconds = 6;

	float speed = 0;            // the steering factor: velocity = speed x frame time (units per second)
	engine::ObjectRef GameOver; // the game-over panel
	engine::ObjectRef Spawner;  // the group holding the spawners; hidden while the run is over
	engine::Ref<SpawnMivePive> mivespawner; // the fruit spawner
	engine::Ref<SpellSpawner> spelspawn;    // the spell spawner
	engine::Ref<SpawnChoob> chobspawner;    // the wood spawner
	engine::ObjectRef Ad;                   // the revive-by-ad button, gone at the seventh death
	engine::ObjectRef req;                  // the revive offer's caption, gone with it
	engine::ObjectRef SpeedPartcl;          // the speed-up spell's particles
	engine::ObjectRef yopspartcle;          // the slow-down spell's particles
	engine::ObjectRef doublepartcl;         // the double-score spell's particles

	float speedAsli = 0;          // state: `speed` at start, put back when a speed spell ends
	bool DownBtnLft = false;      // state: the left button is held
	bool DownBtnRight = false;    // state: the right button is held
	bool doubleScorebool = false; // state: caught fruit scores double
	int ReviveInt = 0;            // state: revivals used in this run

	void onBegin() override; // time scale 1, 60 frames a second, the base speed
	void onTick() override;  // steering

	void MoveLftDown() { DownBtnLft = true; }
	void MoveLftUp() { DownBtnLft = false; }
	void MoveRightDown() { DownBtnRight = true; }
	void MoveRightUp() { DownBtnRight = false; }
	void speedUp();      // twice the speed for 5 s
	void speedDown();    // half the speed for 5 s
	void doubleScoree(); // double score for 6 s
	void Dead();         // the run ends: the game-over panel, the spawners stopped
	void RevivePlyr();   // after a rewarded ad: the run goes on where it ended, at most six times a run

	// The game-over panel is up: the run is over until a revival.
	bool ended() const;

	static void describe(engine::Fields<MiveKhorMovement> &fields);

private:
	engine::Routine SpeedUpTime();
	engine::Routine SpeedDownTime();
	engine::Routine DouleTime();
	void setS(float s);                                // the animation float "S"
	void spell(const engine::ObjectRef &particles);    // shows and plays a spell's particles
	void endSpell(const engine::ObjectRef &particles); // ends their stream
	engine::Animator *anim() const;
	engine::Rigidbody *body() const;
};

// On every falling fruit and hazard: what its landing on the fruit-eater or the ground does.
class MiveComeDown final : public engine::Component {
public:
	static constexpr int kGroundBonus = 4; // a hazard reaching the ground during double score

	bool food = false;                   // a fruit; otherwise a hazard
	int Score = 0;                       // a fruit's points
	engine::TemplateRef partcl;          // the burst where it lands
	engine::TemplateRef pchide;          // the splat left on the ground
	engine::Ref<MiveKhorMovement> mover; // state: the fruit-eater, found at start

	void onBegin() override;
	void onAreaEnter(const engine::Contact &contact) override;

	static void describe(engine::Fields<MiveComeDown> &fields);
};

// On falling experience drops.
class XpMiveKhor final : public engine::Component {
public:
	int Adad = 0;               // experience it grants
	engine::TemplateRef partcl; // the burst where it lands

	void onAreaEnter(const engine::Contact &contact) override;

	static void describe(engine::Fields<XpMiveKhor> &fields);
};

// On falling spells: what the fruit-eater gets when it catches one.
class SpellsMivekhor final : public engine::Component {
public:
	bool speedUp = false;                // a speed-up spell
	bool SpeedDown = false;              // a slow-down spell
	bool Double = false;                 // a double-score spell
	engine::TemplateRef partcl;          // the burst where it lands
	engine::Ref<MiveKhorMovement> mover; // state: the fruit-eater, found at start

	void onBegin() override;
	void onAreaEnter(const engine::Contact &contact) override;

	static void describe(engine::Fields<SpellsMivekhor> &fields);
};

// Drops a random fruit, drop or hazard, ever faster: from 2 s apart by 0.05 s a drop down to 0.2 s.
class SpawnMivePive final : public engine::Component {
public:
	static constexpr float kStep = 0.05f;    // the interval's shrink per drop, seconds
	static constexpr float kShortest = 0.2f; // the shortest interval, seconds

	std::vector<engine::TemplateRef> MivePive; // what falls, one drawn uniformly each time
	float SpawnTime = 2;                       // seconds until the next drop

	void onBegin() override; // starts dropping
	// Drops again from where the interval stood, as one routine however often it is called.
	void restart();

	static void describe(engine::Fields<SpawnMivePive> &fields);

private:
	engine::Routine Spawnkon();
};

// Drops a random spell every `Adad` seconds.
class SpellSpawner final : public engine::Component {
public:
	std::vector<engine::TemplateRef> spells; // the spells, one drawn uniformly each time
	int Adad = 10;                           // seconds between spells

	void onBegin() override;
	void restart();

	static void describe(engine::Fields<SpellSpawner> &fields);

private:
	engine::Routine spawnkonn();
};

// Every 15 s lets one more of its wood hazards loose, in list order, until all are.
class SpawnChoob final : public engine::Component {
public:
	static constexpr float kEverySeconds = 15;

	std::vector<engine::ObjectRef> Choob; // the wood hazards, inactive until let loose
	int NumChoob = 0;                     // state: the next one to let loose

	void onBegin() override;
	void restart();

	static void describe(engine::Fields<SpawnChoob> &fields);

private:
	engine::Routine SpawnerChoob();
};

// The mini-game's start menu: the entry fee against the coins held, and the play button.
class PlayMiveKhor final : public engine::Component {
public:
	int PolLazm = 0;                // the entry fee, coins
	engine::ObjectRef Menu;         // the menu panel, hidden when a run starts
	engine::ObjectRef Spawns;       // the spawner group, shown when a run starts
	engine::Ref<engine::Label> txt; // the fee label: coins + "/" + fee
	int seke = 0;                   // state: the coins last read

	void onLateTick() override; // the fee label, white with enough coins and red without
	void PlayGame();            // pays the fee and starts the run; without enough coins nothing

	static void describe(engine::Fields<PlayMiveKhor> &fields);
};

} // namespace game
