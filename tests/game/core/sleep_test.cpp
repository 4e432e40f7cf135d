// Beds: when sleeping is allowed, the night's day change and meters, the home bed's lying down, and the
// morning spots of the horse and the dog.

#include "engine/physics/physics.h"
#include "game/core/clock.h"
#include "game/core/save_position.h"
#include "game/core/sleep.h"
#include "game/player/looks.h"
#include "game/player/player_health_stafs.h"
#include "support/scene_fixture.h"

#include <string>

namespace {

// A bedroom scene: clock, position keeper, player with his meters, a home bed and a bed away from home.
// Level 0 gives maxima of 100 health, 80 food and water, 90 energy.
class SleepTest : public test::SceneFixture {
protected:
	// Every test starts from day 4, so one accepted sleep must leave day 5. The saved position (3,
	// 1) equals the player's place in the room, so the keeper's restore does not shift him, and an
	// x of 3 later means the bed has not moved him.
	void SetUp() override
	{
		// Both beds name this template in ShowTxt. The object carries another name, "Not Now", and
		// that is the one messageShown looks for.
		addTemplate("sleep_message",
		            R"({"name": "Not Now", "components": [{"DestroyAfterSec": {"Secs": 2}}]})");
		// This scene holds no clock, keeper or player, so values read from the store after the
		// load are the ones the bedroom left there.
		addScene(R"({"name": "Morning", "objects": []})");
		store().setInt("avalinSaat", 1);
		store().setInt("Day", 4);
		meters(100, 50, 50, 50);
		store().setFloat("PosXRoom", 3);
		store().setFloat("PosYRoom", 1);
	}
	// Saved meters the player starts the scene with.
	void meters(float health, float food, float water, float energy)
	{
		// The mixed spelling of these keys, "Curfood" beside "CurWater", has to stay as it is,
		// because the tests read the same keys back.
		store().setFloat("CurHealth", health);
		store().setFloat("Curfood", food);
		store().setFloat("CurWater", water);
		store().setFloat("CurEnergy", energy);
	}
	// Writes only the store, not a running clock, so tests call it before loadRoom.
	void at(int hours, int mins)
	{
		store().setInt("Hours", hours);
		store().setInt("Mins", mins);
	}
	void loadRoom(const char *sceneName = "Room")
	{
		// The beds share the loading screen and the message, but only the home bed has a pillow, a
		// button, a lamp and a player to act on. Their different effects in the tests come from
		// these settings.
		load(std::string(R"({"name": ")") + sceneName + R"(", "objects": [
			{"name": "Main Camera", "components": [{"SavePosition": {"Player": "PLAYER", "posX": "PosXRoom",
				"posY": "PosYRoom"}}]},
			{"name": "Clock", "components": [{"Clock": {}}]},
			{"name": "PLAYER", "tag": "Player", "position": [3, 1], "components": [{"Rigidbody": {}},
				{"PlayerHealthStafs": {}}], "children": [{"name": "Head", "components": [{"pelk": {"Pelkk": "PLAYER/Head/Shut"}}],
				"children": [{"name": "Shut", "active": false}]}]},
			{"name": "Loading", "active": false},
			{"name": "Sleep Button"},
			{"name": "Lamp"},
			{"name": "Pillow", "position": [-4.5, 2.2]},
			{"name": "Home Bed", "components": [{"Sleep": {"lvlName": "Morning", "Home": true, "Pos": "Pillow",
				"btn": "Sleep Button", "shock": "Lamp", "plyr": "PLAYER", "loadingscene": "Loading",
				"ShowTxt": "sleep_message"}}]},
			{"name": "Tent Bed", "components": [{"Sleep": {"lvlName": "Morning", "loadingscene": "Loading",
				"ShowTxt": "sleep_message"}}]}]})");
		// One frame lets the components start before a test presses a bed.
		step(1);
	}
	// These look the component up anew on each call, so they stay usable when a loop loads the
	// room again.
	game::Sleep &bed(const char *path) { return *component<game::Sleep>(path); }
	game::PlayerHealthStafs &vitals() { return *component<game::PlayerHealthStafs>("PLAYER"); }
	game::Clock &clock() { return *component<game::Clock>("Clock"); }
	bool messageShown() { return scene().findByName("Not Now") != nullptr; }
};

TEST_F(SleepTest, AllowedAtNightOrWhenExhausted)
{
	struct Case {
		int hours, mins; // the saved time of the press
		float energy;    // the saved energy
		bool allowed;    // the bed accepts
	};
	// The cases sit on both sides of each limit: 17:59 is refused and 18:00 accepted, 5:30
	// accepted and 6:00 refused. At noon only energy decides, with 10 still low enough and 10.5
	// not.
	const Case cases[] = {{17, 59, 50, false}, {18, 0, 50, true}, {23, 30, 50, true},
	                      {3, 0, 50, true},    {5, 30, 50, true}, {6, 0, 50, false},
	                      {12, 0, 8, true},    {12, 0, 10, true}, {12, 0, 10.5f, false}};
	for(const Case &c : cases) {
		SCOPED_TRACE(std::to_string(c.hours) + ":" + std::to_string(c.mins) + " energy " +
		             std::to_string(c.energy));
		// The store outlives the loop pass, and an accepted case leaves day 5 behind.
		store().setInt("Day", 4);
		at(c.hours, c.mins);
		meters(100, 50, 50, c.energy);
		loadRoom();
		bed("Tent Bed").SleepBTN();
		step(1);
		EXPECT_EQ(messageShown(), !c.allowed);
		EXPECT_EQ(store().getInt("Day"), c.allowed ? 5 : 4);
		EXPECT_EQ(object("Loading")->activeSelf(), c.allowed);
		EXPECT_EQ(bed("Tent Bed").sleeping, c.allowed);
	}
}

TEST_F(SleepTest, ARefusedPressOnlyShowsTheMessageForAWhile)
{
	at(17, 59);
	loadRoom();
	bed("Home Bed").SleepBTN();
	step(1);
	EXPECT_TRUE(messageShown());
	EXPECT_TRUE(object("Sleep Button")->activeSelf());
	// An accepted press on the home bed would have put him at the pillow's x of -4.5.
	EXPECT_EQ(object("PLAYER")->worldPosition().x, 3);
	// Just past the 2 s that the message template lives.
	seconds(2.1);
	EXPECT_FALSE(messageShown());
	EXPECT_EQ(store().getInt("Day"), 4);
}

TEST_F(SleepTest, MetersAfterANight)
{
	struct Case {
		float health, food, water;    // before
		float health2, food2, water2; // after
	};
	// Health below 80 gains 20, so 79.5 becomes 99.5 while 80 stays. Food and water lose 15 and
	// stop at 0: 50 gives 35 and 14 gives 0. A rest smaller than one also ends at 0, as 15.5
	// shows, while 16 leaves 1.
	const Case cases[] = {{95, 50, 50, 95, 35, 35},
	                      {70, 14, 16, 90, 0, 1},
	                      {80, 16, 15.5f, 80, 1, 0},
	                      {79.5f, 15, 14.9f, 99.5f, 0, 0}};
	for(const Case &c : cases) {
		SCOPED_TRACE("health " + std::to_string(c.health) + " food " + std::to_string(c.food));
		at(22, 0);
		meters(c.health, c.food, c.water, 5);
		loadRoom();
		bed("Tent Bed").SleepBTN();
		// No frame runs between the press and these checks, so the bed away from home must apply
		// the night inside the call itself.
		EXPECT_FLOAT_EQ(vitals().CurHealth, c.health2);
		EXPECT_FLOAT_EQ(vitals().CurFood, c.food2);
		EXPECT_FLOAT_EQ(vitals().CurWater, c.water2);
		EXPECT_FLOAT_EQ(vitals().Curenrgy, 90);
		// Saved at once, not only at the meters' next second.
		EXPECT_FLOAT_EQ(store().getFloat("CurHealth"), c.health2);
		EXPECT_FLOAT_EQ(store().getFloat("Curfood"), c.food2);
		EXPECT_FLOAT_EQ(store().getFloat("CurWater"), c.water2);
		EXPECT_FLOAT_EQ(store().getFloat("CurEnergy"), 90);
	}
}

TEST_F(SleepTest, AwayBedChangesTheDayAtOnceAndLoadsAfterTwoAndAHalfSeconds)
{
	at(3, 0);
	loadRoom();
	bed("Tent Bed").SleepBTN();
	EXPECT_EQ(store().getInt("Day"), 5);
	EXPECT_EQ(store().getInt("Hours"), 6);
	EXPECT_EQ(store().getInt("Mins"), 0);
	// The running clock is checked as well as the saved time, since the jump to 06:00 has to reach
	// both.
	EXPECT_EQ(clock().hours, 6);
	EXPECT_EQ(clock().mins, 0);
	EXPECT_EQ(object("PLAYER")->worldPosition().x, 3) << "the player stays where he is";
	// The two waits bracket the 2.5 s delay: still in the room at 2.4 s, gone by 2.6 s.
	seconds(2.4);
	EXPECT_EQ(engine().sceneName(), "Room");
	seconds(0.2);
	EXPECT_EQ(engine().sceneName(), "Morning");
	EXPECT_EQ(store().getInt("Day"), 5) << "the clock's own 05:59 was jumped over";
}

TEST_F(SleepTest, HomeBedLaysThePlayerDownBeforeTheDayChanges)
{
	at(22, 0);
	loadRoom();
	bed("Home Bed").SleepBTN();
	step(1);
	EXPECT_FALSE(object("Sleep Button")->activeSelf());
	EXPECT_FALSE(object("Lamp")->activeSelf());
	EXPECT_FLOAT_EQ(object("PLAYER")->worldPosition().x, -4.5f);
	EXPECT_FLOAT_EQ(object("PLAYER")->worldPosition().y, 2.2f);
	EXPECT_TRUE(component<engine::Rigidbody>("PLAYER")->frozen);
	EXPECT_TRUE(component<game::pelk>("PLAYER/Head")->Dead) << "the eyes stay shut";
	EXPECT_TRUE(object("PLAYER/Head/Shut")->activeSelf());
	EXPECT_EQ(store().getInt("Day"), 4) << "the day changes after lying down";
	EXPECT_FALSE(object("Loading")->activeSelf());
	seconds(1.9);
	EXPECT_EQ(store().getInt("Day"), 4);
	int frames = 0;
	// The limit of 30 frames ends the loop if the day never changes.
	while(store().getInt("Day") == 4 && frames < 30) {
		step(1);
		++frames;
	}
	// The 1 is the step right after the press and 114 is 1.9 s at 60 frames a second. With 5
	// counted frames the sum is 120 / 60 = 2 s, and the tolerance allows about 3 frames either
	// way.
	EXPECT_NEAR((frames + 1 + 114) / 60.0, 2, 0.05) << "two seconds after the press";
	// The lookup of the loading screen below needs the room to be still loaded.
	ASSERT_EQ(engine().sceneName(), "Room");
	EXPECT_EQ(store().getInt("Day"), 5);
	EXPECT_TRUE(object("Loading")->activeSelf());
	step(2);
	EXPECT_EQ(engine().sceneName(), "Morning");
}

// The clock raises the day itself at 05:59; a sleep at that minute, or one begun just before it, is the
// same night's change and adds no second day.
TEST_F(SleepTest, NoSecondDayAroundTheClocksOwnDayChange)
{
	struct Case {
		const char *scene; // on the map the clock's own change also reloads the scene
		const char *bed;
		int mins;   // the press at 05:MM; at 05:59 the clock has raised the day already
		int frames; // frames into the scene before the press
	};
	const Case cases[] = {{"Room", "Tent Bed", 59, 5},  {"Room", "Home Bed", 59, 5},
	                      {"Room", "Home Bed", 58, 20}, {"Room", "Home Bed", 57, 10},
	                      {"Map", "Home Bed", 58, 20},  {"Map", "Tent Bed", 58, 20}};
	for(const Case &c : cases) {
		SCOPED_TRACE(std::string(c.scene) + " " + c.bed + " at 05:" + std::to_string(c.mins));
		store().setInt("Day", 4);
		at(5, c.mins);
		meters(100, 50, 50, 50);
		loadRoom(c.scene);
		// loadRoom has already run one frame, so the press comes one frame later than the case's
		// number.
		step(c.frames);
		bed(c.bed).SleepBTN();
		// Long enough for either bed, as the home bed loads about 2 s after the press and the
		// other after 2.5 s.
		seconds(3);
		EXPECT_EQ(engine().sceneName(), "Morning") << "the sleep's own load, not the clock's";
		EXPECT_EQ(store().getInt("Day"), 5) << "one day change for the night";
		EXPECT_EQ(store().getInt("Hours"), 6);
		EXPECT_FLOAT_EQ(store().getFloat("CurEnergy"), 90) << "the night's meters were applied";
	}
}

TEST_F(SleepTest, ASecondPressDuringTheSleepAddsNothing)
{
	at(23, 0);
	loadRoom();
	bed("Tent Bed").SleepBTN();
	step(10);
	// The first press has already set 06:00 and energy 90, a time and an energy at which a bed
	// refuses anyway.
	bed("Tent Bed").SleepBTN();
	bed("Home Bed").SleepBTN();
	EXPECT_EQ(store().getInt("Day"), 5);
	// Waits beyond the home bed's 2 s delay, so a day change it had queued would show up here.
	seconds(3);
	EXPECT_EQ(store().getInt("Day"), 5);
}

TEST_F(SleepTest, SendsTheHorseAndTheDogToTheirMorningSpots)
{
	at(21, 0);
	store().setInt("Horse", 1);
	store().setInt("Hapo", 1);
	store().setInt("Hapo Dead", 1);
	// Both start at 40, far from the morning spots, so a move cannot be missed.
	store().setFloat("AsbX", 40);
	store().setFloat("HapoX", 40);
	loadRoom();
	bed("Tent Bed").SleepBTN();
	EXPECT_FLOAT_EQ(store().getFloat("AsbX"), 40) << "they move at the scene change";
	// Past the load at 2.5 s, so the spots must have been written by the time the room is gone.
	seconds(2.6);
	EXPECT_FLOAT_EQ(store().getFloat("AsbX"), -16.8f);
	EXPECT_FLOAT_EQ(store().getFloat("AsbY"), -14.88f);
	EXPECT_FLOAT_EQ(store().getFloat("HapoX"), -16);
	EXPECT_FLOAT_EQ(store().getFloat("HapoY"), -5);
	EXPECT_EQ(store().getInt("Hapo Dead"), 0);
}

TEST_F(SleepTest, WithoutHorseOrDogTheKeeperSavesOnAndTheirSpotsStay)
{
	at(21, 0);
	store().setFloat("AsbX", 40);
	loadRoom();
	bed("Tent Bed").SleepBTN();
	// Just short of the load at 2.5 s, because the keeper can only be looked up while the room
	// exists.
	seconds(2.45);
	EXPECT_TRUE(component<game::SavePosition>("Main Camera")->enabled());
	EXPECT_FLOAT_EQ(store().getFloat("AsbX"), 40);
}

} // namespace
