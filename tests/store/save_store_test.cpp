/*
 * Tests a key-value save store from the inside out: values held in memory, the timing of flushes,
 * then real files that get locked, refused, damaged or restored from a backup. The file tests
 * write through a store, let go of it, and open the same path again, judging the result by the
 * open report, the reread values and raw queries or bytes of the file. Faults come from a second
 * SQLite connection or from FaultVfs beneath the store, and damage is done while no store has the
 * file open. Table-driven file tests wipe the folder before each case, because a leftover backup
 * or set-aside file would change what the next open does.
 */
#include "engine/core/log.h"
#include "engine/store/save_store.h"
#include "store/fault_vfs.h"
#include "store/store_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

using engine::OpenReport;
using engine::SaveStore;
using engine::WriteProblem;
using Outcome = OpenReport::Outcome;
using namespace store_test;

// The two ends at which int reads and addInt saturate.
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

// Collects log lines for the length of a test instead of printing them.
struct LogCapture {
	// Each line is stored as a string of its own, since the sink is handed just a view of the
	// text.
	std::vector<std::pair<engine::log::Level, std::string>> lines; // everything logged, in order
	engine::log::Sink previous;                                    // the sink to put back
	LogCapture()
	{
		// The sink holds a pointer to this object, so a capture must stay where it was built for
		// as long as it is installed.
		previous = engine::log::setSink(
		    [this](engine::log::Level level, std::string_view text) { lines.emplace_back(level, text); });
	}
	// Without this the logger would go on calling into a destroyed object after the test. Nested
	// captures unwind correctly because each one restores what it found.
	~LogCapture() { engine::log::setSink(std::move(previous)); }
	int count(engine::log::Level level) const
	{
		int n = 0;
		for(const auto &line : lines)
			n += line.first == level;
		return n;
	}
	// Matches any part of a line, so tests can look for a path or a key without fixing the wording
	// around it.
	bool mentions(const std::string &text) const
	{
		for(const auto &line : lines)
			if(line.second.find(text) != std::string::npos)
				return true;
		return false;
	}
};

// One row of the table: after `write`, the same key is read through all the getters, so a case
// also pins what the kinds that were not written return.
struct ReadCase {
	const char *what;                       // what the case shows
	std::function<void(SaveStore &)> write; // writes before reading
	const char *key;                        // the key read back
	// Tells a missing key from a stored 0 or empty string, which the getters alone can't do.
	bool has;
	std::int32_t asInt;
	float asFloat;
	const char *asString;
};

TEST(SaveStoreValues, ReadsFollowTheLastWrittenKind)
{
	// The last write decides the kind as well as the value. "string then int" leaves 5 for the
	// number reads and an empty string for getString, so nothing of "hi" survives. The saturating
	// cases use 3e9, which is beyond the int maximum of 2147483647.
	const ReadCase cases[] = {
	    {"missing key", [](SaveStore &) {}, "Gold", false, 0, 0.0f, ""},
	    {"int 0 reads 0.0 as a float", [](SaveStore &s) { s.setInt("Gold", 0); }, "Gold", true, 0, 0.0f, ""},
	    {"negative int converts", [](SaveStore &s) { s.setInt("Debt", -7); }, "Debt", true, -7, -7.0f, ""},
	    {"float truncates toward zero", [](SaveStore &s) { s.setFloat("T", -2.75f); }, "T", true, -2, -2.75f,
	     ""},
	    {"positive float truncates", [](SaveStore &s) { s.setFloat("T", 2.99f); }, "T", true, 2, 2.99f, ""},
	    {"huge float saturates", [](SaveStore &s) { s.setFloat("Far", 3e9f); }, "Far", true, kIntMax, 3e9f,
	     ""},
	    {"huge negative float saturates", [](SaveStore &s) { s.setFloat("Far", -3e9f); }, "Far", true,
	     kIntMin, -3e9f, ""},
	    {"string reads no number", [](SaveStore &s) { s.setString("Name", "12"); }, "Name", true, 0, 0.0f,
	     "12"},
	    {"empty string is still a key", [](SaveStore &s) { s.setString("Note", ""); }, "Note", true, 0, 0.0f,
	     ""},
	    {"string then int", [](SaveStore &s) { s.setString("X", "hi"), s.setInt("X", 5); }, "X", true, 5,
	     5.0f, ""},
	    {"int then float", [](SaveStore &s) { s.setInt("X", 5), s.setFloat("X", 0.5f); }, "X", true, 0, 0.5f,
	     ""},
	    {"float then string", [](SaveStore &s) { s.setFloat("X", 1.5f), s.setString("X", "a"); }, "X", true,
	     0, 0.0f, "a"},
	    {"trailing space is another key", [](SaveStore &s) { s.setInt("Pashm Day ", 3); }, "Pashm Day", false,
	     0, 0.0f, ""},
	    {"trailing space key reads back",
	     [](SaveStore &s) { s.setInt("Pashm Day", 1), s.setInt("Pashm Day ", 3); }, "Pashm Day ", true, 3,
	     3.0f, ""},
	    {"keys are case-sensitive", [](SaveStore &s) { s.setInt("day", 4); }, "Day", false, 0, 0.0f, ""},
	    {"hyphen is part of the key", [](SaveStore &s) { s.setInt("Pashm-Day", 2); }, "Pashm Day", false, 0,
	     0.0f, ""},
	};
	for(const ReadCase &c : cases) {
		SCOPED_TRACE(c.what);
		// A new store for each case, as several of them share a key such as "X" or "Gold".
		auto store = SaveStore::inMemory();
		c.write(*store);
		EXPECT_EQ(store->hasKey(c.key), c.has);
		EXPECT_EQ(store->getInt(c.key), c.asInt);
		// Exact comparison is right here: a stored float must come back unchanged, and the ints in
		// the table are small enough to convert without rounding.
		EXPECT_EQ(store->getFloat(c.key), c.asFloat);
		EXPECT_EQ(store->getString(c.key), c.asString);
	}
}

TEST(SaveStoreValues, AddHelpersReadModifyWriteAndSaturate)
{
	auto store = SaveStore::inMemory();
	// A missing key counts as 0, so this is 0 + 5; the next call gives 5 - 8 = -3.
	EXPECT_EQ(store->addInt("Gold", 5), 5);
	EXPECT_EQ(store->addInt("Gold", -8), -3);
	EXPECT_EQ(store->getInt("Gold"), -3);

	store->setFloat("Mix", 2.75f);
	// addInt reads the float as an int first: 2.75 truncates to 2, and 2 + 1 = 3. Adding before
	// truncating would also give 3, so the next line checks the stored value too.
	EXPECT_EQ(store->addInt("Mix", 1), 3);
	EXPECT_EQ(store->getFloat("Mix"), 3.0f) << "addInt stores an int";

	store->setInt("Top", kIntMax - 1);
	// The true sum is four past the maximum; plain int addition would overflow, which is undefined
	// behaviour in C++.
	EXPECT_EQ(store->addInt("Top", 5), kIntMax);
	store->setInt("Bottom", kIntMin + 1);
	EXPECT_EQ(store->addInt("Bottom", -5), kIntMin);

	store->setInt("Half", 2);
	EXPECT_EQ(store->addFloat("Half", 0.5f), 2.5f);
	// The stored 2.5 truncates to 2 when read as an int.
	EXPECT_EQ(store->getInt("Half"), 2) << "addFloat stores a float";
	EXPECT_EQ(store->addFloat("New", -0.25f), -0.25f);
	// Five sets and six adds, so an add counts as one write and the reads count as none. A call
	// added above changes this number.
	EXPECT_EQ(store->writeCount(), 11u);
}

TEST(SaveStoreValues, ManyKeysAllFoundAfterTheTableGrows)
{
	auto store = SaveStore::inMemory();
	// Enough keys to make the table grow many times over; all are written before the first is
	// read, so early entries have to survive every later growth.
	const int count = 5000;
	for(int i = 0; i < count; ++i)
		store->setInt("Plot " + std::to_string(i), i * 3);
	for(int i = 0; i < count; ++i) {
		ASSERT_EQ(store->getInt("Plot " + std::to_string(i)), i * 3) << i;
		// The same key with a space at its end must miss even in a full table, so a lookup has to
		// compare whole keys.
		ASSERT_FALSE(store->hasKey("Plot " + std::to_string(i) + " "));
	}
	EXPECT_FALSE(store->hasKey("Plot " + std::to_string(count)));
}

TEST(SaveStoreValues, OnlyRealChangesAreDirty)
{
	auto store = SaveStore::inMemory();
	EXPECT_FALSE(store->dirty());
	store->setInt("A", 0); // a new key is a change even at the default value
	EXPECT_TRUE(store->dirty());
	ASSERT_TRUE(store->flush());
	EXPECT_FALSE(store->dirty());
	// Writing the value a key already has, or adding 0 to it, must not cause another flush.
	store->setInt("A", 0);
	store->addInt("A", 0);
	EXPECT_FALSE(store->dirty());
	// The kind is part of what is saved: int 0 and float 0.0 read alike as numbers but still count
	// as different.
	store->setFloat("A", 0.0f); // same number, other kind
	EXPECT_TRUE(store->dirty());
}

TEST(SaveStoreTick, FlushesAtMostTwoSecondsLateEvenWhenIdle)
{
	auto store = SaveStore::inMemory();
	// A tick with nothing to write; it must not start the wait for the change that follows.
	store->tick(10.0);
	store->setInt("A", 1);
	store->tick(10.5); // first tick that sees the change starts the wait
	// The wait began at 10.5 and ends at 12.5, so 12.4 is still too early. The times around the
	// limit, 10.5, 12.5 and 14.5, are exact in binary, so the two-second comparison is not blurred
	// by rounding.
	store->tick(12.4);
	EXPECT_TRUE(store->dirty());
	store->tick(12.5);
	EXPECT_FALSE(store->dirty());

	store->setInt("A", 2);
	store->tick(13.0);
	EXPECT_TRUE(store->dirty()) << "only 0.5 s since the last flush";
	// Two seconds after the flush at 12.5. The change was first seen at 13.0, so a wait counted
	// from there would have lasted until 15.0.
	store->tick(14.5);
	EXPECT_FALSE(store->dirty());

	store->tick(100.0); // a long quiet spell
	store->setInt("A", 3);
	store->tick(100.02);
	EXPECT_FALSE(store->dirty()) << "the last flush was long ago, so the change goes out at once";
}

class SaveStoreFile : public StoreFiles {};

TEST_F(SaveStoreFile, ValuesSurviveCloseAndReopen)
{
	// Long enough to span several database pages of the usual 4096 bytes.
	const std::string longText(10000, 'x');
	OpenReport report;
	{
		// The inner scope destroys this store before the second open, as one file can't be open in
		// two stores at once.
		auto store = openSave(report);
		ASSERT_TRUE(store);
		EXPECT_EQ(report.outcome, Outcome::Fresh);
		EXPECT_EQ(report.message, "");
		store->setInt("Pashm Day", 1);
		store->setInt("Pashm Day ", 2);
		// A key full of SQL syntax has to be stored as plain data; pasted into a statement it
		// would end the string early.
		store->setInt("'); DROP TABLE kv; --", kIntMin);
		store->setInt("Max", kIntMax);
		store->setFloat("Tenth", 0.1f);
		// A subnormal float, below the smallest normal one of about 1.2e-38; it is lost if any
		// step on the way to disk and back flushes such values to zero.
		store->setFloat("Tiny", 1e-40f);
		store->setFloat("Edge", std::numeric_limits<float>::max());
		store->setFloat("Half", 2.5f);
		store->setString("it's", "روز خوش");
		store->setString("Long", longText);
		store->setString("Empty", "");
		// A change of kind must replace the old row entirely, so that after loading the string
		// reads empty and the int reads 7.
		store->setString("Kind", "was a string");
		store->setInt("Kind", 7);
		store->close();
	}
	auto store = openSave(report);
	ASSERT_TRUE(store);
	EXPECT_EQ(report.outcome, Outcome::Loaded);
	EXPECT_EQ(report.message, "");
	EXPECT_EQ(store->getInt("Pashm Day"), 1);
	EXPECT_EQ(store->getInt("Pashm Day "), 2);
	EXPECT_EQ(store->getInt("'); DROP TABLE kv; --"), kIntMin);
	EXPECT_EQ(store->getInt("Max"), kIntMax);
	EXPECT_EQ(store->getFloat("Tenth"), 0.1f);
	EXPECT_EQ(store->getFloat("Tiny"), 1e-40f);
	EXPECT_EQ(store->getFloat("Edge"), std::numeric_limits<float>::max());
	EXPECT_EQ(store->getFloat("Half"), 2.5f) << "still a float, not truncated";
	EXPECT_EQ(store->getString("it's"), "روز خوش");
	EXPECT_EQ(store->getString("Long"), longText);
	EXPECT_TRUE(store->hasKey("Empty"));
	EXPECT_EQ(store->getString("Kind"), "");
	EXPECT_EQ(store->getInt("Kind"), 7);
	EXPECT_FALSE(store->hasKey("Pashm-Day"));
}

TEST_F(SaveStoreFile, AbandonKeepsExactlyWhatWasFlushed)
{
	OpenReport report;
	{
		auto store = openSave(report);
		ASSERT_TRUE(store);
		store->setInt("Gold", 10);
		store->setString("Name", "Pashm");
		ASSERT_TRUE(store->flush());
		// Written after the flush, so these two changes exist in memory alone when the store is
		// abandoned.
		store->setInt("Gold", 99);
		store->setInt("Unsaved", 1);
		EXPECT_TRUE(store->dirty());
		// Needed because a store that is simply destroyed closes itself and writes its pending
		// changes.
		store->abandon();
	}
	auto store = openSave(report);
	ASSERT_TRUE(store);
	EXPECT_EQ(report.outcome, Outcome::Loaded);
	EXPECT_EQ(store->getInt("Gold"), 10);
	EXPECT_EQ(store->getString("Name"), "Pashm");
	EXPECT_FALSE(store->hasKey("Unsaved"));
}

TEST_F(SaveStoreFile, SameFileIsNeverOpenTwiceAtOnce)
{
	OpenReport report;
	auto first = openSave(report);
	ASSERT_TRUE(first);
	first->setInt("A", 1);
	{
		LogCapture log;
		OpenReport second;
		// The path is spelled differently from `save` but leads to the same file, so comparing the
		// spelling alone would not catch it.
		EXPECT_EQ(SaveStore::open(dir / "." / "save.db", second), nullptr);
		EXPECT_NE(second.message, "");
	}
	// Gives up the file as well as the unwritten change: the next open succeeds and finds no "A".
	// The close further down must release the file in the same way.
	first->abandon();
	auto again = openSave(report);
	ASSERT_TRUE(again);
	EXPECT_FALSE(again->hasKey("A"));
	again->close();
	EXPECT_TRUE(openSave(report));
}

TEST_F(SaveStoreFile, ZeroByteFileStartsFresh)
{
	// With no backup beside it, an empty file counts as a new save and not as damage, so there is
	// no message and nothing is set aside.
	writeBytes(save, "");
	OpenReport report;
	auto store = openSave(report);
	ASSERT_TRUE(store);
	EXPECT_EQ(report.outcome, Outcome::Fresh);
	EXPECT_EQ(report.message, "");
	EXPECT_TRUE(report.setAside.empty());
	store->setInt("A", 1);
	store->close();
	EXPECT_EQ(openSave(report)->getInt("A"), 1);
}

// A way to make flushes fail, and to undo it.
struct FlushFault {
	const char *what;
	WriteProblem problem; // how the store names it
	// Needed for faults that take effect when the file is opened; the others start once the store
	// is already open.
	bool fromTheStart;    // the fault is there before the save is opened
	// The returned function must be called once, after the failures have been checked and before
	// the retry.
	std::function<std::function<void()>(const fs::path &)> inject; // starts the fault; returns its end
};

TEST_F(SaveStoreFile, FailedFlushKeepsEverythingAndRetries)
{
	// Works on the save through a second connection and keeps it open until the returned function
	// has run the undo statement. That function also closes the connection, so a second call would
	// use a closed handle.
	auto connect = [](const fs::path &file, const char *sql, const char *undo) {
		sqlite3 *db = nullptr;
		EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
		EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
		return std::function<void()>([db, undo] {
			EXPECT_EQ(sqlite3_exec(db, undo, nullptr, nullptr, nullptr), SQLITE_OK);
			sqlite3_close(db);
		});
	};
	// Built before any store, since SQLite picks its file layer when a file is opened, and
	// destroyed after them all, since their open files still call into it.
	FaultVfs vfs(dir);
	auto fault = [&vfs](FaultVfs::Fault f) {
		return [&vfs, f](const fs::path &) {
			vfs.fault = f;
			return std::function<void()>([&vfs] { vfs.fault = FaultVfs::Fault::None; });
		};
	};
	// BEGIN IMMEDIATE takes the write lock but still lets others read, which the raw queries below
	// depend on. In the trigger case, RAISE(ABORT) undoes just the failing statement, so the store
	// has to roll back the rest of the batch itself. Read-only is decided at open, so once that
	// fault ends the store needs a newly opened file before its retry can succeed.
	const FlushFault faults[] = {
	    {"another writer holds the lock", WriteProblem::InUse, false,
	     [&](const fs::path &f) { return connect(f, "BEGIN IMMEDIATE", "ROLLBACK"); }},
	    {"a write fails halfway through the batch", WriteProblem::Refused, false,
	     [&](const fs::path &f) {
		     return connect(f,
		                    "CREATE TRIGGER full BEFORE INSERT ON kv WHEN NEW.key = 'm' "
		                    "BEGIN SELECT RAISE(ABORT, 'no room for m'); END",
		                    "DROP TRIGGER full");
	     }},
	    {"the disk is full", WriteProblem::DiskFull, false, fault(FaultVfs::Fault::DiskFull)},
	    {"the save is read-only", WriteProblem::ReadOnly, true, fault(FaultVfs::Fault::ReadOnly)},
	};
	for(const FlushFault &f : faults) {
		SCOPED_TRACE(f.what);
		fs::remove_all(dir);
		fs::create_directories(dir);
		OpenReport report;
		{
			// Leaves one row, a = 1, on disk, the state that a failed batch must not disturb.
			auto first = openSave(report);
			ASSERT_TRUE(first);
			first->setInt("a", 1);
			first->close();
		}
		std::function<void()> end;
		if(f.fromTheStart)
			end = f.inject(save);
		auto store = openSave(report);
		ASSERT_TRUE(store);
		EXPECT_EQ(report.outcome, Outcome::Loaded);
		if(!f.fromTheStart)
			end = f.inject(save);
		// One changed key and two new ones, so a partly written batch would show either in the
		// value of "a" or in the row count.
		store->setInt("a", 2);
		store->setInt("m", 3);
		store->setString("z", "zed");
		// Installed after the open, so the count below covers the failing flushes alone.
		LogCapture log;
		EXPECT_FALSE(store->flush());
		EXPECT_FALSE(store->flush(true));
		EXPECT_EQ(log.count(engine::log::Level::Error), 1) << "a failing streak is logged once";
		EXPECT_TRUE(log.mentions(save.string()));
		EXPECT_EQ(store->writeProblem(), f.problem);
		EXPECT_NE(store->writeError(), "");
		// Both failed flushes must leave the list of pending keys whole, because the retry has
		// nothing else to work from.
		EXPECT_EQ(store->unsavedKeys(), (std::vector<std::string>{"a", "m", "z"}));
		EXPECT_EQ(store->getInt("a"), 2);
		EXPECT_EQ(store->getString("z"), "zed");
		// Reads the file through a separate connection, since the store itself answers from memory
		// and would report 2.
		EXPECT_EQ(rawQuery(save, "SELECT i FROM kv WHERE key = 'a'"), "1") << "the failed batch left no part";
		EXPECT_EQ(rawQuery(save, "SELECT count(*) FROM kv"), "1");

		end();
		// Nothing is set again in between, so all three values come from the batch the store kept.
		EXPECT_TRUE(store->flush()) << "the retry after the fault is gone writes everything";
		EXPECT_FALSE(store->dirty());
		EXPECT_EQ(store->writeProblem(), WriteProblem::None);
		store->close();
		auto reopened = openSave(report);
		ASSERT_TRUE(reopened);
		EXPECT_EQ(reopened->getInt("a"), 2);
		EXPECT_EQ(reopened->getInt("m"), 3);
		EXPECT_EQ(reopened->getString("z"), "zed");
	}
}

TEST_F(SaveStoreFile, ClosingWithUnwrittenChangesLogsTheirKeys)
{
	FaultVfs vfs(dir);
	OpenReport report;
	auto store = openSave(report);
	ASSERT_TRUE(store);
	store->setInt("kept", 1);
	// Makes "kept" safe on disk before the fault, so the reopened save can show that the failed
	// close harmed nothing older.
	ASSERT_TRUE(store->flush());
	vfs.fault = FaultVfs::Fault::DiskFull;
	store->setInt("Coin", 50);
	store->setString("LevelName", "Map");
	LogCapture log;
	store->close();
	// Lifted before the reopen, which would otherwise run into the same fault.
	vfs.fault = FaultVfs::Fault::None;
	EXPECT_TRUE(log.mentions("'Coin', 'LevelName'")) << "the log names every key that was not written";
	auto reopened = openSave(report);
	ASSERT_TRUE(reopened);
	EXPECT_EQ(reopened->getInt("kept"), 1);
	EXPECT_FALSE(reopened->hasKey("Coin"));
}

TEST_F(SaveStoreFile, LockedSaveIsRefusedNotTreatedAsDamaged)
{
	OpenReport report;
	openSave(report)->setInt("Gold", 5); // closed by the destructor
	// Taken while no one has the file open, to show later that the refused open changed nothing.
	const std::string before = readBytes(save);
	sqlite3 *other = nullptr;
	ASSERT_EQ(sqlite3_open(save.c_str(), &other), SQLITE_OK);
	// In SQLite's WAL mode BEGIN EXCLUSIVE alone still lets readers in; the exclusive locking mode
	// is what shuts other connections out completely.
	ASSERT_EQ(
	    sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
	    SQLITE_OK);
	{
		LogCapture log;
		EXPECT_EQ(SaveStore::open(save, report), nullptr);
		EXPECT_NE(report.message, "");
		// Tells a save that is busy from one that is damaged; treating it as damaged would move a
		// sound file out of its owner's hands.
		EXPECT_TRUE(report.inUse);
		EXPECT_TRUE(SaveStore::check(save).inUse);
	}
	// Closing ends the open transaction and frees the lock, so the same save can be loaded
	// normally below.
	sqlite3_close(other);
	EXPECT_EQ(readBytes(save), before);
	auto store = openSave(report);
	ASSERT_TRUE(store);
	EXPECT_EQ(report.outcome, Outcome::Loaded);
	EXPECT_EQ(store->getInt("Gold"), 5);
}

class SaveStoreBackup : public StoreFiles {
protected:
	// Opens a copy of the backup, so the backup itself stays as it is.
	std::unique_ptr<SaveStore> openBackupCopy()
	{
		fs::path copy = dir / "copy.db";
		// copy_file reports an error if the target exists, and a test may call this several times.
		fs::remove(copy);
		fs::copy_file(dir / "save.db.bak", copy);
		OpenReport report;
		auto store = SaveStore::open(copy, report);
		// A backup is a complete save of its own and must load without any repair.
		EXPECT_EQ(report.outcome, Outcome::Loaded);
		return store;
	}
};

TEST_F(SaveStoreBackup, TakenByTheFlushAfterARequest)
{
	const fs::path backup = dir / "save.db.bak";
	OpenReport report;
	auto store = openSave(report);
	ASSERT_TRUE(store);
	store->setInt("Gold", 10);
	EXPECT_FALSE(fs::exists(backup)) << "nothing before the flush";
	ASSERT_TRUE(store->flush());
	// No request was made: a flush that finds no backup takes one.
	ASSERT_TRUE(fs::exists(backup)) << "the first good file is kept";
	EXPECT_EQ(openBackupCopy()->getInt("Gold"), 10);

	store->setInt("Gold", 20);
	store->setInt("Day", 1); // the store gives no key a meaning of its own
	ASSERT_TRUE(store->flush());
	// The save now holds 20, but an ordinary flush leaves an existing backup alone.
	EXPECT_EQ(openBackupCopy()->getInt("Gold"), 10);

	store->requestBackup();
	store->setInt("Gold", 30);
	ASSERT_TRUE(store->flush());
	auto copy = openBackupCopy();
	// The backup is taken after the batch is written, so it holds 30 from this very flush and not
	// the 20 from before.
	EXPECT_EQ(copy->getInt("Gold"), 30);
	EXPECT_EQ(copy->getInt("Day"), 1);
}

TEST_F(SaveStoreBackup, LoadedSaveWithoutBackupGetsOne)
{
	OpenReport report;
	// The temporary store writes its change as it is destroyed at the end of the statement, so the
	// file is free again for the lines below.
	openSave(report)->setInt("Gold", 7);
	fs::remove(dir / "save.db.bak");
	auto store = openSave(report);
	// The backup is there right after opening, with no set or flush in between.
	ASSERT_TRUE(fs::exists(dir / "save.db.bak"));
	EXPECT_EQ(openBackupCopy()->getInt("Gold"), 7);
}

// Makes a real save with enough rows to span many pages; when `withBackup`, a day change leaves a backup
// holding Gold = 100, and Gold is 200 in the save itself.
void makeSave(const fs::path &file, bool withBackup)
{
	OpenReport report;
	auto store = SaveStore::open(file, report);
	ASSERT_TRUE(store);
	// About 40,000 bytes of text, some ten pages of 4096 bytes, so that the cuts and the
	// overwritten page below hit real rows.
	for(int i = 0; i < 400; ++i)
		store->setString("row" + std::to_string(i), std::string(100, static_cast<char>('a' + i % 26)));
	store->setInt("Day", 1);
	store->setInt("Gold", 100);
	// No backup exists yet, so this flush takes one with Gold at 100. The 200 below is written
	// without a request and stays out of it, which lets a test tell from Gold alone which file was
	// loaded.
	ASSERT_TRUE(store->flush());
	store->setInt("Gold", 200);
	store->close();
	fs::path backup = file;
	backup += ".bak";
	// Done after the close, since closing flushes, and a flush that finds no backup would make a
	// new one.
	if(!withBackup)
		fs::remove(backup);
	ASSERT_EQ(fs::exists(backup), withBackup);
}

// A way to damage a real save file in place.
struct Damage {
	const char *what;
	// Runs on a closed save, so the change is not overwritten by a store that still has the file
	// open.
	std::function<void(const fs::path &)> apply;
};

class SaveStoreDamage : public SaveStoreBackup {};

TEST_F(SaveStoreDamage, DamagedSaveIsKeptAsideAndRecovered)
{
	auto cut = [](std::size_t keep) {
		return [keep](const fs::path &f) { writeBytes(f, readBytes(f).substr(0, keep)); };
	};
	// The cases range from bytes that are no database at all to sound databases that are not this
	// store's. A cut to 4096 bytes keeps the first page, whose header still describes a longer
	// file, while a cut to 50 ends inside SQLite's 100-byte header.
	const Damage damages[] = {
	    {"garbage bytes", [](const fs::path &f) { writeBytes(f, std::string(5000, '\x5a') + "not a save"); }},
	    {"cut to half",
	     [](const fs::path &f) { writeBytes(f, readBytes(f).substr(0, readBytes(f).size() / 2)); }},
	    {"cut to one page", cut(4096)},
	    {"cut inside the header", cut(50)},
	    {"page overwritten",
	     [](const fs::path &f) {
		     std::string bytes = readBytes(f);
		     // Overwrites bytes 12296 to 12687, which lie in the fourth page. The first page and
		     // its header stay intact, so the damage shows only to a check that looks past them.
		     for(std::size_t i = 3 * 4096 + 8; i < 3 * 4096 + 400; ++i)
			     bytes[i] = static_cast<char>(i * 37);
		     writeBytes(f, bytes);
	     }},
	    {"a foreign SQLite file",
	     [](const fs::path &f) {
		     // The old file has to go first, or the statements would run inside the real save
		     // instead of making a new database.
		     fs::remove(f);
		     EXPECT_EQ(rawQuery(f, "CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('shopping')"),
		               "");
	     }},
	    {"our id but another table layout",
	     [](const fs::path &f) {
		     fs::remove(f);
		     EXPECT_EQ(rawQuery(f, "PRAGMA journal_mode = WAL"), "wal");
		     // The id and version match but the table has a single `value` column, so the store
		     // must look at the layout too before it accepts the file.
		     EXPECT_EQ(rawQuery(f, "PRAGMA application_id = 1397115972; PRAGMA user_version = 1;"
		                           "CREATE TABLE kv(key TEXT PRIMARY KEY, value BLOB)"),
		               "");
	     }},
	};
	for(bool withBackup : {true, false}) {
		for(const Damage &damage : damages) {
			SCOPED_TRACE(std::string(damage.what) + (withBackup ? ", with a backup" : ", no backup"));
			fs::remove_all(dir);
			fs::create_directories(dir);
			makeSave(save, withBackup);
			damage.apply(save);
			// A leftover write-ahead log could bring back pages that the damage removed, and the
			// case would no longer test what its name says.
			ASSERT_FALSE(fs::exists(save.string() + "-wal"));
			// Read before the open, because recovery puts another file in this place.
			const std::string damagedBytes = readBytes(save);

			LogCapture log;
			OpenReport report;
			auto store = openSave(report);
			ASSERT_TRUE(store);
			EXPECT_EQ(report.outcome, withBackup ? Outcome::RestoredBackup : Outcome::NewGameAfterDamage);
			EXPECT_NE(report.message, "");
			EXPECT_TRUE(log.mentions(save.string())) << "the log names the file";
			ASSERT_FALSE(report.setAside.empty());
			EXPECT_EQ(report.setAside.parent_path(), dir);
			// rfind with position 0 can match nowhere but at the start, so this checks the prefix
			// and leaves the rest of the name free.
			EXPECT_EQ(report.setAside.filename().string().rfind("save.db.damaged-", 0), 0u);
			EXPECT_EQ(readBytes(report.setAside), damagedBytes) << "the damaged file is kept byte for byte";

			// The backup gives 100, so the later 200 is lost; without a backup the key is missing
			// and reads as 0.
			EXPECT_EQ(store->getInt("Gold"), withBackup ? 100 : 0);
			EXPECT_EQ(store->hasKey("row399"), withBackup);
			store->setInt("After", 1);
			store->close();
			auto reopened = openSave(report);
			ASSERT_TRUE(reopened);
			// Recovery has to be finished after one round: a second open must find nothing left to
			// repair.
			EXPECT_EQ(report.outcome, Outcome::Loaded) << "the recovered save is sound";
			EXPECT_EQ(reopened->getInt("After"), 1);
		}
	}
}

TEST_F(SaveStoreDamage, EmptyOrVanishedSaveGoesBackToTheBackup)
{
	const Damage damages[] = {
	    {"zero-length", [](const fs::path &f) { writeBytes(f, ""); }},
	    {"gone", [](const fs::path &f) { fs::remove(f); }},
	};
	for(const Damage &damage : damages) {
		SCOPED_TRACE(damage.what);
		fs::remove_all(dir);
		fs::create_directories(dir);
		makeSave(save, true);
		damage.apply(save);
		// Recorded before the open, which creates a save at this path in both cases.
		const bool hadFile = fs::exists(save);
		LogCapture log;
		OpenReport report;
		auto store = openSave(report);
		ASSERT_TRUE(store);
		// Unlike an empty file with no backup, which starts fresh, the backup here shows that a
		// game existed, so it is brought back and reported.
		EXPECT_EQ(report.outcome, Outcome::RestoredBackup);
		EXPECT_NE(report.message, "");
		EXPECT_EQ(store->getInt("Gold"), 100);
		EXPECT_EQ(report.setAside.empty(), !hadFile) << "an empty file is kept aside too";
		// The next day's backup is taken from the restored game, never from an empty one.
		store->requestBackup();
		store->setInt("Day", 2);
		ASSERT_TRUE(store->flush());
		store->close();
		EXPECT_EQ(openBackupCopy()->getInt("Gold"), 100);
	}
}

TEST_F(SaveStoreDamage, AnUnreadableValueCostsOnlyItsKey)
{
	// The statements show the row format: `kind` says which column holds the value, 1 for the
	// float in `f` and 2 for the string in `s`, while the untouched int row uses `i`. Each one
	// leaves a well-formed database, so the fault can be found only by checking the value itself:
	// 5000000000 does not fit 32 bits, and 1e300 is far beyond the float maximum of about 3.4e38.
	const struct {
		const char *what;
		const char *sql; // spoils the row of key 'Gold'
	} rows[] = {
	    {"an int beyond 32 bits", "UPDATE kv SET i = 5000000000 WHERE key = 'Gold'"},
	    {"an int that is text", "UPDATE kv SET i = 'lots' WHERE key = 'Gold'"},
	    {"an int that is NULL", "UPDATE kv SET i = NULL WHERE key = 'Gold'"},
	    {"a NULL float", "UPDATE kv SET kind = 1, i = NULL, f = NULL WHERE key = 'Gold'"},
	    {"a float beyond float range", "UPDATE kv SET kind = 1, i = NULL, f = 1e300 WHERE key = 'Gold'"},
	    {"a string that is a blob", "UPDATE kv SET kind = 2, i = NULL, s = x'00ff' WHERE key = 'Gold'"},
	    {"an unknown kind", "UPDATE kv SET kind = 7 WHERE key = 'Gold'"},
	    {"a kind that is text", "UPDATE kv SET kind = 'int' WHERE key = 'Gold'"},
	};
	for(const auto &row : rows) {
		SCOPED_TRACE(row.what);
		fs::remove_all(dir);
		fs::create_directories(dir);
		makeSave(save, true);
		ASSERT_EQ(rawQuery(save, row.sql), "");
		const std::string damagedBytes = readBytes(save);

		LogCapture log;
		OpenReport report;
		auto store = openSave(report);
		ASSERT_TRUE(store);
		// The save is mended in place instead of being replaced by the backup, which would also
		// undo every later change to the other keys.
		EXPECT_EQ(report.outcome, Outcome::Mended);
		EXPECT_NE(report.message, "");
		EXPECT_EQ(report.lostKeys, std::vector<std::string>{"Gold"});
		EXPECT_TRUE(log.mentions("'Gold'")) << "the log names the key";
		EXPECT_FALSE(store->hasKey("Gold")) << "the key reads as missing";
		// 399 % 26 is 9, so the last row is a hundred times the letter 'j'.
		EXPECT_EQ(store->getString("row399"), std::string(100, static_cast<char>('a' + 399 % 26)))
		    << "everything else is kept";
		EXPECT_EQ(store->getInt("Day"), 1);
		ASSERT_FALSE(report.setAside.empty());
		EXPECT_EQ(readBytes(report.setAside), damagedBytes) << "the original is kept byte for byte";

		// A new day in this session does not replace the backup, which still holds the lost value.
		store->requestBackup();
		store->setInt("Day", 2);
		ASSERT_TRUE(store->flush());
		store->close();
		EXPECT_EQ(openBackupCopy()->getInt("Gold"), 100);

		auto reopened = openSave(report);
		ASSERT_TRUE(reopened);
		// The lost key is not reported a second time.
		EXPECT_EQ(report.outcome, Outcome::Loaded) << "the unreadable row is gone, the save is sound again";
		EXPECT_EQ(reopened->getInt("Day"), 2);
	}
}

TEST_F(SaveStoreDamage, BadBackupMeansANewGameAndBothFilesStay)
{
	makeSave(save, true);
	const fs::path backup = save.string() + ".bak";
	// Spoiled along with the save, so neither file can be loaded and a new game is all that is
	// left.
	writeBytes(backup, "junk");
	writeBytes(save, "more junk, longer than a header would ever be........................................"
	                 "...................................................");
	LogCapture log;
	OpenReport report;
	auto store = openSave(report);
	ASSERT_TRUE(store);
	EXPECT_EQ(report.outcome, Outcome::NewGameAfterDamage);
	EXPECT_EQ(readBytes(report.setAside).substr(0, 9), "more junk");
	EXPECT_EQ(readBytes(report.backupAside), "junk") << "the unusable backup is kept aside as well";
	EXPECT_FALSE(store->hasKey("Gold"));

	// A second damage keeps the first set-aside file too.
	store->abandon();
	// The store was abandoned first, so this write does not compete with an open save.
	writeBytes(save, std::string(200, 'q'));
	OpenReport second;
	ASSERT_TRUE(openSave(second));
	// Each set-aside file needs a name of its own, even when two are made within moments; a reused
	// name would overwrite the first one.
	EXPECT_NE(second.setAside, report.setAside);
	EXPECT_EQ(readBytes(second.setAside), std::string(200, 'q'));
	EXPECT_EQ(readBytes(report.setAside).substr(0, 9), "more junk");
	EXPECT_EQ(readBytes(report.backupAside), "junk");
}

} // namespace
