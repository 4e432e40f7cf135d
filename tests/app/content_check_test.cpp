// The content check over a small content folder: a number no double holds or lists nested without end,
// in any kind of content file, is one located problem and never an abort.
#include "app/lib/check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A content folder that checks clean: a start scene, a template, an animation, texts and layers.
class ContentCheckTest : public ::testing::Test {
protected:
	ContentCheckTest()
	{
		// mkdtemp writes the unique name into this array, so it cannot be a string literal. Each
		// test gets a folder of its own.
		char pattern[] = "/tmp/sunfield-check-XXXXXX";
		dir_ = ::mkdtemp(pattern);
		// The subfolders come first because an ofstream does not create missing directories.
		for(const char *sub : {"scenes", "templates", "anims", "strings"})
			fs::create_directories(dir_ / sub);
		write("game.json", R"({"startScene": "Menu"})");
		write("scenes/menu.json", R"({"name": "Menu", "objects": [{"name": "Title", "position": [0, 1]}]})");
		write("templates/crate.json", R"({"name": "Crate", "scale": [1, 1]})");
		write("anims/blink.json", R"({"states": [{"name": "On", "clip": "on"}],
			"clips": {"on": {"length": 1, "tracks": [{"property": "alpha", "keys": [[0, 1], [1, 0]]}]}}})");
		write("strings/en.json", R"({"hello": "Hello"})");
		write("physics.json", R"({"layers": ["Default", "Player"], "gravity": [0, 0]})");
	}
	~ContentCheckTest() override
	{
		// The error code keeps a failed removal from throwing out of the destructor.
		std::error_code ec;
		fs::remove_all(dir_, ec);
	}
	// Replaces the whole file. The temporary stream closes at the end of the statement, so the
	// text is in the file before check() reads it.
	void write(const std::string &file, const std::string &text) { std::ofstream(dir_ / file) << text; }
	std::string read(const std::string &file)
	{
		// A file that is not there reads as an empty string, which the range test takes to mean
		// that the case added it.
		std::ifstream in(dir_ / file);
		return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
	}
	// The check's report and how many problems it counted.
	std::pair<int, std::string> check()
	{
		std::ostringstream out;
		const int problems = app::checkContent(dir_, out);
		return {problems, out.str()};
	}

	fs::path dir_; // the scratch content folder
};

// The baseline for the other tests: because the untouched folder counts 0, a count of 1 there
// comes from the one file they change.
TEST_F(ContentCheckTest, AGoodFolderHasNoProblems)
{
	EXPECT_EQ(check().first, 0) << check().second;
}

TEST_F(ContentCheckTest, ANumberBeyondDoubleRangeIsLocatedInEveryKindOfFile)
{
	struct Case {
		const char *file;  // which file gets the number
		const char *text;  // its new text
		const char *where; // file and JSON pointer the report must name
	};
	// 1e400 is past the largest double, about 1.8e308. The cases also vary the sign and the
	// spelling (1E+400). Pointers count list items from 0, so /position/1 is the second
	// coordinate.
	const Case cases[] = {
	    {"game.json", R"({"startScene": "Menu", "zoom": 1e400})", "game.json:/zoom"},
	    {"scenes/other.json", R"({"name": "Other", "objects": [{"name": "Title", "position": [0, 1e400]}]})",
	     "scenes/other.json:/objects/0/position/1"},
	    {"templates/crate.json", R"({"name": "Crate", "scale": [-1e400, 1]})",
	     "templates/crate.json:/scale/0"},
	    {"anims/blink.json", R"({"states": ["On"], "clips": {"on": {"length": 1e400}}})",
	     "anims/blink.json:/clips/on/length"},
	    {"strings/en.json", R"({"hello": "Hello", "big": 1e400})", "strings/en.json:/big"},
	    {"physics.json", R"({"layers": ["Default"], "gravity": [0, 1E+400]})", "physics.json:/gravity/1"},
	};
	for(const Case &c : cases) {
		SCOPED_TRACE(c.file);
		const std::string before = read(c.file);
		write(c.file, c.text);
		const auto [problems, report] = check();
		EXPECT_EQ(problems, 1) << report;
		// The words right after the pointer pin its end: a report naming /gravity/10 would not
		// pass for /gravity/1.
		EXPECT_NE(report.find(std::string(c.where) + ": the number "), std::string::npos) << report;
		EXPECT_NE(report.find("is beyond the range of numbers"), std::string::npos) << report;
		// scenes/other.json is new, so it is removed; the rest get their old text back. Otherwise
		// this fault would be counted again in the next case.
		if(before.empty())
			fs::remove(dir_ / c.file);
		else
			write(c.file, before);
	}
}

TEST_F(ContentCheckTest, DeepNestingIsCutAtALimitWithItsPlace)
{
	// The lists reach 100,000 levels. The objects below add two levels per child, the object and
	// its children list, so 3,000 children give 6,000.
	const std::string lists = std::string(100000, '[') + std::string(100000, ']');
	std::string children;
	for(int i = 0; i < 3000; ++i)
		children += R"({"name": "C", "children": [)";
	for(int i = 0; i < 3000; ++i)
		children += "]}";
	// Only the start of the pointer is compared; its trailing slash shows that the reported place
	// lies deeper still.
	const std::pair<std::string, std::string> cases[] = {
	    {R"({"name": "Deep", "objects": [{"name": "T", "components": [{"Label": {"text": )" + lists +
	         "}}]}]}",
	     "scenes/deep.json:/objects/0/components/0/Label/text/0/0/0/"},
	    {R"({"name": "Deep", "objects": [)" + children + "]}",
	     "scenes/deep.json:/objects/0/children/0/children/0/"},
	};
	// Both cases use one file name, so the second replaces the first and each count covers a
	// single fault.
	for(const auto &[text, where] : cases) {
		write("scenes/deep.json", text);
		const auto [problems, report] = check();
		EXPECT_EQ(problems, 1) << report.substr(0, 300);
		EXPECT_NE(report.find(where), std::string::npos) << report.substr(0, 300);
		EXPECT_NE(report.find(": lists and objects nest deeper than 64 levels"), std::string::npos)
		    << report.substr(0, 300);
	}
}

} // namespace
