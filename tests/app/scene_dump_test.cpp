// The shipped scenes, built with every template copied in, against their recorded descriptions: object
// paths (saved keys and scenarios name objects by them), transforms and settings must not drift when
// scene data is reorganised. Refresh the records after a deliberate change with
//   build/debug/app/check_data --describe-scenes tests/fixtures/scenes
#include "app/lib/scene_dump.h"
#include "support/files.h"
#include "support/scene_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Reads the bytes untranslated, so a line-ending difference between a record and a built file
// counts as a difference. A file that cannot be opened gives an empty string, not an error.
std::string readFile(const fs::path &p)
{
	std::ifstream in(p, std::ios::binary);
	std::stringstream ss;
	ss << in.rdbuf();
	return ss.str();
}

// Splits at newlines and drops them; a newline at the very end adds no empty last line.
std::vector<std::string> lines(const std::string &s)
{
	std::vector<std::string> out;
	std::istringstream in(s);
	for(std::string line; std::getline(in, line);)
		out.push_back(line);
	return out;
}

// The first line where two descriptions part, with a little of what leads up to it.
std::string firstDifference(const std::string &want, const std::string &got)
{
	const auto a = lines(want), b = lines(got);
	std::size_t i = 0;
	while(i < a.size() && i < b.size() && a[i] == b[i])
		++i;
	std::string out = "first difference at line " + std::to_string(i + 1) + ":\n";
	// Up to three matching lines come first. With i = 5 they are 2, 3 and 4; with i = 2 the range
	// starts at 0, because i - 3 would wrap round in an unsigned type.
	for(std::size_t k = i >= 3 ? i - 3 : 0; k < i; ++k)
		out += "    " + a[k] + "\n";
	// A description that ran out first has no line i to show, so its side reads (end).
	out += "  recorded: " + (i < a.size() ? a[i] : std::string("(end)")) + "\n";
	out += "  built:    " + (i < b.size() ? b[i] : std::string("(end)")) + "\n";
	return out;
}

TEST(SceneDescriptions, EveryShippedSceneBuildsAsRecorded)
{
	const test::TempDir dir("sunfield-scenes");
	std::ostringstream log;
	EXPECT_EQ(app::writeSceneDescriptions(SUNFIELD_TEST_CONTENT, dir, log), 0) << log.str();
	const fs::path recorded = fs::path(SUNFIELD_SOURCE_DIR) / "tests/fixtures/scenes";
	// Directory iteration comes in no fixed order; sets make the two lists of names comparable.
	std::set<std::string> built, kept;
	for(const auto &e : fs::directory_iterator(dir))
		built.insert(e.path().filename().string());
	for(const auto &e : fs::directory_iterator(recorded))
		kept.insert(e.path().filename().string());
	EXPECT_EQ(built, kept) << "a scene without a record, or a record without a scene";
	for(const std::string &name : built) {
		// The comparison of the sets has already reported this scene, and there is no record to
		// read.
		if(!kept.count(name))
			continue;
		SCOPED_TRACE(name);
		const std::string want = readFile(recorded / name), got = readFile(dir / name);
		// Compared as a bool so that a failure prints the first difference instead of two whole
		// files.
		EXPECT_TRUE(want == got) << firstDifference(want, got);
	}
}

class SceneDescription : public test::SceneFixture {
protected:
	std::string describe(const std::string &json) { return app::describeScene(load(json)); }
};

// A small scene: a parent with two children, a reference, a call and a switched-off component.
constexpr const char *kBase = R"({"name": "S", "objects": [
	{"name": "A", "position": [1, 2], "children": [
		{"name": "B", "components": [{"Label": {"text": "hi", "fontSize": 20}}, {"AudioSource": {}}]},
		{"name": "C", "active": false, "components": [{"Image": {"color": [1, 0.5, 0.25, 1]}}]}]},
	{"name": "D", "components": [
		{"RectTransform": {"size": [10, 10]}},
		{"Button": {"onClick": [{"target": "A/B", "call": "AudioSource.play"}]}},
		{"AudioSource": {}}]}]})";

TEST_F(SceneDescription, SeesEveryKindOfChange)
{
	const std::string base = describe(kBase);
	// A position given as two numbers is shown with z = 0, while B, which gives no position, shows
	// none.
	EXPECT_NE(base.find("\nA  at=(1, 2, 0)\n  B\n"), std::string::npos) << base;
	EXPECT_NE(base.find("\n  B\n    + Label\n        text = \"hi\"\n        fontSize = 20\n"),
	          std::string::npos)
	    << base;
	EXPECT_NE(base.find("target: \"A/B\""), std::string::npos) << base;
	EXPECT_EQ(base.find("volume"), std::string::npos) << "defaults are left out:\n" << base;
	// Each row is one edit applied alone to a fresh copy of kBase. The small fraction moves a
	// colour by 0.0000001, which a float near 0.25 still tells apart, so a description that
	// rounded its numbers would miss it.
	const struct {
		const char *what; // the change
		const char *from; // text of kBase
		const char *to;   // replaced by
	} changes[] = {
	    {"a setting", "\"fontSize\": 20", "\"fontSize\": 21"},
	    {"a small fraction", "0.25, 1]", "0.2500001, 1]"},
	    {"a child's name", "\"name\": \"C\"", "\"name\": \"E\""},
	    {"sibling order",
	     R"({"name": "B", "components": [{"Label": {"text": "hi", "fontSize": 20}}, {"AudioSource": {}}]},
		{"name": "C", "active": false, "components": [{"Image": {"color": [1, 0.5, 0.25, 1]}}]})",
	     R"({"name": "C", "active": false, "components": [{"Image": {"color": [1, 0.5, 0.25, 1]}}]},
		{"name": "B", "components": [{"Label": {"text": "hi", "fontSize": 20}}, {"AudioSource": {}}]})"},
	    {"the active flag", "\"active\": false, ", ""},
	    {"a component switched off", "{\"Label\": {\"text\": \"hi\"",
	     "{\"Label\": {\"enabled\": false, \"text\": \"hi\""},
	    {"a call's target", "\"target\": \"A/B\"", "\"target\": \"D\""},
	    {"a position", "[1, 2]", "[1, 2, 3]"},
	};
	for(const auto &c : changes) {
		SCOPED_TRACE(c.what);
		std::string json = kBase;
		// Just the first match is replaced, so the text has to be long enough to hit the spot
		// meant. A pattern that kBase no longer contains stops the test here; replace() would
		// throw on npos.
		const std::size_t at = json.find(c.from);
		ASSERT_NE(at, std::string::npos);
		json.replace(at, std::string(c.from).size(), c.to);
		EXPECT_NE(describe(json), base);
	}
}

} // namespace
