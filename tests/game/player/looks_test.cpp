// Saved look choices (shapes, colours, the scar) on the choice screen and on the character, blinking
// eyes, and the 2-second lifetime.
#include "game/player/looks.h"

#include "engine/scene/object.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui.h"
#include "support/scene_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Color;

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

// A character with a hat (four shapes), a shirt colour with a copying sleeve, a skin colour on the face
// and two more parts, three scar objects; and the choice screen's number label and picture.
const char *kCharacter = R"({"name": "Looks%", "objects": [
	{"name": "Hero", "children": [
		{"name": "Hat", "components": [{"Sprite": {"sprite": "looks/hat_a"}},
			{"ChangeThings": {"Part": "Hero/Hat", "options": ["looks/hat_a", "looks/hat_b", "looks/hat_c", "looks/hat_d"],
				"save": "Hat", "menu": true, "Numbers": "Canvas/Hat Number"}}]},
		{"name": "Hair", "components": [{"Sprite": {"sprite": "looks/hair_a"}},
			{"ChangeThings": {"Part": "Hero/Hair", "options": ["looks/hair_a", "looks/hair_b"], "save": "Hair",
				"menu": true, "Zinmenu": true, "ZinSpriteMenu": "Canvas/Hair Picture", "none": "looks/no_hair"}}]},
		{"name": "Shirt", "components": [{"Sprite": {}},
			{"changeColor": {"part": "Hero/Shirt", "colors": [[1, 0, 0, 1], [0, 1, 0, 1], [0, 0, 1, 1]], "save": "Shirt",
				"menu": true, "gerdi": "Canvas/Shirt Dot"}}]},
		{"name": "Sleeve", "components": [{"Sprite": {}}, {"colorEquls": {"Sample": "Hero/Shirt"}}]},
		{"name": "Face", "components": [{"Sprite": {}},
			{"changeColor": {"part": "Hero/Face", "OtherPart": ["Hero/Hand", "Hero/Neck"], "badan": true,
				"colors": [[1, 0, 0, 1], [0, 1, 0, 1]], "save": "Skin"}}]},
		{"name": "Hand", "components": [{"Sprite": {}}]},
		{"name": "Neck", "components": [{"Sprite": {}}]},
		{"name": "Scars", "components": [{"ZakhmSelect": {"zakhms": ["Hero/Scars/None", "Hero/Scars/Cheek", "Hero/Scars/Brow"],
			"save": "Zakhm", "menu": true, "Numbers": "Canvas/Scar Number"}}],
			"children": [{"name": "None"}, {"name": "Cheek", "active": false}, {"name": "Brow", "active": false}]}
	]},
	{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
		{"name": "Hat Number", "components": [{"RectTransform": {}}, {"Label": {"text": "?"}}]},
		{"name": "Scar Number", "components": [{"RectTransform": {}}, {"Label": {"text": "?"}}]},
		{"name": "Hair Picture", "components": [{"RectTransform": {}}, {"Image": {}}]},
		{"name": "Shirt Dot", "components": [{"RectTransform": {}}, {"Image": {}}]}
	]}
]})";

class LooksTest : public test::SceneFixture {
protected:
	// Loads the character afresh, as a new scene reads the saved choices.
	void loadCharacter()
	{
		std::string json = kCharacter;
		json.replace(json.find('%'), 1, std::to_string(loads_++));
		load(json);
		step();
	}
	engine::Sprite &sprite(const std::string &path) { return *component<engine::Sprite>(path); }
	std::string text(const std::string &path) { return component<engine::Label>(path)->text; }
	bool shown(const std::string &path) { return object(path)->activeSelf(); }

private:
	int loads_ = 0; // scenes loaded so far
};

// Forward after the last and back before the first wrap round and are saved at once; an index outside the
// list steps back in (forward to the first, back to the last).
TEST_F(LooksTest, ForwardAndBackWrapRoundAndSave)
{
	loadCharacter();
	auto *hat = component<game::ChangeThings>("Hero/Hat");
	auto *shirt = component<game::changeColor>("Hero/Shirt");
	auto *scar = component<game::ZakhmSelect>("Hero/Scars");
	const struct {
		int from;     // index before the press
		bool forward; // which button
		int hatTo, shirtTo, scarTo;
	} cases[] = {
	    {3, true, 0, 0, 0}, {0, false, 3, 2, 2}, {1, true, 2, 2, 2},   {2, false, 1, 1, 1},
	    {7, true, 0, 0, 0}, {7, false, 3, 2, 2}, {-1, false, 3, 2, 2},
	};
	for(const auto &c : cases) {
		hat->index = shirt->index = scar->index = c.from;
		if(c.forward) {
			hat->SwapFrwrd();
			shirt->SwapFrwrd();
			scar->SwapFrwrd();
		} else {
			hat->SwapBack();
			shirt->SwapBack();
			scar->SwapBack();
		}
		EXPECT_EQ(store().getInt("Hat"), c.hatTo) << c.from << (c.forward ? " forward" : " back");
		EXPECT_EQ(store().getInt("Shirt"), c.shirtTo) << c.from << (c.forward ? " forward" : " back");
		EXPECT_EQ(store().getInt("Zakhm"), c.scarTo) << c.from << (c.forward ? " forward" : " back");
	}
	hat->Select(2);
	shirt->Select(1);
	EXPECT_EQ(store().getInt("Hat"), 2);
	EXPECT_EQ(store().getInt("Shirt"), 1);
}

// Choices made on the choice screen show on the character of the next scene, with the numbers and pictures.
TEST_F(LooksTest, SavedChoicesShowWhenTheCharacterStarts)
{
	loadCharacter();
	EXPECT_EQ(text("Canvas/Hat Number"), "1");
	EXPECT_EQ(component<engine::Image>("Canvas/Hair Picture")->sprite, "looks/no_hair"); // option 0's picture
	EXPECT_EQ(sprite("Hero/Shirt").color, kRed);
	component<game::ChangeThings>("Hero/Hat")->SwapBack();
	component<game::ChangeThings>("Hero/Hair")->Select(1);
	component<game::changeColor>("Hero/Shirt")->SwapBack();
	component<game::changeColor>("Hero/Face")->SwapFrwrd();
	component<game::ZakhmSelect>("Hero/Scars")->SwapBack();

	loadCharacter();
	EXPECT_EQ(sprite("Hero/Hat").sprite, "looks/hat_d");
	EXPECT_EQ(text("Canvas/Hat Number"), "4");
	EXPECT_EQ(sprite("Hero/Hair").sprite, "looks/hair_b");
	EXPECT_EQ(component<engine::Image>("Canvas/Hair Picture")->sprite, "looks/hair_b");
	EXPECT_EQ(text("Canvas/Scar Number"), "3");
	EXPECT_EQ(sprite("Hero/Shirt").color, kBlue);
	EXPECT_EQ(component<engine::Image>("Canvas/Shirt Dot")->color, kBlue);
	EXPECT_EQ(sprite("Hero/Sleeve").color, kBlue); // the sleeve copies the shirt
	for(const char *skin : {"Hero/Face", "Hero/Hand", "Hero/Neck"})
		EXPECT_EQ(sprite(skin).color, kGreen) << skin;
	EXPECT_FALSE(shown("Hero/Scars/None"));
	EXPECT_FALSE(shown("Hero/Scars/Cheek"));
	EXPECT_TRUE(shown("Hero/Scars/Brow"));
}

// A saved index outside a list (a damaged save, a list shortened since) leaves the part as it is.
TEST_F(LooksTest, AnOutOfRangeSavedIndexLeavesThePartAsItIs)
{
	store().setInt("Hat", 4);
	store().setInt("Shirt", -2);
	store().setInt("Skin", 9);
	store().setInt("Zakhm", 3);
	loadCharacter();
	step(2);
	EXPECT_EQ(sprite("Hero/Hat").sprite, "looks/hat_a");
	EXPECT_EQ(text("Canvas/Hat Number"), "5"); // the number still says what is saved
	EXPECT_EQ(sprite("Hero/Shirt").color, (Color{}));
	EXPECT_EQ(sprite("Hero/Hand").color, (Color{}));
	EXPECT_TRUE(shown("Hero/Scars/None"));
	EXPECT_FALSE(shown("Hero/Scars/Brow"));
	// A press steps back into the list.
	component<game::ChangeThings>("Hero/Hat")->SwapFrwrd();
	step();
	EXPECT_EQ(sprite("Hero/Hat").sprite, "looks/hat_a");
	EXPECT_EQ(store().getInt("Hat"), 0);
}

class EyesTest : public test::SceneFixture {
protected:
	bool shut() { return object("Hero/Shut")->activeSelf(); }
	bool open() { return object("Hero/Open")->activeSelf(); }
};

// The eyes close for a tenth of a second after each wait of 0.5 to 5 seconds; dead eyes stay shut until
// Shoro opens them and blinking starts again.
TEST_F(EyesTest, PlayerBlinksAtRandomAndStaysShutWhenDead)
{
	load(R"({"name": "Eyes", "objects": [{"name": "Hero", "components": [{"pelk": {"Pelkk": "Hero/Shut"}}],
		"children": [{"name": "Shut", "active": false}]}]})");
	step();
	auto *eyes = component<game::pelk>("Hero");
	int blinks = 0, shutFrames = 0;
	bool wasShut = false;
	for(int frame = 0; frame < 60 * 30; ++frame) {
		EXPECT_GE(eyes->timeToPelk, 0.5f);
		EXPECT_LE(eyes->timeToPelk, 5.0f);
		step();
		shutFrames += shut();
		blinks += shut() && !wasShut;
		wasShut = shut();
	}
	EXPECT_GE(blinks, 6);                            // at most 5.1 s a blink
	EXPECT_LE(blinks, 60);                           // at least 0.6 s a blink
	EXPECT_NEAR(shutFrames, blinks * 6, blinks + 1); // each about 6 frames
	eyes->Dead = true;
	eyes->Shoro(); // starts afresh, sees Dead and shuts for good
	step();
	EXPECT_TRUE(shut());
	seconds(10);
	EXPECT_TRUE(shut());
	eyes->Dead = false;
	eyes->Shoro();
	EXPECT_FALSE(shut());
	seconds(6);
	EXPECT_GE(component<game::pelk>("Hero")->routines().count("pelkZdn"), 1);
	EXPECT_LE(component<game::pelk>("Hero")->routines().count("pelkZdn"), 1); // one blinking, not two
}

TEST_F(EyesTest, SleepingTownspersonClosesAtTheEndOfTheBlinkAndStaysClosed)
{
	load(R"({"name": "Mona", "objects": [{"name": "Hero",
		"components": [{"PelkMona": {"Pelkk": "Hero/Shut", "chshm": "Hero/Open"}}],
		"children": [{"name": "Shut", "active": false}, {"name": "Open"}]}]})");
	step();
	auto *eyes = component<game::PelkMona>("Hero");
	// Wait for a blink to begin, then fall asleep during it.
	int guard = 0;
	while(!shut() && guard++ < 60 * 6)
		step();
	ASSERT_TRUE(shut());
	EXPECT_FALSE(open());
	eyes->Khab = true;
	seconds(0.2);
	EXPECT_TRUE(shut());
	EXPECT_FALSE(open());
	seconds(20);
	EXPECT_TRUE(shut());
	EXPECT_FALSE(open());
	EXPECT_EQ(eyes->routines().count("pelkZdn"), 0);
}

TEST_F(EyesTest, ShortLivedObjectGoesAfterTwoSeconds)
{
	load(R"({"name": "Puff", "objects": [{"name": "Puff", "components": [{"OffManage": {}}]}]})");
	seconds(1.9);
	EXPECT_NE(object("Puff"), nullptr);
	seconds(0.15);
	EXPECT_EQ(object("Puff"), nullptr);
}

} // namespace
