// Small effects: fades and timed hiding, footsteps by surface, random sounds, clouds, highlights near the
// player, and the frame-rate and render-scale settings.

#include "engine/audio/recording_audio.h"
#include "engine/data/load_error.h"
#include "engine/ui/ui.h"
#include "game/player/joy_stick2.h"
#include "game/presentation/frame_rate.h"
#include "game/presentation/highlights.h"
#include "game/presentation/motion.h"
#include "game/presentation/sounds.h"
#include "game/presentation/timed.h"
#include "sfx/synth.h"
#include "support/scene_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Checks small effects by loading a scene from inline JSON, stepping it for frames or seconds, and
// reading back object state or the sounds the engine recorded. The constructor writes and indexes
// the clips first, so a scene can name them as soon as it loads. Area handlers are mostly called
// directly with a contact from `touching`; one test sends the floor contacts through physics
// instead. Recorded sounds pile up until `newSounds` drains them, so a test drains before the
// action it measures and steps before reading the result.
class EffectsTest : public test::SceneFixture {
protected:
	EffectsTest()
	{
		// Content lookups go by these file names, and the tests compare recorded clips against the
		// same names. The samples are zeros, since what matters is which clip starts and not how
		// it sounds.
		for(const char *name : {"step_wood", "step_wood2", "step_concrete", "step_concrete2", "step_grass",
		                        "step_grass2", "cow", "hit", "eat", "drink"}) {
			const fs::path file = content().root() / "audio" / (std::string(name) + ".wav");
			fs::create_directories(file.parent_path());
			std::ofstream(file, std::ios::binary) << sfx::wavBytes(std::vector<std::int16_t>(400), 8000);
		}
		// Indexing has to follow the writing, or the new files would not be found. ADD_FAILURE is
		// used because a fatal ASSERT cannot return from a constructor.
		std::vector<engine::LoadError> errors;
		content().index(errors);
		for(const auto &e : errors)
			ADD_FAILURE() << e.toString();
	}
	// Sounds started since the last call, oldest first.
	std::vector<engine::RecordedSound> newSounds()
	{
		engine::RecordingAudio &audio = engine().recordedAudio();
		// The list is copied out before the clear, so the caller's vector does not depend on the
		// recorder's storage.
		std::vector<engine::RecordedSound> out(audio.sounds().begin(), audio.sounds().end());
		audio.clear();
		return out;
	}
	engine::Contact touching(const char *tag)
	{
		// The tag is the one field filled in, so this suits handlers that tell visitors apart by
		// tag.
		engine::Contact c;
		c.otherTag = tag;
		return c;
	}
};

TEST_F(EffectsTest, DesFadeWaitsFadesInStepsAndIsGoneAboutNineTenthsOfASecondLater)
{
	load(R"({"name": "Map", "objects": [{"name": "Blood", "components": [
		{"Sprite": {"color": [1, 1, 1, 1]}}, {"DesFade": {"timeToFade": 2}}]}]})");
	// -1 means "not seen yet"; the asserts after the loop turn a fade or a removal that never came
	// into a clear failure.
	int fadeFrame = -1, goneFrame = -1;
	// Starts above the sprite's alpha of 1, so the first comparison passes.
	float lastAlpha = 2;
	// The cap is 360 frames, or 6 s, against an expected life of about 2 + 1.9 = 3.9 s, so a
	// sprite that never goes ends the loop instead of hanging the test.
	for(int frame = 1; frame <= 60 * 6 && goneFrame < 0; ++frame) {
		step(1);
		// Looked up again each frame because the object is destroyed during the loop; a pointer
		// kept from an earlier frame could dangle.
		engine::GameObject *blood = object("Blood");
		if(!blood) {
			goneFrame = frame;
			break;
		}
		const game::DesFade *fade = blood->get<game::DesFade>();
		if(fade->fading && fadeFrame < 0)
			fadeFrame = frame;
		const float a = blood->get<engine::Sprite>()->color.a;
		EXPECT_LE(a, lastAlpha) << "the sprite only grows fainter, frame " << frame;
		EXPECT_GE(a, 0) << "frame " << frame;
		lastAlpha = a;
	}
	ASSERT_GT(fadeFrame, 0);
	ASSERT_GT(goneFrame, 0);
	// At 60 frames a second the tolerance of 0.05 s is three frames, so the fade must begin
	// between about frame 117 and frame 123.
	EXPECT_NEAR(fadeFrame / 60.0, 2.0, 0.05);
	// 22 steps of 0.05 s (each taking whole frames) and 0.8 s.
	EXPECT_NEAR((goneFrame - fadeFrame) / 60.0, 1.9, 0.1);
}

TEST_F(EffectsTest, TimedHidingAndShowing)
{
	load(R"({"name": "Map", "objects": [
		{"name": "Message"}, {"name": "Smoke"}, {"name": "Sign"},
		{"name": "Off", "components": [{"OffAfterSec": {"Obj": "Message"}}]},
		{"name": "Dis", "components": [{"disAfterSec": {"thnig": "Smoke"}}]},
		{"name": "Shower", "components": [{"Visible": {"Object": "Sign"}}, {"selfDestroy": {}}]}]})");
	step(1);
	EXPECT_FALSE(object("Sign")->activeSelf()) << "Visible hides its object at start";
	component<game::Visible>("Shower")->Nshon();
	EXPECT_TRUE(object("Sign")->activeSelf());
	// With the first step this comes to about 0.97 s, just short of one second. The 0.1 s that
	// follows brings it to about 1.07 s, so the two groups of checks bracket the moment of hiding.
	seconds(0.95);
	EXPECT_TRUE(object("Message")->activeSelf());
	EXPECT_TRUE(object("Smoke")->activeSelf());
	seconds(0.1);
	EXPECT_FALSE(object("Message")->activeSelf());
	EXPECT_FALSE(object("Smoke")->activeSelf());
	component<game::Visible>("Shower")->Qeyb();
	EXPECT_FALSE(object("Sign")->activeSelf());
	component<game::selfDestroy>("Shower")->Des();
	// The destroyed object is looked for after a frame has passed, not straight after the call.
	step(1);
	EXPECT_EQ(object("Shower"), nullptr);
}

TEST_F(EffectsTest, FootstepsFollowTheFloorUnderThePlayer)
{
	load(R"({"name": "Kolbe", "objects": [{"name": "PLAYER", "components": [{"AudioSource": {}},
		{"WalkSound": {"wood": "step_wood", "wood2": "step_wood2", "boton": "step_concrete",
			"boton2": "step_concrete2", "grass": "step_grass", "grass2": "step_grass2", "Kolbelvl1": true}}]}]})");
	step(1);
	game::WalkSound &feet = *component<game::WalkSound>("PLAYER");
	struct Event {
		bool enter;      // an enter, else an exit
		const char *tag; // the floor area's tag
	};
	struct Case {
		const char *what;
		std::vector<Event> events; // from standing on plain ground
		const char *left;          // the left step's sound, "" for none
		const char *right;         // the right step's sound
	};
	// Floors overlap at their borders, so a walk from wood to concrete enters the new floor before
	// it leaves the old one. Leaving grass counts as stepping onto wood: in the last case the
	// concrete entered earlier is still set when that happens, and with both floors set neither
	// step makes a sound.
	const std::vector<Case> cases = {
	    {"plain ground", {}, "step_grass", "step_grass2"},
	    {"onto wood", {{true, "wood"}}, "step_wood", "step_wood2"},
	    {"wood to concrete",
	     {{true, "wood"}, {true, "boton"}, {false, "wood"}},
	     "step_concrete",
	     "step_concrete2"},
	    {"concrete to wood", {{true, "boton"}, {true, "wood"}, {false, "boton"}}, "step_wood", "step_wood2"},
	    {"onto grass from wood", {{true, "wood"}, {true, "grass"}}, "step_grass", "step_grass2"},
	    {"off wood", {{true, "wood"}, {false, "wood"}}, "step_grass", "step_grass2"},
	    {"off the yard grass into the hut", {{true, "grass"}, {false, "grass"}}, "step_wood", "step_wood2"},
	    // Onto a concrete patch at the grass's edge, then off the grass onto the hut's wooden floor: both at once.
	    {"wood and concrete at once", {{true, "grass"}, {true, "boton"}, {false, "grass"}}, "", ""},
	};
	for(const Case &c : cases) {
		SCOPED_TRACE(c.what);
		// One component serves all the cases, so both flags are cleared to get back to plain
		// ground, where the steps sound like grass.
		feet.Wood = false;
		feet.Boton = false;
		for(const Event &e : c.events) {
			if(e.enter)
				feet.onAreaEnter(touching(e.tag));
			else
				feet.onAreaExit(touching(e.tag));
		}
		// Drops whatever was recorded before the two steps, so the count below covers them alone.
		newSounds();
		// The left step goes first, and the checks below rely on that order in the recording.
		feet.Play();
		feet.Play2();
		step(1);
		const std::vector<engine::RecordedSound> played = newSounds();
		// An empty name stands for silence. The message reads `played.front()`, which is evaluated
		// only when the check fails, and then the list has an element.
		if(*c.left == 0) {
			EXPECT_TRUE(played.empty()) << played.front().clip;
			continue;
		}
		// Fatal, because the next lines index both entries.
		ASSERT_EQ(played.size(), 2u);
		EXPECT_EQ(played[0].clip, c.left);
		EXPECT_EQ(played[1].clip, c.right);
		for(const engine::RecordedSound &s : played) {
			EXPECT_GE(s.pitch, 0.9f);
			EXPECT_LE(s.pitch, 1.3f);
		}
	}
}

TEST_F(EffectsTest, FeetAreaMeetsTheFloorsThroughPhysics)
{
	// The wood spans x -2 to 2 and the tiles 4 to 8, so a foot circle of radius 0.2 at x 0 or 6
	// touches one floor at a time. No clips are named because the test reads just the flags.
	load(R"({"name": "House", "objects": [
		{"name": "Wood Floor", "tag": "wood", "position": [0, 0], "components": [{"BoxCollider": {"size": [4, 4],
			"isTrigger": true}}]},
		{"name": "Kitchen Tiles", "tag": "boton", "position": [6, 0], "components": [{"BoxCollider": {"size": [4, 4],
			"isTrigger": true}}]},
		{"name": "PLAYER", "tag": "Player", "position": [0, 0], "components": [{"Rigidbody": {}},
			{"CircleCollider": {"radius": 0.2, "isTrigger": true}}, {"WalkSound": {}}]}]})");
	step(3);
	game::WalkSound &feet = *component<game::WalkSound>("PLAYER");
	EXPECT_TRUE(feet.Wood);
	EXPECT_FALSE(feet.Boton);
	// The jump clears the gap between the floors, so physics has to report both the exit from the
	// wood and the enter on the tiles.
	object("PLAYER")->setWorldPosition(engine::Vec2{6, 0});
	step(3);
	EXPECT_FALSE(feet.Wood);
	EXPECT_TRUE(feet.Boton);
}

TEST_F(EffectsTest, RandomSoundsPlayAtRandomPitchesAndOneCallInThree)
{
	load(R"({"name": "Map", "objects": [{"name": "Cow", "components": [{"AudioSource": {}},
		{"PlaySound": {"Seda": "cow", "Seda2": "hit", "Seda3": "eat", "Seda4": "drink"}}]}]})");
	step(1);
	game::PlaySound &sounds = *component<game::PlaySound>("Cow");
	newSounds();
	sounds.PlaySeda();
	sounds.PlaySeda2();
	sounds.PlaySeda3();
	sounds.PlaySeda4();
	step(1);
	std::vector<engine::RecordedSound> played = newSounds();
	ASSERT_EQ(played.size(), 4u);
	EXPECT_EQ(played[0].clip, "cow");
	EXPECT_EQ(played[1].clip, "hit");
	EXPECT_EQ(played[2].clip, "eat");
	EXPECT_EQ(played[3].clip, "drink");

	// With a chance of one in three, 3000 calls give about 1000 plays with a standard deviation
	// near 26. The tolerance of 90 is about 3.5 deviations, wide enough for chance but not for a
	// chance of one in two.
	const int calls = 3000;
	int plays = 0;
	// Both start outside the pitch range, so the first sound replaces them; if nothing played, the
	// spread checks at the end would fail.
	float low = 2, high = 0;
	for(int i = 0; i < calls; ++i) {
		sounds.RandomPlaye1();
		// Sounds are gathered in batches of 100 calls. The last index, 2999, also ends a batch, so
		// no play is left uncounted.
		if(i % 100 == 99) {
			step(1);
			for(const engine::RecordedSound &s : newSounds()) {
				EXPECT_EQ(s.clip, "cow");
				low = std::min(low, s.pitch);
				high = std::max(high, s.pitch);
				++plays;
			}
		}
	}
	EXPECT_NEAR(plays, calls / 3, 90);
	EXPECT_GE(low, 0.8f);
	EXPECT_LE(high, 1.4f);
	EXPECT_LT(low, 0.85f) << "the pitch spreads over its range";
	EXPECT_GT(high, 1.35f) << "the pitch spreads over its range";
}

TEST_F(EffectsTest, CloudsComeInTurnsAndTheOldestGoesFromTheNinthCycle)
{
	load(R"({"name": "Map", "objects": [
		{"name": "Clouds", "components": [{"SpawnAbr": {
			"Abrs": ["Clouds/A", "Clouds/B", "Clouds/C", "Clouds/D"],
			"pos": ["P0", "P1", "P2", "P3", "P4", "P5"]}}],
			"children": [{"name": "A", "active": false}, {"name": "B", "active": false},
				{"name": "C", "active": false}, {"name": "D", "active": false}]},
		{"name": "P0", "position": [10, 0]}, {"name": "P1", "position": [11, 0]}, {"name": "P2", "position": [12, 0]},
		{"name": "P3", "position": [13, 0]}, {"name": "P4", "position": [14, 0]}, {"name": "P5", "position": [15, 0]}]})");
	const char *names[] = {"Clouds/A", "Clouds/B", "Clouds/C", "Clouds/D"};
	// Gives the four clouds as one string in the order A to D, so "0111" means that A alone is
	// hidden.
	auto shown = [&] {
		std::string s;
		for(const char *n : names)
			s += object(n)->activeSelf() ? "1" : "0";
		return s;
	};
	step(1);
	EXPECT_EQ(shown(), "1000");
	const float x = object("Clouds/B")->worldPosition().x;
	EXPECT_TRUE(x >= 10 && x <= 15) << "the next cloud waits at one of the places, x " << x;
	// The extra 0.05 s puts this check and the later ones just past a 15 s turn rather than on it.
	seconds(15.05);
	EXPECT_EQ(shown(), "1100");
	seconds(15 * 2);
	EXPECT_EQ(shown(), "1111");
	// 15 + 30 + 75 = 120 s have passed, which is eight cycles of 15 s.
	seconds(15 * 5);
	EXPECT_EQ(component<game::SpawnAbr>("Clouds")->Shomarsh, 8);
	EXPECT_EQ(shown(), "1111");
	seconds(15);
	// From the ninth cycle on each cycle hides the oldest: A after the ninth, B after the tenth.
	EXPECT_EQ(component<game::SpawnAbr>("Clouds")->FaAdd, 1);
	EXPECT_EQ(shown(), "0111");
	seconds(15);
	EXPECT_EQ(shown(), "0011");
}

TEST_F(EffectsTest, CloudDriftsAlongXWithARandomLook)
{
	// Counts how often each look came up. Over 30 loads, if the three are equally likely, the
	// chance of missing one is about 3 * (2/3)^30, or 2 in 100000.
	int looks[3] = {};
	for(int i = 0; i < 30; ++i) {
		load(R"({"name": "Map", "objects": [{"name": "Cloud", "position": [0, 5, 3], "scale": [2, 1],
			"components": [{"MoveAbr": {"speed": 0.6}}]}]})");
		step(1);
		const game::MoveAbr &cloud = *component<game::MoveAbr>("Cloud");
		// Fatal, because the look is used as an array index on the next line.
		ASSERT_TRUE(cloud.look >= 0 && cloud.look <= 2);
		++looks[cloud.look];
		const engine::Vec2 s = object("Cloud")->localScale;
		// Look 0 mirrors the cloud along x (2 becomes -2), look 1 flips it along y (1 becomes -1),
		// and look 2 leaves the scale as loaded.
		EXPECT_EQ(s.x, cloud.look == 0 ? -2 : 2);
		EXPECT_EQ(s.y, cloud.look == 1 ? -1 : 1);
		seconds(1);
		// The first step and the full second make 61 frames, so at speed 0.6 the cloud has moved
		// about 0.61.
		EXPECT_NEAR(object("Cloud")->localPosition.x, 0.6 * 61 / 60, 0.02);
		// The scene puts the cloud at z 3, so a zero here shows that the component sets the depth
		// itself.
		EXPECT_EQ(object("Cloud")->localPosition.z, 0);
	}
	for(int n : looks)
		EXPECT_GT(n, 0) << "every look comes up";
}

TEST_F(EffectsTest, TreeTopTurnsSeeThroughOnlyForThePlayer)
{
	load(R"({"name": "Map", "objects": [{"name": "Tree", "components": [
		{"Sprite": {"color": [1, 1, 1, 1]}}, {"HalfOpacity": {"Tree": "Tree", "Half": [1, 1, 1, 0.45]}}]}]})");
	step(1);
	game::HalfOpacity &area = *component<game::HalfOpacity>("Tree");
	engine::Sprite &top = *component<engine::Sprite>("Tree");
	area.onAreaEnter(touching("animal"));
	EXPECT_FLOAT_EQ(top.color.a, 1);
	area.onAreaEnter(touching("Player"));
	EXPECT_FLOAT_EQ(top.color.a, 0.45f);
	area.onAreaExit(touching("Player"));
	EXPECT_FLOAT_EQ(top.color.a, 1);
	top.setEnabled(false); // a felled tree has no top
	area.onAreaEnter(touching("Player"));
	EXPECT_FLOAT_EQ(top.color.a, 1);
}

TEST_F(EffectsTest, ButtonFadesInNearTheWalkingPlayerOnly)
{
	// The smallest controller that declares the `fade` parameter. It is added before the scene
	// that refers to it by name.
	addAnim("fade_button",
	        R"({"parameters": {"fade": "bool"}, "states": [{"name": "Idle"}], "entry": "Idle"})");
	load(R"({"name": "Map", "objects": [
		{"name": "Joystick", "components": [{"RectTransform": {}}, {"JoyStick2": {"JoystickImage": "Joystick/Knob"}}],
			"children": [{"name": "Knob", "components": [{"RectTransform": {}}]}]},
		{"name": "Button", "components": [{"Animator": {"controller": "fade_button"}}]},
		{"name": "Trough", "components": [{"BTNfade": {"btnn": "Button", "Anim": "Button"}}]}]})");
	EXPECT_FALSE(object("Button")->activeSelf()) << "hidden from the start";
	step(1);
	game::BTNfade &area = *component<game::BTNfade>("Trough");
	engine::Animator &anim = *component<engine::Animator>("Button");
	area.onAreaEnter(touching("Items"));
	EXPECT_FALSE(object("Button")->activeSelf());
	area.onAreaEnter(touching("Player"));
	EXPECT_TRUE(object("Button")->activeSelf());
	EXPECT_TRUE(anim.getBool("fade"));
	area.onAreaExit(touching("Player"));
	EXPECT_FALSE(object("Button")->activeSelf());
	EXPECT_FALSE(anim.getBool("fade"));
	// Set after the exit, when the button is hidden again, so the next enter shows that riding
	// alone keeps it hidden for a visitor with the right tag.
	component<game::JoyStick2>("Joystick")->Riding = true;
	area.onAreaEnter(touching("Player"));
	EXPECT_FALSE(object("Button")->activeSelf()) << "not while riding";
	EXPECT_FALSE(anim.getBool("fade"));
}

TEST_F(EffectsTest, StartsAreSpreadAndSettingsApply)
{
	load(R"({"name": "Map", "objects": [
		{"name": "Birds", "components": [{"AudioSource": {}}, {"randomPitchStart": {}}]},
		{"name": "Fps", "components": [{"Label": {}}, {"ShowFps": {}}, {"FPS": {}}]},
		{"name": "Quality", "components": [{"res": {}}]}]})");
	// Spoils the value left by the first load, so the 60 checked below can come only from loading
	// the second scene.
	engine().targetFrameRate = 30;
	load(R"({"name": "Map2", "objects": [
		{"name": "Birds", "components": [{"AudioSource": {}}, {"randomPitchStart": {}}]},
		{"name": "Fps", "components": [{"Label": {}}, {"ShowFps": {}}, {"FPS": {}}]},
		{"name": "Quality", "components": [{"res": {}}]}]})");
	EXPECT_EQ(engine().targetFrameRate, 60) << "set as the scene is loaded";
	step(2);
	const float pitch = component<engine::AudioSource>("Birds")->pitch;
	EXPECT_TRUE(pitch >= 0.8f && pitch <= 1.3f) << pitch;
	EXPECT_EQ(component<engine::Label>("Fps")->text, "60 fps");
	game::res &quality = *component<game::res>("Quality");
	// The scales checked fall from 0.5 to 0.1 without repeating, so a call that did nothing would
	// leave the previous value and fail.
	quality.SetNim();
	EXPECT_FLOAT_EQ(engine().resolutionScale, 0.5f);
	quality.CharDhom();
	EXPECT_FLOAT_EQ(engine().resolutionScale, 0.4f);
	quality.SeDahom();
	EXPECT_FLOAT_EQ(engine().resolutionScale, 0.3f);
	quality.SetYkDahom();
	EXPECT_FLOAT_EQ(engine().resolutionScale, 0.1f);
}

} // namespace
