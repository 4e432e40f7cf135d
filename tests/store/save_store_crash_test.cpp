// Kills a writing process at random moments and checks that what it flushed is whole and kept.

#include "engine/store/save_store.h"
#include "store/store_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using engine::OpenReport;
using engine::SaveStore;
using namespace store_test;

constexpr int kKeys = 50;     // keys written in every generation
constexpr int kRounds = 40;   // kills per run
constexpr int kDayLength = 7; // generations per "Day", so backups are taken (and killed) too

// The child: opens the save and writes whole generations until it is killed, reporting each one
// that flush() said was written.
[[noreturn]] void writeGenerations(const fs::path &file, int reportFd)
{
	OpenReport report;
	auto store = SaveStore::open(file, report);
	if(!store || report.outcome != OpenReport::Outcome::Loaded)
		_exit(3);
	for(std::int32_t gen = store->getInt("gen") + 1;; ++gen) {
		for(int k = 0; k < kKeys; ++k)
			store->setInt("k" + std::to_string(k), gen);
		store->setInt("gen", gen);
		store->setInt("Day", gen / kDayLength);
		if(gen % kDayLength == 0)
			store->requestBackup();
		if(!store->flush())
			_exit(4);
		if(write(reportFd, &gen, sizeof gen) != sizeof gen)
			_exit(5);
	}
}

class SaveStoreCrash : public StoreFiles {};

TEST_F(SaveStoreCrash, KilledWriterLeavesWholeFlushedGenerations)
{
	{
		OpenReport report;
		ASSERT_TRUE(openSave(report)); // the save exists before the first kill
	}
	std::mt19937 rng(20240611);
	std::uniform_int_distribution<int> delayMicros(500, 40000);
	std::int32_t lastOnDisk = 0;
	for(int round = 0; round < kRounds; ++round) {
		SCOPED_TRACE("round " + std::to_string(round));
		int fds[2];
		ASSERT_EQ(pipe(fds), 0);
		pid_t child = fork();
		ASSERT_GE(child, 0);
		if(child == 0) {
			::close(fds[0]);
			writeGenerations(save, fds[1]);
		}
		::close(fds[1]);
		std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
		kill(child, SIGKILL);
		int status = 0;
		ASSERT_EQ(waitpid(child, &status, 0), child);
		ASSERT_TRUE(WIFSIGNALED(status))
		    << "the writer stopped by itself with status " << WEXITSTATUS(status);

		std::int32_t reported = lastOnDisk;
		std::int32_t gen = 0;
		while(read(fds[0], &gen, sizeof gen) == sizeof gen)
			reported = gen;
		::close(fds[0]);

		EXPECT_EQ(rawQuery(save, "PRAGMA integrity_check"), "ok");
		OpenReport report;
		auto store = openSave(report);
		ASSERT_TRUE(store);
		ASSERT_EQ(report.outcome, OpenReport::Outcome::Loaded) << report.message;
		const std::int32_t onDisk = store->getInt("gen");
		EXPECT_GE(onDisk, reported) << "a reported flush was lost";
		EXPECT_LE(onDisk, reported + 1) << "at most the flush under way when killed";
		EXPECT_GE(onDisk, lastOnDisk) << "the save went backwards";
		for(int k = 0; k < kKeys; ++k)
			ASSERT_EQ(store->getInt("k" + std::to_string(k)), onDisk) << "a mixed generation at k" << k;
		lastOnDisk = onDisk;
		store->abandon();

		if(fs::exists(save.string() + ".bak")) {
			fs::path copy = dir / "backup-copy.db";
			fs::remove(copy);
			fs::copy_file(save.string() + ".bak", copy);
			OpenReport backupReport;
			auto backup = SaveStore::open(copy, backupReport);
			ASSERT_TRUE(backup);
			EXPECT_EQ(backupReport.outcome, OpenReport::Outcome::Loaded) << "the backup is whole";
			EXPECT_LE(backup->getInt("gen"), onDisk);
			backup->abandon();
		}
	}
	EXPECT_GT(lastOnDisk, 0) << "the writer never got a generation out";
}

} // namespace
