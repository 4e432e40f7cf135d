// The language choice, objects shown or hidden by saved values, and the snowman's saved colour.

#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui.h"
#include "game/core/snow_man_color.h"
#include "support/log_capture.h"
#include "support/scene_fixture.h"

#include <string>
#include <vector>

namespace {

// The character scene's language panel with its two buttons, and a switch between two greetings.
const char *kLanguageScene =
    R"({"name": "Character%", "objects": [{"name": "Canvas", "components": [{"Canvas": {}}],
	"children": [
		{"name": "Texts", "components": [{"IfEnglish": {"englisi": "Canvas/Texts/English", "farsi": "Canvas/Texts/Farsi"}}],
			"children": [{"name": "English"}, {"name": "Farsi"}]},
		{"name": "Language", "components": [{"RectTransform": {"size": [1000, 600]}}, {"ChooseLan": {"Check": "Canvas/Texts"}}],
			"children": [
				{"name": "English", "components": [{"RectTransform": {"pos": [-200, 0]}},
					{"Button": {"onClick": [{"target": "Canvas/Language", "call": "ChooseLan.englsh"}]}}]},
				{"name": "Persian", "components": [{"RectTransform": {"pos": [200, 0]}},
					{"Button": {"onClick": [{"target": "Canvas/Language", "call": "ChooseLan.Prsian"}]}}]}]},
		{"name": "Start", "components": [{"RectTransform": {}}, {"Label": {"text": "scene text"}}, {"EnglishTxt": {"matn": "Start"}}]},
		{"name": "Later", "active": false, "components": [{"Label": {"text": "scene text"}}, {"EnglishTxt": {"matn": "Later"}}]}
	]}]})";

class SavedLooksTest : public test::SceneFixture {
protected:
	// Loads a copy of a scene under a fresh name ('%' in the name is replaced by a counter).
	void loadCopy(std::string json)
	{
		json.replace(json.find('%'), 1, std::to_string(copies_++));
		load(json);
	}
	bool active(const std::string &path)
	{
		engine::GameObject *o = object(path);
		EXPECT_NE(o, nullptr) << path;
		return o && o->activeSelf();
	}
	std::string text(const std::string &path) { return component<engine::Label>(path)->text; }

private:
	int copies_ = 0; // scenes loaded so far
};

// The panel stays up until a known language is saved; the switch then shows that language only.
TEST_F(SavedLooksTest, LanguagePanelAppearsOnlyWithoutAChoice)
{
	struct Case {
		const char *language; // saved "Zabane Bazi"
		bool panel;           // panel active after start
		bool english, farsi;  // the switch's objects after start
	};
	const Case cases[] = {
	    {"", true, true, true},          {"Deutsch", true, true, true}, {"english", true, true, true},
	    {"English", false, true, false}, {"Farsi", false, false, true},
	};
	for(const Case &c : cases) {
		SCOPED_TRACE(c.language);
		store().setString("Zabane Bazi", c.language);
		loadCopy(kLanguageScene);
		step();
		EXPECT_EQ(active("Canvas/Language"), c.panel);
		EXPECT_EQ(active("Canvas/Texts/English"), c.english);
		EXPECT_EQ(active("Canvas/Texts/Farsi"), c.farsi);
	}
}

// A button saves the language, closes the panel and switches the texts at once.
TEST_F(SavedLooksTest, LanguageButtonsSaveAndSwitch)
{
	struct Case {
		const char *button; // pressed
		const char *saved;  // "Zabane Bazi" afterwards
		bool english;       // the English object shown (the Persian one is the opposite)
	};
	const Case cases[] = {{"Canvas/Language/English", "English", true},
	                      {"Canvas/Language/Persian", "Farsi", false}};
	for(const Case &c : cases) {
		SCOPED_TRACE(c.button);
		store().setString("Zabane Bazi", "");
		loadCopy(kLanguageScene);
		step();
		tap(c.button);
		EXPECT_EQ(store().getString("Zabane Bazi"), c.saved);
		EXPECT_FALSE(active("Canvas/Language"));
		EXPECT_EQ(active("Canvas/Texts/English"), c.english);
		EXPECT_EQ(active("Canvas/Texts/Farsi"), !c.english);

		loadCopy(kLanguageScene);
		step();
		EXPECT_FALSE(active("Canvas/Language")) << "a choice holds in the next scene";
	}
}

// English texts replace the scene's Persian ones at start only; a later choice shows on the next load.
TEST_F(SavedLooksTest, EnglishTextReplacesTheLabelAtStart)
{
	store().setString("Zabane Bazi", "Farsi");
	loadCopy(kLanguageScene);
	step();
	EXPECT_EQ(text("Canvas/Start"), "scene text");
	store().setString("Zabane Bazi", "English");
	step();
	EXPECT_EQ(text("Canvas/Start"), "scene text");

	loadCopy(kLanguageScene);
	step();
	EXPECT_EQ(text("Canvas/Start"), "Start");
	EXPECT_EQ(text("Canvas/Later"), "scene text");
	object("Canvas/Later")->setActive(true);
	step();
	EXPECT_EQ(text("Canvas/Later"), "Later") << "an object shown later gets its text on its first frame";
}

// CheckSaveTrue sets its object as faal says when the key is exactly 1, and leaves it otherwise.
TEST_F(SavedLooksTest, CheckSaveTrueActsOnlyOnOne)
{
	struct Case {
		int value;     // saved under the key
		bool faal;     // the setting
		bool start;    // the object's active flag in the scene
		bool expected; // afterwards
	};
	const Case cases[] = {
	    {1, false, true, false}, {1, true, false, true}, {0, true, false, false},
	    {0, false, true, true},  {2, false, true, true},
	};
	for(const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << "value " << c.value << " faal " << c.faal << " start " << c.start);
		store().setInt("Gate Open", c.value);
		loadCopy(std::string(R"({"name": "Farm%", "objects": [
			{"name": "Gate", "active": )") +
		         (c.start ? "true" : "false") + R"(},
			{"name": "Check", "components": [{"CheckSaveTrue": {"Name": "Gate Open", "Chiz": "Gate", "faal": )" +
		         (c.faal ? "true" : "false") + "}}]}]}");
		step();
		EXPECT_EQ(active("Gate"), c.expected);
	}
}

// CheckHead hides its own object while the count is below the need.
TEST_F(SavedLooksTest, CheckHeadHidesBelowTheNeed)
{
	struct Case {
		int count, need; // saved count and setting
		bool shown;      // own object active afterwards
	};
	const Case cases[] = {{2, 3, false}, {3, 3, true}, {4, 3, true}, {-1, 0, false}, {0, 0, true}};
	for(const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << c.count << " of " << c.need);
		store().setInt("Kola Head", c.count);
		loadCopy(
		    R"({"name": "Shop%", "objects": [{"name": "Head", "components": [{"CheckHead": {"esm": "Kola Head",
			"tedadNeed": )" +
		    std::to_string(c.need) + "}}]}]}");
		step();
		EXPECT_EQ(active("Head"), c.shown);
	}
}

// A hint is shown once, on day 0 only; its key is its object's name.
TEST_F(SavedLooksTest, HintShowsOnceOnTheFirstDay)
{
	const char *scene = R"({"name": "Map%", "objects": [
		{"name": "Hint House", "components": [{"hint": {"Txt": "Hint Text"}}]},
		{"name": "Hint Text", "active": false}]})";
	struct Case {
		int day, seen; // saved "Day" and "Hint House"
		bool shown;    // the text shown and the hint kept
	};
	const Case cases[] = {{0, 0, true}, {0, 1, false}, {1, 0, false}, {4, 1, false}};
	for(const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << "day " << c.day << " seen " << c.seen);
		store().setInt("Day", c.day);
		store().setInt("Hint House", c.seen);
		loadCopy(scene);
		step();
		EXPECT_EQ(object("Hint House") != nullptr, c.shown);
		EXPECT_EQ(active("Hint Text"), c.shown);
		EXPECT_EQ(store().getInt("Hint House"), c.shown ? 1 : c.seen);
	}

	store().setInt("Day", 0);
	store().setInt("Hint House", 0);
	loadCopy(scene);
	step();
	loadCopy(scene);
	step();
	EXPECT_EQ(object("Hint House"), nullptr) << "a hint seen once is gone at the next load";
}

// A snowman with a hat and a scarf, three colour buttons on the canvas and a selection frame.
const char *kSnowmanScene = R"({"name": "Ice%", "objects": [
	{"name": "Snowman", "components": [{"SnowManColor": {"Kola": "Snowman/Hat", "shal": "Snowman/Scarf",
		"Rang": [[1, 0, 0], [0, 1, 0], [0, 0, 1]], "Btns": ["Canvas/Red", "Canvas/Green", "Canvas/Blue"],
		"dor": "Canvas/Frame"}}],
		"children": [{"name": "Hat", "components": [{"Sprite": {"color": [0.5, 0.5, 0.5, 1]}}]},
			{"name": "Scarf", "components": [{"Sprite": {"color": [0.5, 0.5, 0.5, 1]}}]}]},
	{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
		{"name": "Red", "components": [{"RectTransform": {"pos": [-200, -250], "size": [80, 80]}},
			{"Button": {"onClick": [{"target": "Snowman", "call": "SnowManColor.SelectColor", "args": [0]}]}}]},
		{"name": "Green", "components": [{"RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pos": [300, 100],
			"size": [80, 80]}}, {"Button": {"onClick": [{"target": "Snowman", "call": "SnowManColor.SelectColor", "args": [1]}]}}]},
		{"name": "Blue", "components": [{"RectTransform": {"pos": [200, -250], "size": [80, 80]}},
			{"Button": {"onClick": [{"target": "Snowman", "call": "SnowManColor.SelectColor", "args": [7]}]}}]},
		{"name": "Frame", "components": [{"RectTransform": {"pos": [0, 300], "size": [100, 100]}}]}]}]})";

class SnowManColorTest : public SavedLooksTest {
protected:
	engine::Color colour(const std::string &path) { return component<engine::Sprite>(path)->color; }
	engine::Vec2 centre(const std::string &path)
	{
		engine::Rect r;
		EXPECT_TRUE(engine::ui::rectOf(*object(path), engine().screenSize, r)) << path;
		return r.center();
	}
	void expectColour(float r, float g, float b)
	{
		for(const char *part : {"Snowman/Hat", "Snowman/Scarf"}) {
			SCOPED_TRACE(part);
			EXPECT_FLOAT_EQ(colour(part).r, r);
			EXPECT_FLOAT_EQ(colour(part).g, g);
			EXPECT_FLOAT_EQ(colour(part).b, b);
		}
	}
	void expectFrameOver(const std::string &button)
	{
		const engine::Vec2 frame = centre("Canvas/Frame"), target = centre(button);
		EXPECT_NEAR(frame.x, target.x, 1e-3);
		EXPECT_NEAR(frame.y, target.y, 1e-3);
	}
};

// The saved colour is shown at start; a button shows and saves its own, whatever its anchors.
TEST_F(SnowManColorTest, SavedAndSelectedColoursAreShown)
{
	store().setInt("SnowManColor", 2);
	loadCopy(kSnowmanScene);
	step();
	expectColour(0, 0, 1);
	expectFrameOver("Canvas/Blue");

	tap("Canvas/Green");
	EXPECT_EQ(store().getInt("SnowManColor"), 1);
	expectColour(0, 1, 0);
	expectFrameOver("Canvas/Green");

	tap("Canvas/Red");
	expectColour(1, 0, 0);
	expectFrameOver("Canvas/Red");
}

// A colour index outside the lists (a damaged save or a wrong button) changes nothing and says where.
TEST_F(SnowManColorTest, BadIndexLeavesColoursAndFrame)
{
	for(int bad : {3, -1, 1000000}) {
		SCOPED_TRACE(bad);
		test::LogCapture log(engine::log::Level::Info);
		store().setInt("SnowManColor", bad);
		loadCopy(kSnowmanScene);
		step();
		expectColour(0.5f, 0.5f, 0.5f);
		EXPECT_NEAR(centre("Canvas/Frame").y, 360 + 300, 1e-3);
		EXPECT_TRUE(log.mentions("Snowman", std::to_string(bad)))
		    << "the warning names the object and the index";
	}

	tap("Canvas/Green");
	tap("Canvas/Blue"); // its button asks for colour 7
	expectColour(0, 1, 0);
	expectFrameOver("Canvas/Green");
}

// Colour buttons in the world: the frame follows by world position.
TEST_F(SnowManColorTest, WorldButtonsMoveTheFrameInTheWorld)
{
	store().setInt("SnowManColor", 1);
	loadCopy(R"({"name": "Yard%", "objects": [
		{"name": "Snowman", "components": [{"SnowManColor": {"Kola": "Hat", "shal": "Hat", "Rang": [[1, 0, 0], [0, 1, 0]],
			"Btns": ["A", "B"], "dor": "Frame"}}]},
		{"name": "Hat", "components": [{"Sprite": {}}]},
		{"name": "A", "position": [1, 2, 0]}, {"name": "B", "position": [3, 4, 0]},
		{"name": "Frame", "position": [0, 0, 5]}]})");
	step();
	const engine::Vec3 frame = object("Frame")->worldPosition();
	EXPECT_FLOAT_EQ(frame.x, 3);
	EXPECT_FLOAT_EQ(frame.y, 4);
	EXPECT_FLOAT_EQ(frame.z, 5);
	EXPECT_FLOAT_EQ(component<engine::Sprite>("Hat")->color.g, 1);
}

} // namespace
