// The store flushed from another thread (a phone's background event) while the game thread plays on.
// Built twice: into the main tests, and alone under ThreadSanitizer.

#include "engine/store/save_store.h"
#include "store/store_files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using engine::OpenReport;
using namespace store_test;

class SaveStoreThreads : public StoreFiles {};

// The game thread writes and reads while the other thread flushes in a tight loop, then the file
// is reopened to see that nothing went missing.
TEST_F(SaveStoreThreads, FlushOnAnotherThreadLosesNoWrite)
{
	constexpr int kRounds = 3000;
	OpenReport report;
	auto store = openSave(report);
	ASSERT_TRUE(store);
	std::atomic<int> flushed{0};
	// Set before the thread starts, so nothing assigns the callback while a flush may call it.
	store->onFlushed = [&flushed] { ++flushed; };
	std::atomic<bool> done{false};
	std::atomic<int> failures{0};
	std::thread filter([&] {
		while(!done.load())
			if(!store->flush(true))
				++failures;
	});
	for(int round = 0; round < kRounds; ++round) {
		store->setInt("Coin", round);
		store->setFloat("CurHealth", round * 0.5f);
		store->setString("LevelName", "Map " + std::to_string(round));
		store->setInt("plot " + std::to_string(round), round); // the table grows while flushes run
		store->addInt("xp", 1);
		// This thread is the one writer, so a flush in between must not change what it reads back.
		ASSERT_EQ(store->getInt("Coin"), round);
		ASSERT_EQ(store->getString("LevelName"), "Map " + std::to_string(round));
		if(round % 500 == 0)
			store->requestBackup();
		store->tick(round * 0.01);
		(void)store->dirty();
		(void)store->unsavedKeys();
	}
	// The flush loop ends once it sees the flag, so join would wait forever without this.
	done = true;
	filter.join();
	EXPECT_EQ(failures.load(), 0);
	EXPECT_GT(flushed.load(), 0);
	store->close();

	auto reopened = openSave(report);
	ASSERT_TRUE(reopened);
	// The last round is 2999, so CurHealth ends at 1499.5, which a float holds exactly.
	EXPECT_EQ(reopened->getInt("Coin"), kRounds - 1);
	EXPECT_EQ(reopened->getFloat("CurHealth"), (kRounds - 1) * 0.5f);
	EXPECT_EQ(reopened->getString("LevelName"), "Map " + std::to_string(kRounds - 1));
	// One addition a round from a fresh file; an increment lost to a flush would leave less than
	// 3000.
	EXPECT_EQ(reopened->getInt("xp"), kRounds);
	for(int round = 0; round < kRounds; ++round)
		ASSERT_EQ(reopened->getInt("plot " + std::to_string(round)), round) << "plot " << round;
	EXPECT_TRUE(fs::exists(save.string() + ".bak"));
}

} // namespace
