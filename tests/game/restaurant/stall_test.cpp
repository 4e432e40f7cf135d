// The food stall: its hours and once a day, the orders of the foods in stock, serving and the sale's totals,
// the end of the sale when the food runs out, the payout, and the player's meters going on after it.

#include "engine/ui/ui.h"
#include "game/core/clock.h"
#include "game/player/player_health_stafs.h"
#include "game/presentation/camera_follow.h"
#include "game/restaurant/stall.h"
#include "support/scene_fixture.h"

#include <string>

namespace {

class StallTest : public test::SceneFixture {
protected:
	StallTest()
	{
		addTemplate("no_food", R"({"name": "No Food", "tag": "NoFood"})");
		addTemplate("no_time", R"({"name": "No Time", "tag": "NoTime"})");
		addAnim(
		    "customer",
		    R"({"parameters": {"GoIn": "bool", "GoOut": "bool"}, "states": [{"name": "Idle"}], "entry": "Idle"})");
	}

	// The stall with three customers, selling Soup (25 coins) and Pie (40 coins).
	void loadStall()
	{
		load(R"({"name": "Map", "objects": [
			{"name": "Clock", "components": [{"Clock": {}}]},
			{"name": "Main Camera", "position": [0, 0, -10], "components": [{"Camera": {"orthoSize": 6}}, {"NewCamFollow": {"pleyr": "PLAYER"}},
				{"panZoom": {}}]},
			{"name": "PLAYER", "tag": "Player", "components": [{"PlayerHealthStafs": {"WaterTime": 1, "FoodTime": 1000}}]},
			{"name": "Stall", "components": [{"OpenQorfe": {"FoodName": ["Soup", "Pie"], "Player": "PLAYER", "Ui": "Canvas/Hud", "Qorfe": "Stall/Counter",
				"MainCam": "Main Camera", "Btn": "Canvas/Open", "NoFood": "no_food", "NoTime": "no_time"}}], "children": [
				{"name": "Counter", "active": false, "components": [{"Moshtari": {"FoodName": ["Soup", "Pie"], "PolForosh": [25, 40],
					"AxSefarshat": ["soup", "pie"], "AxSefarsh": "Stall/Counter/Bubble 1", "AxSefarsh2": "Stall/Counter/Bubble 2", "Tik": "tick",
					"MoshtariHa": ["Stall/Counter/C1", "Stall/Counter/C2", "Stall/Counter/C3"], "List": "Canvas/List", "Finish": "Canvas/Summary",
					"Player": "PLAYER", "Ui": "Canvas/Hud", "Qorfe": "Stall/Counter", "cam": "Main Camera"}}], "children": [
					{"name": "C1", "active": false, "components": [{"Animator": {"controller": "customer"}}]},
					{"name": "C2", "active": false, "components": [{"Animator": {"controller": "customer"}}]},
					{"name": "C3", "active": false, "components": [{"Animator": {"controller": "customer"}}]},
					{"name": "Bubble 1", "components": [{"Sprite": {}}]}, {"name": "Bubble 2", "components": [{"Sprite": {}}]}]}]},
			{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
				{"name": "Hud"}, {"name": "Open"}, {"name": "List", "active": false},
				{"name": "Summary", "active": false, "children": [
					{"name": "Box", "children": [{"name": "Coin", "components": [{"Label": {}}]}, {"name": "Xp", "components": [{"Label": {}}]}]}]}]}]})");
		step(1);
	}
	game::OpenQorfe &stall() { return *component<game::OpenQorfe>("Stall"); }
	game::Moshtari &line() { return *component<game::Moshtari>("Stall/Counter"); }
	void at(int hours, int mins = 0)
	{
		component<game::Clock>("Clock")->hours = hours;
		component<game::Clock>("Clock")->mins = mins;
	}
	int messages(const char *tag) { return static_cast<int>(scene().findAllByTag(tag).size()); }
	bool shown(const std::string &path) { return object(path)->activeInHierarchy(); }
	std::string text(const std::string &path) { return component<engine::Label>(path)->text; }
	// From opening until the first customer's orders are placed.
	void firstOrders()
	{
		stall().Open();
		seconds(4.2);
	}
};

TEST_F(StallTest, OpensOnceADayFromSevenToTwentyFiftyNineWithFoodInStock)
{
	struct Case {
		int hours, mins, day, openedDay; // openedDay -1: never opened
		int soup;
		const char *message; // nullptr: it opens
	};
	// The minute edges of the hours: 20:59 and 07:00 open, 21:00 and 06:59 refuse.
	const Case cases[] = {
	    {12, 0, 0, -1, 1, nullptr}, // first, while the store has no stamp: a new game's first day
	    {12, 0, 0, 0, 1, "NoTime"}, {20, 59, 3, 2, 1, nullptr}, {21, 0, 3, 2, 1, "NoTime"},
	    {6, 59, 3, 2, 1, "NoTime"}, {7, 0, 3, 2, 1, nullptr},   {12, 0, 3, 3, 1, "NoTime"},
	    {12, 0, 3, 2, 0, "NoFood"},
	};
	for(const Case &c : cases) {
		store().setInt("Day", c.day);
		store().setInt("Soup", c.soup);
		if(c.openedDay >= 0)
			store().setInt("Qorfe Day", c.openedDay);
		loadStall();
		at(c.hours, c.mins);
		stall().Open();
		step(1);
		const std::string what =
		    std::to_string(c.hours) + ":" + std::to_string(c.mins) + " of day " + std::to_string(c.day);
		EXPECT_EQ(shown("Stall/Counter"), c.message == nullptr) << what;
		EXPECT_EQ(shown("PLAYER"), c.message != nullptr) << what;
		EXPECT_EQ(messages("NoTime"), c.message && std::string(c.message) == "NoTime" ? 1 : 0) << what;
		EXPECT_EQ(messages("NoFood"), c.message && std::string(c.message) == "NoFood" ? 1 : 0) << what;
		EXPECT_EQ(store().getInt("Qorfe Day"), c.message ? std::max(c.openedDay, 0) : c.day) << what;
	}
	// Food cooked after the scene loaded is for sale too.
	EXPECT_EQ(component<engine::Camera>("Main Camera")->orthoSize, 6);
	store().setInt("Soup", 1);
	store().setInt("Qorfe Day", 1);
	stall().Open();
	EXPECT_TRUE(shown("Stall/Counter"));
	EXPECT_EQ(component<engine::Camera>("Main Camera")->orthoSize, 3.5f);
	EXPECT_FALSE(component<game::NewCamFollow>("Main Camera")->enabled());
}

TEST_F(StallTest, OnePortionMakesAOneOrderCustomerAndSellingItEndsTheSale)
{
	store().setInt("Day", 1);
	store().setInt("Soup", 1);
	loadStall();
	at(10);
	firstOrders();
	EXPECT_TRUE(shown("Canvas/List"));
	EXPECT_TRUE(shown("Stall/Counter/C1"));
	EXPECT_EQ(line().sefarsh1, "Soup");
	EXPECT_EQ(line().sefarsh2, "dad");
	EXPECT_EQ(component<engine::Sprite>("Stall/Counter/Bubble 1")->sprite, "soup");
	EXPECT_EQ(component<engine::Sprite>("Stall/Counter/Bubble 2")->sprite, "");
	line().SellFood("Pie"); // not ordered
	EXPECT_EQ(line().KolDaramad, 0);
	line().SellFood("Soup");
	EXPECT_EQ(store().getInt("Soup"), 0);
	EXPECT_EQ(component<engine::Sprite>("Stall/Counter/Bubble 1")->sprite, "tick");
	// The price of 25 adds 25 coins and 2 experience to the sale, and nothing to the player yet.
	EXPECT_EQ(line().KolDaramad, 25);
	EXPECT_EQ(line().KolXp, 2);
	line().SellFood("Soup"); // served already
	EXPECT_EQ(line().KolDaramad, 25);
	seconds(4.3); // out (1.2 + 2), no food left, the summary a second later
	EXPECT_FALSE(shown("Stall/Counter/C2"));
	EXPECT_TRUE(shown("Canvas/Summary"));
	EXPECT_EQ(text("Canvas/Summary/Box/Coin"), "25");
	EXPECT_EQ(text("Canvas/Summary/Box/Xp"), "2");
	EXPECT_EQ(store().getInt("Coin"), 0);
	EXPECT_EQ(store().getInt("xp"), 0);

	line().CloseFinish();
	line().CloseFinish(); // the close button and the back action together pay once
	EXPECT_EQ(store().getInt("Coin"), 25);
	EXPECT_EQ(store().getInt("xp"), 2);
	EXPECT_TRUE(shown("PLAYER"));
	EXPECT_TRUE(shown("Canvas/Hud"));
	EXPECT_FALSE(shown("Canvas/Summary"));
	EXPECT_FALSE(shown("Stall/Counter"));
	EXPECT_EQ(component<engine::Camera>("Main Camera")->orthoSize, 5);
	EXPECT_TRUE(component<game::NewCamFollow>("Main Camera")->enabled());
}

TEST_F(StallTest, TheLastPortionEndsTheSaleWithCustomersWaitingAndNoOneElseComes)
{
	store().setInt("Day", 1);
	store().setInt("Soup", 2);
	loadStall();
	at(10);
	firstOrders();
	EXPECT_EQ(line().sefarsh1, "Soup"); // two portions of the only food: both orders may be it
	EXPECT_EQ(line().sefarsh2, "Soup");
	line().SellFood("Soup");
	line().SellFood("Soup");
	line().SellFood("Soup"); // nothing left to serve: not paid, and the customer does not leave twice
	EXPECT_EQ(store().getInt("Soup"), 0);
	EXPECT_EQ(line().KolDaramad, 50);
	seconds(8);
	EXPECT_EQ(line().AdadMoshtari, 0);
	EXPECT_FALSE(shown("Stall/Counter/C2"));
	EXPECT_FALSE(shown("Canvas/List"));
	EXPECT_TRUE(shown("Canvas/Summary"));
	EXPECT_EQ(text("Canvas/Summary/Box/Coin"), "50");
	EXPECT_EQ(text("Canvas/Summary/Box/Xp"), "4");
}

TEST_F(StallTest, TheNextCustomerComesWhileFoodIsLeftAndTheFinishButtonShowsTheTotalsAtOnce)
{
	store().setInt("Day", 1);
	store().setInt("Soup", 5);
	store().setInt("Pie", 5);
	loadStall();
	at(10);
	firstOrders();
	const std::string first = line().sefarsh1, second = line().sefarsh2;
	line().SellFood(first);
	line().SellFood(second);
	seconds(5.4); // out, the next orders, in
	EXPECT_EQ(line().AdadMoshtari, 1);
	EXPECT_FALSE(shown("Stall/Counter/C1"));
	EXPECT_TRUE(shown("Stall/Counter/C2"));
	EXPECT_TRUE(shown("Canvas/List"));
	EXPECT_NE(line().sefarsh1, "dad");
	line().TamamBtn();
	EXPECT_TRUE(shown("Canvas/Summary"));
	EXPECT_EQ(text("Canvas/Summary/Box/Coin"), std::to_string(line().KolDaramad));
	line().CloseFinish();
	EXPECT_FALSE(shown("Canvas/List"));
	line().SellFood(line().sefarsh1); // the buttons are gone, and a late press sells nothing
	EXPECT_EQ(store().getInt("Soup") + store().getInt("Pie"), 8);
}

TEST_F(StallTest, ThirstGoesOnAfterThePlayerWasHiddenAtTheCounter)
{
	store().setInt("Day", 1);
	store().setInt("Soup", 1);
	loadStall();
	at(10);
	auto &meters = *component<game::PlayerHealthStafs>("PLAYER");
	seconds(1.05);
	const float before = meters.CurWater;
	ASSERT_LT(before, meters.MaxWater);
	stall().Open();
	seconds(3);
	EXPECT_EQ(meters.CurWater, before); // he is not there
	line().TamamBtn();
	line().CloseFinish();
	seconds(2.05);
	EXPECT_EQ(meters.CurWater, before - 2);
}

} // namespace
