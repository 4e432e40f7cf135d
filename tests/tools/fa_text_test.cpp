// The Persian text build step: shaping, display order, and the fa_text tool's handling of bad tables.
#include "fa_text/shape.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// Spells a UTF-8 string as code points so a failed comparison shows exactly which glyph differs.
std::string codepoints(const std::string &utf8)
{
	// Decodes by hand and leniently, because the malformed-input test also labels its cases with
	// it. For "س", the bytes D8 B3, the lead gives length 2 and keeps 0x18. Shifting that left six
	// bits and adding 0x33 makes 0x633, printed as "U+0633 ".
	std::string out;
	for(std::size_t i = 0; i < utf8.size();) {
		const auto lead = static_cast<unsigned char>(utf8[i]);
		const int len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
		std::uint32_t cp = len == 1 ? lead : lead & (0x7F >> len);
		// The bound on `utf8.size()` stops a cut-off sequence from reading past the end: a lone D8
		// prints as "U+0018 " instead of failing.
		for(int k = 1; k < len && i + k < utf8.size(); ++k) {
			cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
		}
		char buf[16];
		std::snprintf(buf, sizeof buf, "U+%04X ", static_cast<unsigned>(cp));
		out += buf;
		i += static_cast<std::size_t>(len);
	}
	return out;
}

struct ShapeCase {
	const char *what;
	const char *logical;
	const char *stored;
};

TEST(ShapePersian, ProducesStoredGlyphsInDisplayOrder)
{
	// Glyphs in `stored` run from the left edge of the screen, so the last logical letter comes
	// first. For "سلام" that is an isolated meem, the joined lam-alef and an initial seen: four
	// letters become three glyphs. Number and Latin runs move as a block, so "روز 12" starts with
	// 12 and not 21.
	const ShapeCase cases[] = {
	    {"loading text", "در حال بارگذاری ...",
	     "... \uFBFC\uFEAD\uFE8D\uFEAC\uFB94\uFEAD\uFE8E\uFE91 \uFEDD\uFE8E\uFEA3 \uFEAD\uFEA9"},
	    {"empty", "", ""},
	    {"ASCII only, with digits and punctuation", "Day 3: Spring...", "Day 3: Spring..."},
	    {"Latin word inside Persian stays left to right", "به Sunfield خوش آمدید",
	     "\uFEAA\uFBFE\uFEAA\uFEE3\uFE81 \uFEB5\uFEEE\uFEA7 Sunfield \uFEEA\uFE91"},
	    {"digits keep their order", "روز 12", "12 \uFEAF\uFEED\uFEAD"},
	    {"Persian digits keep their order", "روز ۱۲", "\u06F1\u06F2 \uFEAF\uFEED\uFEAD"},
	    {"lam-alef ligature leaves no filler", "سلام", "\uFEE1\uFEFC\uFEB3"},
	    {"zero-width non-joiner breaks the join and is dropped", "می\u200Cخواهم",
	     "\uFEE2\uFEEB\uFE8D\uFEEE\uFEA7\uFBFD\uFEE3"},
	    {"brackets are mirrored", "(بازی)", "(\uFBFC\uFEAF\uFE8E\uFE91)"},
	    {"each line is reordered on its own", "روز\nشب", "\uFEAF\uFEED\uFEAD\n\uFE90\uFEB7"},
	};
	for(const ShapeCase &c : cases) {
		SCOPED_TRACE(c.what);
		EXPECT_EQ(codepoints(shapePersian(c.logical)), codepoints(c.stored));
	}
}

TEST(ShapePersian, RejectsMalformedUtf8)
{
	// In order: a lead byte with nothing after it, a lead followed by a plain "A", an overlong
	// spelling of "/", an encoded surrogate (U+D800), and a byte that UTF-8 never uses.
	for(const std::string &bad : {std::string("\xD8"), std::string("\xD8\x41"), std::string("\xC0\xAF"),
	                              std::string("\xED\xA0\x80"), std::string("\xFF")}) {
		SCOPED_TRACE(codepoints(bad));
		EXPECT_THROW(shapePersian(bad), std::invalid_argument);
	}
}

// Runs the built tool on a table written to a scratch folder.
class FaTextTool : public ::testing::Test {
protected:
	void SetUp() override
	{
		// The test's name is part of the folder, so two tests of this fixture don't share files.
		// Clearing it first drops whatever an interrupted run left behind.
		dir = std::filesystem::temp_directory_path() /
		      ("fa_text_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
		       ::testing::UnitTest::GetInstance()->current_test_info()->name());
		std::filesystem::remove_all(dir);
		std::filesystem::create_directories(dir);
	}
	void TearDown() override { std::filesystem::remove_all(dir); }

	// Writes `text` as the input table and runs the tool; returns its exit code and keeps stderr in `errors`.
	int run(const std::string &text)
	{
		// The temporary stream closes at the end of this statement, so the table is fully on disk
		// before the tool starts.
		std::ofstream(dir / "in.json", std::ios::binary) << text;
		// The paths are quoted for the shell because they may contain spaces. `SetUp` makes only
		// `dir`, so the tool has to create the `out` folder itself.
		const std::string cmd = std::string("'") + SUNFIELD_FA_TEXT + "' '" + (dir / "in.json").string() +
		                        "' '" + (dir / "out" / "fa.json").string() + "' 2>'" +
		                        (dir / "err.txt").string() + "'";
		const int status = std::system(cmd.c_str());
		std::ifstream err(dir / "err.txt");
		std::ostringstream buf;
		buf << err.rdbuf();
		errors = buf.str();
		// `std::system` returns a wait status, not an exit code, so it must be unpacked. -1 stands
		// for a command that did not exit normally.
		return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	}

	std::filesystem::path dir; // scratch folder for this test's input, output and stderr
	std::string errors;        // what the last run printed on stderr
};

TEST_F(FaTextTool, WritesShapedTableWithSameIdsInSameOrder)
{
	ASSERT_EQ(run(R"({"zeta": "روز", "alpha": "Day", "mid": ""})"), 0) << errors;
	std::ifstream in(dir / "out" / "fa.json");
	// `ordered_json` keeps the file's order. Plain `json` would sort the ids to alpha, mid, zeta
	// and hide a tool that reorders them, which is why the input isn't alphabetical.
	const auto out = nlohmann::ordered_json::parse(in);
	std::vector<std::string> ids;
	for(const auto &[id, text] : out.items()) {
		ids.push_back(id);
	}
	EXPECT_EQ(ids, (std::vector<std::string>{"zeta", "alpha", "mid"}));
	EXPECT_EQ(out["zeta"], "\uFEAF\uFEED\uFEAD");
	EXPECT_EQ(out["alpha"], "Day");
	EXPECT_EQ(out["mid"], "");
}

TEST_F(FaTextTool, BadTablesFailNamingFileAndId)
{
	struct BadCase {
		const char *what;
		std::string text;
		const char *mentions; // besides the file name
	};
	// The repeated id needs its own case because a plain JSON parse accepts it and silently keeps
	// a single value, losing a text.
	const BadCase cases[] = {
	    {"malformed JSON", R"({"play": "بازی",)", "parse error"},
	    {"not an object", R"(["بازی"])", "object"},
	    {"text not a string", R"({"play": "بازی", "day": 3})", "\"day\""},
	    {"same id twice", R"({"play": "بازی", "play": "خروج"})", "\"play\""},
	    {"malformed UTF-8", "{\"exit\": \"\xD8\"}", "UTF-8"},
	};
	for(const BadCase &c : cases) {
		SCOPED_TRACE(c.what);
		EXPECT_NE(run(c.text), 0);
		EXPECT_NE(errors.find((dir / "in.json").string()), std::string::npos) << errors;
		EXPECT_NE(errors.find(c.mentions), std::string::npos) << errors;
		// The cases share one folder with no cleaning between them, so an output written by one
		// bad table would fail the later cases too.
		EXPECT_FALSE(std::filesystem::exists(dir / "out" / "fa.json"));
	}
}

} // namespace
