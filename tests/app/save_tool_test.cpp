// The save tool on small saves: every command, refusals that change nothing, and a save the game has open.
#include "app/lib/save_tool.h"
#include "engine/core/log.h"
#include "engine/store/save_store.h"
#include "store/store_files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using engine::OpenReport;
using engine::SaveStore;
using namespace store_test;

// Calls the save tool's entry function in this process on a small save and checks the exit code,
// the printed text and the file left behind. SetUp writes five values and closes the store, which
// matters because the tool refuses a save that is open. Refusals are proved by comparing the
// file's bytes before and after, changes by reading the save back through SaveStore. The later
// tests compare the tool's verdict on a damaged save with what SaveStore then does, and try the
// tool on a save held open.
struct Result {
	int code;        // the exit code
	std::string out; // what it printed
	std::string err; // what it complained of
};

class SaveTool : public StoreFiles {
protected:
	void SetUp() override
	{
		StoreFiles::SetUp();
		OpenReport report;
		auto store = SaveStore::open(save, report);
		ASSERT_TRUE(store);
		store->setInt("Coin", 120);
		store->setFloat("CurHealth", 0.1f);
		store->setString("LevelName", "Map");
		store->setString("Zabane Bazi", "Farsi");
		// Set last but listed before "Zabane Bazi", so the expected listings also show that output
		// is ordered by key and not by time of writing.
		store->setInt("Pashm Day", 3);
		store->close();
	}
	Result run(std::vector<std::string> args)
	{
		// The tool takes the save's path as its first word, so callers pass just the command and
		// its arguments.
		args.insert(args.begin(), save.string());
		std::ostringstream out, err;
		const int code = app::runSaveTool(args, out, err);
		return {code, out.str(), err.str()};
	}
	// The save's values as the game reads them.
	std::vector<SaveStore::Entry> contents(const fs::path &file)
	{
		OpenReport report;
		auto store = SaveStore::open(file, report);
		// A restored or mended save would also give entries, so the outcome is checked too: the
		// file must have been sound as it stood.
		EXPECT_EQ(report.outcome, OpenReport::Outcome::Loaded);
		return store ? store->entries() : std::vector<SaveStore::Entry>{};
	}
	fs::path writeFile(const std::string &name, const std::string &text)
	{
		writeBytes(dir / name, text);
		return dir / name;
	}
};

TEST_F(SaveTool, ReadsListGetAndExport)
{
	Result all = run({"list"});
	EXPECT_EQ(all.code, app::kSaveToolOk) << all.err;
	EXPECT_EQ(all.out, "\"Coin\" int 120\n"
	                   "\"CurHealth\" float 0.1\n"
	                   "\"LevelName\" string \"Map\"\n"
	                   "\"Pashm Day\" int 3\n"
	                   "\"Zabane Bazi\" string \"Farsi\"\n");
	// The extra word narrows the list: of the five keys, just "Pashm Day" has "Pa" in it.
	EXPECT_EQ(run({"list", "Pa"}).out, "\"Pashm Day\" int 3\n");
	// get prints the bare value, without the quotes that list puts around strings.
	EXPECT_EQ(run({"get", "LevelName"}).out, "Map\n");
	EXPECT_EQ(run({"get", "CurHealth"}).out, "0.1\n");
	Result missing = run({"get", "Gold"});
	EXPECT_EQ(missing.code, app::kSaveToolNotDone);
	EXPECT_NE(missing.err.find("no key \"Gold\""), std::string::npos);
	// Each value is wrapped in its type's name, because a bare 120 would not tell an import
	// whether to store an int or a float.
	EXPECT_EQ(run({"export"}).out, "{\n"
	                               "\t\"Coin\": {\"int\": 120},\n"
	                               "\t\"CurHealth\": {\"float\": 0.1},\n"
	                               "\t\"LevelName\": {\"string\": \"Map\"},\n"
	                               "\t\"Pashm Day\": {\"int\": 3},\n"
	                               "\t\"Zabane Bazi\": {\"string\": \"Farsi\"}\n"
	                               "}\n");
	EXPECT_FALSE(fs::exists(save.string() + ".bak.new"));
}

TEST_F(SaveTool, SetAndDeleteWriteThroughTheStore)
{
	// The lowest 32-bit int is accepted, and the reply names the value it replaced.
	EXPECT_EQ(run({"set", "Coin", "int", "-2147483648"}).out, "\"Coin\" int -2147483648 (was 120)\n");
	EXPECT_EQ(run({"set", "CurHealth", "float", "87.25"}).code, app::kSaveToolOk);
	EXPECT_EQ(run({"set", "Build", "string", "خانه"}).out, "\"Build\" string \"خانه\" (new)\n");
	EXPECT_EQ(run({"delete", "Pashm Day"}).code, app::kSaveToolOk);
	EXPECT_EQ(run({"delete", "Pashm Day"}).code, app::kSaveToolNotDone) << "already gone";
	OpenReport report;
	auto store = SaveStore::open(save, report);
	ASSERT_TRUE(store);
	EXPECT_EQ(report.outcome, OpenReport::Outcome::Loaded);
	EXPECT_EQ(store->getInt("Coin"), std::numeric_limits<std::int32_t>::min());
	// 87.25 has an exact binary form, so comparing floats with == is sound here.
	EXPECT_EQ(store->getFloat("CurHealth"), 87.25f);
	EXPECT_EQ(store->getString("Build"), "خانه");
	EXPECT_FALSE(store->hasKey("Pashm Day"));
}

TEST_F(SaveTool, WrongSetTypeOrValueChangesNothing)
{
	// Some of these are well formed but still refused: 3000000000 is above the int limit of
	// 2147483647, 1e39 is above the largest float of about 3.4e38, and "float 5" for Coin would
	// change the type of a key that already holds an int.
	const std::vector<std::vector<std::string>> wrong = {
	    {"set", "Coin", "integer", "5"},
	    {"set", "Coin", "int", "12x"},
	    {"set", "Coin", "int", "3000000000"},
	    {"set", "Coin", "int", ""},
	    {"set", "Coin", "int", "1.5"},
	    {"set", "CurHealth", "float", "nan"},
	    {"set", "CurHealth", "float", "1e39"},
	    {"set", "CurHealth", "float", "inf"},
	    {"set", "Coin", "float", "5"},
	    {"set", "LevelName", "int", "5"},
	    {"set", "Coin", "int"},
	};
	// Comparing bytes rather than values also catches a file that was rewritten with the same
	// contents.
	const std::string before = readBytes(save);
	for(const auto &args : wrong) {
		SCOPED_TRACE(testing::PrintToString(args));
		Result r = run(args);
		EXPECT_EQ(r.code, app::kSaveToolUsage);
		EXPECT_NE(r.err, "");
		EXPECT_EQ(readBytes(save), before);
	}
}

TEST_F(SaveTool, ExportThenImportGivesTheSameSave)
{
	{
		OpenReport report;
		auto store = SaveStore::open(save, report);
		// Quotes and the line break need escaping in JSON, and / and ~ have a meaning of their own
		// in the paths the tool uses in its complaints.
		store->setString("key \"with\" / and ~", "line\nbreak");
		// 1e-40 lies below the smallest normal float, about 1.2e-38, and the next value is the
		// lowest finite one. Both come back equal only if the export prints enough digits.
		store->setFloat("Tiny", 1e-40f);
		store->setFloat("Edge", -3.4028235e38f);
	}
	const fs::path exported = writeFile("export.json", run({"export"}).out);
	const fs::path other = dir / "other.db";
	std::ostringstream out, err;
	// Called directly because run() is tied to the fixture's own save, while this import must
	// create a save that does not exist yet.
	ASSERT_EQ(app::runSaveTool({other.string(), "import", exported.string()}, out, err), app::kSaveToolOk)
	    << err.str();
	const auto a = contents(save), b = contents(other);
	// The loop indexes both lists by a's size, so a difference in length has to stop the test
	// here.
	ASSERT_EQ(a.size(), b.size());
	for(std::size_t i = 0; i < a.size(); ++i) {
		EXPECT_EQ(a[i].key, b[i].key);
		EXPECT_EQ(a[i].kind, b[i].kind) << a[i].key;
		EXPECT_EQ(a[i].i, b[i].i) << a[i].key;
		EXPECT_EQ(a[i].f, b[i].f) << a[i].key;
		EXPECT_EQ(a[i].s, b[i].s) << a[i].key;
	}

	// An import replaces everything: keys it does not name are gone.
	Result r = run({"import", writeFile("small.json", R"({"Coin": {"int": 7}})").string()});
	EXPECT_EQ(r.code, app::kSaveToolOk) << r.err;
	const auto now = contents(save);
	// The five values from SetUp and the three added above are reduced to the one the import
	// names.
	ASSERT_EQ(now.size(), 1u);
	EXPECT_EQ(now[0].key, "Coin");
	EXPECT_EQ(now[0].i, 7);
}

TEST_F(SaveTool, MalformedImportIsRefusedWithNothingChanged)
{
	// Complaints about a value give its JSON path, in which a / inside a key is written ~1, so
	// "a/b" appears as /a~1b. 1e400 is too large even for a double and fails in parsing, while
	// 1e39 fits a double but not a float and is refused for its key. In the last case the good
	// first entry must not be stored either.
	const struct {
		const char *json;
		const char *says; // part of the complaint: where, or what
	} bad[] = {
	    {R"({"Coin": {"int": 1},)", "line 1"},
	    {"", "line 1"},
	    {R"({"Coin": {"int": 1e400}})", "overflow"},
	    {R"([{"Coin": 1}])", "top level"},
	    {R"({"Coin": 120})", "/Coin: must be an object"},
	    {R"({"Coin": {"int": 1, "float": 1}})", "/Coin: must be an object"},
	    {R"({"Coin": {"long": 1}})", "unknown type \"long\""},
	    {R"({"Coin": {"int": 2147483648}})", "/Coin/int: 2147483648"},
	    {R"({"Coin": {"int": 1.5}})", "/Coin/int"},
	    {R"({"CurHealth": {"float": "1"}})", "/CurHealth/float"},
	    {R"({"CurHealth": {"float": 1e39}})", "/CurHealth/float"},
	    {R"({"LevelName": {"string": 5}})", "/LevelName/string"},
	    {R"({"a/b": {"string": 5}})", "/a~1b/string"},
	    {R"({"Coin": {"int": 1}, "Coin": {"int": 2}})", "/Coin: the key appears twice"},
	    {R"({"Good": {"int": 1}, "Bad": {"int": "x"}})", "/Bad/int"},
	};
	const std::string before = readBytes(save);
	for(const auto &b : bad) {
		SCOPED_TRACE(b.json);
		Result r = run({"import", writeFile("in.json", b.json).string()});
		EXPECT_EQ(r.code, app::kSaveToolUsage);
		EXPECT_NE(r.err.find(b.says), std::string::npos) << r.err;
		EXPECT_NE(r.err.find("nothing was changed"), std::string::npos);
		EXPECT_EQ(readBytes(save), before);
	}
	// An import file that does not exist gives the same exit code as a malformed one.
	Result none = run({"import", (dir / "absent.json").string()});
	EXPECT_EQ(none.code, app::kSaveToolUsage);
	EXPECT_EQ(readBytes(save), before);
}

TEST_F(SaveTool, CheckSaysWhatTheGameWouldDoAndDamageIsNeverWritten)
{
	// gameDoes also steers the checks below: Loaded expects exit code Ok from check, while any
	// other outcome expects NotDone and has the other commands tried and refused.
	const struct {
		const char *what;
		std::function<void(const fs::path &)> damage; // done to the sound save (which has no backup)
		bool backup;                                  // a sound backup sits beside it
		std::vector<const char *> says;               // lines check prints
		OpenReport::Outcome gameDoes;                 // what the game's start then did
	} cases[] = {
	    {"sound",
	     [](const fs::path &) {},
	     true,
	     {"sound, 5 values", "backup", "load it as it is"},
	     OpenReport::Outcome::Loaded},
	    {"garbage, with a backup",
	     [](const fs::path &f) { writeBytes(f, std::string(5000, 'z')); },
	     true,
	     {"damaged (not an SQLite database)", ".bak: sound", "move it aside and restore the backup"},
	     OpenReport::Outcome::RestoredBackup},
	    {"empty, with a backup",
	     [](const fs::path &f) { writeBytes(f, ""); },
	     true,
	     {"empty (0 bytes)", "restore the backup"},
	     OpenReport::Outcome::RestoredBackup},
	    {"cut short, no backup",
	     [](const fs::path &f) { writeBytes(f, readBytes(f).substr(0, 50)); },
	     false,
	     {"damaged (too short", ".bak: none", "aside and start a new game"},
	     OpenReport::Outcome::NewGameAfterDamage},
	    {"one unreadable value",
	     [](const fs::path &f) { ASSERT_EQ(rawQuery(f, "UPDATE kv SET i = 'x' WHERE key = 'Coin'"), ""); },
	     false,
	     {"1 unreadable values (\"Coin\"), 4 values read", "keep a copy of the file aside"},
	     OpenReport::Outcome::Mended},
	};
	for(const auto &c : cases) {
		SCOPED_TRACE(c.what);
		fs::remove_all(dir);
		fs::create_directories(dir);
		// Called again by hand, since the folder with the save from the first SetUp has just been
		// removed.
		SetUp();
		// Done before the damage, so the copy is a sound one. Without a backup in the case, any
		// that SetUp left is removed, as it would turn a new game into a restore.
		if(c.backup)
			fs::copy_file(save, save.string() + ".bak", fs::copy_options::overwrite_existing);
		else
			fs::remove(save.string() + ".bak");
		c.damage(save);
		const std::string bytes = readBytes(save);

		Result check = run({"check"});
		EXPECT_EQ(check.code,
		          c.gameDoes == OpenReport::Outcome::Loaded ? app::kSaveToolOk : app::kSaveToolNotDone);
		for(const char *line : c.says)
			EXPECT_NE(check.out.find(line), std::string::npos) << line << "\n" << check.out;
		if(c.gameDoes != OpenReport::Outcome::Loaded) {
			// Reading is refused as well as writing, even in the case where four of the five
			// values can still be read.
			for(const auto &args : std::vector<std::vector<std::string>>{
			        {"set", "Coin", "int", "1"}, {"delete", "Coin"}, {"list"}, {"export"}}) {
				Result r = run(args);
				EXPECT_EQ(r.code, app::kSaveToolNotDone) << args[0];
				EXPECT_NE(r.err.find("not sound"), std::string::npos) << r.err;
			}
			Result r = run({"import", writeFile("in.json", R"({"Coin": {"int": 1}})").string()});
			EXPECT_EQ(r.code, app::kSaveToolNotDone);
		}
		EXPECT_EQ(readBytes(save), bytes) << "neither check nor a refused command touched it";
		// Moving a damaged save aside is left to the game's start, so no such file may exist after
		// the tool has run.
		for(const auto &file : fs::directory_iterator(dir))
			EXPECT_EQ(file.path().string().find(".damaged-"), std::string::npos) << file.path();

		engine::log::Sink loud = engine::log::setSink([](engine::log::Level, std::string_view) {});
		OpenReport report;
		// This open may move, restore or mend the file, so it comes after the byte comparison. It
		// gives a store in every case, even for garbage without a backup.
		EXPECT_TRUE(SaveStore::open(save, report));
		engine::log::setSink(std::move(loud));
		EXPECT_EQ(report.outcome, c.gameDoes) << "the game did what check said";
	}
}

TEST_F(SaveTool, ASaveTheGameHasOpenIsNotTouched)
{
	// The game, in a process of its own, holds the save until told to quit.
	int ready[2], quit[2];
	ASSERT_EQ(pipe(ready), 0);
	ASSERT_EQ(pipe(quit), 0);
	// No store is open in this process at this point: an SQLite connection must not be carried
	// across a fork.
	const pid_t game = fork();
	ASSERT_GE(game, 0);
	if(game == 0) {
		OpenReport report;
		auto store = SaveStore::open(save, report);
		// The answer is sent even when the open failed, so the parent fails on 'n' instead of
		// waiting for a byte that never comes.
		char c = store ? 'y' : 'n';
		if(write(ready[1], &c, 1) != 1 || read(quit[0], &c, 1) < 0)
			_exit(2);
		// _exit runs no destructors, so the store is let go by hand. It also keeps the child from
		// going on with the parent's tests.
		store->abandon();
		_exit(0);
	}
	char c = 0;
	// Waits until the child has the save open. Without this the commands below could run first and
	// find the save free.
	ASSERT_EQ(read(ready[0], &c, 1), 1);
	ASSERT_EQ(c, 'y');
	const std::string before = readBytes(save);
	for(const auto &args :
	    std::vector<std::vector<std::string>>{{"set", "Coin", "int", "1"}, {"list"}, {"check"}}) {
		Result r = run(args);
		EXPECT_EQ(r.code, app::kSaveToolInUse) << args[0];
		EXPECT_NE((r.err + r.out).find("open in the game"), std::string::npos) << r.err << r.out;
	}
	EXPECT_EQ(readBytes(save), before);
	ASSERT_EQ(write(quit[1], "q", 1), 1);
	int status = 0;
	// Once the child has been waited for it no longer holds the save, so the next command must
	// succeed.
	ASSERT_EQ(waitpid(game, &status, 0), game);
	EXPECT_EQ(run({"set", "Coin", "int", "1"}).code, app::kSaveToolOk) << "the game has quit";

	// The same in this process: a store that is open here is refused too.
	OpenReport report;
	auto store = SaveStore::open(save, report);
	ASSERT_TRUE(store);
	EXPECT_EQ(run({"get", "Coin"}).code, app::kSaveToolInUse);
}

} // namespace
