// Damage, death and revival: the death sequence and that it runs once, poison while dead, revival on the
// spot, and the death screen's buttons (souls, the reward ad, the respawn).

#include "engine/anim/animator.h"
#include "engine/physics/physics.h"
#include "engine/runtime/engine.h"
#include "game/core/save_position.h"
#include "game/player/death_btns.h"
#include "game/player/looks.h"
#include "game/player/player_health_stafs.h"
#include "support/scene_fixture.h"

#include <functional>

namespace {

using game::PlayerHealthStafs;

// Each test first writes the saved values it cares about to the store, then calls loadMap(), then
// moves time on with step() or seconds(). Templates and animator controllers are registered in the
// constructor, so they exist before a map refers to them by key.
class DamageTest : public test::SceneFixture {
protected:
	DamageTest()
	{
		addTemplate("float", R"({"name": "Float", "components": [{"RectTransform": {}}, {"Label": {}},
			{"FloatingNumber": {}}, {"DestroyAfterSec": {"Secs": 1}}]})");
		// Unlike the other two templates, blood has no DestroyAfterSec, so every bloody death
		// leaves an object that named("Blood") can still count later.
		addTemplate("blood", R"({"name": "Blood"})");
		addTemplate("hit", R"({"name": "Hit Effect", "components": [{"DestroyAfterSec": {"Secs": 0.5}}]})");
		addAnim("body", R"({"parameters": {"Die": "trigger", "Revive": "trigger"},
			"states": ["Idle", "Dead"], "entry": "Idle", "transitions": [
				{"from": "any", "to": "Dead", "when": [{"param": "Die"}], "restart": false},
				{"from": "Dead", "to": "Idle", "when": [{"param": "Revive"}]}]})");
		addAnim("flash",
		        R"({"parameters": {"Qrmz": "trigger"}, "states": ["Clear", "Flash"], "entry": "Clear",
			"transitions": [{"from": "any", "to": "Flash", "when": [{"param": "Qrmz"}]},
				{"from": "Flash", "to": "Clear", "exitTime": 0.3}]})");
	}

	// The map with the player, his eyes, the position keeper and the death screen; saved meters 100/80/80/90.
	void loadMap(const std::string &settings = "")
	{
		// Seeds the meters only if no health is saved. A test that stored its own CurHealth, say
		// 10, keeps it, and the other three meters are then left alone too.
		if(store().getFloat("CurHealth") == 0 && store().getInt("ZendeSho") == 0) {
			store().setFloat("CurHealth", 100);
			store().setFloat("CurWater", 80);
			store().setFloat("Curfood", 80);
			store().setFloat("CurEnergy", 90);
		}
		// The settings text is pasted inside the PlayerHealthStafs object, so it must start with a
		// comma. It may repeat a key such as WaterTime, and the tests that do so rely on the later
		// value winning over 60.
		load(R"({"name": "Map", "objects": [
			{"name": "Main Camera", "position": [0, 0, -10], "components": [{"Camera": {}},
				{"SavePosition": {"Player": "PLAYER", "posX": "PosXMap", "posY": "PosYMap"}}]},
			{"name": "PLAYER", "tag": "Player", "components": [
				{"Rigidbody": {"freezeRotation": true}}, {"CircleCollider": {"radius": 0.3}},
				{"Animator": {"controller": "body"}},
				{"PlayerHealthStafs": {"WaterTime": 60, "FoodTime": 60, "DamageFloat": "float", "Blood": "blood",
					"DiePos": "PLAYER/Blood Point", "hitParticl": "hit", "HitPos": "PLAYER/Hurt Point",
					"RawAnim": "PLAYER/Flash", "Pelk": "PLAYER/Eyes/Shut", "DeathScreen": "Canvas/Death",
					"PosnIcon": "Canvas/Poison")" +
		     settings + R"(}}], "children": [
				{"name": "Eyes", "components": [{"pelk": {"Pelkk": "PLAYER/Eyes/Shut"}}], "children": [
					{"name": "Shut", "active": false}]},
				{"name": "Flash", "components": [{"Animator": {"controller": "flash"}}]},
				{"name": "Hurt Point", "position": [0, 0.7]},
				{"name": "Blood Point", "position": [0, 0.1]}]},
			{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
				{"name": "Doresh"}, {"name": "Poison", "active": false},
				{"name": "Death", "active": false, "components": [{"DeathBtns": {"LoadingSc": "Canvas/Death/Loading",
					"ItemName": ["choob", "sang", "barg", "ostokhon", "pashm", "post"]}}],
					"children": [{"name": "Loading", "active": false}]}]}]})");
		step();
	}

	// Looked up anew on each call, so it follows the scene when a respawn replaces it; don't keep
	// the reference across a load.
	PlayerHealthStafs &vitals() { return *component<PlayerHealthStafs>("PLAYER"); }
	game::DeathBtns &buttons() { return *component<game::DeathBtns>("Canvas/Death"); }
	bool shown(const std::string &path) { return object(path)->activeSelf(); }
	int named(const std::string &name)
	{
		int n = 0;
		scene().forEachObject([&](engine::GameObject &o) {
			n += o.name == name && !o.destroyed();
			return true;
		});
		return n;
	}
	// Kills the player with a hit and lets the death screen come up.
	void dieAndWaitForTheScreen()
	{
		// The ASSERT below only leaves this helper: the calling test carries on after a failure
		// here.
		vitals().TakeDamage(1000);
		seconds(2.1);
		ASSERT_TRUE(shown("Canvas/Death"));
	}
};

TEST_F(DamageTest, HitToZeroFallsBleedsAndShowsTheScreenAfterTwoSeconds)
{
	store().setFloat("CurHealth", 10);
	loadMap();
	// 10 - 25 would be -15, but health stops at 0. The checks up to the next step() run in the
	// same frame, so they prove that the hit itself applies these changes.
	vitals().TakeDamage(25);
	EXPECT_EQ(vitals().CurHealth, 0); // not -15
	EXPECT_TRUE(vitals().dead);
	EXPECT_TRUE(object("PLAYER")->get<engine::Rigidbody>()->frozen);
	EXPECT_EQ(object("PLAYER")->localPosition.z, 1);
	EXPECT_FALSE(object("PLAYER")->get<engine::CircleCollider>()->enabled());
	EXPECT_TRUE(component<game::pelk>("PLAYER/Eyes")->Dead);
	EXPECT_TRUE(shown("PLAYER/Eyes/Shut"));
	EXPECT_EQ(named("Hit Effect"), 1);
	// The animators act on their triggers only when a frame runs. Flash is checked right after it,
	// since that state leaves by itself at exit time 0.3.
	step();
	EXPECT_EQ(component<engine::Animator>("PLAYER")->state, "Dead");
	EXPECT_EQ(component<engine::Animator>("PLAYER/Flash")->state, "Flash");

	// These waits bracket the two delays: blood appears between 0.2 and 0.35 s after the hit, and
	// the screen is still hidden at about 1.85 s but up at about 2.05 s.
	seconds(0.2);
	EXPECT_EQ(named("Blood"), 0);
	seconds(0.15);
	ASSERT_EQ(named("Blood"), 1);
	EXPECT_NEAR(scene().findByName("Blood")->worldPosition().y, 0.1, 1e-4);
	seconds(1.5);
	EXPECT_FALSE(shown("Canvas/Death"));
	seconds(0.2);
	EXPECT_TRUE(shown("Canvas/Death"));
	EXPECT_TRUE(component<game::pelk>("PLAYER/Eyes")->Dead) << "the eyes stay shut";
}

TEST_F(DamageTest, DeathRunsOnceWhateverHitsTheDeadPlayer)
{
	struct Case {
		const char *what;
		std::function<void(PlayerHealthStafs &)> again;
	};
	const Case cases[] = {
	    {"a second hit", [](PlayerHealthStafs &v) { v.TakeDamage(30); }},
	    {"hunger", [](PlayerHealthStafs &v) { v.CurFood = v.CurWater = 0; }},
	    {"poison", [](PlayerHealthStafs &v) { v.Poisn(); }},
	    {"bad food", [](PlayerHealthStafs &v) { v.DieWithoutBlood(); }},
	};
	for(const Case &c : cases) {
		SCOPED_TRACE(c.what);
		// The short intervals let hunger and thirst tick several times within the waits below.
		loadMap(R"(, "WaterTime": 0.5, "FoodTime": 0.5)");
		vitals().TakeDamage(1000);
		seconds(1);
		c.again(vitals());
		// The second blow lands at 1 s and the check comes at 2.5 s. A death restarted by it would
		// show its screen only at 3 s, so its DieRespawn routine would still be listed here.
		seconds(1.5); // the first death screen comes up meanwhile
		EXPECT_EQ(vitals().routines().count("DieRespawn"), 0) << "no second death screen on its way";
		EXPECT_EQ(named("Blood"), 1);
		// Doresh starts active and a bloodless death hides it, so seeing it still shown means only
		// the bloody death ran.
		EXPECT_TRUE(shown("Canvas/Doresh")) << "no second, bloodless death";
		EXPECT_LE(vitals().CurHealth, 0);
	}

	// The other way round: a hit on a player who starved to death brings no blood.
	store().setFloat("CurHealth", 5);
	loadMap(R"(, "WaterTime": 0.5, "FoodTime": 0.5)");
	// Health starts at 5, low enough for the first tick, 0.5 s in, to kill.
	vitals().CurFood = vitals().CurWater = 0;
	seconds(0.6);
	ASSERT_TRUE(vitals().dead);
	EXPECT_FALSE(shown("Canvas/Doresh"));
	vitals().TakeDamage(20);
	// Longer than the delay before blood appears, so a wrongly started bloody death would be
	// caught.
	seconds(1);
	EXPECT_EQ(named("Blood"), 0);
}

TEST_F(DamageTest, PoisonTicksWaitWhileDeadAndFinishAfterRevival)
{
	loadMap();
	vitals().Poisn();
	seconds(2.5); // ticks at 0, 1 and 2 s
	// Three ticks of 5 take 100 down to 85.
	EXPECT_EQ(vitals().CurHealth, 85);
	EXPECT_TRUE(shown("Canvas/Poison"));
	vitals().TakeDamage(1000);
	seconds(4);
	// The count stays at 3 through four dead seconds: the ticks are put off, not lost.
	EXPECT_EQ(vitals().TedadPoisn, 3);
	EXPECT_EQ(vitals().CurHealth, 0);

	vitals().Revive();
	seconds(8); // the eight ticks left
	// Revival refills health to 100, and eight ticks of 5 leave 60. With the three before death
	// that makes eleven ticks.
	EXPECT_EQ(vitals().CurHealth, 60);
	seconds(1); // the wait after the last tick
	EXPECT_FALSE(vitals().PoisnBool);
	EXPECT_FALSE(shown("Canvas/Poison"));

	// Poison that kills: a death without blood.
	vitals().CurHealth = 8;
	// The tick at once leaves 3 and the one at 1 s kills.
	vitals().Poisn();
	seconds(1.5);
	EXPECT_TRUE(vitals().dead);
	EXPECT_FALSE(shown("Canvas/Doresh"));
	seconds(0.5);
	EXPECT_EQ(named("Blood"), 1) << "only the earlier bloody death's";
}

TEST_F(DamageTest, ReviveOpensTheEyesAndFreesTheBody)
{
	loadMap();
	vitals().TakeDamage(1000);
	seconds(1); // revived before the death screen came up: it stays away
	vitals().Revive();
	// 2.5 s after the hit, past the moment the screen was due.
	seconds(1.5);
	EXPECT_FALSE(shown("Canvas/Death"));
	EXPECT_FALSE(vitals().dead);
	EXPECT_EQ(vitals().CurHealth, 100);
	EXPECT_EQ(vitals().Curenrgy, 90);
	const engine::Rigidbody &body = *object("PLAYER")->get<engine::Rigidbody>();
	EXPECT_FALSE(body.frozen);
	// The body's own rotation lock from the map must outlast the freeze and release of death.
	EXPECT_TRUE(body.freezeRotation);
	EXPECT_TRUE(object("PLAYER")->get<engine::CircleCollider>()->enabled());
	EXPECT_EQ(object("PLAYER")->localPosition.z, -1);
	EXPECT_FALSE(component<game::pelk>("PLAYER/Eyes")->Dead);
	EXPECT_FALSE(shown("PLAYER/Eyes/Shut"));
	// The eyes blink again: shut now and then, within the longest wait.
	bool blinked = false;
	// The eyes were just seen open, so finding them shut within these 360 frames can only be a new
	// blink.
	for(int i = 0; i < 6 * 60 && !blinked; ++i) {
		step();
		blinked = shown("PLAYER/Eyes/Shut");
	}
	EXPECT_TRUE(blinked);
}

TEST_F(DamageTest, SoulRevivalCostsLevelPlusFifteen)
{
	struct Case {
		int level, souls;
		bool revived;
		int soulsAfter;
	};
	// The price is level + 15. At level 12 that is 27: 27 souls leave 0, while 26 are refused and
	// stay untouched. At level 0, 40 - 15 leaves 25.
	for(const Case c : {Case{12, 27, true, 0}, Case{12, 26, false, 26}, Case{0, 40, true, 25}}) {
		SCOPED_TRACE(c.souls);
		store().setInt("level", c.level);
		store().setInt("roh", c.souls);
		loadMap();
		dieAndWaitForTheScreen();
		buttons().Revive();
		EXPECT_EQ(store().getInt("roh"), c.soulsAfter);
		EXPECT_EQ(vitals().dead, !c.revived);
		EXPECT_EQ(shown("Canvas/Death"), !c.revived);
		step();
		EXPECT_EQ(component<engine::Animator>("PLAYER")->state, c.revived ? "Idle" : "Dead");
	}
}

TEST_F(DamageTest, RespawnCutsTheMaterialsOnceAndLoadsTheMapAtItsOrigin)
{
	// Half of each material is lost, but at most 100: 150 keeps 75, 260 keeps 160, 201 keeps 101,
	// and a single one is lost entirely.
	const std::pair<const char *, int> counts[] = {{"choob", 150},    {"sang", 260}, {"barg", 200},
	                                               {"ostokhon", 201}, {"pashm", 1},  {"post", 0}};
	for(const auto &[key, n] : counts)
		store().setInt(key, n);
	store().setInt("Tomatto", 50); // not on the list
	store().setInt("roh", 100);
	store().setInt("Day", 5);
	store().setFloat("PosXMap", 4);
	store().setFloat("PosYMap", -3);
	loadMap();
	// Shows that the saved position is really applied, so that the 0 after the respawn means
	// something.
	EXPECT_EQ(object("PLAYER")->worldPosition().x, 4);
	dieAndWaitForTheScreen();

	// Run after the first press, after the second and after the reload; another cut would turn 75
	// into 37.
	auto expectCut = [&] {
		const int after[] = {75, 160, 100, 101, 0, 0};
		for(std::size_t i = 0; i < std::size(counts); ++i)
			EXPECT_EQ(store().getInt(counts[i].first), after[i]) << counts[i].first;
		EXPECT_EQ(store().getInt("Tomatto"), 50);
	};
	buttons().ResPawn();
	expectCut();
	EXPECT_EQ(store().getInt("ZendeSho"), 1);
	EXPECT_EQ(store().getFloat("PosXMap"), 0);
	EXPECT_EQ(store().getFloat("PosYMap"), 0);
	EXPECT_EQ(object("Main Camera")->get<game::SavePosition>(), nullptr) << "the keeper is gone";
	EXPECT_TRUE(shown("Canvas/Death/Loading"));

	// Pressed again (and the souls button too) before the map has loaded: nothing more happens.
	const int loads = engine().loadsCompleted();
	buttons().ResPawn();
	// 100 souls would cover the price, so it is the respawn under way that blocks this revival,
	// not a lack of souls.
	buttons().Revive();
	expectCut();
	EXPECT_EQ(store().getInt("roh"), 100);
	EXPECT_TRUE(vitals().dead);

	step(); // the map replaces the scene at the end of this frame
	// Exactly one load, although the button was pressed twice.
	ASSERT_EQ(engine().loadsCompleted(), loads + 1);
	step();
	EXPECT_EQ(engine().sceneName(), "Map");
	EXPECT_FALSE(vitals().dead);
	EXPECT_EQ(vitals().CurHealth, 100);
	EXPECT_EQ(vitals().CurWater, 80);
	EXPECT_EQ(store().getFloat("CurHealth"), 100);
	// The new map has used up the flag set by the respawn, so a later load won't count as another
	// one.
	EXPECT_EQ(store().getInt("ZendeSho"), 0);
	EXPECT_EQ(object("PLAYER")->worldPosition().x, 0);
	EXPECT_EQ(object("PLAYER")->worldPosition().y, 0);
	EXPECT_FALSE(shown("Canvas/Death"));
	expectCut();
}

} // namespace
