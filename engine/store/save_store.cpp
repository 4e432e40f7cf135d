#include "engine/store/save_store.h"

#include "engine/core/log.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace engine {

namespace {

// Marks our files in the SQLite header (bytes 68..71), so a foreign database is told apart cheaply.
constexpr std::uint32_t kApplicationId = 0x53464C44; // "SFLD"
// The layout of the kv table; bump when it changes.
constexpr int kFormatVersion = 1;
// How long a flush waits for a lock held by someone else, in milliseconds.
constexpr int kBusyTimeoutMs = 100;
// The smallest key table, in slots (a power of two).
constexpr std::size_t kMinSlots = 64;

const std::string kEmptyString;

// The empty save: our id and version in the header, and the one table.
std::string createSchemaSql()
{
	return "BEGIN;"
	       "PRAGMA application_id = " +
	       std::to_string(kApplicationId) + ";PRAGMA user_version = " + std::to_string(kFormatVersion) +
	       ";CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, i INTEGER, f REAL, s "
	       "TEXT) "
	       "WITHOUT ROWID;COMMIT;";
}

// Every column is written, so a replace is an upsert (and measurably faster than ON CONFLICT).
const char *const kUpsert = "INSERT OR REPLACE INTO kv(key, kind, i, f, s) VALUES(?1, ?2, ?3, ?4, ?5)";
// Removes one key's row.
const char *const kDelete = "DELETE FROM kv WHERE key = ?1";

// Saves open in this process, by absolute path, so one file never has two stores at once.
std::mutex g_openMutex;
std::set<std::string> g_openFiles;

std::uint64_t hashKey(std::string_view key)
{
	return std::hash<std::string_view>{}(key);
}

std::string openKeyFor(const fs::path &file)
{
	std::error_code ec;
	fs::path absolute = fs::absolute(file, ec);
	if(ec)
		absolute = file;
	fs::path canonical = fs::weakly_canonical(absolute, ec);
	return (ec ? absolute : canonical).string();
}

fs::path withSuffix(const fs::path &file, std::string_view suffix)
{
	fs::path out = file;
	out += std::string(suffix);
	return out;
}

std::uintmax_t fileSize(const fs::path &file)
{
	std::error_code ec;
	std::uintmax_t size = fs::file_size(file, ec);
	return ec ? 0 : size;
}

bool fileExists(const fs::path &file)
{
	std::error_code ec;
	return fs::exists(file, ec);
}

void removeQuietly(const fs::path &file)
{
	std::error_code ec;
	fs::remove(file, ec);
}

// Removes a scratch database together with the journal files SQLite may have left beside it.
void removeWithCompanions(const fs::path &file)
{
	removeQuietly(file);
	removeQuietly(withSuffix(file, "-wal"));
	removeQuietly(withSuffix(file, "-shm"));
	removeQuietly(withSuffix(file, "-journal"));
}

std::string describe(int rc, sqlite3 *db)
{
	std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
	return text + " (code " + std::to_string(rc) + ")";
}

bool isDamageCode(int rc)
{
	int primary = rc & 0xff;
	return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// Runs SQL with no parameters (pragmas, schema); returns the SQLite result code.
int run(sqlite3 *db, const char *sql)
{
	return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Owns a prepared statement for the length of a scope.
struct Statement {
	sqlite3_stmt *stmt = nullptr; // the statement, null when preparing failed
	int rc = SQLITE_OK;           // the result of preparing it
	Statement(sqlite3 *db, const char *sql) { rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
	~Statement() { sqlite3_finalize(stmt); }
	Statement(const Statement &) = delete;
	Statement &operator=(const Statement &) = delete;
};

std::string columnText(sqlite3_stmt *stmt, int column)
{
	const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
	return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
	            : std::string();
}

std::string timestamp()
{
	std::time_t now = std::time(nullptr);
	std::tm local{};
	localtime_r(&now, &local);
	std::array<char, 32> text{};
	std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
	return text.data();
}

std::int32_t truncateToInt(float value)
{
	if(std::isnan(value))
		return 0;
	if(value >= 2147483648.0f)
		return std::numeric_limits<std::int32_t>::max();
	if(value < -2147483648.0f)
		return std::numeric_limits<std::int32_t>::min();
	return static_cast<std::int32_t>(value);
}

std::int32_t saturatingAdd(std::int32_t a, std::int32_t b)
{
	std::int64_t sum = std::int64_t{a} + b;
	if(sum > std::numeric_limits<std::int32_t>::max())
		return std::numeric_limits<std::int32_t>::max();
	if(sum < std::numeric_limits<std::int32_t>::min())
		return std::numeric_limits<std::int32_t>::min();
	return static_cast<std::int32_t>(sum);
}

const char *const kRestoredMessage =
    "Your save was damaged, so the game went back to its latest backup; some recent progress may be lost.";
const char *const kNewGameMessage = "Your save was damaged and no usable backup was found, so a new game was "
                                    "started; the damaged file was kept.";

} // namespace

// Reading, checking, creating and setting aside save files; a friend so it can fill a store's values.
struct SaveStoreFiles {
	enum class Verdict { Ok, Damaged, Unavailable };
	// The result of checking one file.
	struct Inspection {
		Verdict verdict = Verdict::Unavailable; // whether the file is usable
		std::string reason;                     // why not, for the log
		sqlite3 *db = nullptr;                  // the open, checked database when Ok
		std::vector<SaveStore::Node> nodes;     // every readable value it holds when Ok
		std::vector<std::string> badKeys;       // keys whose stored value could not be read, when Ok
		std::vector<std::string> badTextKeys;   // those of them stored as text, so a delete by key names them
		bool oddKeys = false; // some row's key is not text (a blob, a number, NULL): in badKeys as text only
		bool busy = false;    // Unavailable because another connection holds a lock
	};

	// Checks the SQLite header bytes without letting SQLite touch the file: magic, WAL mode, our id.
	static Inspection checkHeader(const fs::path &file)
	{
		Inspection out;
		std::ifstream in(file, std::ios::binary);
		if(!in) {
			out.reason = "cannot read the file";
			return out;
		}
		std::array<unsigned char, 100> header{};
		in.read(reinterpret_cast<char *>(header.data()), header.size());
		out.verdict = Verdict::Damaged;
		if(in.gcount() < static_cast<std::streamsize>(header.size())) {
			out.reason = "too short to be a save (" + std::to_string(in.gcount()) + " bytes)";
			return out;
		}
		if(std::memcmp(header.data(), "SQLite format 3", 16) != 0) {
			out.reason = "not an SQLite database";
			return out;
		}
		std::uint32_t id = (std::uint32_t{header[68]} << 24) | (std::uint32_t{header[69]} << 16) |
		                   (std::uint32_t{header[70]} << 8) | std::uint32_t{header[71]};
		if(id != kApplicationId) {
			out.reason = "an SQLite database from something else (application id " + std::to_string(id) + ")";
			return out;
		}
		if(header[18] != 2 || header[19] != 2) {
			out.reason = "not in write-ahead-log mode, so not written by this game";
			return out;
		}
		out.verdict = Verdict::Ok;
		return out;
	}

	static Inspection fail(Inspection &&out, Verdict verdict, std::string reason)
	{
		if(out.db)
			sqlite3_close_v2(out.db);
		out.db = nullptr;
		out.nodes.clear();
		out.badKeys.clear();
		out.badTextKeys.clear();
		out.oddKeys = false;
		out.verdict = verdict;
		out.reason = std::move(reason);
		return std::move(out);
	}

	static Inspection failSql(Inspection &&out, int rc, const char *what)
	{
		std::string reason = std::string(what) + ": " + describe(rc, out.db);
		const bool busy = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
		Inspection failed =
		    fail(std::move(out), isDamageCode(rc) ? Verdict::Damaged : Verdict::Unavailable, reason);
		failed.busy = busy;
		return failed;
	}

	// One row's value, or nothing when its kind or value column is not what the kind needs.
	static std::optional<SaveStore::Node> readRow(sqlite3_stmt *row)
	{
		using Kind = SaveStore::Kind;
		if(sqlite3_column_type(row, 1) != SQLITE_INTEGER)
			return std::nullopt;
		SaveStore::Node entry;
		const std::int64_t kind = sqlite3_column_int64(row, 1);
		if(kind == static_cast<int>(Kind::Int)) {
			// The type is asked first: reading a value may convert it.
			if(sqlite3_column_type(row, 2) != SQLITE_INTEGER)
				return std::nullopt;
			const std::int64_t value = sqlite3_column_int64(row, 2);
			if(value < std::numeric_limits<std::int32_t>::min() ||
			   value > std::numeric_limits<std::int32_t>::max())
				return std::nullopt;
			entry.kind = Kind::Int;
			entry.i = static_cast<std::int32_t>(value);
		} else if(kind == static_cast<int>(Kind::Float)) {
			const int type = sqlite3_column_type(row, 3);
			const double value = sqlite3_column_double(row, 3);
			// NaN is stored as NULL; a finite number beyond float range was never written by a float.
			const bool fits = !std::isfinite(value) || std::fabs(value) <= std::numeric_limits<float>::max();
			if((type != SQLITE_FLOAT && type != SQLITE_INTEGER) || !fits)
				return std::nullopt;
			entry.kind = Kind::Float;
			entry.f = static_cast<float>(value);
		} else if(kind == static_cast<int>(Kind::String)) {
			if(sqlite3_column_type(row, 4) != SQLITE_TEXT)
				return std::nullopt;
			entry.kind = Kind::String;
			entry.s = columnText(row, 4);
		} else {
			return std::nullopt;
		}
		return entry;
	}

	// Opens an existing file and checks everything: header, integrity, schema and every value.
	// A file that fails is closed without a checkpoint, so its bytes stay as they were.
	static Inspection inspect(const fs::path &file)
	{
		Inspection out = checkHeader(file);
		if(out.verdict != Verdict::Ok)
			return out;
		out.verdict = Verdict::Unavailable;
		int rc = sqlite3_open_v2(file.c_str(), &out.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
		if(rc != SQLITE_OK)
			return failSql(std::move(out), rc, "cannot open");
		sqlite3_extended_result_codes(out.db, 1);
		sqlite3_db_config(out.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
		sqlite3_busy_timeout(out.db, kBusyTimeoutMs);

		{
			Statement check(out.db, "PRAGMA integrity_check");
			if(check.rc != SQLITE_OK)
				return failSql(std::move(out), check.rc, "integrity check");
			rc = sqlite3_step(check.stmt);
			if(rc != SQLITE_ROW)
				return failSql(std::move(out), rc, "integrity check");
			std::string first = columnText(check.stmt, 0);
			if(first != "ok")
				return fail(std::move(out), Verdict::Damaged, "integrity check: " + first);
		}
		{
			Statement version(out.db, "PRAGMA user_version");
			if(version.rc != SQLITE_OK || (rc = sqlite3_step(version.stmt)) != SQLITE_ROW)
				return failSql(std::move(out), version.rc != SQLITE_OK ? version.rc : rc,
				               "reading the version");
			int found = sqlite3_column_int(version.stmt, 0);
			if(found != kFormatVersion)
				return fail(std::move(out), Verdict::Damaged,
				            "format version " + std::to_string(found) + ", this game reads " +
				                std::to_string(kFormatVersion));
		}
		{
			Statement columns(out.db, "PRAGMA table_info(kv)");
			if(columns.rc != SQLITE_OK)
				return failSql(std::move(out), columns.rc, "reading the schema");
			const std::array<const char *, 5> expected = {"key", "kind", "i", "f", "s"};
			std::size_t count = 0;
			while((rc = sqlite3_step(columns.stmt)) == SQLITE_ROW) {
				std::string name = columnText(columns.stmt, 1);
				bool primary = sqlite3_column_int(columns.stmt, 5) != 0;
				if(count >= expected.size() || name != expected[count] || primary != (count == 0))
					return fail(std::move(out), Verdict::Damaged,
					            "table kv has an unexpected column '" + name + "'");
				++count;
			}
			if(rc != SQLITE_DONE)
				return failSql(std::move(out), rc, "reading the schema");
			if(count != expected.size())
				return fail(std::move(out), Verdict::Damaged,
				            count == 0 ? std::string("no kv table")
				                       : "table kv has " + std::to_string(count) + " columns");
		}
		{
			Statement rows(out.db, "SELECT key, kind, i, f, s FROM kv");
			if(rows.rc != SQLITE_OK)
				return failSql(std::move(out), rows.rc, "reading values");
			while((rc = sqlite3_step(rows.stmt)) == SQLITE_ROW) {
				const bool textKey = sqlite3_column_type(rows.stmt, 0) == SQLITE_TEXT;
				std::string key = columnText(rows.stmt, 0);
				std::optional<SaveStore::Node> entry = readRow(rows.stmt);
				if(!entry || !textKey) {
					// One unreadable value costs that key, not the whole save.
					if(textKey)
						out.badTextKeys.push_back(key);
					else
						out.oddKeys = true;
					out.badKeys.push_back(std::move(key));
					continue;
				}
				entry->key = std::move(key);
				out.nodes.push_back(std::move(*entry));
			}
			if(rc != SQLITE_DONE)
				return failSql(std::move(out), rc, "reading values");
		}
		sqlite3_db_config(out.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
		out.verdict = Verdict::Ok;
		return out;
	}

	// Builds an empty save beside `file` and moves it into place, so a crash never leaves half a file.
	static bool createFresh(const fs::path &file, std::string &reason)
	{
		fs::path scratch = withSuffix(file, ".new");
		removeWithCompanions(scratch);
		sqlite3 *db = nullptr;
		int rc = sqlite3_open_v2(scratch.c_str(), &db,
		                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
		if(rc == SQLITE_OK)
			rc = run(db, "PRAGMA journal_mode = WAL");
		if(rc == SQLITE_OK)
			rc = run(db, createSchemaSql().c_str());
		if(rc != SQLITE_OK) {
			reason = "cannot create " + scratch.string() + ": " + describe(rc, db);
			sqlite3_close_v2(db);
			removeWithCompanions(scratch);
			return false;
		}
		rc = sqlite3_close(db); // checkpoints, so everything is in the main file
		if(rc != SQLITE_OK) {
			reason = "cannot finish " + scratch.string() + ": " + sqlite3_errstr(rc);
			return false;
		}
		clearJournals(file);
		std::error_code ec;
		fs::rename(scratch, file, ec);
		if(ec) {
			reason = "cannot move " + scratch.string() + " into place: " + ec.message();
			removeWithCompanions(scratch);
			return false;
		}
		return true;
	}

	// A journal left without its database would be replayed into the next file of that name: drop it.
	static void clearJournals(const fs::path &file)
	{
		fs::path wal = withSuffix(file, "-wal");
		if(fileSize(wal) > 0)
			log::warn("save store: removing " + wal.string() + ", a journal without its save file");
		removeQuietly(wal);
		removeQuietly(withSuffix(file, "-shm"));
	}

	// An unused name beside `file` for keeping a damaged copy of it.
	static fs::path asideName(const fs::path &file)
	{
		fs::path base = withSuffix(file, ".damaged-" + timestamp());
		fs::path target = base;
		for(int n = 2; fileExists(target); ++n)
			target = withSuffix(base, "-" + std::to_string(n));
		return target;
	}

	// Moves a damaged file (with its journal) to an unused name beside it. Returns the new name, or
	// empty if it could not be moved, in which case the file must not be replaced.
	static fs::path setAside(const fs::path &file, std::string &reason)
	{
		const fs::path target = asideName(file);
		std::error_code ec;
		fs::rename(file, target, ec);
		if(ec) {
			reason = "cannot move it aside: " + ec.message();
			return {};
		}
		for(const char *journal : {"-wal", "-journal"}) {
			fs::path from = withSuffix(file, journal);
			if(fileSize(from) > 0)
				fs::rename(from, withSuffix(target, journal), ec);
			else
				removeQuietly(from);
		}
		removeQuietly(withSuffix(file, "-shm"));
		return target;
	}

	// Copies a file (with its journal) byte for byte to an unused name beside it, leaving it in place.
	// Returns the copy's name, or empty (and nothing left behind) if it could not be copied.
	static fs::path copyAside(const fs::path &file, std::string &reason)
	{
		const fs::path target = asideName(file);
		std::error_code ec;
		fs::copy_file(file, target, ec);
		const fs::path wal = withSuffix(file, "-wal");
		if(!ec && fileSize(wal) > 0)
			fs::copy_file(wal, withSuffix(target, "-wal"), ec);
		if(ec) {
			reason = "cannot keep a copy of it: " + ec.message();
			removeQuietly(target);
			removeQuietly(withSuffix(target, "-wal"));
			return {};
		}
		return target;
	}

	// Copies the backup next to `file` (as <file>.new) and checks the copy; the backup itself is never
	// opened. Ok leaves the checked copy there; Damaged and Unavailable leave nothing.
	static Verdict stageBackup(const fs::path &file, std::string &reason)
	{
		fs::path backup = withSuffix(file, ".bak");
		fs::path scratch = withSuffix(file, ".new");
		removeWithCompanions(scratch);
		std::error_code ec;
		fs::copy_file(backup, scratch, fs::copy_options::overwrite_existing, ec);
		if(ec) {
			reason = "cannot copy the backup: " + ec.message();
			removeWithCompanions(scratch);
			return Verdict::Unavailable;
		}
		Inspection copy = inspect(scratch);
		if(copy.verdict != Verdict::Ok) {
			reason = copy.reason;
			removeWithCompanions(scratch);
			return copy.verdict;
		}
		sqlite3_close(copy.db);
		return Verdict::Ok;
	}

	// What a look at a save and its backup found. Looking changes nothing but a scratch copy of the backup.
	struct Look {
		enum class Save { Missing, Empty, Readable, Damaged, Unreadable };
		Save save = Save::Missing; // the state of the save file itself
		Inspection found;          // its inspection: open and filled when Readable, the reason otherwise
		bool backupExists = false; // <file>.bak is there
		Verdict backup = Verdict::Unavailable; // the backup's state, when it was looked at
		std::string backupReason;              // why the backup cannot be used, when it cannot
		bool backupLooked = false;             // the backup was looked at (only when the save needs it)
	};

	// Whether the start-up rules look at the backup for a save in this state.
	static bool needsBackup(Look::Save save)
	{
		return save == Look::Save::Missing || save == Look::Save::Empty || save == Look::Save::Damaged;
	}

	// Looks at the save, and at its backup when the save needs it (or always, for a check).
	static Look look(const fs::path &file, bool alwaysBackup = false)
	{
		Look out;
		out.backupExists = fileExists(withSuffix(file, ".bak"));
		if(!fileExists(file)) {
			out.save = Look::Save::Missing;
		} else if(fileSize(file) == 0 && fileSize(withSuffix(file, "-wal")) == 0) {
			out.save = Look::Save::Empty;
		} else {
			out.found = inspect(file);
			out.save = out.found.verdict == Verdict::Ok        ? Look::Save::Readable
			           : out.found.verdict == Verdict::Damaged ? Look::Save::Damaged
			                                                   : Look::Save::Unreadable;
		}
		if((alwaysBackup || needsBackup(out.save)) && out.backupExists) {
			out.backup = stageBackup(file, out.backupReason);
			out.backupLooked = true;
		}
		return out;
	}

	// The start-up rules: what opening a save does with what the look found. Nullopt: it refuses.
	static std::optional<OpenReport::Outcome> decide(const Look &l)
	{
		using Outcome = OpenReport::Outcome;
		using Save = Look::Save;
		const bool needed = needsBackup(l.save) && l.backupLooked;
		if(l.save == Save::Unreadable || (needed && l.backup == Verdict::Unavailable))
			return std::nullopt; // a file that cannot be read now is not damaged: nothing is replaced
		if(l.save == Save::Readable)
			return l.found.badKeys.empty() ? Outcome::Loaded : Outcome::Mended;
		if(needed && l.backup == Verdict::Ok)
			return Outcome::RestoredBackup; // a damaged, empty or vanished save with a good backup
		if(l.save != Save::Damaged && !l.backupExists)
			return Outcome::Fresh; // nothing was ever saved here
		return Outcome::NewGameAfterDamage;
	}

	// Locks <file>.lock for as long as the returned descriptor stays open, so a second process (another
	// copy of the game, the save tool) never opens the save meanwhile. -1 with `inUse` when someone else
	// holds it; -1 alone when no lock file can be made (a read-only folder), where nothing can be written.
	static int lockSave(const fs::path &file, bool &inUse)
	{
		inUse = false;
		const fs::path lock = withSuffix(file, ".lock");
		const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
		if(fd < 0) {
			log::warn("save store: cannot make " + lock.string() + ": " + std::strerror(errno) +
			          "; opening without it");
			return -1;
		}
		if(::flock(fd, LOCK_EX | LOCK_NB) != 0) {
			inUse = errno == EWOULDBLOCK;
			::close(fd);
			return -1;
		}
		return fd;
	}

	// This process's hold on one save: its entry in the in-process list of open saves and <file>.lock.
	struct Claim {
		std::string key;        // the entry in the in-process list
		int fd = -1;            // the locked lock file, -1 when none
		bool held = false;      // the save is ours to open
		bool inProcess = false; // not held: a store in this process has it open
		explicit Claim(const fs::path &file) : key(openKeyFor(file))
		{
			{
				std::lock_guard lock(g_openMutex);
				inProcess = !g_openFiles.insert(key).second;
			}
			if(inProcess)
				return;
			bool inUse = false;
			fd = lockSave(file, inUse);
			held = !inUse;
			if(!held) {
				std::lock_guard lock(g_openMutex);
				g_openFiles.erase(key);
			}
		}
		~Claim()
		{
			if(fd >= 0)
				::close(fd);
			if(held) {
				std::lock_guard lock(g_openMutex);
				g_openFiles.erase(key);
			}
		}
		Claim(const Claim &) = delete;
		Claim &operator=(const Claim &) = delete;
		// Hands the hold to a store, which lets it go as it closes.
		void giveTo(SaveStore &store)
		{
			store.openKey_ = std::move(key);
			store.lockFd_ = fd;
			fd = -1;
			held = false;
		}
	};

	// Gives the checked database and its values to a new store; its unreadable rows are removed by the
	// first flush when `dropBadRows`.
	static std::unique_ptr<SaveStore> adopt(const fs::path &file, Inspection &&found, bool dropBadRows,
	                                        std::string &reason)
	{
		std::unique_ptr<SaveStore> store(new SaveStore());
		store->file_ = file;
		store->db_ = found.db;
		for(SaveStore::Node &node : found.nodes)
			store->add(std::move(node));
		if(dropBadRows) {
			// A key that is not text could share its text with a readable key: those rows go by their type.
			store->pendingDeletes_ = found.badTextKeys;
			store->dropOddKeys_ = found.oddKeys;
		}
		found.nodes.clear();
		found.db = nullptr;
		if(!store->prepare(reason)) {
			store->abandon();
			return nullptr;
		}
		return store;
	}
};

namespace {

const char *const kMendedMessage = "Part of your save could not be read: those values start again from zero; "
                                   "everything else was kept, and so was a copy of the original file.";

std::string joinKeys(const std::vector<std::string> &keys, std::size_t most = 20)
{
	std::string out;
	for(std::size_t i = 0; i < keys.size() && i < most; ++i)
		out += (i ? ", '" : "'") + keys[i] + "'";
	if(keys.size() > most)
		out += " and " + std::to_string(keys.size() - most) + " more";
	return out;
}

} // namespace

std::unique_ptr<SaveStore> SaveStore::open(const fs::path &file, OpenReport &report, OpenMode mode)
{
	using Verdict = SaveStoreFiles::Verdict;
	using Outcome = OpenReport::Outcome;
	using Save = SaveStoreFiles::Look::Save;
	report = OpenReport{};
	const std::string where = file.string();
	auto unavailable = [&](const std::string &reason) -> std::unique_ptr<SaveStore> {
		report.message =
		    "The save could not be opened; check that no other copy of the game is running and that "
		    "the save folder can be written to.";
		log::error("save store: " + where + ": " + reason);
		return nullptr;
	};

	std::error_code ec;
	if(file.has_parent_path())
		fs::create_directories(file.parent_path(), ec);
	SaveStoreFiles::Claim claim(file);
	if(!claim.held) {
		report.inUse = true;
		report.message = claim.inProcess ? "The save is already open in this game."
		                                 : "The save is open in another copy of the game or another program.";
		log::error("save store: " + where + (claim.inProcess ? " is already open" : " is open elsewhere"));
		return nullptr;
	}
	auto refuse = [&](const std::string &reason) {
		removeWithCompanions(withSuffix(file, ".new"));
		return unavailable(reason);
	};

	SaveStoreFiles::Look look = SaveStoreFiles::look(file);
	const std::optional<Outcome> decided = SaveStoreFiles::decide(look);
	if(!decided) {
		report.inUse = look.found.busy;
		return refuse(look.save == Save::Unreadable ? look.found.reason : look.backupReason);
	}
	report.outcome = *decided;
	if(mode == OpenMode::AsItIs && report.outcome != Outcome::Loaded &&
	   !(report.outcome == Outcome::Fresh && look.save == Save::Missing)) {
		if(look.found.db) {
			sqlite3_db_config(look.found.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
			sqlite3_close(look.found.db);
		}
		removeWithCompanions(withSuffix(file, ".new"));
		report.message = "The save is not sound, so it was left as it is.";
		return nullptr;
	}
	const fs::path backup = withSuffix(file, ".bak");
	std::string reason;
	bool mayReplaceBackup = true;
	SaveStoreFiles::Inspection found = std::move(look.found);
	const std::string damage = look.save == Save::Empty     ? std::string("an empty file")
	                           : look.save == Save::Missing ? std::string("missing")
	                                                        : found.reason;

	if(report.outcome == Outcome::Mended) {
		// The original is kept as it is; the values that could not be read go, the rest stays.
		report.setAside = SaveStoreFiles::copyAside(file, reason);
		report.lostKeys = found.badKeys;
		report.message = kMendedMessage;
		mayReplaceBackup = false;
		log::warn("save store: " + where + ": unreadable values read as missing: " + joinKeys(found.badKeys) +
		          (report.setAside.empty() ? "; " + reason + ", so the file is left as it is"
		                                   : "; the original is kept as " + report.setAside.string()));
	} else if(report.outcome != Outcome::Loaded && report.outcome != Outcome::Fresh) {
		if(look.save != Save::Missing) {
			report.setAside = SaveStoreFiles::setAside(file, reason);
			if(report.setAside.empty())
				return refuse("damaged (" + damage + ") and " + reason);
		}
		bool restored = false;
		if(report.outcome == Outcome::RestoredBackup) {
			SaveStoreFiles::clearJournals(file);
			fs::rename(withSuffix(file, ".new"), file, ec);
			restored = !ec;
			if(ec) {
				look.backupReason = "cannot move the backup into place: " + ec.message();
				report.outcome = Outcome::NewGameAfterDamage;
				mayReplaceBackup = false; // the backup is good: the new game must not replace it
			}
		} else if(look.backupExists) {
			// An unusable backup is kept aside too, so the new game's own backup does not replace it.
			report.backupAside = SaveStoreFiles::setAside(backup, reason);
			mayReplaceBackup = !report.backupAside.empty();
		}
		if(!restored && !SaveStoreFiles::createFresh(file, reason))
			return refuse(
			    "damaged (" + damage + "), " +
			    (report.setAside.empty() ? std::string("") : "moved to " + report.setAside.string() + ", ") +
			    "and a new save could not be made: " + reason);
		report.message = restored ? kRestoredMessage : kNewGameMessage;
		log::warn("save store: " + where + " was " +
		          (look.save == Save::Damaged ? "damaged (" + damage + ")" : damage) +
		          (report.setAside.empty() ? std::string() : "; kept as " + report.setAside.string()) + "; " +
		          (restored ? "restored " + backup.string()
		                    : (look.backupExists ? "the backup is unusable too (" + look.backupReason + ")"
		                                         : std::string("no backup")) +
		                          ", new game" +
		                          (report.backupAside.empty()
		                               ? ""
		                               : "; the backup is kept as " + report.backupAside.string())));
		found = SaveStoreFiles::Inspection{};
	} else if(report.outcome == Outcome::Fresh) {
		if(!SaveStoreFiles::createFresh(file, reason))
			return refuse(reason);
	}
	if(found.verdict != Verdict::Ok) {
		found = SaveStoreFiles::inspect(file);
		if(found.verdict != Verdict::Ok)
			return refuse("cannot read back the save just made: " + found.reason);
		if(!found.badKeys.empty()) {
			// A restored backup with unreadable values: they read as missing; the backup keeps them.
			report.lostKeys = found.badKeys;
			mayReplaceBackup = false;
			log::warn(
			    "save store: " + where +
			    ": the restored backup has unreadable values, read as missing: " + joinKeys(found.badKeys));
		}
	}

	const bool dropBadRows =
	    !found.badKeys.empty() && (report.outcome != Outcome::Mended || !report.setAside.empty());
	std::unique_ptr<SaveStore> store = SaveStoreFiles::adopt(file, std::move(found), dropBadRows, reason);
	if(!store)
		return unavailable(reason);
	claim.giveTo(*store);
	store->mayReplaceBackup_ = mayReplaceBackup;
	if(store->dirty())
		store->flush(true); // unreadable rows go at once, so the next start finds the save sound
	store->backupDue_ = mode == OpenMode::Recover && !fileExists(backup); // the tool makes no backups
	if(store->backupDue_ && !store->nodes_.empty() && store->takeBackup())
		store->backupDue_ = false;
	return store;
}

bool SaveStore::prepare(std::string &reason)
{
	int rc = run(db_, "PRAGMA journal_mode = WAL");
	if(rc == SQLITE_OK)
		rc = run(db_, "PRAGMA synchronous = NORMAL");
	const unsigned persistent = SQLITE_PREPARE_PERSISTENT;
	const std::pair<sqlite3_stmt **, const char *> statements[] = {{&begin_, "BEGIN IMMEDIATE"},
	                                                               {&commit_, "COMMIT"},
	                                                               {&rollback_, "ROLLBACK"},
	                                                               {&upsert_, kUpsert},
	                                                               {&delete_, kDelete}};
	for(const auto &[stmt, sql] : statements)
		if(rc == SQLITE_OK)
			rc = sqlite3_prepare_v3(db_, sql, -1, persistent, stmt, nullptr);
	if(rc != SQLITE_OK)
		reason = "cannot prepare the save: " + describe(rc, db_);
	return rc == SQLITE_OK;
}

bool SaveStore::reconnect(std::string &error)
{
	finishStatements();
	sqlite3_close(db_);
	db_ = nullptr;
	int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
	std::string reason;
	if(rc == SQLITE_OK) {
		sqlite3_extended_result_codes(db_, 1);
		sqlite3_busy_timeout(db_, kBusyTimeoutMs);
		if(prepare(reason))
			return true;
	} else {
		reason = describe(rc, db_);
	}
	// Still no way to write; the next flush fails at once and tries again later.
	finishStatements();
	sqlite3_close(db_);
	db_ = nullptr;
	error = "cannot open " + file_.string() + " again: " + reason;
	return false;
}

SaveCheck SaveStore::check(const fs::path &file)
{
	using Save = SaveStoreFiles::Look::Save;
	using File = SaveCheck::File;
	SaveCheck out;
	SaveStoreFiles::Claim claim(file);
	if(!claim.held) {
		out.inUse = true;
		return out;
	}
	SaveStoreFiles::Look look = SaveStoreFiles::look(file, true);
	removeWithCompanions(withSuffix(file, ".new")); // the backup's checked copy
	if(look.found.db) {
		sqlite3_db_config(look.found.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
		sqlite3_close(look.found.db);
		look.found.db = nullptr;
	}
	switch(look.save) {
	case Save::Missing:
		out.save = File::Missing;
		break;
	case Save::Empty:
		out.save = File::Empty;
		break;
	case Save::Readable:
		out.save = look.found.badKeys.empty() ? File::Sound : File::BadValues;
		out.badKeys = look.found.badKeys;
		out.values = look.found.nodes.size();
		break;
	case Save::Damaged:
		out.save = File::Damaged;
		break;
	case Save::Unreadable:
		out.save = File::Unreadable;
		out.inUse = look.found.busy;
		break;
	}
	if(look.save == Save::Damaged || look.save == Save::Unreadable)
		out.saveReason = look.found.reason;
	out.backupExists = look.backupExists;
	out.backupLooked = look.backupLooked;
	out.backupSound = look.backupLooked && look.backup == SaveStoreFiles::Verdict::Ok;
	out.backupReason = look.backupReason;
	out.outcome = SaveStoreFiles::decide(look);
	return out;
}

std::unique_ptr<SaveStore> SaveStore::inMemory()
{
	return std::unique_ptr<SaveStore>(new SaveStore());
}

SaveStore::~SaveStore()
{
	if(!finished_)
		close();
}

const SaveStore::Node *SaveStore::lookup(std::string_view key) const
{
	if(slots_.empty())
		return nullptr;
	const std::uint64_t hash = hashKey(key);
	const std::size_t mask = slots_.size() - 1;
	for(std::size_t at = hash & mask;; at = (at + 1) & mask) {
		const Slot &slot = slots_[at];
		if(!slot.node)
			return nullptr;
		if(slot.hash == hash && slot.node->key == key)
			return slot.node;
	}
}

void SaveStore::place(Node *node, std::uint64_t hash)
{
	const std::size_t mask = slots_.size() - 1;
	std::size_t at = hash & mask;
	while(slots_[at].node)
		at = (at + 1) & mask;
	slots_[at] = Slot{hash, node};
}

SaveStore::Node &SaveStore::add(Node &&node)
{
	if((nodes_.size() + 1) * 2 > slots_.size()) {
		std::vector<Slot> old = std::move(slots_);
		slots_.assign(std::max<std::size_t>(kMinSlots, old.size() * 2), Slot{});
		for(const Slot &slot : old)
			if(slot.node)
				place(slot.node, slot.hash);
	}
	Node &added = nodes_.emplace_back(std::move(node));
	place(&added, hashKey(added.key));
	return added;
}

SaveStore::TableLock::TableLock(std::atomic_flag &flag) : flag_(flag)
{
	while(flag_.test_and_set(std::memory_order_acquire))
		while(flag_.test(std::memory_order_relaxed))
			std::this_thread::yield();
}

SaveStore::Node &SaveStore::nodeFor(const Node *found, std::string_view key)
{
	if(found)
		return const_cast<Node &>(*found);
	Node fresh;
	fresh.key.assign(key);
	return add(std::move(fresh));
}

std::int32_t SaveStore::getInt(std::string_view key) const
{
	const Node *e = lookup(key);
	if(!e)
		return 0;
	switch(e->kind) {
	case Kind::Int:
		return e->i;
	case Kind::Float:
		return truncateToInt(e->f);
	case Kind::String:
		return 0;
	}
	return 0;
}

float SaveStore::getFloat(std::string_view key) const
{
	const Node *e = lookup(key);
	if(!e)
		return 0.0f;
	switch(e->kind) {
	case Kind::Int:
		return static_cast<float>(e->i);
	case Kind::Float:
		return e->f;
	case Kind::String:
		return 0.0f;
	}
	return 0.0f;
}

const std::string &SaveStore::getString(std::string_view key) const
{
	const Node *e = lookup(key);
	if(!e || e->kind != Kind::String)
		return kEmptyString;
	return e->s;
}

bool SaveStore::hasKey(std::string_view key) const
{
	return lookup(key) != nullptr;
}

std::optional<SaveStore::Entry> SaveStore::entry(std::string_view key) const
{
	const Node *e = lookup(key);
	if(!e)
		return std::nullopt;
	return Entry{e->key, e->kind, e->i, e->f, e->s};
}

std::vector<SaveStore::Entry> SaveStore::entries() const
{
	std::vector<Entry> out;
	for(const Node &e : nodes_)
		if(!e.removed)
			out.push_back(Entry{e.key, e.kind, e.i, e.f, e.s});
	std::sort(out.begin(), out.end(), [](const Entry &a, const Entry &b) { return a.key < b.key; });
	return out;
}

void SaveStore::rebuildSlots()
{
	slots_.assign(slots_.empty() ? kMinSlots : slots_.size(), Slot{});
	for(Node &node : nodes_)
		if(!node.removed)
			place(&node, hashKey(node.key));
}

bool SaveStore::erase(std::string_view key)
{
	const Node *found = lookup(key);
	if(!found)
		return false;
	++writeCount_;
	TableLock lock(tableLock_);
	Node &e = const_cast<Node &>(*found);
	e.removed = true;
	if(e.dirty) {
		dirtyList_.erase(std::find(dirtyList_.begin(), dirtyList_.end(), &e));
		e.dirty = false;
	}
	pendingDeletes_.push_back(e.key);
	rebuildSlots();
	return true;
}

void SaveStore::replaceAll(const std::vector<Entry> &content)
{
	++writeCount_;
	TableLock lock(tableLock_);
	for(Node &node : nodes_) {
		if(node.removed)
			continue;
		node.removed = true;
		node.dirty = false;
		pendingDeletes_.push_back(node.key);
	}
	dirtyList_.clear();
	rebuildSlots();
	for(const Entry &entry : content) {
		Node &added = add(Node{entry.key, entry.kind, false, false, entry.i, entry.f, entry.s});
		markChanged(added);
	}
}

void SaveStore::markChanged(Node &node)
{
	if(!node.dirty) {
		node.dirty = true;
		dirtyList_.push_back(&node);
	}
}

// Sets look the key up without the lock (only this thread changes the table) and take it to write.
void SaveStore::setInt(std::string_view key, std::int32_t value)
{
	++writeCount_;
	const Node *found = lookup(key);
	if(found && found->kind == Kind::Int && found->i == value)
		return;
	TableLock lock(tableLock_);
	Node &e = nodeFor(found, key);
	e.kind = Kind::Int;
	e.i = value;
	e.s.clear();
	markChanged(e);
}

void SaveStore::setFloat(std::string_view key, float value)
{
	if(std::isnan(value)) {
		log::warn("save store: NaN written to '" + std::string(key) + "', stored as 0");
		value = 0.0f;
	}
	++writeCount_;
	const Node *found = lookup(key);
	if(found && found->kind == Kind::Float && found->f == value &&
	   std::signbit(found->f) == std::signbit(value))
		return;
	TableLock lock(tableLock_);
	Node &e = nodeFor(found, key);
	e.kind = Kind::Float;
	e.f = value;
	e.s.clear();
	markChanged(e);
}

void SaveStore::setString(std::string_view key, std::string_view value)
{
	++writeCount_;
	const Node *found = lookup(key);
	if(found && found->kind == Kind::String && found->s == value)
		return;
	TableLock lock(tableLock_);
	Node &e = nodeFor(found, key);
	e.kind = Kind::String;
	e.s.assign(value);
	markChanged(e);
}

std::int32_t SaveStore::addInt(std::string_view key, std::int32_t delta)
{
	std::int32_t value = saturatingAdd(getInt(key), delta);
	setInt(key, value);
	return value;
}

float SaveStore::addFloat(std::string_view key, float delta)
{
	float value = getFloat(key) + delta;
	setFloat(key, value);
	return getFloat(key);
}

namespace {

WriteProblem problemOf(int rc)
{
	switch(rc & 0xff) {
	case SQLITE_READONLY:
	case SQLITE_PERM:
		return WriteProblem::ReadOnly;
	case SQLITE_FULL:
		return WriteProblem::DiskFull;
	case SQLITE_BUSY:
	case SQLITE_LOCKED:
		return WriteProblem::InUse;
	case SQLITE_IOERR:
	case SQLITE_CANTOPEN:
		return WriteProblem::DiskError;
	default:
		return WriteProblem::Refused;
	}
}

} // namespace

SaveStore::Batch SaveStore::takeChanges()
{
	Batch batch;
	TableLock lock(tableLock_);
	batch.deletes.swap(pendingDeletes_);
	batch.dropOddKeys = dropOddKeys_;
	dropOddKeys_ = false;
	batch.rows.reserve(dirtyList_.size());
	for(Node *node : dirtyList_) {
		batch.rows.push_back(Row{node, node->key, node->kind, node->i, node->f, node->s});
		node->dirty = false;
	}
	dirtyList_.clear();
	return batch;
}

void SaveStore::giveBack(Batch &&batch)
{
	TableLock lock(tableLock_);
	// Removals that failed come before any asked for since, as they were asked for first.
	batch.deletes.insert(batch.deletes.end(), std::make_move_iterator(pendingDeletes_.begin()),
	                     std::make_move_iterator(pendingDeletes_.end()));
	pendingDeletes_ = std::move(batch.deletes);
	dropOddKeys_ = dropOddKeys_ || batch.dropOddKeys;
	for(const Row &row : batch.rows)
		if(!row.node->removed)
			markChanged(*row.node); // a node changed again since is pending already, with its newer value
}

int SaveStore::writeBatch(const Batch &batch, bool fullSync)
{
	if(fullSync)
		run(db_, "PRAGMA synchronous = FULL");
	int rc = sqlite3_step(begin_);
	sqlite3_reset(begin_);
	if(rc == SQLITE_DONE && batch.dropOddKeys) {
		rc = run(db_, "DELETE FROM kv WHERE typeof(key) <> 'text'");
		rc = rc == SQLITE_OK ? SQLITE_DONE : rc;
	}
	for(const std::string &key : batch.deletes) {
		if(rc != SQLITE_DONE)
			break;
		sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
		rc = sqlite3_step(delete_);
		sqlite3_reset(delete_);
	}
	sqlite3_clear_bindings(delete_);
	for(const Row &e : batch.rows) {
		if(rc != SQLITE_DONE)
			break;
		sqlite3_bind_text(upsert_, 1, e.key.data(), static_cast<int>(e.key.size()), SQLITE_STATIC);
		sqlite3_bind_int(upsert_, 2, static_cast<int>(e.kind));
		if(e.kind == Kind::Int)
			sqlite3_bind_int(upsert_, 3, e.i);
		else
			sqlite3_bind_null(upsert_, 3);
		if(e.kind == Kind::Float)
			sqlite3_bind_double(upsert_, 4, e.f);
		else
			sqlite3_bind_null(upsert_, 4);
		if(e.kind == Kind::String)
			sqlite3_bind_text(upsert_, 5, e.s.data(), static_cast<int>(e.s.size()), SQLITE_STATIC);
		else
			sqlite3_bind_null(upsert_, 5);
		rc = sqlite3_step(upsert_);
		sqlite3_reset(upsert_);
	}
	sqlite3_clear_bindings(upsert_);
	if(rc == SQLITE_DONE) {
		rc = sqlite3_step(commit_);
		sqlite3_reset(commit_);
	}
	if(rc != SQLITE_DONE && !sqlite3_get_autocommit(db_)) {
		sqlite3_step(rollback_);
		sqlite3_reset(rollback_);
	}
	if(fullSync)
		run(db_, "PRAGMA synchronous = NORMAL");
	return rc;
}

bool SaveStore::flush(bool fullSync)
{
	std::lock_guard disk(diskMutex_);
	if(finished_) {
		log::error("save store: flush after the save was closed");
		return false;
	}
	flushedSinceTick_.store(true, std::memory_order_relaxed);
	Batch batch = takeChanges();
	if(file_.empty())
		return true; // in memory: nothing to write
	bool backup = false;
	{
		TableLock lock(tableLock_);
		backup = backupDue_ && !nodes_.empty();
	}
	if(!batch.empty()) {
		// A connection opened read-only stays so: a retry needs a new one.
		std::string error;
		const bool reopen = problem_ == WriteProblem::ReadOnly || !db_;
		int rc = SQLITE_DONE;
		if(reopen && !reconnect(error))
			rc = SQLITE_CANTOPEN;
		else if((rc = writeBatch(batch, fullSync)) != SQLITE_DONE)
			error = describe(rc, db_);
		if(rc != SQLITE_DONE) {
			giveBack(std::move(batch));
			const WriteProblem problem = reopen && !db_ ? problem_.load() : problemOf(rc);
			if(!failing_ || problem != problem_)
				log::error("save store: could not save " + file_.string() + ": " + error + "; will retry");
			failing_ = true;
			problem_ = problem;
			TableLock lock(tableLock_);
			problemText_ = std::move(error);
			return false;
		}
	}
	if(failing_) {
		log::info("save store: " + file_.string() + " saved again");
		failing_ = false;
		problem_ = WriteProblem::None;
		TableLock lock(tableLock_);
		problemText_.clear();
	}
	const bool backedUp = backup && db_ && takeBackup();
	if(backedUp) {
		TableLock lock(tableLock_);
		backupDue_ = false;
	}
	if(onFlushed && (!batch.empty() || backedUp))
		onFlushed();
	return true;
}

bool SaveStore::dirty() const
{
	TableLock lock(tableLock_);
	return !dirtyList_.empty() || !pendingDeletes_.empty() || dropOddKeys_;
}

std::string SaveStore::writeError() const
{
	TableLock lock(tableLock_);
	return problemText_;
}

void SaveStore::requestBackup()
{
	TableLock lock(tableLock_);
	backupDue_ = true;
}

std::vector<std::string> SaveStore::unsavedKeys() const
{
	TableLock lock(tableLock_);
	std::vector<std::string> keys;
	keys.reserve(dirtyList_.size());
	for(const Node *node : dirtyList_)
		keys.push_back(node->key);
	return keys;
}

void SaveStore::tick(double unscaledNowSeconds)
{
	// A flush since the last tick (a scene change, another thread) restarts the wait from that tick.
	const std::optional<double> previous = lastTick_;
	lastTick_ = unscaledNowSeconds;
	if(flushedSinceTick_.exchange(false, std::memory_order_relaxed))
		flushClock_ = previous ? previous : lastTick_;
	if(finished_ || !dirty())
		return;
	if(!flushClock_ || unscaledNowSeconds < *flushClock_) {
		flushClock_ = unscaledNowSeconds;
		return;
	}
	if(unscaledNowSeconds - *flushClock_ >= kFlushIntervalSeconds) {
		flush();
		flushedSinceTick_.store(false, std::memory_order_relaxed);
		flushClock_ = unscaledNowSeconds;
	}
}

bool SaveStore::takeBackup()
{
	fs::path backup = withSuffix(file_, ".bak");
	if(!mayReplaceBackup_ && fileExists(backup)) {
		log::info("save store: " + file_.string() + " lost values when it was opened, so " + backup.string() +
		          " is kept as it is until the next start");
		return true;
	}
	fs::path scratch = withSuffix(file_, ".bak.new");
	removeWithCompanions(scratch);
	sqlite3 *copy = nullptr;
	int rc = sqlite3_open_v2(scratch.c_str(), &copy,
	                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
	if(rc == SQLITE_OK)
		rc = run(copy, "PRAGMA journal_mode = WAL"); // keeps the copy a WAL file, like the save itself
	if(rc == SQLITE_OK) {
		sqlite3_backup *job = sqlite3_backup_init(copy, "main", db_, "main");
		if(!job) {
			rc = sqlite3_errcode(copy);
		} else {
			rc = sqlite3_backup_step(job, -1);
			int finish = sqlite3_backup_finish(job);
			rc = rc == SQLITE_DONE ? finish : rc;
		}
	}
	std::string error = rc == SQLITE_OK ? std::string() : describe(rc, copy);
	int closed = sqlite3_close_v2(copy);
	if(rc == SQLITE_OK && closed != SQLITE_OK)
		error = sqlite3_errstr(closed);
	std::error_code ec;
	if(error.empty()) {
		fs::rename(scratch, backup, ec);
		if(ec)
			error = "cannot move it into place: " + ec.message();
	}
	if(!error.empty()) {
		log::warn("save store: could not back up " + file_.string() + ": " + error);
		removeWithCompanions(scratch);
		return false;
	}
	return true;
}

void SaveStore::finishStatements()
{
	for(sqlite3_stmt **stmt : {&begin_, &commit_, &rollback_, &upsert_, &delete_}) {
		sqlite3_finalize(*stmt);
		*stmt = nullptr;
	}
}

void SaveStore::closeDatabase(bool checkpoint)
{
	finishStatements();
	if(db_) {
		if(!checkpoint)
			sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
		int rc = sqlite3_close(db_);
		if(rc != SQLITE_OK)
			log::error("save store: closing " + file_.string() + ": " + sqlite3_errstr(rc));
		db_ = nullptr;
	}
	finished_ = true;
	if(lockFd_ >= 0) {
		::close(lockFd_); // after the database, so no other process opens it before it is closed
		lockFd_ = -1;
	}
	if(!openKey_.empty()) {
		std::lock_guard lock(g_openMutex);
		g_openFiles.erase(openKey_);
		openKey_.clear();
	}
}

void SaveStore::close()
{
	if(finished_)
		return;
	if(!file_.empty() && !flush(true)) {
		const std::vector<std::string> keys = unsavedKeys();
		log::error("save store: " + file_.string() + " closed with " + std::to_string(keys.size()) +
		           " change(s) not written (" + writeError() + "): " + joinKeys(keys, keys.size()));
	}
	std::lock_guard disk(diskMutex_);
	closeDatabase(true);
}

void SaveStore::abandon()
{
	if(finished_)
		return;
	std::lock_guard disk(diskMutex_);
	closeDatabase(false);
}

} // namespace engine
