#pragma once
// Fuzz targets: each reads arbitrary bytes the way the game reads one kind of outside input, and aborts,
// naming the broken promise, when the result breaks that reader's contract (a failure without a located
// message, a value out of its range, a save that does not read back). The sanitizers catch the rest.
// libFuzzer drives them in the fuzz build; the regression test replays kept inputs in the debug build.

#include "engine/core/log.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace fuzz {

using Entry = void (*)(const std::uint8_t *data, std::size_t size);

struct Target {
	const char *name; // the folder of its kept inputs under tests/fuzz/regressions/, and its fuzzer's suffix
	Entry run;        // reads one input
};

// Bytes as a scene (a document with "objects") or a template: built, started and run for two frames.
void sceneLoad(const std::uint8_t *data, std::size_t size);
// Bytes as scenario lines: split, and every word read as each kind of value and target the runner reads.
void scenarioParse(const std::uint8_t *data, std::size_t size);
// Bytes as the settings file: read, written back and read again.
void settingsFile(const std::uint8_t *data, std::size_t size);
// Bytes as a save (a database file, or a description of the rows and damage of one): checked, opened,
// every value read, written and read back.
void storeRead(const std::uint8_t *data, std::size_t size);

// Log lines are expected and many while a target runs: they go nowhere while one of these lives.
class QuietLog {
public:
	QuietLog();
	~QuietLog();
	QuietLog(const QuietLog &) = delete;
	QuietLog &operator=(const QuietLog &) = delete;

private:
	engine::log::Sink previous_; // restored after
};

// Every target.
std::span<const Target> targets();

// Prints what broke and aborts, so the fuzzer keeps the input.
[[noreturn]] void fail(std::string_view what);

// The built content folder: $SUNFIELD_CONTENT, else the build's own.
std::filesystem::path contentFolder();
// A scratch folder of this process for files a target writes (in memory where the system has /dev/shm).
const std::filesystem::path &scratchFolder();

} // namespace fuzz
