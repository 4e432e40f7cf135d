// Items in the world: the wait before flying, the flight onto the pick-up area, what a pick-up counts
// (twice in a double period) and which items are only hidden; scattering items around a drop.

#include "engine/physics/physics.h"
#include "game/inventory/pick_up.h"
#include "support/scene_fixture.h"

#include <cmath>
#include <string>

namespace {

class PickUpTest : public test::SceneFixture {
protected:
	// A player with his pick-up area at (0, 0) and one item at (3, 0) of the given key and settings.
	engine::Scene &loadWith(const std::string &itemSettings, bool doubled = false)
	{
		store().setInt("DoubleSecends", doubled ? 30 : 0);
		return load(R"({"name": "Map", "objects": [
			{"name": "PLAYER", "tag": "Player", "layer": "Player", "components": [
				{"Double": {"GetItem": "PLAYER/Double Collector"}}], "children": [
				{"name": "Double Collector", "active": )" +
		            std::string(doubled ? "true" : "false") + R"(},
				{"name": "Pick Up Area", "layer": "Player", "components": [
					{"CircleCollider": {"radius": 0.5, "isTrigger": true}}, {"GetItems": {}}, {"AudioSource": {}}]}]},
			{"name": "Item", "tag": "Items", "layer": "Items", "position": [3, 0, 0], "components": [
				{"Rigidbody": {"bodyType": "kinematic"}}, {"CircleCollider": {"radius": 0.2, "isTrigger": true}},
				{"ItemMove": {)" +
		            itemSettings + R"(}}]}]})");
	}
	float itemX() { return object("Item")->worldPosition().x; }
};

TEST_F(PickUpTest, ItemWaitsThenFliesAtItsSpeedAndIsCountedOnceOnArrival)
{
	loadWith(R"("SaveName": "choob", "speed": 6, "timeToFollow": 0.5)");
	seconds(0.45);
	EXPECT_FLOAT_EQ(itemX(), 3) << "still waiting";
	seconds(0.25); // about 0.2 s of flight at 6 units per second
	EXPECT_NEAR(itemX(), 3 - 6 * 0.2f, 6.0f / 60 + 0.01f);
	EXPECT_EQ(store().getInt("choob"), 0);
	seconds(1);
	EXPECT_EQ(store().getInt("choob"), 1);
	EXPECT_EQ(object("Item"), nullptr) << "wood is destroyed on pick-up";
	seconds(1);
	EXPECT_EQ(store().getInt("choob"), 1);
}

TEST_F(PickUpTest, FlightLandsExactlyOnTheAreaInsteadOfOvershooting)
{
	// The area is elsewhere than the item's path end; the item must stop on it, not pass it.
	loadWith(R"("SaveName": "Tomatto", "speed": 1000, "timeToFollow": 0)");
	step(2);
	EXPECT_EQ(store().getInt("Tomatto"), 1);
	engine::GameObject *item = object("Item");
	ASSERT_NE(item, nullptr) << "a tomato is only hidden";
	EXPECT_FALSE(item->activeSelf());
	EXPECT_FLOAT_EQ(item->worldPosition().x, 0);
	EXPECT_FLOAT_EQ(item->worldPosition().y, 0);
}

TEST_F(PickUpTest, WhatAPickUpCountsAndKeeps)
{
	struct Case {
		const char *settings;
		bool doubled;
		const char *key;
		int count;
		bool hidden; // kept as an inactive object rather than destroyed
		const char *achiv;
		int achivCount;
		float waitAfter; // timeToFollow after the pick-up
	};
	const Case cases[] = {
	    {R"("SaveName": "sang", "timeToFollow": 0)", true, "sang", 2, false, "", 0, 0},
	    {R"("SaveName": "Khiar", "timeToFollow": 0)", false, "Khiar", 1, true, "", 0, 0},
	    {R"("SaveName": "SikhFish", "timeToFollow": 0, "Fishe": true, "mahi": true, "AchivName": "fish achiv", "Achiv": true)",
	     false, "SikhFish", 1, true, "fish achiv", 1, 2},
	    {R"("SaveName": "Beet", "timeToFollow": 0, "Achiv": true, "AchivName": "beet achiv")", false, "Beet",
	     1, false, "beet achiv", 1, 0},
	};
	for(const Case &c : cases) {
		SCOPED_TRACE(c.settings);
		loadWith(c.settings, c.doubled);
		seconds(1);
		EXPECT_EQ(store().getInt(c.key), c.count);
		if(*c.achiv) {
			EXPECT_EQ(store().getInt(c.achiv), c.achivCount);
		}
		engine::GameObject *item = object("Item");
		if(c.hidden) {
			ASSERT_NE(item, nullptr);
			EXPECT_FALSE(item->activeSelf());
			EXPECT_FLOAT_EQ(item->get<game::ItemMove>()->timeToFollow, c.waitAfter);
		} else
			EXPECT_EQ(item, nullptr);
	}
}

TEST_F(PickUpTest, EggStampsItsDayAsItAppears)
{
	store().setInt("Day", 7);
	loadWith(R"("SaveName": "Egg", "timeToFollow": 5)");
	step();
	EXPECT_EQ(store().getInt("ItemEgg ndare day"), 7);
}

TEST_F(PickUpTest, DropScattersEachTemplateWithinAUnitAndTurnsItsColliderOffAfterASecond)
{
	addTemplate(
	    "chip",
	    R"({"name": "Chip", "components": [{"ItemMove": {"SaveName": "choob", "timeToFollow": 50}}]})");
	load(R"({"name": "Map", "objects": [{"name": "Stump", "position": [10, 5, 0], "components": [
		{"CircleCollider": {"radius": 0.4}}, {"BoxCollider": {}}, {"dropItem": {"items": ["chip", "chip", "chip"]}}]}]})");
	step();
	int chips = 0;
	scene().forEachObject([&](engine::GameObject &o) {
		if(o.get<game::ItemMove>()) {
			++chips;
			EXPECT_LE(std::fabs(o.worldPosition().x - 10), 1.0f);
			EXPECT_LE(std::fabs(o.worldPosition().y - 5), 1.0f);
		}
		return true;
	});
	EXPECT_EQ(chips, 3);
	auto *circle = component<engine::CircleCollider>("Stump");
	auto *box = component<engine::BoxCollider>("Stump");
	seconds(0.9);
	EXPECT_TRUE(circle->enabled());
	seconds(0.2);
	EXPECT_FALSE(circle->enabled());
	EXPECT_TRUE(box->enabled()) << "only the circle is turned off when box is not set";
}

} // namespace
