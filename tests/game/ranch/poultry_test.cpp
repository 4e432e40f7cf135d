// Hens, ostriches, bees and the slime pen: eggs the day after a feeding, honey every four days, bees caught
// for good, slime meat once a new day, the offer limit and the animals' calls.

#include "engine/audio/audio_source.h"
#include "engine/audio/recording_audio.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui.h"
#include "game/ranch/animal_sounds.h"
#include "game/ranch/bees.h"
#include "game/ranch/poultry.h"
#include "game/ranch/shop.h"
#include "game/ranch/slime.h"
#include "sfx/synth.h"
#include "support/scene_fixture.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the ranch's daily produce by writing counts and day stamps to the store, loading a small
// scene that reads them, and checking what the scene shows and writes back. The store outlives a
// scene load, so loading again on the same or a later day stands for the player's return. The
// helpers that take a day store it before they load. Keys are built from object names, such as
// "Hive 1Day", so renaming an object in a scene breaks the link to its stamp.
class PoultryTest : public test::SceneFixture {
protected:
	PoultryTest()
	{
		// These clips must exist and be indexed before a scene names them, so that the calls and
		// the harvest sound can be counted by clip name.
		for(const char *clip : {"honey", "cluck"}) {
			const fs::path file = content().root() / "audio" / (std::string(clip) + ".wav");
			fs::create_directories(file.parent_path());
			std::ofstream(file, std::ios::binary) << sfx::wavBytes(std::vector<std::int16_t>(800), 8000);
		}
		std::vector<engine::LoadError> errors;
		content().index(errors);
		// The pen spawns by template name, while the tests count by the object names given here.
		addTemplate("slime", R"({"name": "Slime Pet"})");
		addTemplate("meat", R"({"name": "Slime Meat"})");
	}

	// The player far away, a hen slot, a nest whose egg waits for him, and its trough.
	void loadCoop(int day)
	{
		store().setInt("Day", day);
		// The player starts 30 units from the nest, well outside the egg's reach circle of 0.6, so
		// nothing is collected until a test moves him. The egg's own collider and its ItemMove
		// start disabled.
		load(R"({"name": "Coop", "objects": [
			{"name": "PLAYER", "tag": "Player", "position": [30, 0], "components": [
				{"Rigidbody": {"bodyType": "kinematic"}}, {"CircleCollider": {"radius": 0.2}}], "children": [
				{"name": "Pick Up Area", "components": [{"CircleCollider": {"radius": 0.5, "isTrigger": true}},
					{"GetItems": {}}]}]},
			{"name": "Slot 2", "components": [{"CoopManage": {"Morq": "Hen 2", "adad": 2}}]},
			{"name": "Slot 3", "components": [{"CoopManage": {"Morq": "Hen 3", "adad": 3}}]},
			{"name": "Hen 2", "active": false}, {"name": "Hen 3", "active": false},
			{"name": "Hen Trough 1", "position": [0, -3]},
			{"name": "Nest 1", "components": [{"EggHen": {"Egg": "Nest 1/Hen Egg 1", "yonje": "Hen Trough 1"}}],
				"children": [{"name": "Hen Egg 1", "tag": "Items", "components": [
					{"Rigidbody": {"bodyType": "kinematic"}},
					{"CircleCollider": {"radius": 0.2, "isTrigger": true, "enabled": false}},
					{"ItemMove": {"SaveName": "Egg", "timeToFollow": 0.1, "enabled": false}}], "children": [
					{"name": "Reach", "components": [{"CircleCollider": {"radius": 0.6, "isTrigger": true}},
						{"JamKon": {"item": "Nest 1/Hen Egg 1"}}]}]}]}]})");
		step();
	}
	// A missing object stands for no egg, whether it was collected or removed at load.
	bool egg() { return object("Nest 1/Hen Egg 1") != nullptr; }

	// A hive with its honey and harvest trigger, and the player's reach with the collect button.
	void loadHive(int day, float playerX = 30)
	{
		store().setInt("Day", day);
		load(R"({"name": "Hives", "objects": [
			{"name": "PLAYER", "tag": "Player", "position": [)" +
		     std::to_string(playerX) + R"(, 0], "components": [
				{"Rigidbody": {"bodyType": "kinematic"}}, {"CircleCollider": {"radius": 0.2}}], "children": [
				{"name": "Reach", "components": [{"CircleCollider": {"radius": 0.5, "isTrigger": true}},
					{"OneBtnAsal": {"btn": "Canvas/Honey"}}]}]},
			{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
				{"name": "Honey", "active": false, "components": [{"RectTransform": {}}]}]},
			{"name": "Hive 1", "children": [
				{"name": "Honey Jar"},
				{"name": "Harvest", "tag": "Asal", "components": [{"BoxCollider": {"isTrigger": true}},
					{"KandoAsal": {"Asal": "Hive 1/Honey Jar", "Sda": "Hive 1/Harvest"}},
					{"AudioSource": {"clip": "honey"}}]}]}]})");
		step();
	}
	// Fetched anew at each use, because a reference from before a load would point into the old
	// scene.
	game::KandoAsal &hive() { return *component<game::KandoAsal>("Hive 1/Harvest"); }

	void loadPen()
	{
		load(R"({"name": "Pen", "objects": [
			{"name": "Pen", "position": [-30, -18], "scale": [0.3, 0.3], "components": [{"SlimeManager": {
				"Slime": "slime", "SlimeMeat": "meat", "Abdooni": ["Bowl 1", "Bowl 2", "Bowl 3"]}}]},
			{"name": "Bowl 1", "active": false}, {"name": "Bowl 2", "active": false},
			{"name": "Bowl 3", "active": false}]})");
		step(2);
	}
	int bowls()
	{
		int n = 0;
		// Adds one for each active bowl, as a bool counts as 0 or 1.
		for(const char *b : {"Bowl 1", "Bowl 2", "Bowl 3"})
			n += object(b)->activeSelf();
		return n;
	}
};

TEST_F(PoultryTest, AnEggLiesTheDayAfterAFeedingUntilCollectedOrRefilled)
{
	struct Case {
		int fed, collected, day;
		bool egg;
		const char *why;
	};
	// With ordinary stamps an egg lies there only on the day right after the feeding, and only if
	// it was not collected that day: fed on day 7, it is there on day 8 and gone on day 9.
	const Case cases[] = {
	    {7, 0, 7, false, "filled today: nothing yet"},
	    {7, 0, 8, true, "the day after the filling"},
	    {7, 0, 9, false, "not refilled on day 8"},
	    {8, 0, 8, false, "refilled today removes an uncollected egg"},
	    {7, 8, 8, false, "collected today"},
	    {2147483647, 0, 5, true, "a stamp at the int's end is read without overflow"},
	};
	for(const Case &c : cases) {
		// All three stamps are rewritten for each case, because the nest writes to the store as it
		// loads and the next case would inherit that.
		store().setInt("Hen Trough 1feed day", c.fed);
		store().setInt("Hen Egg 1Egg ndare day", c.collected);
		store().setInt("Nest 1Egg ndare day", 0);
		loadCoop(c.day);
		EXPECT_EQ(egg(), c.egg) << c.why;
		// A nest without an egg is stamped with the current day and one with an egg keeps its 0:
		// fed on day 7 and loaded on day 9, it stores 9.
		EXPECT_EQ(store().getInt("Nest 1Egg ndare day"), c.egg ? 0 : c.day) << c.why;
	}
}

TEST_F(PoultryTest, ACollectedEggCountsOnceAndIsGoneForTheDay)
{
	// Two hens owned fill the slot whose `adad` is 2 and leave slot 3 empty.
	store().setInt("Morq", 2);
	store().setInt("Hen Trough 1feed day", 7);
	loadCoop(8);
	EXPECT_TRUE(object("Hen 2")->activeSelf());
	EXPECT_FALSE(object("Hen 3")->activeSelf()) << "two hens own two slots";

	step(10);
	EXPECT_TRUE(egg()) << "the egg waits in its nest while the player is away";
	EXPECT_EQ(store().getInt("Egg"), 0);
	// At 0.3 from the nest the pick-up circle of 0.5 overlaps the egg's reach of 0.6. The 30
	// frames that follow are half a second, well over the follow time of 0.1 s.
	object("PLAYER")->setWorldPosition(engine::Vec2{0, 0.3f});
	step(30);
	EXPECT_EQ(store().getInt("Egg"), 1);
	EXPECT_EQ(store().getInt("Hen Egg 1Egg ndare day"), 8) << "stamped as it was collected";
	EXPECT_FALSE(egg());

	// The feeding stamp still says day 7, which would give an egg on day 8; the collection stamp
	// is what keeps the nest empty.
	loadCoop(8);
	EXPECT_FALSE(egg()) << "one egg a day";
	EXPECT_EQ(store().getInt("Egg"), 1);
}

TEST_F(PoultryTest, AHiveGivesHoneyFourDaysAfterItsLastJar)
{
	struct Case {
		int collected, day;
		bool full;
	};
	// A hive is full once the day is at least four past the last jar: 7 - 3 = 4 is full, 6 - 3 = 3
	// is not. In the last case the difference does not fit an int; wrapped to 32 bits, -5 -
	// 2147483647 becomes 2147483644, which would wrongly look full.
	const Case cases[] = {{0, 3, false}, {0, 4, true}, {3, 3, false},
	                      {3, 6, false}, {3, 7, true}, {2147483647, -5, false}};
	for(const Case &c : cases) {
		store().setInt("Hive 1Day", c.collected);
		loadHive(c.day);
		const std::string at = "collected " + std::to_string(c.collected) + ", day " + std::to_string(c.day);
		EXPECT_EQ(object("Hive 1/Honey Jar")->activeSelf(), c.full) << at;
		EXPECT_EQ(object("Hive 1/Harvest")->activeSelf(), c.full) << at;
		// `ndare` is true for an empty hive, the opposite of `full`.
		EXPECT_EQ(hive().ndare, !c.full) << at;
		// The component sits on the child "Harvest" but takes the name of the hive above it, which
		// is also the start of its day key.
		EXPECT_EQ(hive().Name, "Hive 1");
	}
}

TEST_F(PoultryTest, TheButtonAtAHiveCollectsOneJarWithItsRewards)
{
	store().setInt("xp", 10);
	loadHive(4);
	EXPECT_FALSE(object("Canvas/Honey")->activeSelf());
	object("PLAYER")->setWorldPosition(engine::Vec2{0, 0});
	// Gives physics time to report that the player's reach has met the harvest trigger, which is
	// what shows the button.
	step(2);
	ASSERT_TRUE(object("Canvas/Honey")->activeSelf()) << "at the hive";
	component<game::OneBtnAsal>("PLAYER/Reach")->harvest();
	EXPECT_EQ(store().getInt("Asal"), 1);
	EXPECT_EQ(store().getInt("Asal achiv"), 1);
	// One jar is worth 25 xp: 10 + 25 = 35.
	EXPECT_EQ(store().getInt("xp"), 35);
	// The stamp is the day of the harvest, so the next jar is due on day 4 + 4 = 8, as the loads
	// at the end check.
	EXPECT_EQ(store().getInt("Hive 1Day"), 4);
	EXPECT_FALSE(object("Canvas/Honey")->activeSelf());
	EXPECT_FALSE(object("Hive 1/Honey Jar")->activeSelf());
	int sounds = 0;
	for(const engine::RecordedSound &s : engine().recordedAudio().sounds())
		if(s.clip == "honey") {
			++sounds;
			EXPECT_GE(s.pitch, 0.8f);
			EXPECT_LE(s.pitch, 1.2f);
		}
	EXPECT_EQ(sounds, 1);

	// Called on the hive itself, past the hidden button, so the refusal has to come from the
	// hive's own state.
	hive().GetAsal();
	EXPECT_EQ(store().getInt("Asal"), 1) << "an empty hive gives nothing";
	EXPECT_EQ(store().getInt("xp"), 35);
	loadHive(7);
	EXPECT_TRUE(hive().ndare) << "three days on";
	loadHive(8);
	EXPECT_FALSE(hive().ndare);
}

TEST_F(PoultryTest, ACaughtBeeStaysGoneAndCountsOnce)
{
	// The same text is loaded twice; just the store can carry the catch from one load to the next.
	const std::string meadow = R"({"name": "Meadow", "objects": [
		{"name": "Bee 1", "components": [{"Rigidbody": {}}, {"CircleCollider": {"radius": 0.1, "isTrigger": true}},
			{"ZanborMove": {"speed": 2}}]},
		{"name": "Bee 2", "components": [{"Rigidbody": {}}, {"ZanborMove": {"speed": 2}}]},
		{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
			{"name": "Bees", "components": [{"RectTransform": {}}, {"Label": {}}, {"ShowZanbor": {}}]}]}]})";
	load(meadow);
	step(2);
	EXPECT_FLOAT_EQ(component<engine::Label>("Canvas/Bees")->color.g, 0) << "red with no bees";
	component<game::ZanborMove>("Bee 1")->GetBee();
	// The second call comes before a frame has passed, so the bee itself must refuse to be counted
	// twice.
	component<game::ZanborMove>("Bee 1")->GetBee();
	step();
	EXPECT_EQ(store().getInt("Zanbor"), 1) << "a bee is caught once";
	EXPECT_EQ(store().getInt("Bee 1"), 1);
	EXPECT_EQ(component<engine::Label>("Canvas/Bees")->text, "1");
	EXPECT_FLOAT_EQ(component<engine::Label>("Canvas/Bees")->color.g, 1);

	load(meadow);
	step(2);
	EXPECT_EQ(object("Bee 1"), nullptr) << "caught before";
	EXPECT_NE(object("Bee 2"), nullptr);
	EXPECT_EQ(store().getInt("Zanbor"), 1);
}

TEST_F(PoultryTest, ThePenLeavesMeatOnceADayByPetsAndBowls)
{
	struct Case {
		int pets, bowls, meat, bowlsShown;
	};
	// Meat depends on both counts: one bowl gives 3 a pet (2 pets, 6 pieces) and three bowls give
	// 5 a pet (3 pets, 15 pieces). Pets are held to 0..30 and bowls to 0..3, so the largest yield
	// is 30 * 5 = 150. The lowest int is written as a subtraction because 2147483648 does not fit
	// an int.
	const Case cases[] = {
	    {2, 1, 6, 1},
	    {0, 2, 0, 2},
	    {3, 9, 15, 3},              // more bowls saved than the pen has
	    {2147483647, 3, 30 * 5, 3}, // the pets are capped
	    {-4, -2147483647 - 1, 0, 0},
	};
	for(const Case &c : cases) {
		const std::string at = std::to_string(c.pets) + " pets, " + std::to_string(c.bowls) + " bowls";
		store().setInt("SlimePet", c.pets);
		store().setInt("AbdooniSlime", c.bowls);
		// A stamp of 4 against day 5 makes this a new day for the pen.
		store().setInt("SlimePetDay", 4);
		store().setInt("Day", 5);
		loadPen();
		EXPECT_EQ(named("Slime Meat"), c.meat) << at;
		EXPECT_EQ(named("Slime Pet"), std::clamp(c.pets, 0, 30)) << at;
		EXPECT_EQ(bowls(), c.bowlsShown) << at;
		// The day is used up only when meat was left; with no pets or no bowls the stamp stays at
		// 4.
		EXPECT_EQ(store().getInt("SlimePetDay"), c.meat > 0 ? 5 : 4) << at;
	}

	// A second load the same day: the pets, no meat.
	store().setInt("SlimePet", 2);
	store().setInt("AbdooniSlime", 1);
	// The last case left the stamp at 4, so this first load still lays meat and stamps day 5; the
	// second one is the repeat visit that the checks look at.
	loadPen();
	loadPen();
	EXPECT_EQ(named("Slime Meat"), 0);
	EXPECT_EQ(named("Slime Pet"), 2);
	// Pets land inside the pen, sized by its scale.
	scene().forEachObject([&](engine::GameObject &o) {
		if(o.name == "Slime Pet") {
			// With the pen at (-30, -18) and a scale of 0.3, x runs from -33.3 to -26.4 and y from
			// -18 to -10.5. The 0.001 allows for float rounding.
			EXPECT_GE(o.worldPosition().x, -30 - 11 * 0.3f - 0.001f);
			EXPECT_LE(o.worldPosition().x, -30 + 12 * 0.3f + 0.001f);
			EXPECT_GE(o.worldPosition().y, -18 - 0.001f);
			EXPECT_LE(o.worldPosition().y, -18 + 25 * 0.3f + 0.001f);
		}
		return true;
	});
}

TEST_F(PoultryTest, BowlsShowByTheCountWithinTheList)
{
	// One count inside the list of three bowls, one above it and one below zero; the last two must
	// come out as 3 and 0.
	for(const int count : {2, 7, -1}) {
		store().setInt("AbdooniSlime", count);
		load(R"({"name": "Bowls", "objects": [
			{"name": "Check", "components": [{"AbdooniCheck": {"esm": "AbdooniSlime",
				"Abdooni": ["Bowl 1", "Bowl 2", "Bowl 3"]}}]},
			{"name": "Bowl 1", "active": false}, {"name": "Bowl 2", "active": false},
			{"name": "Bowl 3", "active": false}]})");
		step();
		EXPECT_EQ(bowls(), std::clamp(count, 0, 3)) << count;
		EXPECT_EQ(component<game::AbdooniCheck>("Check")->AbdooniNum, std::clamp(count, 0, 3));
	}
}

TEST_F(PoultryTest, AnOfferAtItsLimitHidesAndCannotBeBoughtAgain)
{
	store().setInt("Coin", 1000);
	load(R"({"name": "Shop", "objects": [
		{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
			{"name": "Shop", "components": [{"RectTransform": {}}, {"BuyCow": {}}], "children": [
				{"name": "Frame", "active": false, "components": [{"RectTransform": {}}]},
				{"name": "Hapo", "components": [{"RectTransform": {}}, {"Button": {}},
					{"CowSlectShop": {"ItemName": "Hapo", "Price": 300, "Doresh": "Canvas/Shop/Frame"}},
					{"StopSellAsal": {"Name": "Hapo", "Adad": 1, "Txts": "Canvas/Shop/Hapo/Price", "Btn": "Canvas/Shop/Hapo"}}],
					"children": [{"name": "Price", "components": [{"RectTransform": {}}, {"Label": {}}]}]}]}]}]})");
	step();
	// The offer has to be selected first, as BuyIt takes no argument.
	component<game::CowSlectShop>("Canvas/Shop/Hapo")->SelectItem();
	auto &shop = *component<game::BuyCow>("Canvas/Shop");
	shop.BuyIt();
	EXPECT_EQ(store().getInt("Hapo"), 1);
	step();
	EXPECT_FALSE(object("Canvas/Shop/Hapo/Price")->activeSelf());
	EXPECT_FALSE(component<engine::Button>("Canvas/Shop/Hapo")->interactable);
	EXPECT_FALSE(object("Canvas/Shop/Frame")->activeSelf());
	// Called directly, past the button that no longer reacts, so the limit must hold in the shop
	// too. A second sale would leave 400 coins instead of 700.
	shop.BuyIt();
	EXPECT_EQ(store().getInt("Hapo"), 1) << "a one-time offer is bought once";
	EXPECT_EQ(store().getInt("Coin"), 700);
}

TEST_F(PoultryTest, AnAnimalCallsAtRandomPausesUntilItIsDown)
{
	load(R"({"name": "Yard", "objects": [
		{"name": "Hen", "components": [{"AudioSource": {"clip": "cluck", "volume": 0.7}}, {"sedaHeyvonat": {}}]},
		{"name": "Herd", "components": [{"SedayGav": {"seda": ["Herd/A", "Herd/B"]}}], "children": [
			{"name": "A", "components": [{"AudioSource": {"clip": "cluck"}}]},
			{"name": "B", "components": [{"AudioSource": {"clip": "cluck"}}]}]}]})");
	step();
	// Counts from the start of the recording, which is not drained here, so later checks compare
	// against an earlier total.
	auto calls = [&] {
		int n = 0;
		for(const engine::RecordedSound &s : engine().recordedAudio().sounds())
			n += s.clip == "cluck";
		return n;
	};
	EXPECT_FLOAT_EQ(component<engine::AudioSource>("Hen")->volume, 0) << "muted between calls";
	seconds(8.5);
	EXPECT_EQ(calls(), 0) << "no call within the shortest pauses";
	// Brings the total to 68 s, which is 34 + 33 + 1, long enough for both the hen and the herd to
	// have called.
	seconds(34 + 33 - 8.5 + 1);
	EXPECT_GE(calls(), 2) << "the animal and the herd have called";

	auto &hen = *component<game::sedaHeyvonat>("Hen");
	// Silences the herd, whose calls use the same clip, so that any further "cluck" can come only
	// from the hen.
	component<game::SedayGav>("Herd")->setEnabled(false);
	object("Herd")->setActive(false);
	hen.knockedOut();
	const int before = calls();
	// Longer than the whole 68 s in which the calls above came, so silence here is not just a long
	// pause.
	seconds(80);
	EXPECT_EQ(calls(), before) << "quiet while down";
	hen.cameRound();
	seconds(37);
	EXPECT_GT(calls(), before) << "calls again once up";
}

} // namespace
