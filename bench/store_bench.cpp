// Speed of the saved store: gets and sets every frame, and a flush of a busy day's changes.

#include "engine/store/save_store.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kKeyCount = 1000; // keys in a well-played save

std::vector<std::string> makeKeys()
{
	std::vector<std::string> keys;
	for(int i = 0; i < kKeyCount; ++i)
		keys.push_back("Farm Plot " + std::to_string(i) + " Water");
	return keys;
}

void BM_StoreGetInt(benchmark::State &state)
{
	auto store = engine::SaveStore::inMemory();
	const std::vector<std::string> keys = makeKeys();
	for(int i = 0; i < kKeyCount; ++i)
		store->setInt(keys[i], i);
	std::size_t next = 0;
	for(auto _ : state) {
		benchmark::DoNotOptimize(store->getInt(keys[next]));
		next = next + 1 == keys.size() ? 0 : next + 1;
	}
}
BENCHMARK(BM_StoreGetInt);

void BM_StoreSetInt(benchmark::State &state)
{
	auto store = engine::SaveStore::inMemory();
	const std::vector<std::string> keys = makeKeys();
	for(int i = 0; i < kKeyCount; ++i)
		store->setInt(keys[i], i);
	std::size_t next = 0;
	std::int32_t value = 0;
	for(auto _ : state) {
		store->setInt(keys[next], ++value);
		next = next + 1 == keys.size() ? 0 : next + 1;
	}
}
BENCHMARK(BM_StoreSetInt);

void BM_StoreFlush1000(benchmark::State &state)
{
	const std::filesystem::path dir =
	    std::filesystem::temp_directory_path() / ("sunfield-store-bench-" + std::to_string(getpid()));
	std::filesystem::remove_all(dir);
	std::filesystem::create_directories(dir);
	{
		engine::OpenReport report;
		auto store = engine::SaveStore::open(dir / "save.db", report);
		if(!store) {
			state.SkipWithError(report.message.c_str());
			return;
		}
		const std::vector<std::string> keys = makeKeys();
		for(const std::string &key : keys)
			store->setInt(key, 0);
		store->flush(); // the first flush also takes the first backup; keep it out of the figure
		std::int32_t value = 0;
		for(auto _ : state) {
			state.PauseTiming();
			++value;
			for(const std::string &key : keys)
				store->setInt(key, value);
			state.ResumeTiming();
			if(!store->flush())
				state.SkipWithError("flush failed");
		}
		state.SetItemsProcessed(state.iterations() * kKeyCount);
		store->close();
	}
	std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreFlush1000)->Unit(benchmark::kMillisecond);

// The same 1 000 rows written by hand: one SQLite transaction on a file with the store's schema and
// pragmas, reused prepared statements, nothing else. The floor a flush is measured against.
class BareSqlite {
public:
	explicit BareSqlite(const std::filesystem::path &file)
	{
		ok_ = sqlite3_open(file.c_str(), &db_) == SQLITE_OK && exec("PRAGMA journal_mode = WAL") &&
		      exec("PRAGMA synchronous = NORMAL") &&
		      exec("CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, i INTEGER, f REAL, "
		           "s TEXT) WITHOUT ROWID") &&
		      prepare("BEGIN IMMEDIATE", &begin_) && prepare("COMMIT", &commit_) &&
		      prepare("INSERT OR REPLACE INTO kv(key, kind, i, f, s) VALUES(?1, ?2, ?3, ?4, ?5)", &upsert_);
	}
	~BareSqlite()
	{
		for(sqlite3_stmt *s : {begin_, commit_, upsert_})
			sqlite3_finalize(s);
		sqlite3_close(db_);
	}
	bool ok() const { return ok_; }

	// Writes every key with the value as one integer row; false when SQLite refused.
	bool write(const std::vector<std::string> &keys, std::int32_t value)
	{
		bool done = step(begin_);
		for(const std::string &key : keys) {
			sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
			sqlite3_bind_int(upsert_, 2, 0);
			sqlite3_bind_int(upsert_, 3, value);
			sqlite3_bind_null(upsert_, 4);
			sqlite3_bind_null(upsert_, 5);
			done = done && step(upsert_);
		}
		sqlite3_clear_bindings(upsert_);
		return step(commit_) && done;
	}

private:
	bool exec(const char *sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
	bool prepare(const char *sql, sqlite3_stmt **out)
	{
		return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
	}
	static bool step(sqlite3_stmt *s)
	{
		const bool done = sqlite3_step(s) == SQLITE_DONE;
		sqlite3_reset(s);
		return done;
	}

	sqlite3 *db_ = nullptr;          // the connection
	sqlite3_stmt *begin_ = nullptr;  // BEGIN IMMEDIATE
	sqlite3_stmt *commit_ = nullptr; // COMMIT
	sqlite3_stmt *upsert_ = nullptr; // one row
	bool ok_ = false;                // everything opened and prepared
};

// A flush of 1 000 changed keys and the bare transaction of the same rows, taken in turns so both see the
// same machine; the time shown is the flush's, and `ratio` is flush over bare (target: at most 1.1).
void BM_StoreFlushAgainstBareSqlite(benchmark::State &state)
{
	using Clock = std::chrono::steady_clock;
	const std::filesystem::path dir =
	    std::filesystem::temp_directory_path() / ("sunfield-store-ratio-" + std::to_string(getpid()));
	std::filesystem::remove_all(dir);
	std::filesystem::create_directories(dir);
	{
		engine::OpenReport report;
		auto store = engine::SaveStore::open(dir / "save.db", report);
		BareSqlite bare(dir / "bare.db");
		if(!store || !bare.ok()) {
			state.SkipWithError(store ? "the bare database did not open" : report.message.c_str());
			return;
		}
		const std::vector<std::string> keys = makeKeys();
		for(const std::string &key : keys)
			store->setInt(key, 0);
		store->flush(); // the first flush also takes the first backup
		bare.write(keys, 0);
		std::int32_t value = 0;
		std::vector<double> flushes, bares;
		for(auto _ : state) {
			++value;
			for(const std::string &key : keys)
				store->setInt(key, value);
			const Clock::time_point t0 = Clock::now();
			const bool flushed = store->flush();
			const Clock::time_point t1 = Clock::now();
			const bool written = bare.write(keys, value);
			const Clock::time_point t2 = Clock::now();
			if(!flushed || !written) {
				state.SkipWithError(flushed ? "the bare transaction failed" : "flush failed");
				break;
			}
			flushes.push_back(std::chrono::duration<double>(t1 - t0).count());
			bares.push_back(std::chrono::duration<double>(t2 - t1).count());
			state.SetIterationTime(flushes.back());
		}
		auto median = [](std::vector<double> v) {
			if(v.empty())
				return 0.0;
			std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
			return v[v.size() / 2];
		};
		const double bareMedian = median(bares);
		state.counters["flush_ms"] = median(flushes) * 1000;
		state.counters["bare_ms"] = bareMedian * 1000;
		state.counters["ratio"] = bareMedian > 0 ? median(flushes) / bareMedian : 0;
		store->close();
	}
	std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreFlushAgainstBareSqlite)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
