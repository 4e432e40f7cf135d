// Drinking at the water, the spots that show the shore's buttons, casting and the bite cycle, reeling a
// fish in, the rod's pictures and the upgrade offers.

#include "engine/anim/animator.h"
#include "engine/ui/ui.h"
#include "game/fishing/fishing.h"
#include "game/player/joy_stick2.h"
#include "game/player/player_health_stafs.h"
#include "support/scene_fixture.h"

#include <string>

namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kRed{1, 0, 0, 1};

class FishingTest : public test::SceneFixture {
protected:
	// The player with his meters by a drinking spot and a fishing spot, the controller and its buttons.
	void loadShore(const std::string &fishing = "")
	{
		load(R"({"name": "Map", "objects": [
			{"name": "PLAYER", "tag": "Player", "position": [20, 0], "components": [
				{"Rigidbody": {}}, {"CircleCollider": {"radius": 0.3}},
				{"PlayerHealthStafs": {"WaterTime": 1000, "FoodTime": 1000, "WaterTxt": "Canvas/Hud/Water"}}],
				"children": [{"name": "Bait", "position": [1, -1]}]},
			{"name": "Drink Spot", "position": [0, 0], "components": [{"BoxCollider": {"size": [2, 2], "isTrigger": true}},
				{"DecectFishSpot": {"btn": "Canvas/Hud/Drink"}}]},
			{"name": "Pond Spot", "position": [0, 10], "components": [{"BoxCollider": {"size": [2, 2], "isTrigger": true}},
				{"DecectFishSpot": {"btn": "Canvas/Hud/Fish", "Dog": true}}]},
			{"name": "Fishing", "components": [{"Fishing": {"Bait": "PLAYER/Bait",
				"FishBtn": "Canvas/Hud/Fish", "CntrlBtn": "Canvas/Hud", "endBtn": "Canvas/Stop")" +
		     fishing + R"(}}]},
			{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
				{"name": "Hud", "children": [
					{"name": "Water", "components": [{"Label": {"color": [1, 0, 0, 1]}}]},
					{"name": "Drink", "active": false}, {"name": "Fish", "active": false},
					{"name": "Joystick", "components": [{"RectTransform": {}}, {"Image": {}},
						{"JoyStick2": {"JoystickImage": "Canvas/Hud/Joystick"}}]}]},
				{"name": "Stop", "active": false}]}]})");
		step(2);
	}
	game::Fishing &fishing() { return *component<game::Fishing>("Fishing"); }
	game::PlayerHealthStafs &meters() { return *component<game::PlayerHealthStafs>("PLAYER"); }
	bool shown(const std::string &path) { return object(path)->activeInHierarchy(); }
	void walkTo(float x, float y)
	{
		object("PLAYER")->setWorldPosition(engine::Vec2{x, y});
		step(3);
	}
};

TEST_F(FishingTest, DrinkingFillsTheMeterAndTheCarriedWaterOnlyWhenThirsty)
{
	loadShore();
	ASSERT_EQ(meters().MaxWater, 80);
	store().setInt("water", 2);
	fishing().Drink(); // full: nothing at all
	EXPECT_EQ(meters().CurWater, 80);
	EXPECT_EQ(store().getInt("water"), 2);
	EXPECT_EQ(component<engine::Label>("Canvas/Hud/Water")->color, kRed);

	for(int carried : {0, 2, 9}) { // set to five, also from above five
		store().setInt("water", carried);
		meters().CurWater = 79.5f;
		fishing().Drink();
		EXPECT_EQ(meters().CurWater, 80);
		EXPECT_EQ(store().getInt("water"), 5) << "carried " << carried;
		EXPECT_EQ(component<engine::Label>("Canvas/Hud/Water")->color, kWhite);
	}
}

TEST_F(FishingTest, ASpotShowsItsButtonWhileThePlayerStandsInItOnFootOrWithTheDogSetting)
{
	loadShore();
	walkTo(0.5f, 0);
	EXPECT_TRUE(shown("Canvas/Hud/Drink"));
	walkTo(20, 0);
	EXPECT_FALSE(shown("Canvas/Hud/Drink"));

	// On horseback only the spot that allows it shows its button; getting off shows the other at once.
	component<game::JoyStick2>("Canvas/Hud/Joystick")->Riding = true;
	walkTo(0, 10);
	EXPECT_TRUE(shown("Canvas/Hud/Fish"));
	walkTo(0, 0);
	EXPECT_FALSE(shown("Canvas/Hud/Drink"));
	component<game::JoyStick2>("Canvas/Hud/Joystick")->Riding = false;
	step(2);
	EXPECT_TRUE(shown("Canvas/Hud/Drink"));
}

} // namespace
