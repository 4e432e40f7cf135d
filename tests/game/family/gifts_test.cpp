// Courtship: gifts held, locked and unlocked by affection, once a day per person, affection capped at 1
// with the bonus, hearts cut to whole numbers (the son never below 6), the ring and the wedding, and what
// marriage changes in the scenes.

#include "engine/ui/ui.h"
#include "game/family/gifts.h"
#include "game/world/doors.h"
#include "support/scene_fixture.h"

#include <string>

namespace {

// Returns the JSON of one gift button as it stands under Canvas/Gifts. The name serves both as the
// object's own name and in the full path that QalbNeed points to, so a button placed under another
// parent would lose its More Hearts marker. Gain and need go through std::to_string, which writes
// six decimals: 0.1f becomes 0.100000.
std::string giftButton(const std::string &name, const std::string &item, float gain, bool locked, float need)
{
	const std::string path = "Canvas/Gifts/" + name;
	return R"({"name": ")" + name + R"(", "components": [{"RectTransform": {}}, {"Image": {}}, {"Button": {}},
		{"GiftSelect": {"Esm": ")" +
	       item + R"(", "EsmSabesh": "Anna Gift", "Qalb": )" + std::to_string(gain) + R"(, "Qofl": )" +
	       (locked ? "true" : "false") + R"(, "Chqad": )" + std::to_string(need) + R"(, "QalbNeed": ")" +
	       path + R"(/More Hearts", "Doresh": "Canvas/Gifts/Frame", "GiveCode": "Canvas/Gifts",
		"AddPrtcl": 1, "DialogAdad": 1, "DialogCod": "Canvas/Answer"}}], "children": [
		{"name": "Picture", "components": [{"RectTransform": {}}, {"Image": {}}]},
		{"name": "More Hearts", "components": [{"RectTransform": {}}]}]})";
}

// Anna's gift screen with flowers, a locked necklace and the ring, her gift button, the answer box and
// the wedding's parts; Angela's ring button stands on a screen of its own. The give logic sits beside the
// menu it hides, so the wedding's wait runs on.
std::string annaScene()
{
	// The raw string is broken off inside the children of Gifts to splice in the three buttons,
	// and the commas between them are added by hand to keep the JSON valid. Each button carries
	// AddPrtcl 1 and DialogAdad 1, which pick the second entry of Partcle and of dialog: Hearts 1
	// and "Thank you!".
	return R"({"name": "Map", "objects": [
		{"name": "Camera"}, {"name": "Wedding", "active": false}, {"name": "Bride", "active": false},
		{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
			{"name": "Anna Button", "components": [{"RectTransform": {}}]},
			{"name": "Menu", "components": [{"RectTransform": {}}]},
			{"name": "Hud Buttons", "components": [{"RectTransform": {}}]},
			{"name": "Fade", "active": false, "components": [{"RectTransform": {}}]},
			{"name": "Answer", "active": false, "components": [{"RectTransform": {}}, {"GiftDialog": {
				"txt": "Canvas/Answer/Text", "Box": "Canvas/Answer", "dialog": ["Oh.", "Thank you!"]}}], "children": [
				{"name": "Text", "components": [{"RectTransform": {}}, {"Label": {}}]}]},
			{"name": "Gifts", "components": [{"RectTransform": {}}, {"GiveGift": {"esmNPC": "Anna Gift",
				"BTN": "Canvas/Anna Button", "MENU": "Canvas/Menu", "Ring": "Canvas/Gifts/Ring",
				"Partcle": ["Canvas/Hearts 0", "Canvas/Hearts 1"], "Btns": "Canvas/Hud Buttons", "Fade": "Canvas/Fade",
				"Camera": "Camera", "Aroosi": "Wedding", "Aroos": "Bride", "DialogBox": "Canvas/Answer"}}], "children": [
				{"name": "Frame", "active": false, "components": [{"RectTransform": {}}]},
				)" +
	       giftButton("Flowers", "Gol", 0.1f, false, 0) + ", " +
	       giftButton("Necklace", "Gardanband", 0.2f, true, 0.5f) + ", " +
	       giftButton("Ring", "Ez Ring", 0.1f, true, 0.8f) + R"(]},
			{"name": "Hearts 0", "active": false}, {"name": "Hearts 1", "active": false},
			{"name": "Angela Gifts", "components": [{"RectTransform": {}}, {"GiveGift": {"esmNPC": "Angela Gift",
				"Ring": "Canvas/Angela Gifts/Ring"}}], "children": [{"name": "Ring", "components": [{"RectTransform": {}}]}]},
			{"name": "Hearts", "components": [{"RectTransform": {}}, {"Label": {}}, {"Qlab": {"Esm": "Anna Gift"}}]},
			{"name": "Bar", "components": [{"RectTransform": {}}, {"Image": {}}, {"HeartBar": {"Esm": "Anna Gift"}}]}]}]})";
}

class GiftsTest : public test::SceneFixture {
protected:
	float affection() { return store().getFloat("Anna Gift"); }
	game::GiveGift &screen() { return *component<game::GiveGift>("Canvas/Gifts"); }
	game::GiftSelect &gift(const char *name)
	{
		return *component<game::GiftSelect>(std::string("Canvas/Gifts/") + name);
	}
	bool interactable(const char *name)
	{
		return component<engine::Button>(std::string("Canvas/Gifts/") + name)->interactable;
	}
	// Asks for the whole chain of parents, so an object that is itself on still counts as hidden
	// when its menu is off. The wedding's objects are asked with activeSelf instead.
	bool active(const std::string &path) { return object(path)->activeInHierarchy(); }
	// Values the screen reads at its start must be in the store before this call. The store
	// outlives the load, which lets a test open the same screen again on a later day.
	void open()
	{
		load(annaScene());
		step(1);
	}
};

TEST_F(GiftsTest, GiftsNotHeldAreBlackAndLockedGiftsOpenWithAffectionAndTheRingWithTheHouse)
{
	struct Case {
		float affection;
		int nextHome;
		bool necklace, ring;
	};
	// The necklace needs 0.5: 0.49 leaves it locked and exactly 0.5 opens it. The ring needs 0.8
	// and NextHome of at least 5 together: 0.8 with 4 stays locked, 0.79 with 6 stays locked, and
	// 0.8 with 5 opens.
	for(const Case c : {Case{0.49f, 5, false, false}, Case{0.5f, 4, true, false}, Case{0.8f, 4, true, false},
	                    Case{0.8f, 5, true, true}, Case{0.79f, 6, true, false}}) {
		store().setFloat("Anna Gift", c.affection);
		store().setInt("NextHome", c.nextHome);
		// Both locked gifts are held in every case, so only affection and the house decide whether
		// their buttons work.
		store().setInt("Gardanband", 1);
		store().setInt("Ez Ring", 1);
		open();
		EXPECT_EQ(interactable("Necklace"), c.necklace) << c.affection << " " << c.nextHome;
		EXPECT_EQ(active("Canvas/Gifts/Necklace/More Hearts"), !c.necklace) << c.affection;
		EXPECT_EQ(interactable("Ring"), c.ring) << c.affection << " " << c.nextHome;
		EXPECT_EQ(active("Canvas/Gifts/Ring/More Hearts"), !c.ring) << c.affection << " " << c.nextHome;
	}
	EXPECT_FALSE(interactable("Flowers")); // none held
	EXPECT_EQ(component<engine::Image>("Canvas/Gifts/Flowers/Picture")->color, (engine::Color{0, 0, 0, 1}));
	// Selecting a gift that is not held must leave the screen without a choice.
	gift("Flowers").Select();
	EXPECT_EQ(screen().esm, "");
}

// The sum is 0.95 + 0.1 for the flowers + 0.02 from DastbandHeart = 1.07, which is cut to 1.
TEST_F(GiftsTest, OneGiftAPersonADayCappedAtFullAffectionWithTheBonus)
{
	store().setInt("Day", 4);
	store().setInt("Gol", 2);
	store().setFloat("Anna Gift", 0.95f);
	store().setFloat("DastbandHeart", 0.02f);
	open();
	// This call must not use up the day either, or the real gift further down would be refused.
	screen().GiveIt(); // nothing chosen
	EXPECT_FLOAT_EQ(affection(), 0.95f);
	gift("Flowers").Select();
	EXPECT_TRUE(active("Canvas/Gifts/Frame"));
	EXPECT_EQ(screen().tedad, 2);
	screen().GiveIt();
	EXPECT_FLOAT_EQ(affection(), 1.0f);
	EXPECT_EQ(store().getInt("Gol"), 1);
	// The day of the last gift is saved under the person's key with Day added, so each person has
	// a day of their own.
	EXPECT_EQ(store().getInt("Anna GiftDay"), 4);
	EXPECT_FALSE(active("Canvas/Anna Button"));
	EXPECT_FALSE(active("Canvas/Menu"));
	EXPECT_TRUE(active("Canvas/Hearts 1"));
	step(1);
	EXPECT_EQ(component<engine::Label>("Canvas/Answer/Text")->text, "Thank you!");
	seconds(6.1);
	EXPECT_FALSE(active("Canvas/Answer"));
	// One flower is still held, so it is not an empty stock that stops the second gift.
	screen().GiveIt(); // the same day again
	EXPECT_EQ(store().getInt("Gol"), 1);

	// The same day the button stays away; the next day it is back.
	open();
	EXPECT_FALSE(active("Canvas/Anna Button"));
	// Hearts are tenths of affection, so 1.0 reads as 10, while the bar takes the affection itself
	// as its fill.
	EXPECT_EQ(component<engine::Label>("Canvas/Hearts")->text, "10");
	EXPECT_FLOAT_EQ(component<engine::Image>("Canvas/Bar")->fill, 1.0f);
	store().setInt("Day", 5);
	open();
	EXPECT_TRUE(active("Canvas/Anna Button"));
}

TEST_F(GiftsTest, TheCountAndAffectionAreReadWhenGiving)
{
	store().setInt("Day", 1); // the first day without a gift day of its own
	store().setInt("Gol", 1);
	store().setFloat("Anna Gift", 0.2f);
	open();
	gift("Flowers").Select();
	store().setFloat("Anna Gift", 0.5f); // an ad raised it while the screen was open
	screen().GiveIt();
	// 0.5 + 0.1 = 0.6. An affection remembered from the opening of the screen would give 0.2 + 0.1
	// = 0.3 and lose what was gained in between.
	EXPECT_FLOAT_EQ(affection(), 0.6f);
	EXPECT_EQ(store().getInt("Gol"), 0);

	// The last flowers went on another screen: nothing is given, nothing goes below 0.
	store().setInt("Gol", 1);
	// A new day, so that the once-a-day rule cannot be what refuses the gift.
	store().setInt("Day", 2);
	open();
	gift("Flowers").Select();
	store().setInt("Gol", 0);
	screen().GiveIt();
	EXPECT_EQ(store().getInt("Gol"), 0);
	EXPECT_FLOAT_EQ(affection(), 0.6f);
	// A gift that was not given does not use up the day: her button stays.
	EXPECT_TRUE(active("Canvas/Anna Button"));
}

TEST_F(GiftsTest, HeartsAreCutToWholeNumbersAndTheSonNeverShowsFewerThanSix)
{
	struct Case {
		const char *person;
		float affection;
		const char *hearts;
		float saved;
	};
	// 0.59 is 5.9 hearts, cut to 5, and her saved value is left alone. For the son 0.3 shows 6 and
	// is also raised to 0.6 in the store, while 0.75 is above the floor and keeps its value.
	for(const Case c : {Case{"Anna Gift", 0.59f, "5", 0.59f}, Case{"Anna Gift", 0, "0", 0},
	                    Case{"Kid Gift", 0.3f, "6", 0.6f}, Case{"Kid Gift", 0.75f, "7", 0.75f}}) {
		store().setFloat(c.person, c.affection);
		load(std::string(R"({"name": "House", "objects": [{"name": "Canvas", "components": [{"Canvas": {}}],
			"children": [{"name": "Hearts", "components": [{"RectTransform": {}}, {"Label": {}}, {"Qlab": {"Esm": ")") +
		     c.person + R"("}}]}]}]})");
		step(1);
		EXPECT_EQ(component<engine::Label>("Canvas/Hearts")->text, c.hearts)
		    << c.person << " " << c.affection;
		EXPECT_FLOAT_EQ(store().getFloat(c.person), c.saved) << c.person;
	}
}

TEST_F(GiftsTest, TheRingMarriesAndIsOfferedToNeitherWomanAfterwards)
{
	store().setInt("Day", 3);
	// Affection 0.8 and NextHome 5 are the least that unlock the ring; with less the Select below
	// would have nothing to choose.
	store().setFloat("Anna Gift", 0.8f);
	store().setInt("NextHome", 5);
	store().setInt("Ez Ring", 1);
	open();
	gift("Ring").Select();
	screen().GiveIt();
	EXPECT_EQ(store().getInt("Anna Gift Ezd"), 1);
	EXPECT_EQ(store().getInt("Ez Ring"), 0);
	EXPECT_FALSE(active("Canvas/Hud Buttons"));
	EXPECT_TRUE(active("Canvas/Fade"));
	// The two waits enclose the change of scene: nothing at 3.9 seconds, the wedding shown and the
	// camera off by 4.1.
	seconds(3.9);
	EXPECT_FALSE(object("Wedding")->activeSelf());
	seconds(0.2);
	EXPECT_TRUE(object("Wedding")->activeSelf());
	EXPECT_TRUE(object("Bride")->activeSelf());
	EXPECT_FALSE(object("Camera")->activeSelf());

	// A ring is held again and the day has moved on, so only the marriage can keep the ring from
	// being offered. It is saved under Anna's key, yet Angela's screen must drop its ring too.
	store().setInt("Ez Ring", 1);
	store().setInt("Day", 4);
	open();
	EXPECT_FALSE(active("Canvas/Gifts/Ring"));
	EXPECT_FALSE(active("Canvas/Angela Gifts/Ring"));
}

TEST_F(GiftsTest, AfterTheWeddingTheHouseDoorLeadsHomeAndTheMapPositionStartsAfresh)
{
	// House holds its doors in its stages, while Farm Door carries its DoorHome itself, so the two
	// weddings cover both ways doorHome can point to a door. The player stands at 80, 4, away from
	// 0, so that a position written back would show.
	const char *map = R"({"name": "Map", "objects": [
		{"name": "Main Camera", "components": [{"SavePosition": {"Player": "PLAYER", "posX": "PosXMap",
			"posY": "PosYMap"}}]},
		{"name": "PLAYER", "position": [80, 4]},
		{"name": "House", "children": [
			{"name": "Stage 0", "active": false, "children": [{"name": "Door", "components": [{"DoorHome": {"lvlName": "House"}}]}]},
			{"name": "Stage 3", "children": [{"name": "Door", "components": [{"DoorHome": {"lvlName": "Kolbe lvl 2"}}]}]}]},
		{"name": "Farm Door", "components": [{"DoorHome": {"lvlName": "House"}}]},
		{"name": "Wedding", "active": false, "components": [{"AfterEzdKhone": {"doorHome": "House"}}]},
		{"name": "Wedding At The Farm", "active": false, "components": [{"AfterEzdKhone": {"doorHome": "Farm Door"}}]},
		{"name": "Anna In Town", "components": [{"IfEzdevaj": {"Esm": "Anna Gift Ezd", "Adm": "Anna In Town",
			"KhoneBbash": true}}]},
		{"name": "Anna At Home", "active": false},
		{"name": "Home Switch", "components": [{"IfEzdevaj": {"Esm": "Anna Gift Ezd", "Adm": "Anna At Home"}}]}]})";
	store().setInt("Home", 3);
	load(map);
	step(1);
	EXPECT_TRUE(object("Anna In Town")->activeSelf()); // not married: nothing changes
	// The door is set to the scene it has before marriage, so the Kolbe lvl 2 expected below can
	// only come from the wedding.
	component<game::DoorHome>("House/Stage 3/Door")->lvlName = "House";
	object("Wedding")->setActive(true);
	step(1);
	EXPECT_EQ(component<game::DoorHome>("House/Stage 3/Door")->lvlName, "Kolbe lvl 2");
	// The door of the stage that is switched off keeps its scene.
	EXPECT_EQ(component<game::DoorHome>("House/Stage 0/Door")->lvlName, "House");
	EXPECT_FLOAT_EQ(store().getFloat("PosXMap"), 0);
	EXPECT_FLOAT_EQ(store().getFloat("PosYMap"), 0);
	// SavePosition goes on running with the player still at 80, 4; time passes here to show that
	// it leaves the cleared position alone.
	seconds(3);
	EXPECT_FLOAT_EQ(store().getFloat("PosXMap"), 0); // the keeper does not write the town back

	// In the first house there is no married home: the door keeps its scene.
	store().setInt("Home", 0);
	load(map);
	step(1);
	object("Wedding At The Farm")->setActive(true);
	step(1);
	EXPECT_EQ(component<game::DoorHome>("Farm Door")->lvlName, "House");

	// The marriage is saved before the load, as the switches are to find it at their start. The
	// same key works both ways: with KhoneBbash the object named by Adm is hidden, without it the
	// object is shown. Home Switch is an object of its own because Anna At Home starts inactive.
	store().setInt("Anna Gift Ezd", 1);
	load(map);
	step(1);
	EXPECT_FALSE(object("Anna In Town")->activeSelf());
	EXPECT_TRUE(object("Anna At Home")->activeSelf());
}

} // namespace
