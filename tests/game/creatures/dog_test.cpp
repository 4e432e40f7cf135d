// The dog: its level's size, health, bite and range; experience and level-ups from bites; following by
// distance (the horse while riding) and the whistle; which creatures it fights and how a bite lands; being
// hurt, dying for good across loads and coming back; the level panel.

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/recording_audio.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "game/creatures/animal_health.h"
#include "game/creatures/dog.h"
#include "game/creatures/pirate_health.h"
#include "game/creatures/random_move.h"
#include "game/player/joy_stick2.h"
#include "game/player/looks.h"
#include "game/player/player_health_stafs.h"
#include "game/ranch/animal_sounds.h"
#include "sfx/synth.h"
#include "support/scene_fixture.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using game::HapoFollow;

// The attack: "attck" starts it, its events at 0, 0.2 and 0.4 s; "dead" lays it down, "revive" stands it up.
constexpr const char *kDogAnim = R"({"parameters": {"Multi": "float", "ss": "float", "attck": "bool",
	"dead": "trigger", "revive": "trigger", "die": "trigger"},
	"clips": {"walk": {"length": 0.5},
		"attack": {"length": 0.5, "loop": false, "events": [{"time": 0, "call": "AttackBoolT"},
			{"time": 0.2, "call": "Attack"}, {"time": 0.4, "call": "AttackBoolF", "always": true}]},
		"dead": {"length": 0.5, "loop": false}},
	"states": [{"name": "Walk", "clip": "walk"}, {"name": "Attack", "clip": "attack"},
		{"name": "Dead", "clip": "dead"}],
	"entry": "Walk",
	"transitions": [
		{"from": "any", "to": "Dead", "when": [{"param": "dead"}], "restart": false},
		{"from": "any", "to": "Dead", "when": [{"param": "die"}], "restart": false},
		{"from": "Dead", "to": "Walk", "when": [{"param": "revive"}]},
		{"from": "Walk", "to": "Attack", "when": [{"param": "attck", "is": "true"}]},
		{"from": "Attack", "to": "Walk", "exitFraction": 1}]})";

// The level, the experience and the death of the dog live in the store, not in the scene, so a
// test sets them, loads the yard and finds a dog made from them. Loading again within a test plays
// the part of coming back later.
class DogTest : public test::SceneFixture {
protected:
	DogTest()
	{
		// The sound file has to be on disk before the content is indexed below, or the clip name
		// "whistle" in the scene would lead to nothing.
		const fs::path file = content().root() / "audio" / "whistle.wav";
		fs::create_directories(file.parent_path());
		// 800 samples of silence at 8000 a second, a tenth of a second. Silence is enough, as the
		// tests look only at the clip names and pitches recorded. The unnamed stream closes at the
		// end of this statement, so the file is complete when it is indexed.
		std::ofstream(file, std::ios::binary) << sfx::wavBytes(std::vector<std::int16_t>(800), 8000);
		std::vector<engine::LoadError> errors;
		content().index(errors);
		addAnim("dog", kDogAnim);
		addTemplate("number", R"({"name": "Number", "components": [{"RectTransform": {}}, {"Label": {}},
			{"FloatingNumber": {}}]})");
		addTemplate("hit", R"({"name": "Dog Hit"})");
		store().setFloat("CurHealth", 100);
		store().setFloat("CurWater", 100);
		store().setFloat("Curfood", 100);
		store().setFloat("CurEnergy", 100);
		store().setInt("Day", 4);
	}

	// The player at (px, 0), the horse, the dog at the origin facing right, the whistle, and more objects.
	void loadYard(const std::string &objects = "", float px = 30)
	{
		// The dog's "speed" is 0, so it does not wander and a test can count on its place at the
		// origin until it follows. `objects` goes directly behind the whistle and, when not empty,
		// must begin with a comma, as the text from `creature` does.
		load(R"({"name": "Yard", "objects": [
			{"name": "Main Camera", "position": [0, 0, -10], "components": [{"Camera": {"orthoSize": 6}}]},
			{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
				{"name": "Joystick", "components": [{"RectTransform": {}}, {"JoyStick2": {"JoystickImage": "Canvas/Joystick/Knob"}}],
					"children": [{"name": "Knob", "components": [{"RectTransform": {}}]}]},
				{"name": "Revive", "active": false, "components": [{"RectTransform": {}}]},
				{"name": "Dog Button", "active": false, "components": [{"RectTransform": {}}]},
				{"name": "Level", "active": false, "components": [{"RectTransform": {}}, {"ShowLvlHapo": {
					"lvl": "Canvas/Level/Lvl", "xp": "Canvas/Level/Xp"}}], "children": [
					{"name": "Lvl", "components": [{"RectTransform": {}}, {"Label": {}}]},
					{"name": "Xp", "components": [{"RectTransform": {}}, {"Label": {}}]}]}]},
			{"name": "PLAYER", "tag": "Player", "layer": "Player", "position": [)" +
		     std::to_string(px) + R"(, 0], "components": [
				{"Rigidbody": {"bodyType": "kinematic"}}, {"CircleCollider": {"radius": 0.2}}, {"PlayerHealthStafs": {}}]},
			{"name": "Horse", "position": [30, 10], "components": [{"Rigidbody": {"bodyType": "kinematic"}}]},
			{"name": "Hapo", "layer": "Pet", "components": [
				{"Rigidbody": {"freezeRotation": true}}, {"CircleCollider": {"radius": 0.3}},
				{"Animator": {"controller": "dog"}},
				{"HapoFollow": {"speed": 0, "speedAgro": 6, "plyr": "PLAYER", "asb": "Horse", "attckPoint": "Hapo/Bite",
					"backpoint": "Hapo/Back", "layer": ["animal"], "layer2": ["Pirate"], "FloatNum": "number",
					"dmgFloat": "number", "hitpartcl": "hit", "lvlPartcle": "Hapo/Level Up", "stars": "Hapo/Stars",
					"CollBtn": "Hapo/Near", "ReviveBtn": "Canvas/Revive"}},
				{"animationFloat": {}}, {"DogBreath": {"zabon": "Hapo/Tongue"}},
				{"AudioSource": {"clip": "whistle"}}, {"sedaHeyvonat": {}}, {"pelk": {"Pelkk": "Hapo/Shut"}}],
				"children": [
				{"name": "Bite", "position": [1, 0]}, {"name": "Back", "position": [-1, 0]},
				{"name": "Level Up", "active": false}, {"name": "Stars", "active": false},
				{"name": "Tongue", "active": false}, {"name": "Shut", "active": false},
				{"name": "Near", "components": [{"CircleCollider": {"radius": 1, "isTrigger": true}},
					{"BTNfade": {"btnn": "Canvas/Dog Button"}}]}]},
			{"name": "Whistle", "components": [{"sootHapo": {"HapoCod": "Hapo", "seda": "Whistle"}},
				{"AudioSource": {"clip": "whistle"}}]})" +
		     objects + "]}");
		// The first step lets the components start, so a test finds the dog with its level already
		// applied.
		step();
	}

	// A creature at (x, y) with two colliders and a hit box on a child; `agro` makes it aggressive.
	static std::string creature(const std::string &name, float x, float y = 0, bool agro = false,
	                            float maxHealth = 100)
	{
		// Circle, box and the child's circle make three colliders for one creature, so a bite
		// counted per collider would show as triple damage. Frozen and with speed 0 it stays where
		// it is put.
		return R"(, {"name": ")" + name + R"(", "tag": "animal", "layer": "animal", "position": [)" +
		       std::to_string(x) + ", " + std::to_string(y) + R"(], "components": [
			{"Rigidbody": {"frozen": true}}, {"CircleCollider": {"radius": 0.4}}, {"BoxCollider": {"size": [0.5, 0.5]}},
			{"AnimalHealth": {"MaxHealth": )" +
		       std::to_string(maxHealth) + R"(}}, {"RandomMove": {"speed": 0, "Agro": )" +
		       (agro ? "true" : "false") + R"(}}], "children": [{"name": "Hit Box", "layer": "animal",
			"components": [{"CircleCollider": {"radius": 0.3}}]}]})";
	}

	// Looked up at each call and not kept, because several tests load the yard more than once and
	// must then get the dog of the new scene.
	HapoFollow &dog() { return *component<HapoFollow>("Hapo"); }
	engine::Animator &anim() { return *component<engine::Animator>("Hapo"); }
	game::AnimalHealth &health(const std::string &name) { return *component<game::AnimalHealth>(name); }
	float distanceToPlayer()
	{
		const engine::Vec3 a = object("Hapo")->worldPosition(), b = object("PLAYER")->worldPosition();
		return std::hypot(a.x - b.x, a.y - b.y);
	}
	// Counts what has been recorded so far, so the numbers grow through a test. The pitch tells
	// the two whistles apart, 1 for following and 0.8 for staying, and is compared with a small
	// tolerance because it is a float.
	int whistles(float pitch)
	{
		int n = 0;
		for(const engine::RecordedSound &s : engine().recordedAudio().sounds())
			n += s.clip == "whistle" && std::fabs(s.pitch - pitch) < 0.001f;
		return n;
	}
};

TEST_F(DogTest, EachLevelHasItsSizeHealthBiteAndRange)
{
	struct Case {
		int saved, level;
		float scale;
		int health, bite;
		float range;
		int revived;
	};
	// Per level L the rows follow 0.36 + 0.01 L for size, 130 + 13 L for health, 5 + L for the
	// bite, 2.1 + 0.05 L for range and 100 + 12 L after a revival. Level 10 thus gives 0.46, 260,
	// 15, 2.6 and 220. Saved levels outside 0 to 20 count as the nearer end; the last row is the
	// smallest int.
	const Case cases[] = {
	    {0, 0, 0.36f, 130, 5, 2.1f, 100},
	    {10, 10, 0.46f, 260, 15, 2.6f, 220},
	    {20, 20, 0.56f, 390, 25, 3.1f, 340},
	    {2147483647, 20, 0.56f, 390, 25, 3.1f, 340},
	    {-2147483647 - 1, 0, 0.36f, 130, 5, 2.1f, 100},
	};
	for(const Case &c : cases) {
		store().setInt("Dog Level", c.saved);
		loadYard(creature("Wolf", 1.5f, 0, false, 1000));
		const std::string at = "saved level " + std::to_string(c.saved);
		EXPECT_NEAR(object("Hapo")->localScale.x, c.scale, 1e-5) << at;
		EXPECT_NEAR(object("Hapo")->localScale.y, c.scale, 1e-5) << at;
		EXPECT_EQ(dog().CurHealth, c.health) << at;
		EXPECT_EQ(dog().MaxHealth, c.health) << at;
		EXPECT_NEAR(dog().attackRange, c.range, 1e-5) << at;
		// Only the load is tried with a level out of range; the bite and the revival run on the
		// level it stands for. Each case adds 5 experience to the store, 25 in all, which stays
		// below the 50 that level 0 needs, so no level-up disturbs the table.
		store().setInt("Dog Level", c.level);
		dog().Attack();
		EXPECT_EQ(dog().Damage, c.bite) << at;
		EXPECT_FLOAT_EQ(health("Wolf").currentHealth, 1000 - c.bite) << at;
		dog().Bemir();
		dog().Revive();
		// A revived dog has less than one freshly loaded at the same level, and its maximum drops
		// as well: at level 10 both are 220, not 260.
		EXPECT_EQ(dog().CurHealth, c.revived) << at;
		EXPECT_EQ(dog().MaxHealth, c.revived) << at;
	}
}

TEST_F(DogTest, EveryBittenTargetGivesExperienceAndTheLevelUpCarriesTheSurplus)
{
	struct Case {
		int level, xp, targets;
		int levelAfter, xpAfter;
		const char *why;
	};
	// A bite gives 5 for each target, and level L needs 50 + 80 L: 50 at 0, 290 at 3, 450 at 5. So
	// 284 + 5 = 289 stays and 285 + 5 = 290 rises with 0 left over. In the row at the int's end
	// the expected value subtracts before it adds, to stay within an int itself, and one target
	// gives one level however much is left.
	const Case cases[] = {
	    {0, 45, 1, 1, 0, "50 reached exactly"},
	    {0, 48, 1, 1, 3, "the surplus carries over"},
	    {3, 284, 1, 3, 289, "level 3 needs 290"},
	    {3, 285, 1, 4, 0, "level 3 needs 290"},
	    {0, 40, 2, 1, 0, "two targets at once: 10, with the level-up test after each"},
	    {0, 0, 2, 0, 10, "two targets, no level"},
	    {20, 5000, 1, 20, 5005, "experience counts on at the top level"},
	    {5, 2147483647, 1, 6, 2147483647 - 450 + 5, "a count at the int's end is added without wrapping"},
	};
	for(const Case &c : cases) {
		store().setInt("Dog Level", c.level);
		store().setInt("Dog Xp", c.xp);
		// With 1000 health the targets outlive the bite at any level, so the experience comes from
		// biting and not from a kill.
		std::string creatures = creature("Wolf", 1.2f, 0, false, 1000);
		if(c.targets > 1)
			creatures += creature("Deer", 1, 0.8f, false, 1000);
		loadYard(creatures);
		dog().Attack();
		EXPECT_EQ(store().getInt("Dog Level"), c.levelAfter) << c.why;
		EXPECT_EQ(store().getInt("Dog Xp"), c.xpAfter) << c.why;
		EXPECT_EQ(object("Hapo/Level Up")->activeSelf(), c.levelAfter > c.level) << c.why;
		if(c.levelAfter > c.level)
			EXPECT_NEAR(object("Hapo")->localScale.y, 0.36f + 0.01f * c.levelAfter, 1e-5) << "grows at once";
		// Computed from the level before the bite: a dog that has just risen from 0 to 1 still has
		// 130 and gets 143 only when it is loaded again.
		EXPECT_EQ(dog().MaxHealth, 130 + 13 * std::min(c.level, 20)) << "health follows at the next start";
	}
}

TEST_F(DogTest, FollowingRunsFasterTheFurtherBehindAndStandsWithinReach)
{
	struct Row {
		float d, speed, multi;
	};
	// With a base speed of 6 these are 7 more at a distance of 8, 5 more at 6, the base itself at
	// 3, half of it at 2, and a stand at 1.5. The last row's animation factor is not checked,
	// since the dog does not move there.
	const Row rows[] = {{8, 13, 1.7f}, {6, 11, 1.5f}, {3, 6, 1}, {2, 3, 0.5f}, {1.5f, 0, 0.5f}};
	for(const Row &r : rows) {
		EXPECT_FLOAT_EQ(HapoFollow::followSpeed(r.d, 6), r.speed) << r.d;
		if(r.speed > 0)
			EXPECT_FLOAT_EQ(HapoFollow::followMulti(r.d), r.multi) << r.d;
	}

	loadYard("", 8);
	step(30);
	EXPECT_NEAR(object("Hapo")->worldPosition().x, 0, 1e-4) << "stays until whistled";
	dog().follow = true;
	seconds(0.1);
	// A tenth of a second at 13 is 1.3 units. The tolerance allows for the slower speed that sets
	// in as soon as the gap falls below 8.
	EXPECT_NEAR(object("Hapo")->worldPosition().x, 13 * 0.1f, 0.3f) << "13 units a second from 8 behind";
	EXPECT_FLOAT_EQ(anim().getFloat("Multi"), 1.5f) << "6.7 behind now";
	seconds(3);
	EXPECT_LE(distanceToPlayer(), 1.6f + 1e-4);
	// It stops in the first frame that finds it within 1.6. At 3 units a second a frame covers
	// 0.05, so it cannot end much deeper than 1.55.
	EXPECT_GT(distanceToPlayer(), 1.5f) << "stands just inside 1.6";
	EXPECT_FLOAT_EQ(anim().getFloat("ss"), 0);

	// While the player rides it follows the horse; while he lies dead it does not follow at all.
	component<game::JoyStick2>("Canvas/Joystick")->Riding = true;
	// The horse is about 26 units away, so three seconds at up to 13 a second are enough to reach
	// it.
	seconds(3);
	EXPECT_EQ(dog().Target.get(), object("Horse"));
	const engine::Vec3 h = object("Horse")->worldPosition(), p = object("Hapo")->worldPosition();
	EXPECT_LE(std::hypot(h.x - p.x, h.y - p.y), 1.6f + 1e-4);
	component<game::JoyStick2>("Canvas/Joystick")->Riding = false;
	// The dog stands by the horse now, far from the player at 8, and no longer has the horse to
	// follow. If it followed a dead player it would run, so its keeping still is due to `dead`
	// alone.
	component<game::PlayerHealthStafs>("PLAYER")->dead = true;
	const engine::Vec3 before = object("Hapo")->worldPosition();
	seconds(1);
	EXPECT_NEAR(object("Hapo")->worldPosition().x, before.x, 1e-4);
}

// Following begins 0.4 seconds after the whistle, so the test looks at 0.3 and at 0.45 seconds.
// Until then the dog still counts as staying, and this state at the moment of the call decides
// which whistle is blown.
TEST_F(DogTest, TheWhistleStartsFollowingAfterAMomentAndStopsItAtOnce)
{
	loadYard();
	game::sootHapo &whistle = *component<game::sootHapo>("Whistle");
	whistle.soot();
	EXPECT_EQ(whistles(1), 1);
	seconds(0.3);
	EXPECT_FALSE(dog().follow);
	seconds(0.15);
	EXPECT_TRUE(dog().follow);
	whistle.soot();
	EXPECT_FALSE(dog().follow) << "at once";
	EXPECT_EQ(whistles(0.8f), 1);

	// Twice within 0.4 s from staying: the second finds it still staying, so it ends up following.
	whistle.soot();
	seconds(0.1);
	whistle.soot();
	seconds(0.5);
	EXPECT_TRUE(dog().follow);
	// One from the first call and two from the quick pair, since both of those found the dog
	// staying and blew the starting whistle.
	EXPECT_EQ(whistles(1), 3);
}

TEST_F(DogTest, ItFightsOnlyWoundedOrAggressiveCreaturesAndBitesEachOnce)
{
	// A healthy passive deer beside it, and a hen on the creatures' layer with nothing to bite.
	loadYard(creature("Deer", 1.2f) + R"(, {"name": "Hen", "layer": "animal", "position": [0.8, 0.6],
		"components": [{"CircleCollider": {"radius": 0.2}}]})");
	component<game::PlayerHealthStafs>("PLAYER")->dead = false;
	step(10);
	EXPECT_FALSE(dog().Bzan) << "a healthy passive animal starts no fight";
	EXPECT_FALSE(anim().getBool("attck"));

	health("Deer").TakeDamage(10); // the player wounds it
	// The deer is at 90 of 100 now, and being below its full health is enough for the dog to take
	// it on.
	step(2);
	EXPECT_TRUE(dog().Bzan);
	EXPECT_EQ(anim().state, "Attack");
	EXPECT_TRUE(dog().attacking);
	EXPECT_EQ(component<engine::Rigidbody>("Hapo")->bodyType, "kinematic");
	// Past the bite at 0.2 but before the release at 0.4 seconds, so the release can be called by
	// hand below and its effects seen by themselves.
	seconds(0.25);
	EXPECT_FLOAT_EQ(health("Deer").currentHealth, 100 - 10 - 5) << "one bite for its three colliders";
	EXPECT_EQ(store().getInt("Dog Xp"), 5) << "the hen without health is passed over";
	EXPECT_EQ(named("Number"), 1) << "the damage floats over the bitten deer";
	dog().AttackBoolF();
	EXPECT_FALSE(dog().attacking);
	EXPECT_FALSE(dog().Bzan);
	EXPECT_EQ(component<engine::Rigidbody>("Hapo")->bodyType, "dynamic");

	// An aggressive one is fought at full health; a living pirate too, a dead one not.
	loadYard(creature("Wolf", 1.2f, 0, true));
	step(2);
	EXPECT_TRUE(dog().Bzan);
	// A pirate with a maximum of 0 starts with no health and so stands for a dead one. The living
	// one has 10 and is left with 5 by a bite at level 0.
	for(const float pirateHealth : {10.0f, 0.0f}) {
		loadYard(R"(, {"name": "Pirate", "layer": "Pirate", "position": [1.2, 0], "components": [
			{"CircleCollider": {"radius": 0.4}}, {"PirateHealth": {"MaxHealth": )" +
		         std::to_string(pirateHealth) + "}}]}");
		step(2);
		EXPECT_EQ(dog().Bzan, pirateHealth > 0) << pirateHealth;
		if(pirateHealth > 0) {
			dog().Attack();
			EXPECT_FLOAT_EQ(component<game::PirateHealth>("Pirate")->currentHealth, 5);
		}
	}
}

TEST_F(DogTest, AWolfBitesTheDogUntilItDiesAndItStaysDeadUntilRevivedOrSlept)
{
	// Written out because `creature` gives no bite settings. The wolf is its own bite point, so
	// the circle of 0.8 around 0.7 reaches from -0.1 to 1.5 and takes in the dog at 0. It has no
	// animator; the test calls its `Attack` directly.
	const std::string wolf = R"(, {"name": "Wolf", "tag": "animal", "layer": "animal", "position": [0.7, 0],
		"components": [{"Rigidbody": {"frozen": true}}, {"CircleCollider": {"radius": 0.3}},
		{"AnimalHealth": {"MaxHealth": 100}}, {"RandomMove": {"speed": 0, "speedAgro": 0, "Agro": true,
			"attckPoint": "Wolf", "attackRange": 0.8, "layer": "Player", "sagLayer": "Pet", "Damage": 40}}]})";
	loadYard(wolf);
	component<game::RandomMove>("Wolf")->Attack();
	EXPECT_EQ(dog().CurHealth, 90) << "a creature's bite lands on the dog through the hurt contract";
	EXPECT_EQ(named("Dog Hit"), 1);
	ASSERT_EQ(named("Number"), 1);
	scene().forEachObject([](engine::GameObject &o) {
		if(o.name == "Number")
			EXPECT_FLOAT_EQ(o.get<engine::Label>()->color.g, 0) << "the dog's damage shows red";
		return true;
	});
	// The first bite left 130 - 40 = 90. These three bring it to 50, 10 and -30, so the last one
	// kills, and the health is not held at 0.
	for(int i = 0; i < 3; ++i)
		component<game::RandomMove>("Wolf")->Attack();
	EXPECT_TRUE(dog().DownShod);
	EXPECT_EQ(store().getInt("Hapo Dead"), 1);
	// The wolf's bite searches the "Pet" layer, so leaving it is what keeps a dead dog from being
	// bitten again: the next `Attack` leaves the health at -30.
	EXPECT_EQ(object("Hapo")->layer, "Default");
	EXPECT_TRUE(component<engine::Rigidbody>("Hapo")->frozen);
	EXPECT_TRUE(object("Hapo/Stars")->activeSelf());
	EXPECT_TRUE(object("Canvas/Revive")->activeSelf());
	EXPECT_FALSE(object("Hapo/Near")->activeSelf());
	EXPECT_TRUE(component<game::DogBreath>("Hapo")->dead);
	EXPECT_TRUE(component<game::sedaHeyvonat>("Hapo")->dead);
	EXPECT_TRUE(component<game::pelk>("Hapo")->Dead);
	EXPECT_TRUE(object("Hapo/Shut")->activeSelf());
	step(2);
	EXPECT_EQ(anim().state, "Dead");
	component<game::RandomMove>("Wolf")->Attack();
	EXPECT_EQ(dog().CurHealth, -30) << "creatures no longer find it";

	// Dead across a load; the whistle does not raise it.
	loadYard(wolf, 10);
	// The death came over through the saved "Hapo Dead", which is 1 since the last bite. The
	// player stands at 10 this time, far enough that a living dog told to follow would run.
	EXPECT_TRUE(dog().DownShod);
	EXPECT_EQ(object("Hapo")->layer, "Default");
	component<game::sootHapo>("Whistle")->soot();
	dog().follow = true;
	seconds(1);
	EXPECT_NEAR(object("Hapo")->worldPosition().x, 0, 1e-4);

	// The rewarded video's revival.
	store().setInt("Dog Level", 10);
	dog().Revive();
	EXPECT_FALSE(dog().DownShod);
	EXPECT_EQ(store().getInt("Hapo Dead"), 0);
	// 100 + 12 * 10, by the level saved just above and not by the level 0 the dog was loaded with.
	EXPECT_EQ(dog().CurHealth, 220);
	EXPECT_EQ(object("Hapo")->layer, "Pet");
	EXPECT_FALSE(component<engine::Rigidbody>("Hapo")->frozen);
	EXPECT_FALSE(object("Hapo/Stars")->activeSelf());
	EXPECT_FALSE(object("Canvas/Revive")->activeSelf());
	EXPECT_TRUE(object("Hapo/Near")->activeSelf());
	EXPECT_FALSE(component<game::DogBreath>("Hapo")->dead);
	EXPECT_FALSE(component<game::sedaHeyvonat>("Hapo")->dead);
	EXPECT_FALSE(component<game::pelk>("Hapo")->Dead);
	// Were the attack bool still set from before its death, the dog would go from standing up
	// straight into an attack.
	EXPECT_FALSE(anim().getBool("attck"));
	step(2);
	EXPECT_NE(anim().state, "Dead");
}

TEST_F(DogTest, TheLevelPanelShowsWhatIsSavedEachTimeItOpens)
{
	store().setInt("Dog Level", 3);
	store().setInt("Dog Xp", 17);
	loadYard();
	object("Canvas/Level")->setActive(true);
	step();
	EXPECT_EQ(component<engine::Label>("Canvas/Level/Lvl")->text, "Lvl 3");
	EXPECT_EQ(component<engine::Label>("Canvas/Level/Xp")->text, "Xp 17 / 290");
	// The yard is not loaded again: the panel is closed, the level changed and the panel reopened,
	// so the new text shows that it reads the store at each opening and not just at its start.
	object("Canvas/Level")->setActive(false);
	store().setInt("Dog Level", 20);
	object("Canvas/Level")->setActive(true);
	step();
	EXPECT_EQ(component<engine::Label>("Canvas/Level/Lvl")->text, "Lvl 20");
	EXPECT_FALSE(object("Canvas/Level/Xp")->activeSelf()) << "no next level";
}

} // namespace
