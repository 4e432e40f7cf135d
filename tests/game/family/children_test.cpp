// Children: the counted days and the birth's hours, growing up, the baby's sleep and heart; the boy's
// missions (yield, experience, one level-up a visit, the top level, damaged saved indexes) and his tools.

#include "engine/ui/ui.h"
#include "game/core/clock.h"
#include "game/family/children.h"
#include "game/family/son.h"
#include "game/player/animation_float.h"
#include "game/player/looks.h"
#include "support/scene_fixture.h"

#include <string>

namespace {

class ChildrenTest : public test::SceneFixture {
protected:
	// One visit to the house on `day` at `hours`.
	void visit(int day, int hours)
	{
		store().setInt("Day", day);
		store().setInt("Hours", hours);
		store().setInt("avalinSaat", 1);
		load(R"({"name": "Kolbe lvl 5", "objects": [
			{"name": "Clock", "components": [{"Clock": {}}]},
			{"name": "Camera"}, {"name": "Ui"}, {"name": "Cut", "active": false},
			{"name": "Birth", "components": [{"BabyCutMan": {"DefCam": "Camera", "Ui": "Ui", "CutScene": "Cut"}}]},
			{"name": "Crib", "active": false},
			{"name": "Cribs", "components": [{"bachebaql": {"bachetkht": "Crib"}}]},
			{"name": "Bed", "active": false}, {"name": "Boy", "active": false},
			{"name": "Baby", "components": [{"KhabBaby": {"qalb": "Heart"}}], "children": [
				{"name": "Eyes", "components": [{"pelk": {"Pelkk": "Baby/Eyes/Shut"}}], "children": [{"name": "Shut", "active": false}]}]},
			{"name": "Heart", "active": false},
			{"name": "Growing", "components": [{"KidGrow": {"Takht": "Bed", "BabyTkht": "Crib", "Baby": "Baby", "Kid": "Boy"}}]}]})");
		step(1);
	}
	bool shown(const char *path) { return object(path)->activeSelf(); }
};

TEST_F(ChildrenTest, SevenCountedDaysThenTheBirthBetweenSixAndSixteen)
{
	store().setInt("Home", 6);
	visit(1, 10); // not married yet: not counted
	EXPECT_EQ(store().getInt("BabyDayCount"), 0);
	store().setInt("Anna Gift Ezd", 1);
	store().setInt("Home", 5);
	visit(2, 10); // the house too small: not counted
	EXPECT_EQ(store().getInt("BabyDayCount"), 0);
	store().setInt("Home", 6);
	for(int day = 2; day <= 8; ++day) {
		visit(day, 9);
		visit(day, 12); // a second visit the same day counts nothing
	}
	EXPECT_EQ(store().getInt("BabyDayCount"), 7);
	EXPECT_EQ(store().getInt("CurBabyDay"), 8);
	visit(8, 14); // the seventh day itself was counted: not yet
	seconds(1);
	EXPECT_EQ(store().getInt("Kid"), 0);
	visit(9, 17); // outside the hours
	seconds(1);
	EXPECT_EQ(store().getInt("Kid"), 0);
	EXPECT_TRUE(shown("Camera"));
	visit(9, 15);
	seconds(0.3);
	EXPECT_EQ(store().getInt("Kid"), 0);
	seconds(0.2);
	EXPECT_EQ(store().getInt("Kid"), 1);
	EXPECT_TRUE(shown("Cut"));
	EXPECT_FALSE(shown("Camera"));
	EXPECT_FALSE(shown("Ui"));
	seconds(14);
	EXPECT_TRUE(shown("Camera"));
	EXPECT_TRUE(shown("Ui"));
	EXPECT_FALSE(shown("Cut"));
	EXPECT_EQ(component<game::BabyCutMan>("Birth"), nullptr);
	// Born: the crib shows from the next visit, and the days towards growing up count from it.
	EXPECT_EQ(store().getInt("KidDayCount"), 0);
	visit(10, 9);
	EXPECT_TRUE(shown("Crib"));
	EXPECT_EQ(store().getInt("KidDayCount"), 1);
	EXPECT_FALSE(shown("Cut"));
}

TEST_F(ChildrenTest, TheBoyGrowsOnTheSixthCountedDay)
{
	store().setInt("Kid", 1);
	for(int day = 1; day <= 5; ++day) {
		visit(day, 10);
		visit(day, 11);
		EXPECT_EQ(store().getInt("KidDayCount"), day);
		EXPECT_EQ(store().getInt("KidGrow"), 0) << day;
	}
	visit(6, 10);
	EXPECT_EQ(store().getInt("KidGrow"), 1);
	EXPECT_TRUE(shown("Bed") && shown("Boy"));
	EXPECT_FALSE(shown("Crib") || shown("Baby"));
	visit(6, 12); // grown for good, whatever the day
	EXPECT_TRUE(shown("Boy"));
	EXPECT_EQ(store().getInt("KidDayCount"), 6);
}

TEST_F(ChildrenTest, TheBabySleepsOutsideEightToEighteenAndShowsOneHeartWhileAwake)
{
	visit(3, 7);
	auto &baby = *component<game::KhabBaby>("Baby");
	auto &eyes = *component<game::pelk>("Baby/Eyes");
	EXPECT_TRUE(baby.Khabe);
	EXPECT_TRUE(eyes.Dead);
	engine::Contact c;
	c.otherTag = "Player";
	baby.onAreaEnter(c);
	EXPECT_FALSE(shown("Heart"));
	component<game::Clock>("Clock")->hours = 8;
	step(1);
	EXPECT_FALSE(baby.Khabe);
	EXPECT_FALSE(eyes.Dead);
	baby.onAreaEnter(c);
	EXPECT_TRUE(shown("Heart"));
	component<game::Clock>("Clock")->hours = 19;
	step(1);
	EXPECT_TRUE(baby.Khabe);
	EXPECT_TRUE(eyes.Dead);
}

class BoyTest : public test::SceneFixture {
protected:
	// A board of two missions: wood (base 10, divisor 2, the axe, 20 xp, from level 0) and stone (base 4,
	// divisor 0, the pickaxe, 30 xp, from level 5).
	void board()
	{
		load(
		    R"({"name": "Kolbe lvl 5", "objects": [{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
			{"name": "Board", "components": [{"MissionBache": {"itemName": ["choob", "sang"], "tedad": [10, 4], "lvlTaqsim": [2, 0],
				"noeTool": [2, 1], "miXp": [20, 30], "lvlNeed": [0, 5], "Btns": ["Canvas/B0", "Canvas/B1"], "Text": ["Canvas/T0", "Canvas/T1"],
				"tedadText": ["Canvas/Y0", "Canvas/Y1"], "doing": "On a mission", "lvlXp": "Canvas/Level", "paper": "Note", "pics": ["Note/Wood", "Note/Stone"]}}]},
			{"name": "B0", "components": [{"Button": {}}]}, {"name": "B1", "components": [{"Button": {}}]},
			{"name": "T0", "components": [{"Label": {}}]}, {"name": "T1", "components": [{"Label": {}}]},
			{"name": "Y0", "components": [{"Label": {}}]}, {"name": "Y1", "components": [{"Label": {}}]},
			{"name": "Level", "components": [{"Label": {}}]}]},
			{"name": "Note", "active": false, "children": [{"name": "Wood", "active": false}, {"name": "Stone", "active": false}]}]})");
		step(1);
	}
	game::MissionBache &missions() { return *component<game::MissionBache>("Canvas/Board"); }
	std::string text(const std::string &path) { return component<engine::Label>(path)->text; }
	bool usable(const std::string &path) { return component<engine::Button>(path)->interactable; }
	// The boy back on day 5 from mission `m` started on day 4.
	void back(int m, int level, int xp)
	{
		store().setString("Zabane Bazi", "English");
		store().setInt("Day", 5);
		store().setInt("active-mission", 1);
		store().setInt("boy-mission-day", 4);
		store().setInt("boy-mission-num", m);
		store().setInt("boy-level", level);
		store().setInt("Boy-xp", xp);
		board();
	}
};

TEST_F(BoyTest, MissionYieldWithEachDivisionByZeroCountingAsZero)
{
	struct Case {
		int base, level, divisor, tool, yield;
	};
	const Case cases[] = {
	    {10, 4, 2, 3, 14}, {10, 4, 0, 3, 10}, {10, 0, 2, 0, 10}, {5, 30, 4, 5, 14}, {3, 7, -2, 4, -4},
	};
	for(const Case &c : cases)
		EXPECT_EQ(game::missionYield(c.base, c.level, c.divisor, c.tool), c.yield)
		    << c.base << " " << c.level << " " << c.divisor << " " << c.tool;
	// Through the board: level 4, an axe of level 3.
	store().setInt("TabarBoy", 3);
	store().setInt("choob", 1);
	back(0, 4, 0);
	EXPECT_EQ(store().getInt("choob"), 15);
	EXPECT_EQ(store().getInt("active-mission"), 0);
	EXPECT_EQ(text("Canvas/T0"), "Mission Completed");
	EXPECT_EQ(text("Canvas/Y0"), "x12   xp20"); // the tool bonus is not shown
	seconds(3.1);
	EXPECT_EQ(text("Canvas/T0"), "");
	// The divisor 0 brings the base alone; the board is not visited again to collect twice.
	store().setInt("KolangBoy", 4);
	back(1, 6, 0);
	EXPECT_EQ(store().getInt("sang"), 4);
	board();
	EXPECT_EQ(store().getInt("sang"), 4);
}

TEST_F(BoyTest, OneLevelUpAVisitUpToThirty)
{
	back(0, 2, 140); // 140 + 20 reaches 150: level 3 with 10 left, though 10 is no second level
	EXPECT_EQ(store().getInt("boy-level"), 3);
	EXPECT_EQ(store().getInt("Boy-xp"), 10);
	EXPECT_EQ(text("Canvas/Level"), "Lvl 3        Xp 10/200");
	store().setInt("Boy-xp", 500); // enough for two levels: one now
	board();
	EXPECT_EQ(store().getInt("boy-level"), 4);
	EXPECT_EQ(store().getInt("Boy-xp"), 300);
	board();
	EXPECT_EQ(store().getInt("boy-level"), 5);
	EXPECT_EQ(store().getInt("Boy-xp"), 50);
	// Level 29 at 1500 experience: 30 and the top, where experience stays 0.
	store().setInt("boy-level", 29);
	store().setInt("Boy-xp", 1500);
	board();
	EXPECT_EQ(store().getInt("boy-level"), 30);
	EXPECT_EQ(store().getInt("Boy-xp"), 0);
	EXPECT_EQ(text("Canvas/Level"), "Lvl 30          MAX");
	back(0, 30, 0);
	EXPECT_EQ(store().getInt("boy-level"), 30);
	EXPECT_EQ(store().getInt("Boy-xp"), 0);
}

TEST_F(BoyTest, MissionsLockedByLevelStartedOnceADayAndCollectedOnALaterDay)
{
	store().setString("Zabane Bazi", "English");
	store().setInt("Day", 7);
	store().setInt("boy-level", 4);
	board();
	EXPECT_TRUE(usable("Canvas/B0"));
	EXPECT_FALSE(usable("Canvas/B1"));
	EXPECT_EQ(text("Canvas/T1"), "Need Lvl 5 To Unlock");
	missions().SelectMission(0);
	EXPECT_EQ(store().getInt("active-mission"), 1);
	EXPECT_EQ(store().getInt("boy-mission-day"), 7);
	EXPECT_EQ(store().getInt("boy-mission-num"), 0);
	EXPECT_EQ(text("Canvas/T0"), "On a mission");
	EXPECT_FALSE(usable("Canvas/B0"));
	EXPECT_TRUE(object("Note/Wood")->activeInHierarchy());
	// The same day: still away, nothing collected.
	board();
	EXPECT_EQ(text("Canvas/T0"), "On a mission");
	EXPECT_FALSE(usable("Canvas/B0"));
	EXPECT_EQ(store().getInt("choob"), 0);
	// Days later: collected at the first visit.
	store().setInt("Day", 10);
	board();
	EXPECT_EQ(store().getInt("choob"), 12);
	EXPECT_TRUE(usable("Canvas/B0"));
}

TEST_F(BoyTest, ASavedMissionOutsideTheBoardFinishesWithoutAReward)
{
	for(int m : {2, -1, 1000}) {
		back(m, 3, 40);
		EXPECT_EQ(store().getInt("active-mission"), 0) << m;
		EXPECT_EQ(store().getInt("Boy-xp"), 40) << m;
		EXPECT_EQ(store().getInt("choob") + store().getInt("sang"), 0) << m;
		store().setInt("Day", 4);
		store().setInt("active-mission", 1);
		store().setInt("boy-mission-day", 4);
		board(); // under way with a damaged index: shows nothing
		EXPECT_EQ(text("Canvas/T0"), "") << m;
	}
}

class BoyToolsTest : public test::SceneFixture {
protected:
	void offer()
	{
		load(
		    R"({"name": "Kolbe lvl 5", "objects": [{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
			{"name": "Axe", "components": [{"BoyCraft": {"esmItemLazem": ["choob", "shmsh-ahn"], "tedadItemLazem": [30, 2],
				"tedadText": ["Canvas/Wood", "Canvas/Iron"], "itemName": "TabarBoy", "saveNum": 2, "lvlNeed": 3,
				"Lock": "Canvas/Lock", "Btn": "Canvas/Buy", "things": ["Canvas/Wood"], "Tik": "Canvas/Tik"}}]},
			{"name": "Wood", "components": [{"Label": {}}]}, {"name": "Iron", "components": [{"Label": {}}]},
			{"name": "Lock"}, {"name": "Buy"}, {"name": "Tik", "active": false}]}]})");
		step(1);
	}
	game::BoyCraft &axe() { return *component<game::BoyCraft>("Canvas/Axe"); }
};

TEST_F(BoyToolsTest, ToolsAreBoughtOnlyWithEveryMaterialAndTheLevel)
{
	store().setInt("boy-level", 3);
	store().setInt("choob", 40);
	store().setInt("shmsh-ahn", 1);
	offer();
	EXPECT_FALSE(object("Canvas/Lock")->activeSelf());
	EXPECT_EQ(component<engine::Label>("Canvas/Wood")->text, "40 (30)");
	EXPECT_EQ(component<engine::Label>("Canvas/Iron")->color, (engine::Color{1, 0, 0, 1}));
	axe().BUY();
	EXPECT_EQ(store().getInt("choob"), 40); // one short: nothing taken
	EXPECT_EQ(store().getInt("TabarBoy"), 0);
	store().setInt("shmsh-ahn", 3);
	axe().BUY();
	axe().BUY(); // bought: not again
	EXPECT_EQ(store().getInt("choob"), 10);
	EXPECT_EQ(store().getInt("shmsh-ahn"), 1);
	EXPECT_EQ(store().getInt("TabarBoy"), 2);
	step(1);
	EXPECT_FALSE(object("Canvas/Buy")->activeSelf());
	EXPECT_TRUE(object("Canvas/Tik")->activeSelf());
	// Below the level the lock stays, and the offer cannot be bought through it.
	store().setInt("TabarBoy", 0);
	store().setInt("boy-level", 2);
	store().setInt("choob", 40);
	offer();
	EXPECT_TRUE(object("Canvas/Lock")->activeSelf());
	axe().BUY();
	EXPECT_EQ(store().getInt("TabarBoy"), 0);
}

TEST_F(BoyToolsTest, TheBoysSizeByLevelAndHisSavedColours)
{
	for(int level : {2, 3}) {
		store().setInt("boy-level", level);
		store().setInt("boy-colour", level == 2 ? 1 : 7);
		load(R"({"name": "Kolbe lvl 5", "objects": [
			{"name": "Boy", "components": [{"animationFloat": {}}, {"KidSize": {"kid": true}}]},
			{"name": "Shirt", "components": [{"Sprite": {"color": [0.5, 0.5, 0.5, 1]}},
				{"RngPostKid": {"Parts": ["Shirt"], "colors": [[1, 0, 0, 1], [0, 0, 1, 1]], "save": "boy-colour"}}]}]})");
		seconds(0.6);
		const float z = level > 2 ? 0.2f : 0.19f;
		EXPECT_EQ(object("Boy")->localScale, (engine::Vec2{-z, z})) << level;
		EXPECT_FLOAT_EQ(component<game::animationFloat>("Boy")->z, z) << level;
		// Index 7 is outside the list: the colour stays.
		EXPECT_EQ(component<engine::Sprite>("Shirt")->color,
		          level == 2 ? (engine::Color{0, 0, 1, 1}) : (engine::Color{0.5f, 0.5f, 0.5f, 1}));
	}
}

} // namespace
