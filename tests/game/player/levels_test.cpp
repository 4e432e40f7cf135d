// Levels, experience, skills, the boost and shield buttons, the double-collection period and souls.

#include "engine/runtime/engine.h"
#include "game/core/experience.h"
#include "game/player/ablit_point.h"
#include "game/player/activate_shild.h"
#include "game/player/boost_activate.h"
#include "game/player/double.h"
#include "game/player/give_money.h"
#include "game/player/joy_stick2.h"
#include "game/player/level_up.h"
#include "game/player/roh_death.h"
#include "game/player/skill.h"
#include "support/scene_fixture.h"

#include <functional>
#include <limits>
#include <string>

namespace {

// The level-up with its three labels and its effect.
class LevelUpTest : public test::SceneFixture {
protected:
	// Saved values must be in the store before this is called, because the component takes up the
	// saved level and experience as the scene starts running.
	void loadLevels()
	{
		// The LevelUp fields name other objects by path. Effect begins inactive, so finding it
		// active later shows that a level-up switched it on.
		load(R"({"name": "Map", "objects": [
			{"name": "Level", "components": [{"Label": {}}]},
			{"name": "Level Game", "components": [{"Label": {}}]},
			{"name": "Xp", "components": [{"Label": {}}]},
			{"name": "Effect", "active": false},
			{"name": "Levels", "components": [{"LevelUp": {"lvlText": "Level", "lvlTextGame": "Level Game",
				"xpText": "Xp", "Particl": "Effect"}}]}]})");
	}
	// Looked up on each call and dereferenced unchecked, so loadLevels must have run first.
	game::LevelUp &levels() { return *component<game::LevelUp>("Levels"); }
	std::string text(const std::string &path) { return component<engine::Label>(path)->text; }
};

TEST_F(LevelUpTest, ThresholdIsLevelTimes215Plus50AndNeverOverflows)
{
	struct Case {
		int level;
		int need;
	};
	// Level 2 gives 2 * 215 + 50 = 480. The product for the largest int does not fit, so the
	// result stops at that int, and negative levels count as level 0 and need 50.
	for(const Case c : {Case{0, 50}, Case{1, 265}, Case{2, 480}, Case{10, 2200},
	                    Case{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()}, Case{-1, 50},
	                    Case{std::numeric_limits<int>::min(), 50}}) // a damaged save's level
		EXPECT_EQ(game::xpNeedFor(c.level), c.need) << "level " << c.level;
}

TEST_F(LevelUpTest, OneLevelASecondLaterWithTheSurplusCarriedAndAPoint)
{
	// 600 covers the 265 that level 1 needs but leaves 335, less than the 480 of level 2, so
	// exactly one level-up is due.
	store().setInt("level", 1);
	store().setInt("xp", 600);
	loadLevels();
	step(1);
	// The first check runs on the first frame with nothing read yet; the label lags by a second.
	EXPECT_EQ(text("Xp"), "0 / 265");
	EXPECT_EQ(text("Level"), "1");
	// The reading already holds the saved 600 while the label still shows 0, so the label text is
	// no measure of what the component knows.
	EXPECT_EQ(levels().currenXp, 600);
	EXPECT_FALSE(object("Effect")->activeSelf());

	// The second check pays for the level: 600 - 265 = 335 goes back to the store and one point is
	// added. The label is written from the reading before that payment, hence 600 / 265 beside a
	// level label of 2.
	seconds(1);
	EXPECT_EQ(store().getInt("level"), 2);
	EXPECT_EQ(store().getInt("xp"), 335);
	EXPECT_EQ(store().getInt("point"), 1);
	EXPECT_EQ(text("Xp"), "600 / 265");
	EXPECT_EQ(text("Level"), "2");
	EXPECT_EQ(text("Level Game"), "2");
	EXPECT_TRUE(object("Effect")->activeSelf());

	// 335 is short of the 480 that level 2 needs.
	seconds(2);
	EXPECT_EQ(store().getInt("level"), 2);
	EXPECT_EQ(store().getInt("xp"), 335);
	EXPECT_EQ(store().getInt("point"), 1);
	// With no further level-up, the label has caught up with the store.
	EXPECT_EQ(text("Xp"), "335 / 480");
}

TEST_F(LevelUpTest, ALargeSumClimbsOneLevelPerSecondUntilTheRestIsShort)
{
	// No level is saved, so the climb starts at level 0 with a threshold of 50.
	store().setInt("xp", 10000);
	loadLevels();
	step(1);
	int level = 0;
	int xp = 10000;
	// The loop works the same sum beside the game: each second it takes off one threshold and adds
	// one level. It ends when the rest is short, so the number of levels comes from xpNeedFor and
	// is pinned separately after the loop.
	for(int second = 1; xp >= game::xpNeedFor(level); ++second) {
		seconds(1);
		xp -= game::xpNeedFor(level);
		++level;
		// ASSERT ends the test at the first second that differs, since every later one would
		// differ too.
		ASSERT_EQ(store().getInt("level"), level) << "after " << second << " s";
		ASSERT_EQ(store().getInt("xp"), xp);
	}
	EXPECT_EQ(level, 9); // 50 + 265 + ... + 1770 = 8190; level 9 needs 1985 of the 1810 left
	EXPECT_EQ(xp, 1810);
	// Extra seconds prove that the climb has stopped, and the points match the nine levels gained.
	seconds(3);
	EXPECT_EQ(store().getInt("level"), 9);
	EXPECT_EQ(store().getInt("point"), 9);
}

TEST_F(LevelUpTest, ExperienceAddedDuringTheSecondIsNotOverwrittenByTheLevelUp)
{
	store().setInt("level", 1);
	store().setInt("xp", 600);
	loadLevels();
	step(1);
	// A harvest and a tree add experience between the read and the level-up.
	seconds(0.5);
	// This write reaches the store alone, while addExperience raises both the store and currenXp.
	// The reading is therefore 625 when the store holds 635.
	store().addInt("xp", 10);
	game::addExperience(scene(), 25);
	seconds(0.5);
	EXPECT_EQ(store().getInt("level"), 2);
	// The threshold has to come off the store's present value, giving 370. Writing back the
	// reading less 265 would give 360 and lose the 10 added directly.
	EXPECT_EQ(store().getInt("xp"), 600 + 10 + 25 - 265);
}

TEST_F(LevelUpTest, TreeExperienceAddsToTheStoreAndTheLevelUpsReading)
{
	store().setInt("xp", 40);
	loadLevels();
	step(1);
	// 55 passes the threshold of 50, but no frame runs after this call, so no level-up can disturb
	// the values compared below.
	EXPECT_EQ(game::addExperience(scene(), 15), 55);
	EXPECT_EQ(levels().currenXp, 55);
	store().addInt("xp", 5); // any other experience waits for the next check's reading
	EXPECT_EQ(levels().currenXp, 55);
	// Saturates instead of wrapping, in the store and in the reading.
	store().setInt("xp", std::numeric_limits<int>::max() - 1);
	// The reading is set by hand because it would otherwise stay at 55 until the next check, and
	// its own upper limit would not be reached.
	levels().currenXp = std::numeric_limits<int>::max() - 1;
	EXPECT_EQ(game::addExperience(scene(), 10), std::numeric_limits<int>::max());
	EXPECT_EQ(levels().currenXp, std::numeric_limits<int>::max());
}

TEST_F(LevelUpTest, AHugeSavedLevelNeitherOverflowsNorLevelsUp)
{
	store().setInt("level", std::numeric_limits<int>::max());
	// The threshold for this level is the largest int, so one less must fall short. If it wrapped
	// to a smaller number, the level-up would go ahead and add one to a level that has no room
	// left.
	store().setInt("xp", std::numeric_limits<int>::max() - 1);
	loadLevels();
	seconds(3);
	EXPECT_EQ(store().getInt("level"), std::numeric_limits<int>::max());
	EXPECT_EQ(store().getInt("xp"), std::numeric_limits<int>::max() - 1);
}

// Two ranks of one skill: rank 1 open, rank 2 locked until rank 1 is learned.
class SkillTest : public test::SceneFixture {
protected:
	void loadSkills()
	{
		// The two buttons lie 400 units apart, so a tap on one cannot land on the other. Rank 2
		// starts with Qofl set, the locked picture and a hidden price, which is the state that
		// opening it must undo.
		load(R"({"name": "Skills", "objects": [
			{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
				{"name": "Boost 1", "components": [
					{"RectTransform": {"pos": [-200, 0], "size": [120, 120]}}, {"Image": {"sprite": "ui/skill_open"}},
					{"Button": {"onClick": [{"call": "Skill.Activate"}]}},
					{"Skill": {"SkillName": "Boost", "skillNum": 1, "AblityNeed": 1, "UnlockSp": "ui/skill_open"}}
				], "children": [{"name": "Price", "components": [{"Label": {"text": "1"}}]}]},
				{"name": "Boost 2", "components": [
					{"RectTransform": {"pos": [200, 0], "size": [120, 120]}}, {"Image": {"sprite": "ui/skill_locked"}},
					{"Button": {"onClick": [{"call": "Skill.Activate"}]}},
					{"Skill": {"SkillName": "Boost", "skillNum": 2, "AblityNeed": 2, "Qofl": true, "UnlockSp": "ui/skill_open"}}
				], "children": [{"name": "Price", "active": false, "components": [{"Label": {"text": "2"}}]}]}
			]}]})");
	}
	game::Skill &skill(int rank) { return *component<game::Skill>("Canvas/Boost " + std::to_string(rank)); }
	engine::Image &image(int rank)
	{
		return *component<engine::Image>("Canvas/Boost " + std::to_string(rank));
	}
	engine::Button &button(int rank)
	{
		return *component<engine::Button>("Canvas/Boost " + std::to_string(rank));
	}
	// Gives null once the price object is gone, so test for null before using the result of a rank
	// that may be learned.
	engine::GameObject *price(int rank) { return object("Canvas/Boost " + std::to_string(rank) + "/Price"); }
	// A learned rank must show three signs together: the kLearned tint, a button that no longer
	// responds, and a price that is removed, not just hidden.
	bool learned(int rank)
	{
		const engine::Color c = image(rank).color;
		return c.r == 1 && c.g == game::Skill::kLearned.g && c.b == game::Skill::kLearned.b &&
		       !button(rank).interactable && price(rank) == nullptr;
	}
};

TEST_F(SkillTest, WithoutEnoughPointsNothingChanges)
{
	loadSkills();
	step(1);
	// No points are saved and rank 1 costs 1, so the tap reaches Activate but must leave both the
	// store and the button alone.
	tap("Canvas/Boost 1");
	step(1);
	EXPECT_EQ(store().getInt("Boost"), 0);
	EXPECT_EQ(store().getInt("point"), 0);
	EXPECT_TRUE(button(1).interactable);
	EXPECT_NE(price(1), nullptr);
}

TEST_F(SkillTest, ALockedRankOpensOnTheSameScreenOnceThePreviousOneIsBought)
{
	store().setInt("point", 3);
	loadSkills();
	// One frame lets the skills read the store, after which Ablity holds the 3 saved points.
	step(1);
	EXPECT_EQ(skill(1).Ablity, 3);
	EXPECT_EQ(image(2).sprite, "ui/skill_locked");

	// Locked: enough points, still nothing.
	skill(2).Activate();
	EXPECT_EQ(store().getInt("point"), 3);
	EXPECT_EQ(store().getInt("Boost"), 0);

	tap("Canvas/Boost 1");
	// The purchase is in the store as soon as the tap returns, with 3 - 1 = 2 points left. The
	// looks of both ranks are checked only after the next frame.
	EXPECT_EQ(store().getInt("Boost"), 1);
	EXPECT_EQ(store().getInt("point"), 2);
	step(1);
	EXPECT_TRUE(learned(1));
	EXPECT_FALSE(skill(2).Qofl);
	EXPECT_EQ(image(2).sprite, "ui/skill_open");
	EXPECT_TRUE(price(2)->activeSelf());

	// Rank 2 costs the 2 points that remain, so this also covers a price exactly equal to the
	// points held.
	tap("Canvas/Boost 2");
	step(1);
	EXPECT_EQ(store().getInt("Boost"), 2);
	EXPECT_EQ(store().getInt("point"), 0);
	EXPECT_TRUE(learned(2));
}

TEST_F(SkillTest, RanksLearnedBeforeShowAsSpentAndTheNextOneOpen)
{
	// The saved rank alone must mark rank 1 as learned and open rank 2, with no purchase in this
	// scene.
	store().setInt("Boost", 1);
	store().setInt("point", 1);
	loadSkills();
	step(1);
	EXPECT_TRUE(learned(1));
	EXPECT_FALSE(skill(2).Qofl);
	EXPECT_TRUE(price(2)->activeSelf());
	// Open but short of points: nothing.
	skill(2).Activate();
	EXPECT_EQ(store().getInt("Boost"), 1);
	EXPECT_EQ(store().getInt("point"), 1);
}

// The boost and shield buttons on a play screen, with the joystick they speed up.
class ButtonsTest : public test::SceneFixture {
protected:
	void loadButtons()
	{
		// The components sit on the panels and hide only the Button child, so a panel stays active
		// to show its button later. SecSpeed is indexed by the saved rank, with entry 0 standing
		// for no rank. Boost Effect starts active here, so the component itself has to hide it.
		load(R"({"name": "Map", "objects": [
			{"name": "PLAYER", "tag": "Player", "children": [
				{"name": "Boost Effect", "components": [{"ParticleEmitter": {"rate": 20}}]}]},
			{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
				{"name": "Stick", "components": [{"RectTransform": {"pos": [-400, -200], "size": [200, 200]}},
					{"Image": {}}, {"JoyStick2": {"JoystickImage": "Canvas/Stick/Knob"}}],
					"children": [{"name": "Knob", "components": [{"RectTransform": {"size": [80, 80]}}, {"Image": {}}]}]},
				{"name": "Boost", "components": [{"RectTransform": {}},
					{"BoostActivate": {"Sec": "Canvas/Boost/Button/Sec", "prtcl": "PLAYER/Boost Effect",
						"SecSpeed": [0, 5, 8], "BtnAx": "Canvas/Boost/Button"}}],
					"children": [{"name": "Button", "components": [{"RectTransform": {"pos": [300, 0], "size": [100, 100]}},
						{"Image": {}}, {"Button": {"onClick": [{"target": "Canvas/Boost", "call": "BoostActivate.ActivateBoost"}]}}],
						"children": [{"name": "Sec", "components": [{"Label": {}}]}]}]},
				{"name": "Shield", "components": [{"RectTransform": {}},
					{"ActivateShild": {"Sec": "Canvas/Shield/Button/Sec", "AxBtn": "Canvas/Shield/Button"}}],
					"children": [{"name": "Button", "components": [{"RectTransform": {"pos": [450, 0], "size": [100, 100]}},
						{"Image": {}}, {"Button": {"onClick": [{"target": "Canvas/Shield", "call": "ActivateShild.ActivaShild"}]}}],
						"children": [{"name": "Sec", "components": [{"Label": {}}]}]}]}
			]}]})");
	}
	game::BoostActivate &boost() { return *component<game::BoostActivate>("Canvas/Boost"); }
	game::ActivateShild &shield() { return *component<game::ActivateShild>("Canvas/Shield"); }
	// This is 6 normally and 9 during a boost, which lets the tests time a boost without moving
	// the stick.
	float baseSpeed() { return component<game::JoyStick2>("Canvas/Stick")->speedAsli; }
	engine::Button &button(const std::string &which)
	{
		return *component<engine::Button>("Canvas/" + which + "/Button");
	}
	engine::Label &sec(const std::string &which)
	{
		return *component<engine::Label>("Canvas/" + which + "/Button/Sec");
	}
	bool effectShown() { return object("PLAYER/Boost Effect")->activeSelf(); }
};

TEST_F(ButtonsTest, ButtonsShowOnlyOnceTheirSkillIsLearned)
{
	loadButtons();
	step(1);
	EXPECT_FALSE(object("Canvas/Boost/Button")->activeSelf());
	EXPECT_FALSE(object("Canvas/Shield/Button")->activeSelf());
	store().setInt("Boost", 1);
	store().setInt("MagicShild", 1);
	// The ranks were saved after the scene had started. Check must apply them at once, as no frame
	// runs before the buttons are examined.
	boost().Check();
	shield().Check();
	EXPECT_TRUE(object("Canvas/Boost/Button")->activeSelf());
	EXPECT_TRUE(object("Canvas/Shield/Button")->activeSelf());
}

TEST_F(ButtonsTest, BoostRunsAtNineForItsRanksSeconds)
{
	store().setInt("Boost", 2);
	loadButtons();
	step(1);
	EXPECT_FALSE(effectShown());
	tap("Canvas/Boost/Button");
	EXPECT_FLOAT_EQ(baseSpeed(), 9);
	EXPECT_TRUE(effectShown());
	// 7.9 s and then 0.2 s more put the end of the boost between two checks, at 7.9 s and 8.1 s.
	seconds(7.9);
	EXPECT_FLOAT_EQ(baseSpeed(), 9);
	seconds(0.2); // SecSpeed[2] = 8 s
	EXPECT_FLOAT_EQ(baseSpeed(), 6);
}

TEST_F(ButtonsTest, ResetEndsTheBoostAndTheNextOneRunsItsFullLength)
{
	store().setInt("Boost", 1);
	loadButtons();
	step(1);
	tap("Canvas/Boost/Button");
	seconds(2);
	// Besides ending the boost, reset must ready the button, or the second tap below would fall
	// within the 15 s cool-down and do nothing.
	boost().reset();
	EXPECT_FLOAT_EQ(baseSpeed(), 6);
	EXPECT_FALSE(effectShown());
	seconds(1.5);
	// The first boost's end does not come back to cut this one (SecSpeed[1] = 5 s).
	tap("Canvas/Boost/Button");
	// The second boost starts about 3.5 s after the first, whose end would have come at 5 s, some
	// 1.5 s into this one. At 4.5 s the new boost is still short of its own 5 s.
	seconds(4.5);
	EXPECT_FLOAT_EQ(baseSpeed(), 9);
}

// The boost and the shield share one cool-down: the button greyed under a countdown of whole seconds until
// it ends, and a reset that readies it at once and for good.
TEST_F(ButtonsTest, CoolDownGreysTheButtonUntilItEndsAndAResetReadiesItForGood)
{
	struct Case {
		const char *which;           // the button's panel under Canvas
		const char *skill;           // the saved rank that shows it
		int seconds;                 // its cool-down
		std::function<void()> start; // starts the cool-down as the game does
		std::function<void()> reset; // the reset operation
		std::function<int()> left;   // the seconds its component counts
	};
	// The cases are built before any scene is loaded, so the lambdas look their components up when
	// called instead of holding pointers.
	const Case cases[] = {
	    {"Boost", "Boost", 15, [&] { tap("Canvas/Boost/Button"); }, [&] { boost().reset(); },
	     [&] { return boost().ColdDownTime; }},
	    {"Shield", "MagicShild", 9, [&] { shield().ColdDownShild(); }, [&] { shield().resetShild(); },
	     [&] { return shield().ColdDownTime; }},
	};
	for(const Case &c : cases) {
		SCOPED_TRACE(c.which);
		store().setInt(c.skill, 1);
		loadButtons();
		step(1);
		c.start();
		EXPECT_FALSE(button(c.which).interactable);
		EXPECT_TRUE(sec(c.which).enabled());
		EXPECT_EQ(sec(c.which).text, std::to_string(c.seconds) + "s");
		// For the boost this waits 14.05 s, so fourteen whole seconds have been counted off and 1s
		// remains. One second more passes the end at 15.05 s; the shield's times are 8.05 and 9.05
		// s.
		seconds(c.seconds - 0.95);
		EXPECT_EQ(sec(c.which).text, "1s");
		EXPECT_FALSE(button(c.which).interactable);
		seconds(1);
		EXPECT_TRUE(button(c.which).interactable);
		EXPECT_FALSE(sec(c.which).enabled());
		// The counter returns to its full value at the end, so the next cool-down starts from the
		// whole length.
		EXPECT_EQ(c.left(), c.seconds);

		c.start();
		// Three seconds in, the count is well below its start, so finding it full after the reset
		// shows that it was restored.
		seconds(3);
		c.reset();
		EXPECT_TRUE(button(c.which).interactable);
		EXPECT_FALSE(sec(c.which).enabled());
		EXPECT_EQ(c.left(), c.seconds);
		// The stopped countdown does not come back.
		seconds(2);
		EXPECT_TRUE(button(c.which).interactable);
		EXPECT_FALSE(sec(c.which).enabled());
		EXPECT_EQ(c.left(), c.seconds);
	}
}

TEST_F(ButtonsTest, ASavedRankPastTheListUsesItsLastEntry)
{
	// SecSpeed has three entries, so rank 40 falls back to index 2 and its 8 s, which the two
	// waits below bracket.
	store().setInt("Boost", 40);
	loadButtons();
	step(1);
	boost().ActivateBoost();
	seconds(7.9);
	EXPECT_FLOAT_EQ(baseSpeed(), 9);
	seconds(0.2);
	EXPECT_FLOAT_EQ(baseSpeed(), 6);
}

// The double-collection period on a player, with its extra collector and effect.
class DoubleTest : public test::SceneFixture {
protected:
	void loadDouble()
	{
		load(R"({"name": "Map", "objects": [
			{"name": "PLAYER", "components": [{"Double": {"GetItem": "PLAYER/Collector", "Partcl": "PLAYER/Glow"}}],
				"children": [{"name": "Collector", "active": false}, {"name": "Glow", "active": false}]}]})");
	}
	// Both objects start inactive and both must be on, so a period that shows only one of them
	// does not count as running.
	bool running() { return object("PLAYER/Collector")->activeSelf() && object("PLAYER/Glow")->activeSelf(); }
};

TEST_F(DoubleTest, TheAdsSeventyTwoSecondsCountDownWithPickUpsCountingTwice)
{
	loadDouble();
	step(1);
	EXPECT_FALSE(running());
	EXPECT_EQ(game::pickUpCount(scene()), 1);

	// DoubleSecends holds the seconds still to run. It is written before Shorokon, which starts
	// the count from it.
	store().setInt("DoubleSecends", 72);
	component<game::Double>("PLAYER")->Shorokon();
	EXPECT_TRUE(running());
	EXPECT_EQ(game::pickUpCount(scene()), 2);
	// The extra 0.05 s places the check just past the thirtieth tick: 72 - 30 = 42.
	seconds(30.05);
	EXPECT_EQ(store().getInt("DoubleSecends"), 42);
	// A second grant while it runs restarts the count instead of running two counts at once.
	component<game::Double>("PLAYER")->Shorokon();
	// One count takes 42 to 32 in ten seconds, where two at once would take it to 22.
	seconds(10);
	EXPECT_EQ(store().getInt("DoubleSecends"), 32);
	seconds(32);
	EXPECT_EQ(store().getInt("DoubleSecends"), 0);
	EXPECT_FALSE(running());
	EXPECT_EQ(game::pickUpCount(scene()), 1);
}

TEST_F(DoubleTest, APeriodSavedInAnotherSceneGoesOnForItsRemainingSeconds)
{
	// Shorokon is not called in this test: the component must take up the saved seconds by itself
	// when the scene starts.
	store().setInt("DoubleSecends", 42);
	loadDouble();
	step(1);
	EXPECT_TRUE(running());
	// Half a second before the end the period must still hold, and the next wait crosses 42 s.
	seconds(41.5);
	EXPECT_TRUE(running());
	seconds(1);
	EXPECT_FALSE(running());
	EXPECT_EQ(store().getInt("DoubleSecends"), 0);
}

// Souls, points, the revival price and the debug aids.
class SoulsTest : public test::SceneFixture {
protected:
	// The debug switch lives outside the scene and would carry over to later tests. Clearing it in
	// the destructor works even when an ASSERT ends a test early.
	~SoulsTest() override { game::setDebugAids(false); }
	void loadLabels()
	{
		load(R"({"name": "Map", "objects": [
			{"name": "Souls", "components": [{"Label": {}}, {"SoulInven": {}}]},
			{"name": "Points", "components": [{"Label": {}}, {"AblitPoint": {}}]},
			{"name": "Price", "components": [{"Label": {}}, {"RohDeath": {}}]},
			{"name": "Money", "components": [{"GiveMoney": {}}]}]})");
	}
	std::string text(const std::string &path) { return component<engine::Label>(path)->text; }
};

TEST_F(SoulsTest, RevivalPriceIsLevelPlusFifteenWhiteWhenAffordable)
{
	struct Case {
		int souls;
		int level;
		const char *text;
		bool white;
	};
	loadLabels();
	// Level 5 gives a price of 5 + 15 = 20, so 20 souls are just enough and 19 are not. For the
	// largest level the sum stops at the largest int instead of wrapping to a negative, affordable
	// price.
	for(const Case c : {Case{20, 5, "20/20", true}, Case{19, 5, "19/20", false}, Case{0, 0, "0/15", false},
	                    Case{3, std::numeric_limits<int>::max(), "3/2147483647", false}}) {
		store().setInt("roh", c.souls);
		store().setInt("level", c.level);
		// The scene is loaded once for all cases, so the label has to follow the store from frame
		// to frame.
		step(1);
		const engine::Label &label = *component<engine::Label>("Price");
		EXPECT_EQ(label.text, c.text);
		// Green alone tells the two colours apart: 1 in white, 0 in the colour for a price out of
		// reach.
		EXPECT_EQ(label.color.g, c.white ? 1 : 0) << c.text;
	}
}

TEST_F(SoulsTest, SoulCopiesCountThemselvesAndTheLabelsFollowTheStore)
{
	addTemplate("soul", R"({"name": "Soul", "components": [{"Soul": {}}]})");
	loadLabels();
	store().setInt("point", 4);
	const engine::TemplateRef soul{"soul", content().findTemplate("soul")};
	// Stops here if the template was not found, since the copies below depend on it.
	ASSERT_TRUE(soul);
	for(int i = 0; i < 3; ++i)
		scene().instantiate(soul, {});
	// Two frames give the copies time to add themselves to the store and the label time to show
	// the total.
	step(2);
	EXPECT_EQ(store().getInt("roh"), 3);
	EXPECT_EQ(text("Souls"), "3");
	EXPECT_EQ(text("Points"), "4");
}

TEST_F(SoulsTest, DebugAidsWorkOnlyWithTheDebugSwitch)
{
	game::setDebugAids(false);
	loadLabels();
	step(1);
	EXPECT_FALSE(object("Money")->activeSelf());
	// Called directly although the object is hidden, so the method must check the switch itself
	// and not rely on being out of reach.
	component<game::GiveMoney>("Money")->GiveMeYourMoney();
	engine().input.keyDown("q");
	step(1);
	engine().input.keyUp("q");
	EXPECT_EQ(store().getInt("Coin"), 0);
	EXPECT_EQ(store().getInt("point"), 0);

	game::setDebugAids(true);
	// Loaded again so that GiveMoney starts with the switch on. Coin and point are still 0 from
	// the first half, which makes the sums below exact.
	loadLabels();
	step(1);
	EXPECT_TRUE(object("Money")->activeSelf());
	component<game::GiveMoney>("Money")->GiveMeYourMoney();
	EXPECT_EQ(store().getInt("Coin"), 30000);
	engine().input.keyDown("q");
	step(1);
	step(1); // held, not pressed again
	engine().input.keyUp("q");
	// The key was down for two frames but gives one point, because only the press counts.
	EXPECT_EQ(store().getInt("point"), 1);
	EXPECT_EQ(text("Points"), "1");
}

} // namespace
