// Wild creatures: wandering and panic, the chase inside the zone, bites through the attack animation at the
// player and the dog, deaths in one and two stages with their pay, return after their days, waking near the
// player, and the small parts (push-back props, poison areas, looks, the boss's bar).

#include "engine/anim/animator.h"
#include "engine/physics/physics.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui.h"
#include "game/core/hurt.h"
#include "game/creatures/animal_health.h"
#include "game/creatures/check_animal.h"
#include "game/creatures/creature_parts.h"
#include "game/creatures/random_move.h"
#include "game/player/animation_float.h"
#include "game/player/looks.h"
#include "game/player/player_health_stafs.h"
#include "game/presentation/destroy_after_sec.h"
#include "game/ranch/animal_sounds.h"
#include "support/scene_fixture.h"

#include <cmath>
#include <string>

namespace {

using game::AnimalHealth;
using game::RandomMove;

// Stands in for the dog: bitten through the hurt contract.
class DogDouble final : public engine::Component, public game::Hurtable {
public:
	int bites = 0;  // bites taken
	int damage = 0; // damage taken in all

	// Only bites count, so a blow of another kind passes this double by and shows neither in
	// `bites` nor in `damage`.
	bool hurtBy(game::Blow blow) const override { return blow == game::Blow::Bite; }
	void hurt(game::Blow, int d) override
	{
		++bites;
		damage += d;
	}
	static void describe(engine::Fields<DogDouble> &) {}
};

// The attack: the bool "attck" starts it; the three events at 0, 0.2 and 0.4 s; back to walking at 0.5 s.
constexpr const char *kCreatureAnim = R"({"parameters": {"Multi": "float", "ss": "float", "attck": "bool",
	"die": "trigger"},
	"clips": {"walk": {"length": 0.5},
		"attack": {"length": 0.5, "loop": false, "events": [{"time": 0, "call": "AttackBoolT"},
			{"time": 0.2, "call": "Attack"}, {"time": 0.4, "call": "AttackBoolF"}]},
		"dead": {"length": 0.5, "loop": false}},
	"states": [{"name": "Walk", "clip": "walk"}, {"name": "Attack", "clip": "attack"},
		{"name": "Dead", "clip": "dead"}],
	"entry": "Walk",
	"transitions": [
		{"from": "any", "to": "Dead", "when": [{"param": "die"}], "restart": false},
		{"from": "Walk", "to": "Attack", "when": [{"param": "attck", "is": "true"}]},
		{"from": "Attack", "to": "Walk", "exitFraction": 1}]})";

// The store outlives a load: a test may set saved values, load a forest, and load again with what
// the first one left behind. Tests that loop over cases therefore put back the keys they compare.
class CreaturesTest : public test::SceneFixture {
protected:
	CreaturesTest()
	{
		// The double, the animation and the templates are registered before a load, because the
		// scene data refers to them by name only. The template key (`hit`) and the object's own
		// name (`Hit`) differ, and `named` counts by the latter.
		registry().add<DogDouble>("DogDouble");
		addAnim("creature", kCreatureAnim);
		addTemplate("hit", R"({"name": "Hit"})");
		addTemplate("puff", R"({"name": "Puff"})");
		addTemplate("pool", R"({"name": "Pool"})");
		addTemplate("loot", R"({"name": "Loot"})");
		store().setFloat("CurHealth", 100);
		store().setFloat("CurWater", 100);
		store().setFloat("Curfood", 100);
		store().setFloat("CurEnergy", 100);
		// A finished creature writes this day under its name plus "Dead Day", which is where the
		// 4s expected by the death tests come from.
		store().setInt("Day", 4);
	}

	// The player at `px` (his body and his feet, the child "Pa", are solid), a dog at `dx`, and the given
	// objects.
	void loadForest(const std::string &objects, float px = 30, float dx = 60)
	{
		// By default the player stands at 30 and the dog at 60, clear of a creature near 0: his
		// wide area of radius 8 then reaches only from 22 to 38. A comma already stands before
		// `objects`, so the text must hold at least one object and neither begin nor end with a
		// comma.
		load(R"({"name": "Forest", "objects": [
			{"name": "PLAYER", "tag": "Player", "layer": "Player", "position": [)" +
		     std::to_string(px) + R"(, 0], "components": [
				{"Rigidbody": {"bodyType": "kinematic"}}, {"CircleCollider": {"radius": 0.2}},
				{"PlayerHealthStafs": {}}], "children": [
				{"name": "Pa", "layer": "Player", "components": [{"CircleCollider": {"radius": 0.3}}]},
				{"name": "Sense", "layer": "Player", "components": [
					{"CircleCollider": {"radius": 8, "isTrigger": true}}, {"PlayerChckAnimal": {}}]}]},
			{"name": "Dog", "layer": "Pet", "position": [)" +
		     std::to_string(dx) + R"(, 0], "components": [{"Rigidbody": {"bodyType": "kinematic"}},
				{"CircleCollider": {"radius": 0.3}}, {"DogDouble": {}}]},
			)" +
		     objects + "]}");
	}

	// A creature named `name` at `x` with its health settings; `walk` adds a walking part (speed 3 unless
	// `walkSettings` says), `agro` makes it aggressive (a zone of radius 4, bite point 0.6 ahead, back point
	// 0.6 behind).
	static std::string creature(const std::string &name, float x, const std::string &health, bool walk = true,
	                            bool agro = false, const std::string &walkSettings = "")
	{
		// `health` is pasted behind the default settings and so must begin with a comma. A key
		// given again there counts over the default: with "MaxHealth": 80 a blow of 20 leaves 60
		// of 80, not 0 of 20. The paths are built from `name`, so two creatures in one forest each
		// refer to their own parts.
		std::string s = R"({"name": ")" + name + R"(", "tag": "animal", "layer": "animal", "position": [)" +
		                std::to_string(x) + R"(, 0], "components": [
			{"Rigidbody": {"freezeRotation": true}}, {"CircleCollider": {"radius": 0.4}},
			{"Animator": {"controller": "creature"}}, {"animationFloat": {}},
			{"AnimalHealth": {"MaxHealth": 20, "Xp": 12, "hitParticl": "hit", "ItemDrop": "loot", "blood": "pool",
				"AchivName": "wolf achiv", "SpawnDay": 2, "bleeding": ")" +
		                name + R"(/Bleeding", "zakhm": ")" + name + R"(/Wound", "Pelk": ")" + name +
		                R"(/Eyes/Shut")" + health + "}}";
		if(walk) {
			// The settings object is left open here, so that the aggressive part and then
			// `walkSettings` can be appended before the braces close. Both must begin with a
			// comma, and a later "speedAgro" counts over this 5.
			s += R"(, {"RandomMove": {"speedAgro": 5)";
			if(agro)
				s += R"(, "Agro": true, "Target": "PLAYER", "agroCode": ")" + name +
				     R"(/Zone", "attckPoint": ")" + name + R"(/Bite", "backpoint": ")" + name +
				     R"(/Back", "attackRange": 0.5, "layer": "Player", "sagLayer": "Pet", "Damage": 7)";
			s += walkSettings + "}}";
		}
		// These children are given to passive creatures and to those with no walking part too. The
		// bleeding lies 0.2 above the creature, which lets a test tell blood dropped there from
		// blood dropped at the creature's own place. Its timer is off in the data, so its 3
		// seconds do not run while the creature lives.
		s += R"(, {"CheckAnimal": {"Parts": [")" + name + R"(/Zone"]}}], "children": [
			{"name": "Zone", "components": [{"CircleCollider": {"radius": 4, "isTrigger": true}}, {"AgroAttack": {}}]},
			{"name": "Bite", "position": [0.6, 0]}, {"name": "Back", "position": [-0.6, 0]},
			{"name": "Bleeding", "active": false, "position": [0, 0.2], "components": [
				{"DestroyAfterSec": {"Secs": 3, "enabled": false}}]},
			{"name": "Wound", "active": false},
			{"name": "Eyes", "components": [{"pelk": {"Pelkk": ")" +
		     name + R"(/Eyes/Shut"}}], "children": [{"name": "Shut", "active": false}]}]})";
		return s;
	}

	AnimalHealth *health(const std::string &name) { return component<AnimalHealth>(name); }
	RandomMove *walker(const std::string &name) { return component<RandomMove>(name); }
	game::PlayerHealthStafs &meters() { return *component<game::PlayerHealthStafs>("PLAYER"); }
	void placePlayer(float x, float y = 0)
	{
		// `Pa` and `Sense` are his children and go with him, so this one move also shifts which
		// creatures his wide area holds.
		object("PLAYER")->setWorldPosition(engine::Vec2{x, y});
		step(2); // the physics step sees him there, and the areas hear it
	}
	int named(const std::string &name)
	{
		int n = 0;
		scene().forEachObject([&](engine::GameObject &o) {
			// A destroyed object can still be met in the scene until the frame ends, so it is left
			// out of the count. The visitor returns true to go on to the next object.
			n += o.name == name && !o.destroyed();
			return true;
		});
		return n;
	}
};

// The draws are random, so the test watches 90 seconds of them and checks ranges and rough shares,
// not single values.
TEST_F(CreaturesTest, WanderingDrawsAWalkOrARestEveryOneToThreeSecondsAndFacesTheWay)
{
	loadForest(creature("Deer", 0, ""), 5);
	RandomMove &deer = *walker("Deer");
	auto *body = component<engine::Rigidbody>("Deer");
	int intervals = 0, walks = 0;
	float last = 0;
	// 90 seconds at 60 frames each. With intervals of one to three seconds that gives between 90 /
	// 3 = 30 and 90 / 1 = 90 draws, the bounds checked after the loop.
	for(int frame = 0; frame < 60 * 90; ++frame) {
		// The player stands at 5 with an area of radius 8. A deer left to walk at 3 units a second
		// could leave that area, fall asleep and draw nothing more.
		object("Deer")->setWorldPosition(engine::Vec2{}); // kept near the player
		step();
		// `nextTime` counts down, so it can only rise by a new draw. As `last` starts at 0, the
		// first draw counts too.
		if(deer.nextTime > last) { // a new interval was drawn this frame
			++intervals;
			// The new value may already have lost one frame when it is read here, so the lower
			// bound is one sixtieth below 1.
			EXPECT_GE(deer.nextTime, 1.0f - 1.0f / 60);
			EXPECT_LE(deer.nextTime, 3.0f);
			EXPECT_LE(std::fabs(deer.Direction.x), 1.0f);
			EXPECT_LE(std::fabs(deer.Direction.y), 1.0f);
			if(deer.move) {
				++walks;
				// A direction with no sideways part gives no side to face, so it is not checked.
				if(deer.Direction.x != 0) {
					EXPECT_EQ(deer.object().localScale.x > 0, deer.Direction.x > 0) << "the art faces right";
				}
			}
		}
		last = deer.nextTime;
	}
	EXPECT_GE(intervals, 30);
	EXPECT_LE(intervals, 90);
	// The bounds are integer divisions: for 45 intervals, more than 11 and fewer than 33 must be
	// walks. The wide margin leaves room for chance.
	EXPECT_GT(walks, intervals / 4) << "about one interval in two walks";
	EXPECT_LT(walks, intervals * 3 / 4);
	// One more step, so that the velocity read next comes from the present `move` and `Direction`.
	step();
	const engine::Vec2 v = body->velocity();
	const engine::Vec2 want = deer.move ? deer.Direction * 3.0f : engine::Vec2{};
	EXPECT_NEAR(v.x, want.x, 1e-4);
	EXPECT_NEAR(v.y, want.y, 1e-4);
	// "ss" is the size of the sum of the two parts, not the length of the velocity: (1.5, -0.6)
	// gives 0.9, where the length would be about 1.6. Opposite parts cancel out.
	EXPECT_NEAR(component<engine::Animator>("Deer")->getFloat("ss"), std::fabs(v.x + v.y), 1e-4);
}

TEST_F(CreaturesTest, AStruckPassiveCreaturePanicsAtSevenAndEachStrikeAddsAChain)
{
	// With the default health of 20 the two strikes of 5 would leave exactly half and start the
	// bleeding; with 100 they leave 90 and only the panic is seen. The player at 3 has both
	// creatures inside his wide area.
	loadForest(creature("Deer", 0, R"(, "MaxHealth": 100)") + "," + creature("Bat", 2, "", false), 3);
	step();
	RandomMove &deer = *walker("Deer");
	health("Deer")->TakeDamage(5);
	EXPECT_TRUE(deer.Khorde);
	EXPECT_FLOAT_EQ(deer.speed, 7);
	EXPECT_EQ(deer.routines().count("TimeToChange"), 1);
	for(int frame = 0; frame < 60 * 20; ++frame) {
		step();
		// ASSERT ends the test at the first rest, so the message names the frame in which it came.
		ASSERT_TRUE(deer.move) << "a panicked creature moves in every interval, frame " << frame;
	}
	health("Deer")->TakeDamage(5);
	// The second strike starts another `TimeToChange` routine beside the running one instead of
	// replacing it, so code that stops the panic has to reckon with several at once.
	EXPECT_EQ(deer.routines().count("TimeToChange"), 2);

	// A creature with no walking part only loses health.
	health("Bat")->TakeDamage(5);
	EXPECT_FLOAT_EQ(health("Bat")->currentHealth, 15);
}

TEST_F(CreaturesTest, AnAggressiveCreatureChasesOnlyALivePlayerInsideItsZone)
{
	// At 6 the player's body is outside the zone of radius 4, although his wide area of radius 8
	// already overlaps it. The first check below thus also shows that this area alone does not
	// count as the player.
	loadForest(creature("Wolf", 0, R"(, "MaxHealth": 100)", true, true), 6);
	step(2);
	RandomMove &wolf = *walker("Wolf");
	auto *body = component<engine::Rigidbody>("Wolf");
	EXPECT_FALSE(component<game::AgroAttack>("Wolf/Zone")->tooshe);
	EXPECT_FLOAT_EQ(wolf.speed, 4) << "outside the zone it wanders at 4";

	placePlayer(3, 0);
	EXPECT_TRUE(component<game::AgroAttack>("Wolf/Zone")->tooshe);
	step();
	const engine::Vec2 v = body->velocity();
	EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y), 5, 1e-3) << "at speedAgro";
	EXPECT_GT(v.x, 0) << "towards the player";
	EXPECT_FLOAT_EQ(component<engine::Animator>("Wolf")->getFloat("Multi"), 1.5f);

	// Neither wandering (4) nor chasing (5) uses 1, so the 4 found after the step must have been
	// written by that step. The player has not left the zone; only `dead` differs.
	wolf.speed = 1;
	meters().dead = true;
	step();
	EXPECT_FLOAT_EQ(wolf.speed, 4) << "a dead player is not chased";
	meters().dead = false;

	placePlayer(20, 0);
	EXPECT_FALSE(component<game::AgroAttack>("Wolf/Zone")->tooshe);
}

// The times follow the animation's events, counted from the start of the attack: the creature is
// held from 0, the bite lands at 0.2, it is released at 0.4, and the clip ends at 0.5 seconds.
TEST_F(CreaturesTest, BitesLandThroughTheAttackAnimationOnThePlayerAndTheDogAlike)
{
	// The player's feet (a child) and the dog both stand in the bite circle; the wolf's zone holds the
	// player, so it chases but is already at him.
	loadForest(creature("Wolf", 0, R"(, "MaxHealth": 100)", true, true, R"(, "speed": 0, "speedAgro": 0)"),
	           0.6f, 0.7f);
	// The bite circle has its centre at 0.6 and a radius of 0.5, so it covers 0.1 to 1.1. Both
	// victims must stay in it, and a wolf shoved aside would carry it away from them.
	component<engine::Rigidbody>("Wolf")->frozen = true; // not pushed by them
	RandomMove &wolf = *walker("Wolf");
	engine::Animator &anim = *component<engine::Animator>("Wolf");
	step();
	// Read after the first step, so the loss of 7 is measured from what the meter holds in the
	// running scene and not from the saved 100.
	const float health = meters().CurHealth;
	step();
	EXPECT_TRUE(wolf.Bzan);
	EXPECT_TRUE(wolf.sag);
	EXPECT_EQ(anim.state, "Attack");
	EXPECT_TRUE(wolf.attacking);
	EXPECT_EQ(component<engine::Rigidbody>("Wolf")->bodyType, "kinematic");
	EXPECT_FALSE(component<game::animationFloat>("Wolf")->enabled());

	// This passes the bite at 0.2 but not the release at 0.4. The 0.15 seconds further down bring
	// the clock to about 0.45: released, yet before the clip ends at 0.5 and a second attack could
	// begin.
	seconds(0.3);
	EXPECT_FLOAT_EQ(meters().CurHealth, health - 7) << "one bite, though two of his colliders are in reach";
	EXPECT_EQ(component<DogDouble>("Dog")->bites, 1);
	EXPECT_EQ(component<DogDouble>("Dog")->damage, 7);
	seconds(0.15);
	EXPECT_FALSE(wolf.attacking);
	EXPECT_EQ(component<engine::Rigidbody>("Wolf")->bodyType, "dynamic");
	EXPECT_TRUE(component<game::animationFloat>("Wolf")->enabled());

	// With the player dead the attack follows the dog alone.
	meters().dead = true;
	object("Dog")->setWorldPosition(engine::Vec2{50, 0});
	step(2);
	// The bool is checked and not the state, since the attack state is left only when its clip has
	// run out, whatever the bool says.
	EXPECT_FALSE(anim.getBool("attck"));
	object("Dog")->setWorldPosition(engine::Vec2{0.7f, 0});
	step(2);
	EXPECT_TRUE(anim.getBool("attck"));
}

// The player at -0.6 stands in the middle of the back circle, which covers -1.1 to -0.1. Turning
// mirrors the creature's scale and with it both points: the back circle then covers 0.1 to 1.1,
// his solid colliders end at -0.3, and the condition that caused the turn is gone.
TEST_F(CreaturesTest, AnAggressiveCreatureTurnsAboutWhenThePlayerIsBehind)
{
	loadForest(creature("Wolf", 0, R"(, "MaxHealth": 100)", true, true, R"(, "speed": 0, "speedAgro": 0)"),
	           -0.6f);
	component<engine::Rigidbody>("Wolf")->frozen = true;
	step(2);
	EXPECT_LT(object("Wolf")->localScale.x, 0) << "facing him now";
	EXPECT_FALSE(walker("Wolf")->poshteshe) << "the back circle turned with it";
}

TEST_F(CreaturesTest, ATwoStageCreatureBleedsFallsAsACorpseAndPaysOnlyWhenFinished)
{
	// With its calls, which fall quiet when it falls.
	std::string deerData = creature("Deer", 0, "");
	const std::string anim = R"({"animationFloat": {}})";
	// The extra components are spliced in by searching for the exact text that `creature` writes.
	// If that text changes, `find` returns npos and `replace` throws, so the two must be kept
	// alike.
	deerData.replace(deerData.find(anim), anim.size(),
	                 anim + R"(, {"AudioSource": {}}, {"sedaHeyvonat": {}})");
	loadForest(deerData, 3);
	step();
	AnimalHealth &deer = *health("Deer");
	// 20 - 10 leaves 10, the very edge of the bleeding stage; the next 10 brings it to 0 and makes
	// it a corpse.
	deer.TakeDamage(10);
	EXPECT_FALSE(component<game::sedaHeyvonat>("Deer")->dead) << "bleeding, it still calls";
	EXPECT_TRUE(object("Deer/Bleeding")->activeSelf()) << "exactly half bleeds";
	EXPECT_TRUE(object("Deer/Wound")->activeSelf());
	EXPECT_EQ(named("Hit"), 1);

	deer.TakeDamage(10);
	EXPECT_TRUE(deer.dead);
	EXPECT_EQ(object("Deer")->tag, "Untagged");
	EXPECT_TRUE(component<engine::Rigidbody>("Deer")->frozen);
	EXPECT_TRUE(component<engine::CircleCollider>("Deer")->isTrigger);
	EXPECT_FALSE(walker("Deer")->enabled());
	EXPECT_FALSE(component<game::CheckAnimal>("Deer")->enabled());
	EXPECT_EQ(object("Deer/Eyes")->get<game::pelk>(), nullptr) << "no more blinking";
	EXPECT_TRUE(component<game::sedaHeyvonat>("Deer")->dead) << "a corpse makes no calls";
	EXPECT_TRUE(object("Deer/Eyes/Shut")->activeSelf());
	EXPECT_FLOAT_EQ(object("Deer")->localPosition.z, 0.5f);
	// Looked up by its bare name, since the path "Deer/Bleeding" no longer leads to it once it has
	// been taken off the deer.
	engine::GameObject *bleeding = scene().findByName("Bleeding");
	ASSERT_NE(bleeding, nullptr);
	EXPECT_EQ(bleeding->parent(), nullptr) << "left lying where it fell";
	EXPECT_FLOAT_EQ(bleeding->localScale.y, 0.5f);
	EXPECT_TRUE(bleeding->get<game::DestroyAfterSec>()->enabled());
	engine::GameObject *pool = scene().findByName("Pool");
	ASSERT_NE(pool, nullptr);
	EXPECT_FLOAT_EQ(pool->worldPosition().y, 0.2f) << "at the bleeding";
	EXPECT_EQ(store().getInt("xp"), 0) << "a corpse gives nothing yet";
	EXPECT_EQ(named("Loot"), 0);
	EXPECT_EQ(store().getInt("DeerDead Day"), 0);
	// The fall only sets the animator's trigger; the state changes when the animator next runs.
	step();
	EXPECT_EQ(component<engine::Animator>("Deer")->state, "Dead");

	// The finishing blows all land in one frame: it pays once.
	for(int blow = 0; blow < 3; ++blow)
		deer.TakeDamage(1);
	// The first of the three blows finishes the corpse. The object is still there for the other
	// two, so the 12 (not 36) shows that the payment is guarded by the creature's own state and
	// not by its removal, which shows after the next step.
	EXPECT_EQ(store().getInt("xp"), 12);
	EXPECT_EQ(store().getInt("wolf achiv"), 1);
	EXPECT_EQ(store().getInt("DeerDead Day"), 4);
	EXPECT_EQ(named("Loot"), 1);
	step();
	EXPECT_EQ(object("Deer"), nullptr);
}

// One blow of 25 is more than the full health of 20. A one-stage creature pays and goes at once; a
// two-stage one is only a corpse by then, has paid nothing and is still in the scene.
TEST_F(CreaturesTest, DeathsOfEachKindPayTheirOwnWay)
{
	struct Case {
		const char *name, *settings;
		int blows;              // blows of 25 in one frame
		bool gone;              // destroyed
		int xp, kills, deadDay; // after the blows
		int loot, puffs, pools; // copies made
		const char *why;
	};
	// The Rat takes a second blow in the same frame and still gives 12, not 24. Only a creature
	// with "DieParticl" in its settings leaves a puff, so the Ghost has none. Bare and Stiff stop
	// at the first stage: a pool of blood, but no pay, no loot and no day.
	const Case cases[] = {
	    {"Rat", R"(, "prande": true, "DieParticl": "puff")", 2, true, 12, 1, 4, 0, 1, 0, "one stage"},
	    {"Coal", R"(, "prande": true, "Coal": true, "DieParticl": "puff")", 1, true, 12, 1, 4, 1, 1, 0,
	     "a coal creature drops its loot"},
	    {"Ghost", R"(, "prande": true, "bossbol": true)", 1, true, 12, 1, 0, 0, 0, 0, "no day of death"},
	    {"Snowman", R"(, "Snowman": true)", 1, true, 12, 1, 4, 1, 0, 1,
	     "the snowman ends at once in a burst"},
	    {"Bare", "", 1, false, 0, 0, 0, 0, 0, 1, "no bleeding: blood at its own place"},
	    {"Stiff", R"(, "collAzad": true)", 1, false, 0, 0, 0, 0, 0, 1, "a solid corpse"},
	};
	for(const Case &c : cases) {
		const std::string name = c.name;
		// These two keys are shared by all cases and would add up from one to the next. The day of
		// death needs no reset, because its key holds the creature's name.
		store().setInt("xp", 0);
		store().setInt("wolf achiv", 0);
		loadForest(creature(name, 0, c.settings), 3);
		step();
		AnimalHealth &h = *health(name);
		// The data gives each creature a bleeding part, so the reference is cleared by hand after
		// the load and before the first blow.
		if(name == "Bare")
			h.bleeding = {};
		if(name == "Snowman") {
			// Half of 20, the blow that makes the deer of the two-stage test bleed. The 25 that
			// follows then brings it to -15.
			h.TakeDamage(10);
			EXPECT_FALSE(object(name + "/Bleeding")->activeSelf()) << "it never bleeds";
		}
		for(int b = 0; b < c.blows; ++b)
			h.TakeDamage(25);
		step();
		EXPECT_EQ(object(name) == nullptr, c.gone) << c.why;
		EXPECT_EQ(store().getInt("xp"), c.xp) << c.why;
		EXPECT_EQ(store().getInt("wolf achiv"), c.kills) << c.why;
		EXPECT_EQ(store().getInt(name + "Dead Day"), c.deadDay) << c.why;
		EXPECT_EQ(named("Loot"), c.loot) << c.why;
		EXPECT_EQ(named("Puff"), c.puffs) << c.why;
		EXPECT_EQ(named("Pool"), c.pools) << c.why;
		if(name == "Bare") {
			EXPECT_FLOAT_EQ(scene().findByName("Pool")->worldPosition().y, 0) << c.why;
		}
		if(name == "Stiff") {
			EXPECT_FALSE(component<engine::CircleCollider>(name)->isTrigger) << c.why;
		}
	}
}

// 20 - 15 leaves 5 and the second blow brings it to -10, so one blow wounds and one kills. Unlike
// other one-stage creatures the boss is not removed, so it can be struck again and must remember
// that it has paid.
TEST_F(CreaturesTest, ABossKilledByTwoBlowsInOneFramePaysOnceAndStays)
{
	loadForest(creature("Snake", 0, R"(, "prande": true, "BossFight": true, "bossbol": true,
		"animboss": "Snake", "DieParticlObj": "Snake/Wound")"),
	           3);
	step();
	health("Snake")->TakeDamage(15);
	health("Snake")->TakeDamage(15);
	EXPECT_TRUE(health("Snake")->bossdead);
	EXPECT_EQ(store().getInt("xp"), 12);
	EXPECT_EQ(store().getInt("MarBoss"), 1);
	EXPECT_TRUE(object("Snake/Wound")->activeSelf()) << "its death effect";
	step();
	EXPECT_EQ(component<engine::Animator>("Snake")->state, "Dead");

	// Cleared by hand, so that a second write by the later blow would show. That blow takes the
	// health from -10 to -25.
	store().setInt("MarBoss", 0);
	health("Snake")->TakeDamage(15);
	EXPECT_FLOAT_EQ(health("Snake")->currentHealth, -25) << "later hits only lower its health";
	EXPECT_EQ(store().getInt("xp"), 12);
	EXPECT_EQ(store().getInt("MarBoss"), 0) << "set once";
	// The hit effect comes with each of the three blows, the one after death included.
	EXPECT_EQ(named("Hit"), 3);
	step();
	EXPECT_NE(object("Snake"), nullptr);
}

TEST_F(CreaturesTest, AKilledCreatureStaysAwayForItsDaysUnlessItIsAlwaysAbout)
{
	struct Visit {
		int died, spawnDays, day;
		bool always, present;
	};
	// A creature is away up to and including the day of death plus its days: 5 + 2 = 7, so it is
	// back on day 8. A saved 0, which is also what a creature never killed reads as, follows the
	// same sum from day 1 on (0 + 3, back on day 4), but on day 0 itself it is present.
	const Visit visits[] = {
	    {5, 2, 5, false, false}, {5, 2, 6, false, false}, {5, 2, 7, false, false},
	    {5, 2, 8, false, true},  {5, 2, 6, true, true},   {0, 3, 1, false, false},
	    {0, 3, 3, false, false}, {0, 3, 4, false, true},  {0, 3, 0, false, true},
	};
	for(const Visit &v : visits) {
		// Both days are saved before the load, since the creature compares them when it starts.
		store().setInt("DeerDead Day", v.died);
		store().setInt("Day", v.day);
		loadForest(creature("Deer", 0,
		                    ", \"SpawnDay\": " + std::to_string(v.spawnDays) +
		                        (v.always ? ", \"Hamishe\": true" : "")),
		           3);
		step();
		// A creature that is away stays in the scene switched off, so the object is still found
		// and its active flag tells.
		EXPECT_EQ(object("Deer")->activeSelf(), v.present)
		    << "killed on day " << v.died << ", " << v.spawnDays << " days away, now day " << v.day
		    << (v.always ? ", always about" : "");
	}
}

TEST_F(CreaturesTest, CreaturesRunOnlyWhileThePlayersWideAreaHoldsThem)
{
	// The data starts them asleep; a creature with no walking part wakes as well.
	loadForest(creature("Wolf", 0, "", true, true) + "," + creature("Bat", 1, "", false), 30);
	// Switched off by hand after the load. The two steps that follow run with the player at 30,
	// whose area ends at 22, so nothing wakes them before he comes.
	walker("Wolf")->setEnabled(false);
	component<engine::Animator>("Wolf")->setEnabled(false);
	object("Wolf/Zone")->setActive(false);
	step(2);
	// From 5 his area covers -3 to 13, which holds both the wolf at 0 and the bat at 1. The zone
	// is woken along with the wolf because its path is in the `Parts` list.
	placePlayer(5, 0);
	EXPECT_TRUE(component<game::CheckAnimal>("Wolf")->awake);
	EXPECT_TRUE(walker("Wolf")->enabled());
	EXPECT_TRUE(component<engine::Animator>("Wolf")->enabled());
	EXPECT_TRUE(object("Wolf/Zone")->activeSelf());
	EXPECT_TRUE(component<game::CheckAnimal>("Bat")->awake);

	placePlayer(30, 0);
	EXPECT_FALSE(component<game::CheckAnimal>("Wolf")->awake);
	EXPECT_FALSE(walker("Wolf")->enabled());
	EXPECT_FALSE(health("Wolf")->enabled());
	EXPECT_FALSE(object("Wolf/Zone")->activeSelf());

	// A corpse is untagged and no longer woken.
	health("Bat")->TakeDamage(25);
	// The same place as before, with both creatures in the area again. The wolf waking shows that
	// the area works, so the bat stays asleep only because it is a corpse.
	placePlayer(5, 0);
	EXPECT_FALSE(component<game::CheckAnimal>("Bat")->awake);
	EXPECT_TRUE(component<game::CheckAnimal>("Wolf")->awake);
}

// The player at -0.5 touches the barrel at once: the radii 0.4 and 0.2 add up to 0.6, more than
// the 0.5 between them. He is on its left, so the push goes to the right.
TEST_F(CreaturesTest, PropsPushBackPoisonAreasPoisonAndTheBossBarFollowsItsHealth)
{
	loadForest(R"({"name": "Barrel", "position": [0, 0], "components": [{"Rigidbody": {}},
			{"CircleCollider": {"radius": 0.4, "isTrigger": true}}, {"Pusback": {"speed": 4}}]},
		{"name": "Swamp", "position": [10, 0], "components": [{"CircleCollider": {"radius": 1, "isTrigger": true}},
			{"poisnActive": {}}]},
		{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
			{"name": "Bar", "components": [{"RectTransform": {}}, {"Image": {}},
				{"BossHealBarr": {"heal": "Canvas/Bar", "Boss": "Snake"}}]}]},)" +
	               creature("Snake", 20, R"(, "MaxHealth": 80, "prande": true, "BossFight": true)", false),
	           -0.5f);
	step(3);
	const engine::Vec2 push = component<engine::Rigidbody>("Barrel")->velocity();
	EXPECT_NEAR(push.x, 4, 1e-3) << "away from the player, by its own mass of 1";
	EXPECT_NEAR(push.y, 0, 1e-3);

	placePlayer(10, 0);
	EXPECT_TRUE(meters().PoisnBool);

	health("Snake")->TakeDamage(20);
	step();
	// 80 - 20 leaves 60, and 60 / 80 is 0.75. The step before lets the bar read the new health.
	EXPECT_FLOAT_EQ(component<engine::Image>("Canvas/Bar")->fill, 0.75f);
}

// "adad" is 1, the second entry of each list. The foot list has a single entry, so 1 is past its
// end and both feet keep their sprite. Each pair of hands or feet shares one list, which is why
// "Hand 2" gets its look from "das1S".
TEST_F(CreaturesTest, ALookIsTakenByItsNumberAndAMissingOneLeavesThePartAsItIs)
{
	const std::string parts = R"({"name": "Folk", "components": [{"randomSkin": {"sar": "Folk/Head",
		"badn": "Folk/Body", "das1": "Folk/Hand 1", "das2": "Folk/Hand 2", "pa1": "Folk/Foot 1", "pa2": "Folk/Foot 2",
		"Pelk": "Folk/Lids", "SarS": ["head_0", "head_1"], "badnS": ["body_0", "body_1"],
		"das1S": ["hand_0", "hand_1"], "pa1S": ["foot_0"], "pelka": ["lids_0", "lids_1"],
		"Rangs": [[1, 0, 0, 1], [0, 0, 1, 1]], "Chshm": true, "pelk": true, "adad": 1}}], "children": [
		{"name": "Head", "components": [{"Sprite": {"sprite": "old"}}]},
		{"name": "Body", "components": [{"Sprite": {"sprite": "old"}}]},
		{"name": "Hand 1", "components": [{"Sprite": {"sprite": "old"}}]},
		{"name": "Hand 2", "components": [{"Sprite": {"sprite": "old"}}]},
		{"name": "Foot 1", "components": [{"Sprite": {"sprite": "old"}}]},
		{"name": "Foot 2", "components": [{"Sprite": {"sprite": "old"}}]},
		{"name": "Lids", "components": [{"Sprite": {"sprite": "old"}}]}]})";
	loadForest(parts);
	step();
	EXPECT_EQ(component<engine::Sprite>("Folk/Head")->sprite, "head_1");
	EXPECT_EQ(component<engine::Sprite>("Folk/Body")->sprite, "body_1");
	EXPECT_EQ(component<engine::Sprite>("Folk/Hand 2")->sprite, "hand_1");
	EXPECT_EQ(component<engine::Sprite>("Folk/Foot 1")->sprite, "old") << "no foot look 1";
	EXPECT_EQ(component<engine::Sprite>("Folk/Foot 2")->sprite, "old");
	EXPECT_EQ(component<engine::Sprite>("Folk/Lids")->sprite, "lids_1");
	// Entry 1 of "Rangs" has a blue of 1 and entry 0 a blue of 0, so the colour goes by the same
	// number as the looks.
	EXPECT_FLOAT_EQ(component<engine::Sprite>("Folk/Lids")->color.b, 1);
}

} // namespace
