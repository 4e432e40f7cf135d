// The fruit catcher: the entry fee, steering with the hold buttons and the keys, the ever faster drops,
// spells, scoring, the end of a run and its revivals, and the reward panels that pay once.

#include "engine/physics/physics.h"
#include "engine/routine/routine.h"
#include "engine/ui/ui.h"
#include "game/minigames/fruit_catcher.h"
#include "game/minigames/score.h"
#include "support/scene_fixture.h"

#include <string>

namespace {

// Each test gets a freshly loaded game scene with 100 coins and the menu open. The falling things
// come from small templates instead of the real content, so the numbers the tests expect (10
// points, 7 xp) can be read off the constructor.
class FruitCatcherTest : public test::SceneFixture {
protected:
	FruitCatcherTest()
	{
		addTemplate("drop", R"({"name": "Drop", "tag": "Drop"})");
		addTemplate("spell", R"({"name": "Spell", "tag": "Spell"})");
		addTemplate("burst", R"({"name": "Burst", "tag": "Burst"})");
		addTemplate("splat", R"({"name": "Splat", "tag": "Splat"})");
		// MiveComeDown names two effects: "partcl" makes a "Burst" and "pchide" a "Splat". Both of
		// those templates carry a tag and no components, so their copies stay in the scene and can
		// be counted afterwards.
		addTemplate(
		    "fruit",
		    R"({"name": "Fruit", "components": [{"MiveComeDown": {"food": true, "Score": 10, "partcl": "burst", "pchide": "splat"}}]})");
		addTemplate(
		    "hazard",
		    R"({"name": "Hazard", "components": [{"MiveComeDown": {"food": false, "partcl": "burst", "pchide": "splat"}}]})");
		addTemplate("xp",
		            R"({"name": "Xp", "components": [{"XpMiveKhor": {"Adad": 7, "partcl": "burst"}}]})");
		addTemplate("fast", R"({"name": "Fast", "components": [{"SpellsMivekhor": {"speedUp": true}}]})");
		addTemplate("slow", R"({"name": "Slow", "components": [{"SpellsMivekhor": {"SpeedDown": true}}]})");
		addTemplate("double", R"({"name": "Double", "components": [{"SpellsMivekhor": {"Double": true}}]})");
		// Set before the scene loads, so the menu's fee label already sees 100 coins after the
		// first step. One run costs 60, which leaves 40: a test that wants a second paid run has
		// to top this up.
		store().setInt("Coin", 100);
		// Spawns starts inactive and holds all three spawners, so nothing falls before PlayGame
		// shows it. The two wood pieces start inactive as well, because SpawnChoob reveals
		// existing objects by path where the fruit and spell spawners take template names.
		load(R"({"name": "FruitCatcher", "objects": [
			{"name": "Eater", "tag": "Player", "components": [{"Rigidbody": {}},
				{"MiveKhorMovement": {"speed": 600, "GameOver": "Canvas/Game Over", "Spawner": "Spawns", "mivespawner": "Spawns/Fruit",
					"spelspawn": "Spawns/Spells", "chobspawner": "Spawns/Wood", "Ad": "Canvas/Game Over/Revive", "req": "Canvas/Game Over/Caption"}}]},
			{"name": "Spawns", "active": false, "children": [
				{"name": "Fruit", "components": [{"SpawnMivePive": {"MivePive": ["drop"]}}]},
				{"name": "Spells", "components": [{"SpellSpawner": {"spells": ["spell"], "Adad": 10}}]},
				{"name": "Wood", "components": [{"SpawnChoob": {"Choob": ["Spawns/Wood/W1", "Spawns/Wood/W2"]}}], "children": [
					{"name": "W1", "active": false}, {"name": "W2", "active": false}]}]},
			{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
				{"name": "Menu", "components": [{"RectTransform": {}}, {"Screen": {}}, {"PlayMiveKhor": {"PolLazm": 60, "Menu": "Canvas/Menu", "Spawns": "Spawns", "txt": "Canvas/Menu/Fee"}}],
					"children": [{"name": "Fee", "components": [{"RectTransform": {}}, {"Label": {}}]}]},
				{"name": "Score", "components": [{"RectTransform": {}}, {"Label": {}}, {"ShowScore": {"esm": "MiveKhorScore"}}]},
				{"name": "Game Over", "active": false, "children": [{"name": "Revive"}, {"name": "Caption"}]}]}]})");
		step(1);
	}

	// The accessors dereference without a check, so the paths here have to match the scene text
	// above. Rename an object there and these must follow.
	game::MiveKhorMovement &eater() { return *component<game::MiveKhorMovement>("Eater"); }
	game::SpawnMivePive &fruitSpawner() { return *component<game::SpawnMivePive>("Spawns/Fruit"); }
	int count(const char *tag) { return static_cast<int>(scene().findAllByTag(tag).size()); }
	// Looks at the whole chain of parents: an active object under a switched-off parent counts as
	// not shown.
	bool shown(const std::string &path) { return object(path)->activeInHierarchy(); }
	int score() { return store().getInt("MiveKhorScore"); }
	void startRun()
	{
		// Calls the menu's operation directly, so the fee is really charged and refused when coins
		// are short. The step afterwards lets the spawners that were just activated begin.
		component<game::PlayMiveKhor>("Canvas/Menu")->PlayGame();
		step(1);
	}
	// A copy of a falling thing meeting something with `tag` (the eater for "Player").
	template <class T>
	void land(const char *tmpl, const std::string &tag)
	{
		engine::GameObject *o =
		    scene().instantiate(engine::TemplateRef{tmpl, content().findTemplate(tmpl)}, {});
		// A fatal assertion leaves only this helper, not the test that called it. The test goes on
		// after a failed copy, so later failures in the same test may just be consequences of this
		// one.
		ASSERT_NE(o, nullptr) << tmpl;
		// Gives the new copy a frame to start its components before the contact arrives.
		step(1);
		// The contact is handed over by hand instead of being produced by physics. Its id is the
		// eater's even when the tag is "tree" or "Enemy", so what the tests vary is the tag alone.
		engine::Contact c;
		c.other = object("Eater")->id();
		c.otherTag = tag;
		o->get<T>()->onAreaEnter(c);
		step(1);
	}
	void catchOne(const char *tmpl) { land<game::MiveComeDown>(tmpl, "Player"); }
	float vx() { return object("Eater")->get<engine::Rigidbody>()->velocity().x; }
};

// Checks the fee at its edge: 59 coins are refused with nothing taken and the label red, and
// exactly 60 are accepted and leave 0. The step after each change of the store lets the label
// catch up before it is read.
TEST_F(FruitCatcherTest, TheFeeStartsARunOnlyWithEnoughCoins)
{
	EXPECT_EQ(component<engine::Label>("Canvas/Menu/Fee")->text, "100/60");
	store().setInt("Coin", 59);
	step(1);
	EXPECT_EQ(component<engine::Label>("Canvas/Menu/Fee")->color, (engine::Color{1, 0, 0, 1}));
	component<game::PlayMiveKhor>("Canvas/Menu")->PlayGame();
	EXPECT_EQ(store().getInt("Coin"), 59);
	EXPECT_TRUE(shown("Canvas/Menu"));
	EXPECT_FALSE(shown("Spawns"));
	store().setInt("Coin", 60);
	step(1);
	EXPECT_EQ(component<engine::Label>("Canvas/Menu/Fee")->color, (engine::Color{1, 1, 1, 1}));
	startRun();
	EXPECT_EQ(store().getInt("Coin"), 0);
	EXPECT_FALSE(shown("Canvas/Menu"));
	EXPECT_TRUE(shown("Spawns"));
}

TEST_F(FruitCatcherTest, SteeringByButtonsAndKeysWithRightWinningAndTheEdgesStopping)
{
	struct Case {
		bool left, right;
		const char *key; // a held key, or nullptr
		float x;
		float vx; // speed 600 x 1/60 s
	};
	// With both sides held right wins, also when a left button meets a right key. At 11.8 the
	// right edge stops movement to the right, so holding both then goes left; at -11.6 the left
	// edge stops left while right still works.
	const Case cases[] = {
	    {false, false, nullptr, 0, 0},     {true, false, nullptr, 0, -10},
	    {false, true, nullptr, 0, 10},     {true, true, nullptr, 0, 10},
	    {false, true, nullptr, 11.8f, 0},  {true, true, nullptr, 11.8f, -10},
	    {true, false, nullptr, -11.6f, 0}, {false, true, nullptr, -11.6f, 10},
	    {false, false, "left", 0, -10},    {false, false, "d", 0, 10},
	    {true, false, "right", 0, 10},
	};
	startRun();
	for(const Case &c : cases) {
		// Written in every row, so a row without buttons also clears what the row before it held.
		eater().DownBtnLft = c.left;
		eater().DownBtnRight = c.right;
		if(c.key)
			engine().input.keyDown(c.key);
		// Each step moves the eater a little, so the position is set anew per row; otherwise the
		// edge rows would depend on the rows before them.
		object("Eater")->setWorldPosition(engine::Vec2{c.x, 0});
		step(1);
		EXPECT_NEAR(vx(), c.vx, 0.01f) << c.left << c.right << (c.key ? c.key : "") << " at " << c.x;
		if(c.key)
			engine().input.keyUp(c.key);
	}
	// The buttons' own operations hold and let go.
	eater().DownBtnLft = eater().DownBtnRight = false;
	eater().MoveRightDown();
	eater().MoveLftDown();
	EXPECT_TRUE(eater().DownBtnRight && eater().DownBtnLft);
	// Both were held, so letting go of the right one must leave the left in force: the velocity
	// turns from +10 to -10.
	eater().MoveRightUp();
	object("Eater")->setWorldPosition(engine::Vec2{0, 0});
	step(1);
	EXPECT_NEAR(vx(), -10, 0.01f);
	// With a panel open over the game the keys steer nothing; after the run the buttons do not either.
	eater().MoveLftUp();
	// The start menu serves as the open panel, since it carries a Screen component. It is closed
	// again below, so that the final zero comes from Dead() and not from a panel still standing
	// open.
	object("Canvas/Menu")->setActive(true);
	engine().input.keyDown("left");
	step(1);
	EXPECT_EQ(vx(), 0);
	engine().input.keyUp("left");
	object("Canvas/Menu")->setActive(false);
	eater().MoveRightDown();
	eater().Dead();
	step(1);
	EXPECT_EQ(vx(), 0);
}

// The interval drops by 0.05 s with every drop after the first and stops at 0.2 s. Drops have no
// components that could remove them, so their count tells how many intervals have passed.
TEST_F(FruitCatcherTest, TheDropIntervalShrinksFromTwoSecondsByAStepToAFifthOfASecond)
{
	startRun();
	EXPECT_EQ(count("Drop"), 1); // the first drops at once
	EXPECT_FLOAT_EQ(fruitSpawner().SpawnTime, 2);
	seconds(2.05);
	EXPECT_EQ(count("Drop"), 2);
	EXPECT_NEAR(fruitSpawner().SpawnTime, 1.95f, 1e-4);
	// Waits for a number of drops instead of a time, because the intervals keep changing. 31 drops
	// mean 30 intervals, so 2 - 30 x 0.05 = 0.5.
	while(count("Drop") < 31)
		step(1);
	EXPECT_NEAR(fruitSpawner().SpawnTime, 0.5f, 1e-4); // after 30 intervals
	// 37 drops are 36 intervals, 2 - 36 x 0.05 = 0.2, which is just where the floor is reached. At
	// 45 drops the same sum would be -0.2, so the check below proves that the floor holds.
	while(count("Drop") < 37)
		step(1);
	EXPECT_NEAR(fruitSpawner().SpawnTime, 0.2f, 1e-4);
	while(count("Drop") < 45)
		step(1);
	EXPECT_NEAR(fruitSpawner().SpawnTime, 0.2f, 1e-4);
}

// Speed spells double or halve the current speed for about five seconds, but the end of one sets
// the base speed of 600 instead of undoing its own factor. That matters as soon as spells overlap.
TEST_F(FruitCatcherTest, SpellsLastTheirTimeAndMultiply)
{
	startRun();
	eater().speedUp();
	EXPECT_FLOAT_EQ(eater().speed, 1200);
	eater().speedUp();
	EXPECT_FLOAT_EQ(eater().speed, 2400); // two speed-ups: four times
	seconds(5.1);
	EXPECT_FLOAT_EQ(eater().speed, 600);
	// A speed-up during a slow-down: the base speed, and the base again when the first ends.
	eater().speedDown();
	EXPECT_FLOAT_EQ(eater().speed, 300);
	seconds(2);
	eater().speedUp();
	EXPECT_FLOAT_EQ(eater().speed, 600);
	// The slow-down is now 5.1 s old and has ended. Undoing its halving would have given 1200;
	// going back to the base gives 600, although the speed-up cast 3.1 s ago is still running.
	seconds(3.1);
	EXPECT_FLOAT_EQ(eater().speed, 600);
	eater().speedUp();
	EXPECT_FLOAT_EQ(eater().speed, 1200); // the later speed-up's own routine still runs
	// The speed-up cast during the slow-down is now 5.1 s old, and its end resets the speed to
	// 600. That also cuts short the newest speed-up, which has lasted just 2 s.
	seconds(2);
	EXPECT_FLOAT_EQ(eater().speed, 600);
	// Double score lasts six seconds.
	land<game::SpellsMivekhor>("double", "Player");
	EXPECT_TRUE(eater().doubleScorebool);
	EXPECT_EQ(count("Double"), 0);
	seconds(5.8);
	EXPECT_TRUE(eater().doubleScorebool);
	seconds(0.3);
	EXPECT_FALSE(eater().doubleScorebool);
	// Caught spells call their operation; one on the ground does nothing.
	land<game::SpellsMivekhor>("fast", "tree");
	EXPECT_FLOAT_EQ(eater().speed, 600);
	land<game::SpellsMivekhor>("slow", "Player");
	EXPECT_FLOAT_EQ(eater().speed, 300);
}

// Follows one score through the rules: 10 for a fruit, then 20 for a fruit under double score (30
// in all), then 4 for a hazard that reaches the ground meanwhile (34). The "tree" tag stands for
// landing on the ground.
TEST_F(FruitCatcherTest, FruitScoresDoubleDuringTheSpellAndHazardsOnTheGroundAddFour)
{
	startRun();
	EXPECT_EQ(score(), 0);
	catchOne("fruit");
	EXPECT_EQ(score(), 10);
	EXPECT_EQ(count("Burst"), 1);
	land<game::MiveComeDown>("hazard", "tree"); // outside double score: nothing
	EXPECT_EQ(score(), 10);
	EXPECT_EQ(count("Splat"), 1);
	eater().doubleScoree();
	catchOne("fruit");
	EXPECT_EQ(score(), 30);
	land<game::MiveComeDown>("hazard", "tree");
	EXPECT_EQ(score(), 34);
	land<game::MiveComeDown>("fruit", "tree"); // a fruit on the ground: no bonus
	EXPECT_EQ(score(), 34);
	land<game::MiveComeDown>("fruit", "Enemy"); // other tags: nothing at all
	EXPECT_EQ(score(), 34);
	// Two fruits caught and three things landed on the ground make five bursts; the contact tagged
	// "Enemy" added none.
	EXPECT_EQ(count("Burst"), 5);
	// Experience drops add their amount to "xp".
	store().setInt("xp", 3);
	land<game::XpMiveKhor>("xp", "Player");
	EXPECT_EQ(store().getInt("xp"), 10);
	land<game::XpMiveKhor>("xp", "tree");
	EXPECT_EQ(store().getInt("xp"), 10);
}

// The best score is written at the end of a run and only when it was beaten: 20 leaves 25 alone,
// while the same run after a revival goes on from 20 to 30 and replaces it.
TEST_F(FruitCatcherTest, AHazardEndsTheRunAndKeepsTheBestScore)
{
	store().setInt("HighScoreMive", 25);
	startRun();
	catchOne("fruit");
	catchOne("fruit");
	catchOne("hazard"); // 20 is below the best
	EXPECT_EQ(store().getInt("HighScoreMive"), 25);
	EXPECT_TRUE(shown("Canvas/Game Over"));
	EXPECT_FALSE(shown("Spawns"));
	// What still falls after the end scores nothing and ends nothing again.
	catchOne("fruit");
	EXPECT_EQ(score(), 20);
	eater().RevivePlyr();
	catchOne("fruit");
	catchOne("hazard"); // 30 beats it
	EXPECT_EQ(store().getInt("HighScoreMive"), 30);
}

TEST_F(FruitCatcherTest, SixRevivesARunEachRestartingTheSpawnersOnce)
{
	startRun();
	eater().RevivePlyr(); // the run has not ended: nothing
	EXPECT_EQ(eater().ReviveInt, 0);
	EXPECT_EQ(fruitSpawner().routines().count("Spawnkon"), 1);
	// Past the 15 s mark, so one wood piece is loose and the drop interval has shrunk. This gives
	// the revivals some progress that they could wrongly reset.
	seconds(16);
	const int woods = component<game::SpawnChoob>("Spawns/Wood")->NumChoob;
	EXPECT_EQ(woods, 1);
	const float interval = fruitSpawner().SpawnTime;
	// One death more than there are revivals. On the seventh the Revive object is gone, the call
	// does nothing, ReviveInt stays 6, the panel stays open and no spawn routine runs.
	for(int death = 1; death <= 7; ++death) {
		catchOne("hazard");
		ASSERT_TRUE(shown("Canvas/Game Over"));
		EXPECT_EQ(object("Canvas/Game Over/Revive") != nullptr, death <= 6) << "death " << death;
		eater().RevivePlyr();
		EXPECT_EQ(eater().ReviveInt, std::min(death, 6));
		EXPECT_EQ(shown("Canvas/Game Over"), death == 7) << "death " << death;
		EXPECT_EQ(fruitSpawner().routines().count("Spawnkon"), death <= 6 ? 1 : 0) << "death " << death;
	}
	// The last game over stopped them; each revival had left exactly one running.
	EXPECT_EQ(fruitSpawner().routines().count("Spawnkon"), 0);
	EXPECT_EQ(component<game::SpellSpawner>("Spawns/Spells")->routines().count("spawnkonn"), 0);
	// Where the run stood carries on through the revivals.
	EXPECT_EQ(component<game::SpawnChoob>("Spawns/Wood")->NumChoob, woods);
	// Drops during the loop may shorten the interval further, so it is compared with "at most"; a
	// spawner that began again from 2 s would fail.
	EXPECT_LE(fruitSpawner().SpawnTime, interval);
}

TEST_F(FruitCatcherTest, TheWoodComesEveryFifteenSecondsUntilAllIsLoose)
{
	startRun();
	seconds(14.9);
	EXPECT_FALSE(shown("Spawns/Wood/W1"));
	seconds(0.2);
	EXPECT_TRUE(shown("Spawns/Wood/W1"));
	EXPECT_FALSE(shown("Spawns/Wood/W2"));
	seconds(15);
	EXPECT_TRUE(shown("Spawns/Wood/W2"));
	auto &wood = *component<game::SpawnChoob>("Spawns/Wood");
	EXPECT_EQ(wood.NumChoob, 2);
	wood.restart(); // all loose: the routine does nothing
	// By now 14.9 + 0.2 + 15 + 16 = 46.1 s have passed. The first spell waits for its interval of
	// 10 s, unlike the first fruit, so spells came at 10, 20, 30 and 40 s: four of them.
	seconds(16);
	EXPECT_EQ(wood.NumChoob, 2);
	// Spells every Adad seconds.
	EXPECT_EQ(count("Spell"), 4);
}

// A single reward tier: a best score of 300 earns 150 coins and 60 xp. The store outlives each
// load, so calling loadPanel again acts as a later visit by the same player.
class RewardPanelTest : public test::SceneFixture {
protected:
	void loadPanel(int best)
	{
		store().setInt("HighScoreMive", best);
		load(
		    R"({"name": "FruitCatcher", "objects": [{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
			{"name": "Tiers", "components": [{"RectTransform": {}}, {"AudioSource": {}}], "children": [
				{"name": "Reward 300", "components": [{"RectTransform": {}}, {"Image": {}}, {"Button": {}},
					{"RewardMiveKhor": {"NameScore": "HighScoreMive", "ScoreNeed": 300, "SekeReward": 150, "XpReward": 60,
						"jaizeha": ["Canvas/Tiers/Reward 300/Prizes"], "tik": "Canvas/Tiers/Reward 300/Tik", "Doresh": "Canvas/Tiers/Reward 300",
						"Rectxt": "Canvas/Tiers/Reward 300/Need", "poltxt": "Canvas/Tiers/Reward 300/Coins", "xptxt": "Canvas/Tiers/Reward 300/Xp"}}],
					"children": [{"name": "Prizes"}, {"name": "Tik", "active": false},
						{"name": "Need", "components": [{"Label": {}}]}, {"name": "Coins", "components": [{"Label": {}}]},
						{"name": "Xp", "components": [{"Label": {}}]}]}]}]}]})");
		step(1);
	}
	game::RewardMiveKhor &panel() { return *component<game::RewardMiveKhor>("Canvas/Tiers/Reward 300"); }
	// A claimed tier has three signs together: the tick is shown, the prizes are hidden and the
	// Button component is gone, so it cannot be tapped any more.
	bool claimedLook()
	{
		return object("Canvas/Tiers/Reward 300/Tik")->activeInHierarchy() &&
		       !object("Canvas/Tiers/Reward 300/Prizes")->activeInHierarchy() &&
		       !component<engine::Button>("Canvas/Tiers/Reward 300");
	}
};

TEST_F(RewardPanelTest, PaysOnceWhenTheBestScoreReachedIt)
{
	store().setInt("Coin", 5);
	loadPanel(299);
	EXPECT_EQ(component<engine::Label>("Canvas/Tiers/Reward 300/Need")->text, "300");
	EXPECT_EQ(component<engine::Label>("Canvas/Tiers/Reward 300/Coins")->text, "150");
	EXPECT_EQ(component<engine::Label>("Canvas/Tiers/Reward 300/Xp")->text, "60");
	EXPECT_EQ(component<engine::Image>("Canvas/Tiers/Reward 300")->color, (engine::Color{1, 1, 1, 1}));
	panel().jaiizeBgir();
	EXPECT_EQ(store().getInt("Coin"), 5);
	EXPECT_FALSE(claimedLook());

	// Exactly the needed score is enough, and the panel shows that it can be claimed by turning
	// from white to yellow.
	loadPanel(300);
	EXPECT_EQ(component<engine::Image>("Canvas/Tiers/Reward 300")->color,
	          (engine::Color{1, 0.92156863f, 0.015686275f, 1}));
	panel().jaiizeBgir();
	panel().jaiizeBgir(); // the same frame's second press
	EXPECT_EQ(store().getInt("Coin"), 155);
	EXPECT_EQ(store().getInt("xp"), 60);
	// The claim is remembered under the panel object's own name, so renaming that object would
	// make a claimed reward payable again.
	EXPECT_EQ(store().getInt("Reward 300"), 1);
	// The claimed look is checked after a frame, while the payment and the saved claim above are
	// already there in the same frame as the press. That is what stops the second press.
	step(1);
	EXPECT_TRUE(claimedLook());

	// A later visit shows it claimed and pays nothing.
	loadPanel(900);
	EXPECT_TRUE(claimedLook());
	panel().jaiizeBgir();
	EXPECT_EQ(store().getInt("Coin"), 155);
	EXPECT_EQ(store().getInt("xp"), 60);
}

} // namespace
