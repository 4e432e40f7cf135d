// The farm view's keyboard cursor: stepping between plots by world position with a held-key repeat,
// "use" working the chosen plot as a tap does, and the number keys pressing the seed buttons.

#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui.h"
#include "game/farm/farm_cursor.h"
#include "game/farm/farm_things.h"
#include "game/player/player_health_stafs.h"
#include "support/scene_fixture.h"

#include <string>

namespace {

// Four plots in a 2x2 grid one unit apart (Plot 1 at the origin, Plot 2 to its right, Plots 3 and 4
// above), a hidden Plot 5 further right, and the player just left of Plot 1.
class FarmCursorTest : public test::SceneFixture {
protected:
	static std::string plot(const std::string &name, float x, float y, bool active = true)
	{
		return R"({"name": ")" + name + R"(", "tag": "FarmG", "active": )" + (active ? "true" : "false") +
		       R"(, "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
		       R"(], "components": [{"BoxCollider": {"isTrigger": true}},
			{"FarmThings": {"PlantSprite": ")" +
		       name + R"(/Plant",
				"Choqondar": ["b0", "b1"], "Havij": ["h0"], "Goje": ["t0","t1","t2","t3","t4","t5"], "Kahooa": ["k0"],
				"SibZamini": ["s0"], "Siir": ["g0"], "Khiiar": ["c0","c1","c2","c3","c4","c5","c6"], "Gandom": ["w0"],
				"Felfel": ["f0","f1","f2","f3","f4","f5"],
				"beet": "drop", "carrot": "drop", "tomato": "drop", "Kahoo": "drop", "potato": "drop",
				"Sir": "drop", "khiar": "drop", "Wheat": "drop", "HotPaper": "drop"}}],
			"children": [{"name": "Plant", "components": [{"Sprite": {}}]}]})";
	}
	static std::string seedButton(const std::string &name, const std::string &esm, const std::string &key)
	{
		return R"({"name": ")" + name + R"(", "components": [{"RectTransform": {"size": [80, 80]}},
			{"Button": {"onClick": [{"call": "BazrSelect.Bazr"}]}},
			{"BazrSelect": {"esm": ")" +
		       esm + R"(", "tedadName": ")" + key +
		       R"(", "LightBack": "Farm Controls/Seed Bar/Selected"}}]})";
	}

	void SetUp() override
	{
		addTemplate("drop", R"({"name": "Drop"})");
		store().setInt("BazreGoje", 3);
		load(R"({"name": "Field", "objects": [
			{"name": "PLAYER", "tag": "Player", "position": [-3, 0.2], "components": [{"PlayerHealthStafs": {}}]},
			{"name": "Seeds", "components": [{"CheckSeeds": {}}]},
			{"name": "Plot Cursor", "active": false, "components": [{"Sprite": {"sprite": "ui/plot_cursor"}}]},
			{"name": "Farm Controls", "active": false, "components": [
				{"FarmCursor": {"frame": "Plot Cursor", "seedBar": "Farm Controls/Seed Bar"}}], "children": [
				{"name": "Seed Bar", "children": [{"name": "Selected", "active": false},
					)" +
		     seedButton("Beet", "BazrChoghondar", "BazreBeet") + "," +
		     seedButton("Tomato", "BazrGoje", "BazreGoje") +
		     R"(]}]},
			)" +
		     plot("Plot 1", 0, 0) + "," + plot("Plot 2", 1, 0) + "," + plot("Plot 3", 0, 1) + "," +
		     plot("Plot 4", 1, 1) + "," + plot("Plot 5", 2, 0, false) + "]}");
		step(1);
	}

	void open()
	{
		object("Farm Controls")->setActive(true);
		step(1);
	}
	// A key pressed for one frame and let go.
	void press(const std::string &key)
	{
		engine().input.keyDown(key);
		step(1);
		engine().input.keyUp(key);
		step(1);
	}
	std::string chosen()
	{
		engine::GameObject *p = component<game::FarmCursor>("Farm Controls")->plot.get();
		return p ? p->name : "";
	}
	engine::Vec2 framePosition() { return object("Plot Cursor")->worldPosition().xy(); }
	game::FarmThings &things(const std::string &name) { return *component<game::FarmThings>(name); }
};

TEST_F(FarmCursorTest, StartsNearThePlayerStepsByPositionAndHidesOnClose)
{
	EXPECT_FALSE(object("Plot Cursor")->activeSelf());
	open();
	EXPECT_EQ(chosen(), "Plot 1");
	EXPECT_TRUE(object("Plot Cursor")->activeSelf());

	// Each push steps once; where nothing lies that way (Plot 5 is hidden, nothing below) it stays.
	const struct {
		const char *key;
		const char *to;
		float x, y;
	} steps[] = {{"right", "Plot 2", 1, 0}, {"right", "Plot 2", 1, 0}, {"w", "Plot 4", 1, 1},
	             {"left", "Plot 3", 0, 1},  {"up", "Plot 3", 0, 1},    {"s", "Plot 1", 0, 0},
	             {"down", "Plot 1", 0, 0}};
	for(const auto &s : steps) {
		press(s.key);
		EXPECT_EQ(chosen(), s.to) << s.key;
		EXPECT_FLOAT_EQ(framePosition().x, s.x) << s.key;
		EXPECT_FLOAT_EQ(framePosition().y, s.y) << s.key;
	}

	// The gamepad stick steps the same way.
	engine().input.gamepadStick = {0, 0.9f};
	step(1);
	engine().input.gamepadStick = {};
	step(1);
	EXPECT_EQ(chosen(), "Plot 3");

	object("Farm Controls")->setActive(false);
	step(1);
	EXPECT_FALSE(object("Plot Cursor")->activeSelf());
	// Opening again starts over at the plot nearest the player.
	object("PLAYER")->setWorldPosition(engine::Vec2{1.2f, 1.4f});
	open();
	EXPECT_EQ(chosen(), "Plot 4");
}

TEST_F(FarmCursorTest, AHeldDirectionRepeatsAfterADelay)
{
	object("Plot 5")->setActive(true);
	open();
	engine().input.keyDown("right");
	step(1);
	EXPECT_EQ(chosen(), "Plot 2");
	seconds(0.25);
	EXPECT_EQ(chosen(), "Plot 2"); // held, not pushed again
	seconds(0.15);
	EXPECT_EQ(chosen(), "Plot 5"); // the repeat
	engine().input.keyUp("right");
	step(1);
}

TEST_F(FarmCursorTest, UseWorksTheChosenPlotAsATapDoes)
{
	open();
	const float energy = component<game::PlayerHealthStafs>("PLAYER")->Curenrgy;
	press("right");
	press("e");
	EXPECT_EQ(things("Plot 2").Vaziat, game::kPlotTilled);
	EXPECT_EQ(things("Plot 1").Vaziat, game::kPlotUntilled);
	EXPECT_FLOAT_EQ(component<game::PlayerHealthStafs>("PLAYER")->Curenrgy, energy - 1);

	// A seed by its number key, then "use" sows it.
	press("2");
	EXPECT_EQ(game::FarmThings::BazrName, "BazrGoje");
	press("return");
	EXPECT_TRUE(things("Plot 2").Bazride);
	EXPECT_EQ(store().getString("Plot 2"), "Goje");
	EXPECT_EQ(store().getInt("BazreGoje"), 2);

	// A plot switched off (the view turns plots off when it closes) takes no "use", as it takes no tap.
	press("left");
	things("Plot 1").setEnabled(false);
	press("e");
	EXPECT_EQ(things("Plot 1").Vaziat, game::kPlotUntilled);
}

TEST_F(FarmCursorTest, NumberKeysPressTheSeedButtons)
{
	open();
	press("1");
	EXPECT_EQ(game::FarmThings::BazrName, "BazrChoghondar");
	press("2");
	EXPECT_EQ(game::FarmThings::BazrName, "BazrGoje");
	press("2"); // the selected seed's button again puts it away
	EXPECT_EQ(game::FarmThings::BazrName, game::kNoSeed);
	press("1");
	press("9"); // no ninth button here: nothing
	EXPECT_EQ(game::FarmThings::BazrName, "BazrChoghondar");
	press("0");
	EXPECT_EQ(game::FarmThings::BazrName, game::kNoSeed);
	press("0"); // nothing selected: stays so
	EXPECT_EQ(game::FarmThings::BazrName, game::kNoSeed);
}

} // namespace
