// A save from outside: check() and open() agree, a damaged file is kept as it was, every value reads as
// its kind, and what the store then writes reads back.
//
// An input is either a database file ("SQLite format 3" first) or a description of the save and its
// backup, one instruction a line:
//   version N | app N         the header's user_version and application_id (default: the store's)
//   rollback                  a rollback journal instead of the store's write-ahead log
//   columns TEXT              the kv table made as "CREATE TABLE kv(TEXT)" instead of the store's
//   row<TAB>F<TAB>F...        a row of the kv table; F is - (NULL), iN, rN, tTEXT or xHEX (a blob)
//   poke OFFSET HEX | cut N   after the file is written: bytes overwritten, the file cut to N bytes
//   empty | missing           a file of zero bytes, no file
//   backup                    the lines after it describe <save>.bak

#include "engine/store/save_store.h"
#include "fuzz/targets.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace fuzz {

namespace fs = std::filesystem;
using engine::SaveStore;

namespace {

// Enough rows and damage to reach every case; more only slows the fuzzer.
constexpr std::size_t kMaxRows = 256;
constexpr std::size_t kMaxPokes = 64;

// One file of the save as described.
struct FileSpec {
	bool exists = false;           // the file is there
	bool empty = false;            // with zero bytes
	long long version = 1;         // PRAGMA user_version
	long long app = 0x53464C44;    // PRAGMA application_id, "SFLD"
	bool wal = true;               // in write-ahead-log mode, as the store writes
	std::string columns;           // the kv table's columns; empty: the store's own table
	std::vector<std::string> rows; // each a row line's fields, tab-separated
	std::vector<std::pair<long long, std::string>> pokes; // offset and bytes written there
	long long cut = -1;                                   // the size the file is cut to, or -1
};

std::string unhex(const std::string &hex)
{
	std::string out;
	for(std::size_t i = 0; i + 1 < hex.size(); i += 2)
		out += static_cast<char>(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16));
	return out;
}

long long integer(const std::string &text)
{
	return std::strtoll(text.c_str(), nullptr, 0);
}

void describe(const std::string &text, FileSpec &save, FileSpec &backup)
{
	FileSpec *at = &save;
	save.exists = true;
	std::istringstream in(text);
	std::string line;
	while(std::getline(in, line)) {
		const std::size_t space = line.find_first_of(" \t");
		const std::string word = line.substr(0, space);
		const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
		if(word == "version")
			at->version = integer(rest);
		else if(word == "app")
			at->app = integer(rest);
		else if(word == "rollback")
			at->wal = false;
		else if(word == "columns")
			at->columns = rest;
		else if(word == "row" && at->rows.size() < kMaxRows)
			at->rows.push_back(rest);
		else if(word == "poke" && at->pokes.size() < kMaxPokes) {
			const std::size_t gap = rest.find(' ');
			if(gap != std::string::npos)
				at->pokes.emplace_back(integer(rest.substr(0, gap)), unhex(rest.substr(gap + 1)));
		} else if(word == "cut")
			at->cut = integer(rest);
		else if(word == "empty")
			at->empty = true;
		else if(word == "missing")
			at->exists = false;
		else if(word == "backup") {
			at = &backup;
			backup.exists = true;
		}
	}
}

// Binds one field of a row line.
void bindField(sqlite3_stmt *stmt, int index, const std::string &field)
{
	const std::string body = field.empty() ? std::string() : field.substr(1);
	switch(field.empty() ? '-' : field[0]) {
	case 'i':
		sqlite3_bind_int64(stmt, index, integer(body));
		break;
	case 'r':
		sqlite3_bind_double(stmt, index, std::strtod(body.c_str(), nullptr));
		break;
	case 't':
		sqlite3_bind_text(stmt, index, body.data(), static_cast<int>(body.size()), SQLITE_TRANSIENT);
		break;
	case 'x': {
		const std::string blob = unhex(body);
		sqlite3_bind_blob(stmt, index, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
		break;
	}
	default:
		sqlite3_bind_null(stmt, index);
	}
}

// Runs one statement of the described file (never more: a description cannot reach beyond its file).
void runOne(sqlite3 *db, const std::string &sql)
{
	sqlite3_stmt *stmt = nullptr;
	if(sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) == SQLITE_OK && stmt)
		sqlite3_step(stmt);
	sqlite3_finalize(stmt);
}

std::string slurp(const fs::path &file)
{
	std::ifstream in(file, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), {});
}

void put(const fs::path &file, const std::string &bytes)
{
	std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

void write(const fs::path &file, const FileSpec &spec)
{
	if(!spec.exists)
		return;
	if(spec.empty) {
		put(file, "");
		return;
	}
	sqlite3 *db = nullptr;
	if(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
		fail(std::string("cannot write the described save: ") + sqlite3_errmsg(db));
	sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 1 << 20); // a described default or check stays small
	runOne(db, "PRAGMA application_id = " + std::to_string(spec.app));
	runOne(db, "PRAGMA user_version = " + std::to_string(spec.version));
	if(spec.wal)
		runOne(db, "PRAGMA journal_mode = WAL");
	runOne(db, spec.columns.empty() ? "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
	                                  "i INTEGER, f REAL, s TEXT) WITHOUT ROWID"
	                                : "CREATE TABLE kv(" + spec.columns + ")");
	runOne(db, "BEGIN");
	for(const std::string &row : spec.rows) {
		std::vector<std::string> fields;
		std::size_t start = 0;
		while(true) {
			const std::size_t tab = row.find('\t', start);
			fields.push_back(row.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
			if(tab == std::string::npos)
				break;
			start = tab + 1;
		}
		std::string sql = "INSERT INTO kv VALUES(";
		for(std::size_t i = 0; i < fields.size(); ++i)
			sql += i ? ",?" : "?";
		sql += ")";
		sqlite3_stmt *stmt = nullptr;
		if(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
			for(std::size_t i = 0; i < fields.size(); ++i)
				bindField(stmt, static_cast<int>(i + 1), fields[i]);
			sqlite3_step(stmt);
		}
		sqlite3_finalize(stmt);
	}
	runOne(db, "COMMIT");
	sqlite3_close(db);

	std::error_code ec;
	const auto size = static_cast<long long>(fs::file_size(file, ec));
	if(spec.cut >= 0 && spec.cut < size)
		fs::resize_file(file, static_cast<std::uintmax_t>(spec.cut), ec);
	for(const auto &[offset, bytes] : spec.pokes) {
		if(offset < 0 || offset > size)
			continue;
		std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
		out.seekp(offset);
		out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
	}
}

bool sameFloat(float a, float b)
{
	return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameEntry(const SaveStore::Entry &a, const SaveStore::Entry &b)
{
	if(a.key != b.key || a.kind != b.kind)
		return false;
	switch(a.kind) {
	case SaveStore::Kind::Int:
		return a.i == b.i;
	case SaveStore::Kind::Float:
		return sameFloat(a.f, b.f);
	case SaveStore::Kind::String:
		return a.s == b.s;
	}
	return false;
}

// Every value reads as its kind through every typed read; the listing and the reads agree.
void readEverything(const SaveStore &store)
{
	for(const SaveStore::Entry &e : store.entries()) {
		const std::optional<SaveStore::Entry> one = store.entry(e.key);
		if(!store.hasKey(e.key) || !one || !sameEntry(*one, e))
			fail("the listing and the reads of \"" + e.key + "\" differ");
		const std::int32_t i = store.getInt(e.key);
		const float f = store.getFloat(e.key);
		const std::string &s = store.getString(e.key);
		const bool fits =
		    (e.kind == SaveStore::Kind::Int && i == e.i && f == static_cast<float>(e.i) && s.empty()) ||
		    (e.kind == SaveStore::Kind::Float && sameFloat(f, e.f) && s.empty()) ||
		    (e.kind == SaveStore::Kind::String && s == e.s && i == 0 && f == 0);
		if(!fits)
			fail("a typed read of \"" + e.key + "\" does not give its value");
	}
	if(store.getInt("fuzz.never") != 0 || store.getFloat("fuzz.never") != 0 ||
	   !store.getString("fuzz.never").empty())
		fail("a missing key reads as something");
}

const char *outcomeName(engine::OpenReport::Outcome o)
{
	using O = engine::OpenReport::Outcome;
	switch(o) {
	case O::Fresh:
		return "fresh";
	case O::Loaded:
		return "loaded";
	case O::Mended:
		return "mended";
	case O::RestoredBackup:
		return "restored the backup";
	case O::NewGameAfterDamage:
		return "a new game after damage";
	}
	return "?";
}

} // namespace

void storeRead(const std::uint8_t *data, std::size_t size)
{
	using Outcome = engine::OpenReport::Outcome;
	QuietLog quiet;
	const fs::path dir = scratchFolder() / "store";
	std::error_code ec;
	fs::remove_all(dir, ec);
	fs::create_directories(dir, ec);
	const fs::path save = dir / "save.db";
	const fs::path backup = dir / "save.db.bak";

	const std::string text(reinterpret_cast<const char *>(data), size);
	if(text.starts_with(std::string_view("SQLite format 3\0", 16))) {
		put(save, text);
	} else {
		FileSpec saveSpec, backupSpec;
		describe(text, saveSpec, backupSpec);
		write(save, saveSpec);
		write(backup, backupSpec);
	}
	const bool saveExisted = fs::exists(save);
	const bool backupExisted = fs::exists(backup);
	const std::string saveBytes = slurp(save);
	const std::string backupBytes = slurp(backup);

	const engine::SaveCheck check = SaveStore::check(save);
	if(slurp(save) != saveBytes || fs::exists(save) != saveExisted || slurp(backup) != backupBytes ||
	   fs::exists(backup) != backupExisted)
		fail("check() changed the save or its backup");

	engine::OpenReport report;
	std::unique_ptr<SaveStore> store = SaveStore::open(save, report);
	if(!store) {
		if(check.outcome)
			fail(std::string("check() said the save would open (") + outcomeName(*check.outcome) +
			     ") but it was refused: " + report.message);
		if(report.message.empty())
			fail("the save was refused without a message");
		return;
	}
	if(!check.outcome || *check.outcome != report.outcome)
		fail(std::string("check() said ") + (check.outcome ? outcomeName(*check.outcome) : "refused") +
		     ", opening did " + outcomeName(report.outcome));
	// Nothing the player had is lost in silence: a damaged file is kept as it was, and the player is told.
	if(report.outcome != Outcome::Fresh && report.outcome != Outcome::Loaded) {
		if(report.message.empty())
			fail(std::string("the save was ") + outcomeName(report.outcome) + " without a message");
		if(saveExisted && (report.setAside.empty() || slurp(report.setAside) != saveBytes))
			fail(std::string("the save was ") + outcomeName(report.outcome) + " and its bytes were not kept");
		if(!report.backupAside.empty() && slurp(report.backupAside) != backupBytes)
			fail("a backup set aside does not hold the backup's bytes");
	}
	if(report.outcome == Outcome::Mended && report.lostKeys.empty())
		fail("the save was mended with no key lost");
	readEverything(*store);

	// What the store holds and then writes reads back the same after a restart.
	store->setInt("fuzz.written", 7);
	std::vector<SaveStore::Entry> expected = store->entries();
	store->close();
	store.reset();
	store = SaveStore::open(save, report);
	if(!store || report.outcome != Outcome::Loaded)
		fail(std::string("the save the store wrote did not load: ") +
		     (store ? outcomeName(report.outcome) : report.message));
	const std::vector<SaveStore::Entry> back = store->entries();
	if(back.size() != expected.size())
		fail("the save the store wrote reads back " + std::to_string(back.size()) + " values, not " +
		     std::to_string(expected.size()));
	for(std::size_t i = 0; i < back.size(); ++i)
		if(!sameEntry(back[i], expected[i]))
			fail("\"" + expected[i].key + "\" reads back differently");
	readEverything(*store);
	store->close();
}

} // namespace fuzz
