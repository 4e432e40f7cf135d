// Farm plots: growth by watered days at loads, the taps (till, water, sow, harvest), the two-harvest
// crops, seed selection, rain and the sprinkler, the farm view and its button.

#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "game/farm/farm_things.h"
#include "game/farm/may_rain.h"
#include "game/farm/open_farm.h"
#include "game/player/joy_stick2.h"
#include "game/player/player_health_stafs.h"
#include "game/presentation/camera_follow.h"
#include "support/scene_fixture.h"

#include <string>

namespace {

// A field of two plots with short picture lists: beet ripens in 2 watered days (3 pictures), tomato and
// hot pepper in 5 with a regrow stage of 4 (6 pictures), cucumber in 6 with a regrow stage of 5.
class PlotsTest : public test::SceneFixture {
protected:
	void SetUp() override
	{
		// Only the crop carries the "Items" tag, so drops() does not count the puffs.
		addTemplate("crop_drop", R"({"name": "Crop Drop", "tag": "Items"})");
		addTemplate("fx_puff", R"({"name": "Puff"})");
		store().setInt("Day", 1);
		store().setInt("RainDay", 1);
		store().setFloat("CurEnergy", 50);
	}

	// The name does three jobs: it finds the object, leads to its own Plant and Water children,
	// and forms the plot's save keys. The tomato list can be replaced so that a test can load one
	// that is too short.
	static std::string plot(const std::string &name,
	                        const std::string &tomato = R"(["t0","t1","t2","t3","t4","t5"])")
	{
		return R"({"name": ")" + name +
		       R"(", "tag": "FarmG", "components": [{"BoxCollider": {"isTrigger": true}},
			{"Sprite": {"sprite": "soil/dry"}},
			{"FarmThings": {"PlantSprite": ")" +
		       name + R"(/Plant", "Waterpos": ")" + name + R"(/Water",
				"ShokhmPartcle": "fx_puff", "SeedPartcle": "fx_puff", "HarvstPrtcle": "fx_puff", "WaterPArtcle": "fx_puff",
				"SpinklerName": "Spinkler Farm",
				"Choqondar": ["b0", "b1", "b2"], "Havij": ["h0"], "Goje": )" +
		       tomato + R"(, "Kahooa": ["k0"],
				"SibZamini": ["s0"], "Siir": ["g0"], "Khiiar": ["c0","c1","c2","c3","c4","c5","c6"], "Gandom": ["w0"],
				"Felfel": ["f0","f1","f2","f3","f4","f5"],
				"beet": "crop_drop", "carrot": "crop_drop", "tomato": "crop_drop", "Kahoo": "crop_drop", "potato": "crop_drop",
				"Sir": "crop_drop", "khiar": "crop_drop", "Wheat": "crop_drop", "HotPaper": "crop_drop"}}],
			"children": [{"name": "Plant", "components": [{"Sprite": {}}]}, {"name": "Water", "position": [0.3, 0]}]})";
	}

	// The scene: the player with his meters, the seed counts, the seed buttons and two plots.
	std::string fieldScene()
	{
		// Both seed buttons share one Light object, so it shows that a seed is selected but not
		// which one.
		return R"({"name": "Field", "objects": [
			{"name": "PLAYER", "tag": "Player", "components": [{"Rigidbody": {}}, {"PlayerHealthStafs": {}}]},
			{"name": "Seeds", "components": [{"CheckSeeds": {}}]},
			{"name": "Beet Button", "components": [{"BazrSelect": {"esm": "BazrChoghondar", "tedadName": "BazreBeet",
				"LightBack": "Light"}}]},
			{"name": "Tomato Button", "components": [{"BazrSelect": {"esm": "BazrGoje", "tedadName": "BazreGoje",
				"LightBack": "Light"}}]},
			{"name": "Light", "active": false},
			)" +
		       plot("Plot 1") + "," + plot("Plot 2") + "]}";
	}
	// The day must be saved before the load, because growth is worked out while the scene starts.
	// Calling this again with a higher day plays a later visit, since the store is kept.
	void loadField(int day)
	{
		store().setInt("Day", day);
		load(fieldScene());
		step(1);
	}
	// Looks the plot up afresh on each call. A reference held from before a reload belongs to the
	// old scene, so fetch it again after each loadField.
	game::FarmThings &plot1() { return *component<game::FarmThings>("Plot 1"); }
	std::string shown(const char *plot = "Plot 1")
	{
		return object(std::string(plot) + "/Plant")->get<engine::Sprite>()->sprite;
	}
	// Counts the current scene only, so drops from before a reload are not included. The tests run
	// a frame after a harvest before they count.
	int drops() { return static_cast<int>(scene().findAllByTag("Items").size()); }
	// A crop saved in Plot 1 at a stage, watered or not, stamped with a day.
	void saved(const std::string &crop, int stage, int watered, int stamp)
	{
		// The bare plot name holds the crop, and each other key is a prefix joined to that name.
		// "ChidePlot 1", the mark of a first harvest, is not written here, so a test that depends
		// on it must set it.
		store().setString("Plot 1", crop);
		store().setInt("BazridePlot 1", 1);
		store().setInt("RoshdPlot 1", stage);
		store().setInt("AbidePlot 1", watered);
		store().setInt("DayPlot 1", stamp);
	}
	// Works as a toggle: calling it for the seed already selected puts that seed away.
	void selectSeed(const char *button) { component<game::BazrSelect>(button)->Bazr(); }
};

TEST_F(PlotsTest, TillSowAndWaterThenGrowOneStagePerWateredDay)
{
	store().setInt("BazreBeet", 2);
	loadField(1);
	// Before any button is pressed the selection reads "khali", while deselecting a seed leaves
	// "Bazr-Hichi" instead.
	EXPECT_EQ(game::FarmThings::BazrName, "khali");
	game::FarmThings &p = plot1();
	const float energy = p.Staf.get()->Curenrgy;
	p.onTap(); // till
	// A plot's state is a plain string: "khali" before tilling, "shokhmZade" once tilled, "AbDade"
	// when watered and "reside" when ripe. The same tap does different work depending on it.
	EXPECT_EQ(p.Vaziat, "shokhmZade");
	EXPECT_FLOAT_EQ(p.Staf.get()->Curenrgy, energy - 1);
	selectSeed("Beet Button");
	p.onTap(); // sow: no energy taken
	EXPECT_TRUE(p.Bazride);
	EXPECT_EQ(store().getString("Plot 1"), "Choghondar");
	EXPECT_EQ(store().getInt("BazreBeet"), 1);
	// Sowing stamps the plot with the current day. Later loads compare against this stamp to
	// decide whether a new day has come.
	EXPECT_EQ(store().getInt("DayPlot 1"), 1);
	EXPECT_EQ(shown(), "b0");
	EXPECT_FLOAT_EQ(p.Staf.get()->Curenrgy, energy - 1);
	p.onTap(); // water
	EXPECT_EQ(p.Vaziat, "AbDade");
	EXPECT_EQ(store().getInt("AbidePlot 1"), 1);
	EXPECT_FLOAT_EQ(p.Staf.get()->Curenrgy, energy - 2);
	p.onTap(); // watered already: nothing
	EXPECT_FLOAT_EQ(p.Staf.get()->Curenrgy, energy - 2);

	loadField(1); // again today: watered soil, no growth
	EXPECT_EQ(plot1().Vaziat, "AbDade");
	EXPECT_EQ(shown(), "b0");

	loadField(4); // three days later: one stage, not three
	EXPECT_EQ(store().getInt("RoshdPlot 1"), 1);
	EXPECT_EQ(store().getInt("DayPlot 1"), 4);
	EXPECT_EQ(store().getInt("AbidePlot 1"), 0);
	EXPECT_EQ(plot1().Vaziat, "shokhmZade");
	EXPECT_EQ(shown(), "b1");

	loadField(6); // not watered: no growth, the stamp moves on
	EXPECT_EQ(store().getInt("RoshdPlot 1"), 1);
	EXPECT_EQ(store().getInt("DayPlot 1"), 6);
	// This tap waters the plant on day 6, so the load on day 7 moves it from stage 1 to 2, the
	// last of the three beet pictures, and it is ripe.
	plot1().onTap();
	loadField(7);
	EXPECT_EQ(shown(), "b2");
	EXPECT_EQ(plot1().Vaziat, "reside");
}

TEST_F(PlotsTest, LoadRules)
{
	struct Case {
		const char *what;
		int stage, watered, stamp, day, rain, sprinkler; // saved beet plot and the day's weather
		int stage2, watered2;                            // saved afterwards
		const char *state;                               // the plot's state
		const char *picture;                             // the picture shown
	};
	// Growth is settled before the day's own watering. In "sprinkler after growth" the plant
	// watered on day 4 goes from stage 0 to 1, and the sprinkler then sets the watered flag again
	// for day 5. Stages outside the list stay as saved, 9 or -3, and only the picture and state
	// use the nearest valid stage. Ripeness wins over water: rain on a ripe plant saves the flag,
	// but the state stays "reside".
	const Case cases[] = {
	    {"watered today", 0, 1, 5, 5, 1, 0, 0, 1, "AbDade", "b0"},
	    {"watered days ago", 0, 1, 2, 5, 1, 0, 1, 0, "shokhmZade", "b1"},
	    {"not watered", 1, 0, 2, 5, 1, 0, 1, 0, "shokhmZade", "b1"},
	    {"ripe and watered", 2, 1, 3, 5, 1, 0, 2, 0, "reside", "b2"},
	    {"stage past the list", 9, 0, 5, 5, 1, 0, 9, 0, "reside", "b2"},
	    {"stage below the list", -3, 0, 5, 5, 1, 0, -3, 0, "shokhmZade", "b0"},
	    {"rain", 0, 0, 5, 5, 4, 0, 0, 1, "AbDade", "b0"},
	    {"rain on a ripe plant", 2, 0, 5, 5, 4, 0, 2, 1, "reside", "b2"},
	    {"sprinkler", 1, 0, 5, 5, 1, 1, 1, 1, "AbDade", "b1"},
	    {"sprinkler after growth", 0, 1, 4, 5, 1, 1, 1, 1, "AbDade", "b1"},
	};
	for(const Case &c : cases) {
		SCOPED_TRACE(c.what);
		// Each row writes every key it depends on, so nothing is carried over from the row before.
		saved("Choghondar", c.stage, c.watered, c.stamp);
		store().setInt("RainChance", c.rain);
		store().setInt("Spinkler Farm", c.sprinkler);
		loadField(c.day);
		EXPECT_EQ(store().getInt("RoshdPlot 1"), c.stage2);
		EXPECT_EQ(store().getInt("AbidePlot 1"), c.watered2);
		// The stamp ends at the current day in every row, grown or not, so a second load that day
		// cannot grow the plant again.
		EXPECT_EQ(store().getInt("DayPlot 1"), c.day);
		EXPECT_EQ(plot1().Vaziat, c.state);
		EXPECT_EQ(shown(), c.picture);
	}
}

TEST_F(PlotsTest, AClampedTopStageIsHarvested)
{
	// Stage 7 lies beyond the three beet pictures and counts as the top stage, so the tap harvests
	// instead of watering.
	saved("Choghondar", 7, 0, 1);
	loadField(1);
	plot1().onTap();
	EXPECT_EQ(store().getInt("xp"), 10);
	EXPECT_EQ(store().getInt("beet achiv"), 1);
	// An emptied plot is saved as "hichi" with its sown flag at 0, not as a missing key.
	EXPECT_EQ(store().getString("Plot 1"), "hichi");
	EXPECT_EQ(store().getInt("BazridePlot 1"), 0);
	EXPECT_EQ(shown(), "");
	step(1);
	EXPECT_EQ(drops(), 1);
	// The emptied plot stays tilled and can be sown again at once.
	EXPECT_EQ(plot1().Vaziat, "shokhmZade");
	store().setInt("BazreBeet", 1);
	// The new seed count is picked up on a frame, so one must run before the seed can be sown.
	step(1);
	selectSeed("Beet Button");
	plot1().onTap();
	EXPECT_EQ(store().getString("Plot 1"), "Choghondar");
}

TEST_F(PlotsTest, TheHarvestRobotReapsOnlyRipePlots)
{
	saved("Choghondar", 1, 0, 1);
	loadField(1);
	// Stage 1 of 2 is not ripe, so the robot must leave both the plant and the xp alone.
	plot1().BotHarvest();
	EXPECT_EQ(store().getInt("xp"), 0);
	EXPECT_EQ(store().getString("Plot 1"), "Choghondar");
	saved("Choghondar", 2, 0, 1);
	// The plot takes its saved state in when the scene loads, so the stage written above has no
	// effect until this reload.
	loadField(1);
	plot1().BotHarvest();
	EXPECT_EQ(store().getInt("xp"), 10);
	EXPECT_EQ(store().getInt("beet achiv"), 1);
	EXPECT_EQ(store().getString("Plot 1"), "hichi");
}

TEST_F(PlotsTest, ATilledUnsownPlotIsUntilledAfterAReload)
{
	loadField(1);
	plot1().onTap();
	EXPECT_EQ(plot1().Vaziat, "shokhmZade");
	// Tilling alone does not survive a reload, even on the same day; a plot has to be sown to keep
	// its place.
	loadField(1);
	EXPECT_EQ(plot1().Vaziat, "khali");
	EXPECT_FALSE(plot1().Bazride);
}

TEST_F(PlotsTest, TwoHarvestCrops)
{
	struct Case {
		const char *crop, *achievement;
		int ripe, regrow;
		const char *regrowPicture;
	};
	// The regrow stage is one below the ripe stage in each row, which is why a single watered day
	// is enough for the second harvest.
	const Case cases[] = {{"Goje", "goje achiv", 5, 4, "t4"},
	                      {"Khiar", "khiar achiv", 6, 5, "c5"},
	                      {"Felfel", "Felfel achiv", 5, 4, "f4"}};
	for(const Case &c : cases) {
		SCOPED_TRACE(c.crop);
		// The store is shared by all rows, so the xp and the first-harvest mark go back to zero,
		// or a later row would start with the earlier row's values.
		store().setInt("xp", 0);
		store().setInt("ChidePlot 1", 0);
		saved(c.crop, c.ripe, 0, 1);
		loadField(1);
		plot1().onTap(); // first harvest: the plant stays
		step(1);
		EXPECT_EQ(drops(), 1);
		EXPECT_EQ(store().getInt("xp"), 10);
		EXPECT_EQ(store().getInt(c.achievement), 1);
		// This mark tells the two harvests apart: at 0 the plant is cut back to its regrow stage,
		// at 1 the plot is emptied.
		EXPECT_EQ(store().getInt("ChidePlot 1"), 1);
		EXPECT_EQ(store().getInt("RoshdPlot 1"), c.regrow);
		EXPECT_EQ(store().getInt("BazridePlot 1"), 1);
		EXPECT_EQ(shown(), c.regrowPicture);
		plot1().onTap(); // still sown: the next tap waters it
		EXPECT_EQ(plot1().Vaziat, "AbDade");

		loadField(2); // one watered day ripens it again
		EXPECT_EQ(plot1().Vaziat, "reside");
		plot1().onTap(); // second harvest: the plot is emptied
		step(1);
		// One drop, not two: the reload for day 2 started a new scene without the first harvest's
		// drop.
		EXPECT_EQ(drops(), 1);
		EXPECT_EQ(store().getInt("xp"), 20);
		EXPECT_EQ(store().getInt(c.achievement), 2);
		// The mark is cleared along with the plot, so the next plant sown here gets its two
		// harvests as well.
		EXPECT_EQ(store().getInt("ChidePlot 1"), 0);
		EXPECT_EQ(store().getString("Plot 1"), "hichi");
		EXPECT_EQ(store().getInt("BazridePlot 1"), 0);
		EXPECT_FALSE(plot1().Bazride);
		EXPECT_EQ(shown(), "");
		store().setInt("Day", 1);
	}
}

TEST_F(PlotsTest, SeedSelectionAndCounts)
{
	// A single seed for two tilled plots, so the test can check that the last one is not sown
	// twice.
	store().setInt("BazreGoje", 1);
	loadField(1);
	plot1().onTap();
	component<game::FarmThings>("Plot 2")->onTap();
	selectSeed("Tomato Button");
	step(1);
	EXPECT_TRUE(object("Light")->activeSelf());
	// Pressing the selected seed again deselects it: a tilled plot then takes no seed.
	selectSeed("Tomato Button");
	EXPECT_EQ(game::FarmThings::BazrName, "Bazr-Hichi");
	// The light goes out within the press itself; no frame runs in between.
	EXPECT_FALSE(object("Light")->activeSelf());
	plot1().onTap();
	EXPECT_FALSE(plot1().Bazride);
	EXPECT_EQ(store().getInt("BazreGoje"), 1);
	// No seeds of the selected crop: nothing.
	selectSeed("Beet Button");
	// No beet seeds were ever saved, so the missing key counts as none and the tap leaves the plot
	// unsown.
	plot1().onTap();
	EXPECT_FALSE(plot1().Bazride);
	// A purchase shows at once and can be sown on the next frame; the last seed goes to one plot.
	selectSeed("Tomato Button");
	plot1().onTap();
	EXPECT_EQ(store().getInt("BazreGoje"), 0);
	step(1);
	component<game::FarmThings>("Plot 2")->onTap();
	EXPECT_FALSE(component<game::FarmThings>("Plot 2")->Bazride);
	store().setInt("BazreGoje", 3);
	step(1);
	component<game::FarmThings>("Plot 2")->onTap();
	EXPECT_EQ(store().getString("Plot 2"), "Goje");
}

TEST_F(PlotsTest, EnergyAboveZeroIsNeededToTillOrWater)
{
	loadField(1);
	game::FarmThings &p = plot1();
	p.Staf.get()->Curenrgy = 0;
	p.onTap();
	EXPECT_EQ(p.Vaziat, "khali");
	// The check is for energy above zero, not for enough to pay the cost of 1. Half a point is
	// therefore accepted, and the result, 0.5 - 1 = -0.5, is not raised to zero.
	p.Staf.get()->Curenrgy = 0.5f;
	p.onTap();
	EXPECT_EQ(p.Vaziat, "shokhmZade");
	EXPECT_FLOAT_EQ(p.Staf.get()->Curenrgy, -0.5f);
}

TEST_F(PlotsTest, OnARainyDayTillingAndSowingWater)
{
	store().setInt("RainChance", 4);
	store().setInt("BazreBeet", 1);
	loadField(1);
	plot1().onTap();
	// On a rainy day tilling already saves the watered flag, but the state stays at tilled so that
	// the next tap can still sow.
	EXPECT_EQ(store().getInt("AbidePlot 1"), 1);
	EXPECT_EQ(plot1().Vaziat, "shokhmZade");
	selectSeed("Beet Button");
	plot1().onTap();
	// The saved flag takes effect at sowing: the plant counts as watered without a tap of its own.
	EXPECT_EQ(plot1().Vaziat, "AbDade");
	// The rain is turned off before day 2, so the stage gained there can only come from day 1's
	// water.
	store().setInt("RainChance", 1);
	loadField(2);
	EXPECT_EQ(store().getInt("RoshdPlot 1"), 1);
}

TEST_F(PlotsTest, ATwoHarvestCropNeedsPicturesPastItsRegrowStage)
{
	// Five pictures end at index 4, which is also the tomato's regrow stage, so the plant would be
	// ripe again straight after its first harvest. The scene must be refused, and the message has
	// to name the list, the plot and the limit.
	const auto errors = loadErrors(R"({"name": "Field", "objects": [)" +
	                               plot("Plot 1", R"(["t0","t1","t2","t3","t4"])") + "]}");
	ASSERT_FALSE(errors.empty());
	EXPECT_NE(errors[0].find("FarmThings/Goje"), std::string::npos);
	EXPECT_NE(errors[0].find("Plot 1"), std::string::npos);
	EXPECT_NE(errors[0].find("more than 5 stage pictures"), std::string::npos);
}

// The farm view and its button: a farm area, the player walking in, the camera, the controls.
class FarmViewTest : public PlotsTest {
protected:
	// The farm area is 16 by 14 around (12, 7), so it spans x from 4 to 20 and y from 0 to 14. The
	// player starts outside it at x = -20, and the spot he is moved to when the view opens, x = 5,
	// lies inside.
	void loadFarm(bool horse = false)
	{
		store().setInt("Horse", horse ? 1 : 0);
		load(R"({"name": "Farm", "objects": [
			{"name": "Main Camera", "position": [0, 0, -10], "components": [{"Camera": {"orthoSize": 6}},
				{"NewCamFollow": {"pleyr": "PLAYER"}}, {"panZoom": {}}, {"OnoOff": {}}]},
			{"name": "PLAYER", "tag": "Player", "position": [-20, 0], "components": [{"Rigidbody": {"freezeRotation": true}},
				{"CircleCollider": {"radius": 0.2, "isTrigger": true}}, {"PlayerHealthStafs": {}},
				{"OneBtnFarm": {"btn": "Farm Button"}}]},
			{"name": "Horse", "position": [-20, 0]},
			{"name": "Farm Button", "active": false},
			{"name": "Controls", "children": [{"name": "Stick", "components": [{"JoyStick2": {"JoystickImage": "Controls/Stick/Knob"}}],
				"children": [{"name": "Knob"}]}]},
			{"name": "Farm Controls", "active": false},
			{"name": "View", "position": [12.5, 7]},
			{"name": "Stand", "position": [5, 7]},
			{"name": "Farm", "tag": "Farm", "position": [12, 7], "components": [{"BoxCollider": {"size": [16, 14], "isTrigger": true}},
				{"OpenFarm": {"Player": "PLAYER", "Cam": "Main Camera", "btns": "Controls", "farmBtns": "Farm Controls",
					"Pos": "View", "plyrPos": "Stand", "zoom": 7, "Horse": "Horse"}}]},
			{"name": "Seeds", "components": [{"CheckSeeds": {}}]},
			)" +
		     plot("Plot 1") + "]}");
		step(1);
	}
	// Moves the player at once instead of walking him; the three frames give the physics time to
	// report that he entered or left an area.
	void walkTo(float x, float y)
	{
		object("PLAYER")->setWorldPosition(engine::Vec2{x, y});
		step(3);
	}
	game::OpenFarm &farm() { return *component<game::OpenFarm>("Farm"); }
	game::OneBtnFarm &button() { return *component<game::OneBtnFarm>("PLAYER"); }
	// A plot is live only with both its component and its collider on. A false result means that
	// at least one of them is off.
	bool plotLive() { return plot1().enabled() && object("Plot 1")->get<engine::Collider>()->enabled(); }
};

TEST_F(FarmViewTest, OpeningAndClosing)
{
	loadFarm();
	seconds(2.1);
	EXPECT_FALSE(plotLive()); // the start-up pass
	walkTo(10, 7);
	// The View object has no depth of its own, so the camera must take over its x and y and keep
	// its own z.
	const float depth = object("Main Camera")->worldPosition().z;
	EXPECT_TRUE(object("Farm Button")->activeSelf());
	button().OpenFarmBtn();
	EXPECT_TRUE(farm().FarmActivate);
	EXPECT_TRUE(plotLive());
	EXPECT_TRUE(object("PLAYER")->get<engine::Rigidbody>()->frozen);
	EXPECT_FLOAT_EQ(object("PLAYER")->worldPosition().x, 5);
	EXPECT_FLOAT_EQ(object("Main Camera")->worldPosition().x, 12.5f);
	EXPECT_FLOAT_EQ(object("Main Camera")->worldPosition().z, depth);
	EXPECT_FLOAT_EQ(object("Main Camera")->get<engine::Camera>()->orthoSize, 7);
	EXPECT_FALSE(object("Main Camera")->get<game::NewCamFollow>()->enabled());
	EXPECT_FALSE(object("Controls")->activeSelf());
	EXPECT_TRUE(object("Farm Controls")->activeSelf());

	seconds(1.5); // the follower's pulse leaves the fixed view alone
	EXPECT_FLOAT_EQ(object("Main Camera")->worldPosition().x, 12.5f);
	EXPECT_FALSE(object("Main Camera")->get<game::NewCamFollow>()->enabled());
	// Opening again keeps the places to go back to.
	farm().OpenFarms();
	EXPECT_FLOAT_EQ(farm().DefPlyrPos.x, 10);
	EXPECT_FLOAT_EQ(farm().DefZoom, 6);

	farm().CloseFarms();
	EXPECT_FALSE(farm().FarmActivate);
	EXPECT_FALSE(plotLive());
	EXPECT_FLOAT_EQ(object("PLAYER")->worldPosition().x, 10);
	EXPECT_FALSE(object("PLAYER")->get<engine::Rigidbody>()->frozen);
	// Letting the player move again must not clear his rotation lock, which was set before the
	// view opened.
	EXPECT_TRUE(object("PLAYER")->get<engine::Rigidbody>()->freezeRotation);
	EXPECT_FLOAT_EQ(object("Main Camera")->get<engine::Camera>()->orthoSize, 6);
	EXPECT_TRUE(object("Main Camera")->get<game::NewCamFollow>()->enabled());
	EXPECT_TRUE(object("Main Camera")->get<game::panZoom>()->enabled());
	EXPECT_TRUE(object("Controls")->activeSelf());
	EXPECT_FALSE(object("Farm Controls")->activeSelf());
	// Closing again changes nothing.
	object("PLAYER")->setWorldPosition(engine::Vec2{11, 7});
	// The player was moved to 11 after the first close. A second close that restored again would
	// pull him back to 10.
	farm().CloseFarms();
	EXPECT_FLOAT_EQ(object("PLAYER")->worldPosition().x, 11);
}

TEST_F(FarmViewTest, AViewOpenedDuringTheStartUpKeepsItsPlots)
{
	loadFarm();
	walkTo(10, 7);
	button().OpenFarmBtn();
	// Long enough for the start-up pass to have run, which turns plots off when no view is open;
	// here it has to spare them.
	seconds(2.5);
	EXPECT_TRUE(farm().FarmActivate);
	EXPECT_TRUE(plotLive());
}

TEST_F(FarmViewTest, TheButtonForgetsAFarmItLeftOrThatWentAway)
{
	struct Case {
		const char *what;
		int leave; // 0 walk out, 1 the farm's area turned off, 2 the farm destroyed, 3 the button off
	};
	const Case cases[] = {
	    {"walked out", 0}, {"area off", 1}, {"farm destroyed", 2}, {"button turned off", 3}};
	for(const Case &c : cases) {
		SCOPED_TRACE(c.what);
		loadFarm();
		walkTo(10, 7);
		// The farm must be known before he leaves, or the empty reference checked below would
		// prove nothing.
		ASSERT_TRUE(button().OpnFarmcod.get());
		if(c.leave == 0)
			walkTo(-20, 0);
		else if(c.leave == 1)
			object("Farm")->get<engine::Collider>()->setEnabled(false);
		else if(c.leave == 2)
			object("Farm")->destroy();
		else
			button().setEnabled(false);
		step(3);
		EXPECT_FALSE(object("Farm Button")->activeSelf());
		EXPECT_FALSE(button().OpnFarmcod.get());
		// Pressing the button with no farm remembered must do nothing, even when the farm object
		// no longer exists.
		button().OpenFarmBtn();
		// In the destroyed case there is no farm component left to look up, so getting through the
		// press is the whole check.
		if(c.leave != 2) {
			EXPECT_FALSE(farm().FarmActivate);
		}
	}
}

TEST_F(FarmViewTest, RidingIntoTheFarmHidesTheHorseUntilClosing)
{
	loadFarm(true);
	walkTo(10, 7);
	engine::GameObject *player = object("PLAYER");
	engine::GameObject *horse = object("Horse");
	// The ride is set up by hand: the player becomes a child of the horse and the stick is told he
	// is riding.
	horse->setWorldPosition(engine::Vec2{10, 7});
	player->setParent(horse);
	component<game::JoyStick2>("Controls/Stick")->Riding = true;
	farm().OpenFarms();
	EXPECT_FALSE(horse->activeSelf());
	// He has to be taken off the horse before it is hidden, and closing the view must put him back
	// as its child.
	EXPECT_EQ(player->parent(), nullptr);
	EXPECT_FLOAT_EQ(player->worldPosition().x, 5);
	// The stick's speed is zero while the view is open, and closing restores the riding speed of
	// 6.
	EXPECT_FLOAT_EQ(component<game::JoyStick2>("Controls/Stick")->speed, 0);
	farm().CloseFarms();
	EXPECT_TRUE(horse->activeSelf());
	EXPECT_EQ(player->parent(), horse);
	EXPECT_FLOAT_EQ(player->worldPosition().x, 10);
	EXPECT_FLOAT_EQ(component<game::JoyStick2>("Controls/Stick")->speed, 6);
}

// The weather roll: once a day, the same for every later load that day.
class RainTest : public test::SceneFixture {
protected:
	void loadWeather(int day)
	{
		store().setInt("Day", day);
		load(R"({"name": "Weather", "objects": [
			{"name": "Rain", "active": false}, {"name": "Birds"},
			{"name": "Weather", "components": [{"MayRain": {"BaronPartcle": "Rain", "seda": "Birds"}}]}]})");
		step(1);
	}
	game::MayRain &weather() { return *component<game::MayRain>("Weather"); }
};

TEST_F(RainTest, RolledOnceADay)
{
	// The last roll is dated before the first day of the loop, so day 3 already needs a new one.
	store().setInt("RainDay", 2);
	int rains = 0;
	for(int day = 3; day < 203; ++day) {
		loadWeather(day);
		const int roll = store().getInt("RainChance");
		ASSERT_GE(roll, 1);
		ASSERT_LE(roll, 5);
		EXPECT_EQ(store().getInt("RainDay"), day);
		// Only a roll of 4 brings rain; the rain object and the birds are always in opposite
		// states.
		EXPECT_EQ(weather().Raining, roll == 4);
		EXPECT_EQ(object("Rain")->activeSelf(), roll == 4);
		EXPECT_EQ(object("Birds")->activeSelf(), roll != 4);
		rains += roll == 4;
		loadWeather(day); // a later load of the day keeps the roll
		EXPECT_EQ(store().getInt("RainChance"), roll);
		EXPECT_EQ(weather().Raining, roll == 4);
	}
	// With five equally likely rolls, 200 days give about 40 rainy ones. The limits are wide so
	// that chance does not fail the test, but a roll that never or nearly always rains does.
	EXPECT_GT(rains, 10);
	EXPECT_LT(rains, 80);
}

TEST_F(RainTest, ARollForALaterDayBringsNoRain)
{
	// The stamp is ahead of the current day. The saved 4 belongs to day 9, so day 5 stays dry, and
	// the stamp must remain 9 instead of being rolled again.
	store().setInt("RainDay", 9);
	store().setInt("RainChance", 4);
	loadWeather(5);
	EXPECT_FALSE(weather().Raining);
	EXPECT_FALSE(object("Rain")->activeSelf());
	EXPECT_EQ(store().getInt("RainDay"), 9);
}

TEST_F(RainTest, TheSprinklerShowsOnceBuilt)
{
	load(R"({"name": "Yard", "objects": [
		{"name": "S1", "active": false}, {"name": "S2", "active": false}, {"name": "G1"}, {"name": "G2"},
		{"name": "Show", "components": [{"spinkler": {"Name": "Spinkler Farm", "Spinkler": ["S1", "S2"],
			"Zaminesh": ["G1", "G2"]}}]}]})");
	step(1);
	EXPECT_FALSE(object("S1")->activeSelf());
	EXPECT_TRUE(object("G2")->activeSelf());
	// The flag is set while the scene is running: the sprinkler parts replace the bare ground on
	// the next frame, with no reload.
	store().setInt("Spinkler Farm", 1);
	step(1);
	EXPECT_TRUE(object("S1")->activeSelf());
	EXPECT_TRUE(object("S2")->activeSelf());
	EXPECT_FALSE(object("G1")->activeSelf());
	EXPECT_FALSE(object("G2")->activeSelf());
}

} // namespace
