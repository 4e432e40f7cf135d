// The wife's day: asleep before 7, the circuit with its pauses, breakfast and lunch once a day each, the
// late hurry to bed; her greetings by the hour; and the family meal, with or without a wife.

#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "game/core/clock.h"
#include "game/family/wife.h"
#include "game/player/looks.h"
#include "game/player/player_health_stafs.h"
#include "support/scene_fixture.h"

#include <string>

namespace {

// Each test fills the saved store, loads a small scene written as JSON, runs frames or whole
// seconds, and then compares component fields, active flags and saved keys. The store keeps its
// values across loads, so loading again with the same or another day number plays a return visit
// or a later day. The first fixture covers the wife's timetable and greetings through the clock,
// her walking component and the dialog component. The second calls the meal table's steps by hand,
// with and without a wife, and checks what changes during the meal and what is put back after it.
class WifeTest : public test::SceneFixture {
protected:
	// A house with the wife on a five-spot circuit (pauses at 1 and 2), two breakfast and two lunch plates.
	void loadHouse(int day, int hours, int mins = 0)
	{
		store().setInt("Day", day);
		store().setInt("avalinSaat", 1);
		store().setInt("Hours", hours);
		store().setInt("Mins", mins);
		load(R"({"name": "Kolbe lvl 5", "objects": [
			{"name": "Clock", "components": [{"Clock": {}}]},
			{"name": "Wife", "position": [-5, 0], "components": [
				{"RaftarZanesh": {"MoveSpots": [[0, 0], [2, 0], [4, 0], [4, 2], [0, 2]], "Wait": [1, 2, 9, 9], "StartWaitTime": 1,
					"Speed": 60, "SleepPos": [-5, 0], "GiftBtn": "Gift",
					"Sobone": ["Table/Breakfast 1", "Table/Breakfast 2"], "Nahar": ["Table/Lunch 1", "Table/Lunch 2"]}},
				{"PelkMona": {"chshm": "Wife/Open", "Pelkk": "Wife/Shut", "enabled": false}}],
				"children": [{"name": "Open", "active": false}, {"name": "Shut"},
					{"name": "Greeting", "components": [{"DialogZanesh": {"Txt": "Canvas/Box/Text", "DialBox": "Canvas/Box",
						"DialogSob": ["morning"], "Dialog": ["day"], "DialogShab": ["evening"]}}]}]},
			{"name": "Gift", "active": false},
			{"name": "Table", "children": [{"name": "Breakfast 1", "active": false}, {"name": "Breakfast 2", "active": false},
				{"name": "Lunch 1", "active": false}, {"name": "Lunch 2", "active": false}]},
			{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
				{"name": "Box", "active": false, "components": [{"RectTransform": {}}], "children": [
					{"name": "Text", "components": [{"RectTransform": {}}, {"Label": {}}]}]}]}]})");
		step(1);
	}
	game::RaftarZanesh &wife() { return *component<game::RaftarZanesh>("Wife"); }
	game::DialogZanesh &greeting() { return *component<game::DialogZanesh>("Wife/Greeting"); }
	// Changes the hour on the running clock only. The minutes and the saved "Hours" value stay as
	// they were.
	void at(int hours) { component<game::Clock>("Clock")->hours = hours; }
	// Counts how many of the two plates are active, so a result of 1 passes whichever plate was
	// put out.
	int shownOf(const char *a, const char *b)
	{
		return static_cast<int>(object(a)->activeSelf()) + static_cast<int>(object(b)->activeSelf());
	}
	int breakfasts() { return shownOf("Table/Breakfast 1", "Table/Breakfast 2"); }
	int lunches() { return shownOf("Table/Lunch 1", "Table/Lunch 2"); }
	engine::Vec2 where()
	{
		const engine::Vec3 p = object("Wife")->worldPosition();
		return {p.x, p.y};
	}
	// Calls the greeting's area handlers directly with only the tag filled in. No physics frame
	// runs, so the effects checked right afterwards must happen inside the handler itself.
	void touch(bool enter)
	{
		engine::Contact c;
		c.otherTag = "Player";
		if(enter)
			greeting().onAreaEnter(c);
		else
			greeting().onAreaExit(c);
	}
	// Reads the label whether or not its box is showing. Old text stays readable after the box
	// closes, so a test must clear it before expecting silence.
	std::string said() { return component<engine::Label>("Canvas/Box/Text")->text; }
};

TEST_F(WifeTest, MealsAreServedInTheirHoursOnceADay)
{
	struct Case {
		int hours, mins, soboneDay, naharDay; // -1: never served
		int breakfast, lunch;                 // plates shown after the scene starts
	};
	// The day is 3 in each row, so a stamp of 2 means yesterday and still allows the meal, while 3
	// means it was already served. The 10:00 and 15:00 rows carry old stamps and still get
	// nothing, because neither hour belongs to a meal.
	const Case cases[] = {
	    {7, 30, -1, -1, 1, 0}, {8, 50, 2, -1, 1, 0}, {7, 45, 3, -1, 0, 0}, {13, 0, 3, 2, 0, 1},
	    {12, 0, 3, 3, 0, 0},   {10, 0, 2, 2, 0, 0},  {15, 0, 2, 2, 0, 0},  {6, 30, 2, 2, 0, 0},
	};
	for(const Case &c : cases) {
		// The store outlives each row, and a served meal writes its stamp there. Erasing both keys
		// is what makes -1 mean "never served".
		store().erase("SoboneDay");
		store().erase("NaharDay");
		if(c.soboneDay >= 0)
			store().setInt("SoboneDay", c.soboneDay);
		if(c.naharDay >= 0)
			store().setInt("NaharDay", c.naharDay);
		loadHouse(3, c.hours, c.mins);
		const std::string what = std::to_string(c.hours) + ":" + std::to_string(c.mins);
		EXPECT_EQ(breakfasts(), c.breakfast) << what;
		EXPECT_EQ(lunches(), c.lunch) << what;
		if(c.breakfast)
			EXPECT_EQ(store().getInt("SoboneDay"), 3) << what;
		if(c.lunch)
			EXPECT_EQ(store().getInt("NaharDay"), 3) << what;
	}
}

TEST_F(WifeTest, AsleepBeforeSevenThenWalksAndServesLunchWhenHerPauseAtSpotTwoEnds)
{
	// Today's breakfast stamp is set beforehand, so waking at 7 must not put out a plate.
	store().setInt("SoboneDay", 4);
	loadHouse(4, 6, 58);
	EXPECT_FALSE(wife().bidar);
	EXPECT_FALSE(object("Gift")->activeSelf());
	seconds(0.5);
	EXPECT_EQ(where(), (engine::Vec2{-5, 0})); // no walking before 7
	seconds(1);                                // 07:00
	EXPECT_TRUE(wife().bidar);
	EXPECT_TRUE(object("Gift")->activeSelf());
	EXPECT_TRUE(object("Wife/Open")->activeSelf());
	EXPECT_FALSE(object("Wife/Shut")->activeSelf());
	EXPECT_EQ(breakfasts(), 0); // served today already
	// Round the circuit at noon: the pause at spot 2 serves lunch once.
	at(12);
	// Frames run until her spot number moves on from 2, which is when the pause there has ended,
	// so the test needs no travel time of its own.
	while(wife().SpotNum != 3)
		step(1);
	EXPECT_EQ(lunches(), 1);
	EXPECT_EQ(store().getInt("NaharDay"), 4);
	// A second full round on the same day: she passes the lunch spot again, but the stamp is
	// already 4, so the count stays at one.
	while(wife().SpotNum != 2)
		step(1);
	while(wife().SpotNum != 3)
		step(1);
	EXPECT_EQ(lunches(), 1);
}

TEST_F(WifeTest, FromTwentyOneSheHurriesThroughTheRestAndGoesToBed)
{
	loadHouse(4, 20, 0);
	wife().SpotNum = 0;
	at(22);
	seconds(1);
	EXPECT_EQ(wife().SpotNum, 0); // still at spot 0: she stays
	EXPECT_FALSE(wife().VaqtKhab);
	// Any spot but 0 will do to start the late hurry, and from 3 she still has part of the circuit
	// left before VaqtKhab turns true.
	wife().SpotNum = 3;
	while(!wife().VaqtKhab)
		step(1);
	seconds(1);
	EXPECT_EQ(where(), (engine::Vec2{-5, 0}));
	// Going to bed switches her walking component off, which is also the signal the last loop of
	// this test waits for.
	EXPECT_FALSE(wife().enabled());
	EXPECT_FALSE(wife().bidar);
	EXPECT_TRUE(component<game::PelkMona>("Wife")->Khab);
	EXPECT_TRUE(object("Wife/Shut")->activeSelf());
	EXPECT_FALSE(object("Gift")->activeSelf());
	// At 20 the end of a circuit is bedtime too.
	loadHouse(5, 20, 0);
	// Index 4 is the last of the five spots, so her circuit is about to end.
	wife().SpotNum = 4;
	while(wife().enabled())
		step(1);
	EXPECT_EQ(where(), (engine::Vec2{-5, 0}));
}

TEST_F(WifeTest, GreetingsByTheHourAtMostEveryThirteenSeconds)
{
	loadHouse(6, 7, 0);
	touch(true);
	EXPECT_EQ(said(), "morning");
	EXPECT_EQ(store().getInt("GreetingSob"), 6);
	EXPECT_TRUE(wife().Ist); // she stops for the player
	touch(false);
	EXPECT_FALSE(wife().Ist);
	// Just over the 13 second rest, so the silence that follows comes from the saved morning stamp
	// and not from the rest.
	seconds(13.1);
	component<engine::Label>("Canvas/Box/Text")->text.clear();
	touch(true); // a second morning greeting the same day: nothing
	EXPECT_EQ(said(), "");
	// A new visit the same day remembers it.
	loadHouse(6, 7, 10);
	touch(true);
	EXPECT_EQ(said(), "");
	// Daytime lines every time, but not within 13 s of the last.
	loadHouse(6, 10, 0);
	touch(true);
	EXPECT_EQ(said(), "day");
	EXPECT_TRUE(object("Canvas/Box")->activeSelf());
	seconds(5.1);
	EXPECT_FALSE(object("Canvas/Box")->activeSelf());
	touch(true);
	EXPECT_FALSE(object("Canvas/Box")->activeSelf()); // resting
	// Together with the 5.1 seconds above this makes 13.1 since the last line, just past the rest.
	seconds(8);
	touch(true);
	EXPECT_TRUE(object("Canvas/Box")->activeSelf());
	// Standing for the player lasts 8 s.
	EXPECT_TRUE(wife().Ist);
	// No exit is sent here, so she must start moving again by the time limit alone.
	seconds(8.1);
	EXPECT_FALSE(wife().Ist);
	// Evenings once; before 7 nothing.
	loadHouse(6, 20, 30);
	touch(true);
	EXPECT_EQ(said(), "evening");
	EXPECT_EQ(store().getInt("GreetingShab"), 6);
	// Day 7 has no greeting stamps yet, so only the early hour can explain the silence.
	loadHouse(7, 6, 0);
	touch(true);
	EXPECT_EQ(said(), "");
	EXPECT_FALSE(wife().Ist); // asleep: she does not stop either
}

class FamilyMealTest : public test::SceneFixture {
protected:
	FamilyMealTest()
	{
		// The controller has to be registered before the scene loads, because the table's Animator
		// refers to it by name.
		addAnim("meal", R"({"parameters": {}, "states": [{"name": "Meal"}], "entry": "Meal"})");
	}
	void loadTable(bool married)
	{
		// This saved flag alone decides whether Anna counts as the wife; she stands in the scene
		// in both cases.
		store().setInt("Anna Gift Ezd", married ? 1 : 0);
		store().setInt("avalinSaat", 1);
		store().setInt("Hours", 10);
		load(R"({"name": "Kolbe lvl 5", "objects": [
			{"name": "Clock", "components": [{"Clock": {}}]},
			{"name": "PLAYER", "tag": "Player", "scale": [0.9, 0.9], "components": [{"Rigidbody": {"freezeRotation": true}}, {"CapsuleCollider": {}},
				{"PlayerHealthStafs": {"enabled": false}}]},
			{"name": "Angela", "components": [{"RaftarZanesh": {"MoveSpots": [[0, 0]]}}]},
			{"name": "Anna", "scale": [0.8, 0.8], "components": [{"RaftarZanesh": {"MoveSpots": [[5, 5], [6, 5], [7, 5], [8, 5], [9, 5]]}}, {"BoxCollider": {}}]},
			{"name": "Table", "components": [{"Animator": {"controller": "meal", "enabled": false}},
				{"KhordnQaza": {"food": 30, "water": 20, "heal": 5, "energy": 10, "Player": "PLAYER", "zana": ["Angela", "Anna"],
					"PosP": [1, 1], "PosZn": [2, 1], "BlackAnim": "Black", "Btns": "Buttons", "QazaHa": ["Plate"]}}]},
			{"name": "Black", "active": false}, {"name": "Buttons"}, {"name": "Plate"}]})");
		step(1);
		// The values are chosen around the maximum of 100: food 90 + 30 and energy 95 + 10 would
		// pass it, water 50 + 20 would not, and health is already full.
		auto *m = component<game::PlayerHealthStafs>("PLAYER");
		m->MaxFood = m->MaxWater = m->MaxEnrgy = m->MaxHealth = 100;
		m->CurFood = 90;
		m->CurWater = 50;
		m->Curenrgy = 95;
		m->CurHealth = 100;
	}
	game::KhordnQaza &table() { return *component<game::KhordnQaza>("Table"); }
	// Runs the meal's steps in order and stops before AfterMiz and OffBlack, so a test can look at
	// the seated state before the clean-up.
	void wholeMeal()
	{
		table().SarMiz();
		table().Beshinan();
		table().SetZ();
		table().SedaQaza();
		table().SedaAb();
		table().Eat();
	}
};

TEST_F(FamilyMealTest, TheMealSeatsTheAwakeWifeAndFillsTheMetersToTheirMaxima)
{
	loadTable(true);
	game::RaftarZanesh &anna = *component<game::RaftarZanesh>("Anna");
	EXPECT_TRUE(anna.bidar);
	wholeMeal();
	EXPECT_TRUE(object("Black")->activeSelf());
	EXPECT_FALSE(object("Buttons")->activeSelf());
	EXPECT_TRUE(component<engine::Rigidbody>("PLAYER")->frozen);
	EXPECT_FALSE(component<engine::CapsuleCollider>("PLAYER")->enabled());
	// Only the sign of x changes: the player is mirrored at the table and keeps his size of 0.9.
	EXPECT_EQ(object("PLAYER")->localScale, (engine::Vec2{-0.9f, 0.9f}));
	EXPECT_EQ(object("Anna")->worldPosition().x, 2);
	// Her walking component and collider are both off while she sits, and the clean-up must bring
	// both back.
	EXPECT_FALSE(anna.enabled());
	EXPECT_FALSE(component<engine::BoxCollider>("Anna")->enabled());
	auto *m = component<game::PlayerHealthStafs>("PLAYER");
	// 90 + 30 is cut to the maximum of 100, while water below gets its full 20 and ends at 70.
	EXPECT_EQ(m->CurFood, 100);
	EXPECT_EQ(m->CurWater, 70);
	EXPECT_EQ(m->Curenrgy, 100);
	EXPECT_EQ(m->CurHealth, 100);
	EXPECT_FALSE(object("Plate")->activeSelf());
	table().AfterMiz();
	table().OffBlack();
	EXPECT_TRUE(anna.enabled());
	// She resumes at the last of her five spots, which is why this scene gives her a full list.
	EXPECT_EQ(anna.SpotNum, 4);
	EXPECT_TRUE(component<engine::BoxCollider>("Anna")->enabled());
	EXPECT_FALSE(component<engine::Rigidbody>("PLAYER")->frozen);
	EXPECT_TRUE(component<engine::CapsuleCollider>("PLAYER")->enabled());
	EXPECT_TRUE(object("Buttons")->activeSelf());
	EXPECT_FALSE(object("Black")->activeSelf());
	EXPECT_FALSE(component<engine::Animator>("Table")->enabled());
}

TEST_F(FamilyMealTest, BeforeTheWeddingTheTableSkipsTheWife)
{
	loadTable(false);
	wholeMeal();
	table().AfterMiz();
	table().OffBlack();
	// The food still counts without a wife: 90 + 30, cut to 100.
	EXPECT_EQ(component<game::PlayerHealthStafs>("PLAYER")->CurFood, 100);
	EXPECT_TRUE(component<game::RaftarZanesh>("Anna")->enabled());
	// 2 is the x of the wife's seat in PosZn, so any other value shows she was not put there.
	EXPECT_NE(object("Anna")->worldPosition().x, 2);
}

} // namespace
