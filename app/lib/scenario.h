#pragma once
// The scenario runner: plays the real game headless from a script of one command per line.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

namespace app {

// The runner's frame, seconds of real time; a recorded session runs at it too.
inline constexpr double kScenarioFrame = 1.0 / 60.0;

struct ScenarioOptions {
	std::filesystem::path script;  // the scenario file
	std::filesystem::path save;    // the save file; empty: a fresh store in a temporary folder
	std::filesystem::path content; // the content folder
	std::uint64_t seed = 1;        // the run's random seed
};

// Runs a scenario; prints failures and the closing "N passed, M failed" line to out.
// Returns 0 when every check passed, 1 when some failed, 2 for a malformed script.
int runScenario(const ScenarioOptions &options, std::ostream &out);

} // namespace app
