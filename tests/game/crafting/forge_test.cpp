// Furnaces: queueing takes the inputs at once, items arrive a whole number of seconds apart, products run
// side by side, progress survives a reload, the upgrade's durations, refusals and the panels' display.

#include "engine/ui/ui.h"
#include "game/crafting/forge.h"
#include "support/scene_fixture.h"

#include <string>

namespace {

// Checks the furnaces by counting frames at 60 to the second. A press takes its inputs from the
// store and raises a queue count there; stepping the scene then advances a saved timer, which
// turns queued entries into products. The basic furnace is driven through ForgeSystem, the tech
// furnace through ForgeTech rows whose queue and timer keys end in "-T", and both draw on the same
// stored materials. Since queue and timer live in the store, loading the scene again stands for
// leaving and coming back.
class ForgeTest : public test::SceneFixture {
protected:
	// The basic furnace with its panel, and the tech furnace with an iron row and a charcoal row.
	std::string forgeScene(float charcoalSeconds = 10, float ironSeconds = 20, float goldSeconds = 30,
	                       float iridiumSeconds = 40)
	{
		// Makes a child from a bare name, while the panels refer to it by full path, such as
		// Canvas/Panel/Wood. Renaming one means changing both places.
		auto label = [](const char *name) {
			return std::string(R"({"name": ")") + name +
			       R"(", "components": [{"RectTransform": {}}, {"Label": {}}]})";
		};
		auto fill = [](const char *name) {
			return std::string(R"({"name": ")") + name +
			       R"(", "components": [{"RectTransform": {}}, {"Image": {}}]})";
		};
		// Both furnaces get the same charcoal, iron and gold durations; the iridium one goes to
		// the tech furnace alone. The charcoal row has no Mat2 and no "dota", which makes it the
		// row with a single input.
		return R"({"name": "Forge", "objects": [
			{"name": "Furnace", "components": [{"Sprite": {"sprite": "cold"}},
				{"ForgeTime": {"ZoqalForgeTime": )" +
		       std::to_string(charcoalSeconds) + R"(, "AhnForgeTime": )" + std::to_string(ironSeconds) +
		       R"(, "TalaForgetime": )" + std::to_string(goldSeconds) + R"(}},
				{"OnoOffKoore": {"KoreOn": "lit", "KoreOff": "cold", "Noor": "Furnace/Light"}}],
				"children": [{"name": "Light", "active": false}]},
			{"name": "Tech Furnace", "components": [{"ForgeTimeTech": {"ZoqalForgeTime": )" +
		       std::to_string(charcoalSeconds) + R"(, "AhnForgeTime": )" + std::to_string(ironSeconds) +
		       R"(, "TalaForgetime": )" + std::to_string(goldSeconds) + R"(, "IradiumForgeTime": )" +
		       std::to_string(iridiumSeconds) + R"(}}]},
			{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
				{"name": "Panel", "components": [{"RectTransform": {}}, {"ForgeSystem": {
					"choobTxt": "Canvas/Panel/Wood", "zoqaltxt": "Canvas/Panel/Charcoal", "zoqaltxt2": "Canvas/Panel/Charcoal",
					"ZoqalSaz": "Canvas/Panel/Charcoal Queue", "zoqalFill": "Canvas/Panel/Charcoal Fill"}}],
					"children": [)" +
		       label("Wood") + "," + label("Charcoal") + "," + label("Charcoal Queue") + "," +
		       fill("Charcoal Fill") + R"(]},
				{"name": "Iron Row", "components": [{"RectTransform": {}}, {"ForgeTech": {"Mat1": "sang-ahn", "Mat2": "zoqal",
					"ItemName": "shmsh-ahn", "TedadItem": "tedad-ahn-T", "ItemTime": "ahn-time-T", "dota": true, "Ahn": true,
					"Mat1Txt": "Canvas/Iron Row/Ore", "Mat2Txt": "Canvas/Iron Row/Coal", "ItemTxt": "Canvas/Iron Row/Out",
					"ItemSaz": "Canvas/Iron Row/Queue", "FillBar": "Canvas/Iron Row/Fill"}}],
					"children": [)" +
		       label("Ore") + "," + label("Coal") + "," + label("Out") + "," + label("Queue") + "," +
		       fill("Fill") +
		       R"(]},
				{"name": "Iridium Row", "components": [{"RectTransform": {}}, {"ForgeTech": {"Mat1": "sang-irad",
					"Mat2": "zoqal", "ItemName": "shmsh-Iradium", "TedadItem": "Tedad-Irad-T", "ItemTime": "Irad-Time-T",
					"dota": true, "Irad": true}}]},
				{"name": "Charcoal Row", "components": [{"RectTransform": {}}, {"ForgeTech": {"Mat1": "choob",
					"ItemName": "zoqal", "TedadItem": "tedad-zoqal-T", "ItemTime": "zoqal-time-T", "Zoqal": true,
					"Mat1Txt": "Canvas/Charcoal Row/Wood"}}],
					"children": [)" +
		       label("Wood") + R"(]}
			]}
		]})";
	}
	// Replaces the scene but not the store, so a second call resumes whatever was queued. One
	// frame has already run when it returns.
	void loadForge(float charcoalSeconds = 10, float ironSeconds = 20, float goldSeconds = 30,
	               float iridiumSeconds = 40)
	{
		load(forgeScene(charcoalSeconds, ironSeconds, goldSeconds, iridiumSeconds));
		step(1);
	}
	game::ForgeSystem &panel() { return *component<game::ForgeSystem>("Canvas/Panel"); }
	game::ForgeTech &row(const std::string &name) { return *component<game::ForgeTech>("Canvas/" + name); }
	engine::Label &label(const std::string &path) { return *component<engine::Label>(path); }
	int count(const char *key) { return store().getInt(key); }
	// Frames until the key first reaches the value, at most `limit` seconds' worth.
	int framesUntil(const char *key, int value, double limit)
	{
		// The count is checked before stepping, so a value already reached gives 0. The scene
		// stays at the frame where the value was met, which lets successive calls measure the gap
		// between items. A result of -1 means the limit ran out.
		for(int frame = 0; frame <= static_cast<int>(limit * 60); ++frame) {
			if(count(key) >= value)
				return frame;
			step(1);
		}
		return -1;
	}
};

// Item k of a queue arrives after k whole seconds rounded up from the duration, and the inputs of the whole
// queue are taken at the presses.
TEST_F(ForgeTest, QueuedItemsArriveAfterWholeSecondsEach)
{
	struct Case {
		float duration;     // seconds per charcoal
		int secondsPerItem; // when each one arrives, apart
	};
	// A duration of 10 stays 10 and 2.5 rounds up to 3, while 0 still takes one second, so a queue
	// is not emptied in a single frame.
	for(const Case c : {Case{10, 10}, Case{2.5f, 3}, Case{0, 1}}) {
		SCOPED_TRACE(c.duration);
		// The store is shared by all the cases, so the counts are set afresh for each.
		store().setInt("choob", 5);
		store().setInt("zoqal", 0);
		loadForge(c.duration);
		// Each charcoal costs one wood at the press: 5 less 3 leaves 2 before any time has passed.
		for(int i = 0; i < 3; ++i)
			panel().MakeZoqal();
		EXPECT_EQ(count("choob"), 2);
		EXPECT_EQ(count("tedad-zoqal"), 3);
		int elapsed = 0;
		for(int k = 1; k <= 3; ++k) {
			const int frames = framesUntil("zoqal", k, 40);
			// Stops here on a timeout, before the -1 could be added to the elapsed frames.
			ASSERT_GE(frames, 0) << "charcoal " << k << " never came";
			elapsed += frames;
			// Measured from the presses, so an error in spacing cannot hide. At 2.5 seconds the
			// items are due at frames 180, 360 and 540.
			EXPECT_EQ(elapsed, k * c.secondsPerItem * 60) << "charcoal " << k;
		}
		EXPECT_EQ(count("tedad-zoqal"), 0);
		EXPECT_FLOAT_EQ(store().getFloat("zoqal-time"), 0);
		// The queue is done: the timer has stopped.
		seconds(5);
		EXPECT_EQ(count("zoqal"), 3);
	}
}

// Iron and gold take 5 charcoal each, which uses up the 10, while charcoal itself is made from
// wood. All three queues then run at once.
TEST_F(ForgeTest, ProductsOfAFurnaceRunSideBySide)
{
	store().setInt("sang-ahn", 5);
	store().setInt("sang-tala", 5);
	store().setInt("zoqal", 10);
	store().setInt("choob", 1);
	loadForge(10, 20, 20);
	panel().MakeAhn();
	panel().MakeTala();
	panel().MakeZoqal();
	EXPECT_EQ(count("zoqal"), 0);
	// The extra 0.05 seconds is three frames, enough to be clear of the tenth second. The timers
	// hold whole seconds, so they read exactly 10.
	seconds(10.05);
	EXPECT_EQ(count("zoqal"), 1);
	EXPECT_FLOAT_EQ(store().getFloat("ahn-time"), 10);
	EXPECT_FLOAT_EQ(store().getFloat("tala-time"), 10);
	// Now at 20.05 seconds, where iron and gold finish together because both were loaded with a
	// duration of 20.
	seconds(10);
	EXPECT_EQ(count("shmsh-ahn"), 1);
	EXPECT_EQ(count("shmsh-tala"), 1);
	EXPECT_EQ(count("iron achiv"), 1);
	EXPECT_EQ(count("gold achiv"), 1);
}

// Leaving at 7 of 10 seconds and coming back: the item needs 3 more seconds, not 10.
TEST_F(ForgeTest, ProgressSavedMidItemResumesAfterAReload)
{
	store().setInt("choob", 2);
	loadForge(10);
	panel().MakeZoqal();
	panel().MakeZoqal();
	seconds(7.05);
	EXPECT_FLOAT_EQ(store().getFloat("zoqal-time"), 7);
	loadForge(10);
	EXPECT_EQ(framesUntil("zoqal", 1, 10), 3 * 60); // counted from the reload's first frame
	// The saved seconds count towards the first item alone; the second takes its full 10 seconds.
	EXPECT_EQ(framesUntil("zoqal", 2, 20), 10 * 60);
}

// The scene asks for 100 everywhere, a value that none of the upgraded durations has, so matching
// them shows that the scene's numbers were replaced.
TEST_F(ForgeTest, TheUpgradeFixesTheTechDurations)
{
	store().setInt("Koore Tech 2", 1);
	loadForge(100, 100, 100, 100);
	// Refers into the loaded scene and must not be used after the next loadForge, which is why the
	// last check looks the component up again.
	const auto &times = *first<game::ForgeTimeTech>();
	EXPECT_FLOAT_EQ(times.ZoqalForgeTime, 2);
	EXPECT_FLOAT_EQ(times.AhnForgeTime, 9);
	EXPECT_FLOAT_EQ(times.TalaForgetime, 15);
	EXPECT_FLOAT_EQ(times.IradiumForgeTime, 25);
	store().setInt("sang-irad", 5);
	store().setInt("zoqal", 5);
	row("Iridium Row").MakeDotaii();
	// The fixed duration governs the real timing too: 25 seconds are 1500 frames, inside the limit
	// of 30 seconds.
	EXPECT_EQ(framesUntil("shmsh-Iradium", 1, 30), 25 * 60);
	EXPECT_EQ(count("Iradium achiv"), 1);

	// Without the upgrade the scene's durations hold.
	store().setInt("Koore Tech 2", 0);
	loadForge(100, 100, 100, 100);
	EXPECT_FLOAT_EQ(first<game::ForgeTimeTech>()->IradiumForgeTime, 100);
}

// Ore is one short of 5 while the charcoal would do, and neither may be taken by either furnace.
TEST_F(ForgeTest, AShortInputRefusesAndShowsRed)
{
	store().setInt("sang-ahn", 4);
	store().setInt("zoqal", 9);
	loadForge();
	panel().MakeAhn();
	row("Iron Row").MakeDotaii();
	EXPECT_EQ(count("sang-ahn"), 4);
	EXPECT_EQ(count("zoqal"), 9);
	EXPECT_EQ(count("tedad-ahn"), 0);
	EXPECT_EQ(count("tedad-ahn-T"), 0);
	// The labels are read after a frame. Each input is coloured by itself: 4 of 5 ore is red,
	// while 9 of 5 charcoal stays white.
	step(1);
	EXPECT_EQ(label("Canvas/Iron Row/Ore").text, "4 /5");
	EXPECT_EQ(label("Canvas/Iron Row/Ore").color, (engine::Color{1, 0, 0, 1}));
	EXPECT_EQ(label("Canvas/Iron Row/Coal").text, "9 /5");
	EXPECT_EQ(label("Canvas/Iron Row/Coal").color, (engine::Color{1, 1, 1, 1}));
	EXPECT_EQ(label("Canvas/Charcoal Row/Wood").text, "0 /1");
	EXPECT_EQ(label("Canvas/Charcoal Row/Wood").color, (engine::Color{1, 0, 0, 1}));
}

// Two queue presses in one frame (two fingers) share the charcoal: each sees what the other took.
TEST_F(ForgeTest, TwoPressesInOneFrameNeverShareOneCost)
{
	// The 5 charcoal pay for one iron or one gold, and the single wood for one charcoal. No frame
	// runs between the presses, so each has to read and write the stored counts at once.
	store().setInt("sang-ahn", 5);
	store().setInt("sang-tala", 5);
	store().setInt("zoqal", 5);
	store().setInt("choob", 1);
	loadForge();
	panel().MakeAhn();
	panel().MakeTala();
	row("Iron Row").MakeDotaii();
	row("Charcoal Row").MakeYedone();
	panel().MakeZoqal();
	EXPECT_EQ(count("zoqal"), 0);
	EXPECT_EQ(count("sang-tala"), 5);
	// One queued item across the three queues means the charcoal was spent once. The iron press
	// came first, so the gold ore is untouched.
	EXPECT_EQ(count("tedad-ahn") + count("tedad-tala") + count("tedad-ahn-T"), 1);
	EXPECT_EQ(count("choob"), 0);
	EXPECT_EQ(count("tedad-zoqal") + count("tedad-zoqal-T"), 1);
}

TEST_F(ForgeTest, ThePanelShowsCountsQueuesProgressAndTheFurnaceIsLit)
{
	store().setInt("choob", 3);
	loadForge(4);
	EXPECT_EQ(object("Furnace")->get<engine::Sprite>()->sprite, "cold");
	EXPECT_FALSE(object("Furnace/Light")->activeSelf());
	panel().MakeZoqal();
	panel().MakeZoqal();
	seconds(1.05);
	EXPECT_EQ(label("Canvas/Panel/Wood").text, "1");
	EXPECT_EQ(label("Canvas/Panel/Charcoal Queue").text, "x2");
	// The fill uses the whole seconds on the timer: 1 of 4 gives 0.25, although 1.05 seconds have
	// passed.
	EXPECT_FLOAT_EQ(component<engine::Image>("Canvas/Panel/Charcoal Fill")->fill, 0.25f);
	EXPECT_EQ(object("Furnace")->get<engine::Sprite>()->sprite, "lit");
	EXPECT_TRUE(object("Furnace/Light")->activeSelf());
	// 8.05 seconds in all, just past two items of 4 seconds. With the queue empty its label is
	// blank and the furnace goes cold.
	seconds(7);
	EXPECT_EQ(label("Canvas/Panel/Charcoal").text, "2");
	EXPECT_EQ(label("Canvas/Panel/Charcoal Queue").text, "");
	EXPECT_EQ(object("Furnace")->get<engine::Sprite>()->sprite, "cold");
}

// The fill is elapsed time over duration, held at 1 when time runs past it (12 of 10). A duration
// of zero or less gives 0, which keeps the division from producing infinity or a negative bar.
TEST(ForgeFill, ADurationOfZeroShowsNothingDone)
{
	EXPECT_FLOAT_EQ(game::forgeFill(5, 10), 0.5f);
	EXPECT_FLOAT_EQ(game::forgeFill(12, 10), 1);
	EXPECT_FLOAT_EQ(game::forgeFill(3, 0), 0);
	EXPECT_FLOAT_EQ(game::forgeFill(3, -1), 0);
}

} // namespace
