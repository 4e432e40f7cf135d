// Speed of the saved store: gets and sets every frame, and a flush of a busy day's changes.

#include "engine/store/save_store.h"

#include <benchmark/benchmark.h>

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

} // namespace
