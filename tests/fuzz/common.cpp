/*
 * Gives the fuzz targets their shared ground: the table that names them, a way to fail, a muted
 * log and the folders they read and write. A target reports a broken contract through fail(),
 * which aborts so that the fuzzer sees a crash. The scratch folder is made on first use and shared
 * by later calls in the process.
 */
#include "fuzz/targets.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fuzz {

namespace fs = std::filesystem;

namespace {

constexpr std::array<Target, 4> kTargets = {{
    {"scene_load", sceneLoad},
    {"scenario_parse", scenarioParse},
    {"settings_file", settingsFile},
    {"store_read", storeRead},
}};

// The process's scratch folder, removed when the process ends normally.
struct Scratch {
	fs::path path; // the folder

	Scratch()
	{
		std::error_code ec;
		const fs::path base =
		    fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
		path = base / ("sunfield-fuzz-" + std::to_string(::getpid()));
		// A folder left by an earlier process with the same id would otherwise bring its files
		// along.
		fs::remove_all(path, ec);
		fs::create_directories(path, ec);
		if(ec)
			fail("cannot make the scratch folder " + path.string() + ": " + ec.message());
	}
	~Scratch()
	{
		std::error_code ec;
		fs::remove_all(path, ec);
	}
};

} // namespace

QuietLog::QuietLog() : previous_(engine::log::setSink([](engine::log::Level, std::string_view) {}))
{}

QuietLog::~QuietLog()
{
	engine::log::setSink(std::move(previous_));
}

std::span<const Target> targets()
{
	return kTargets;
}

void fail(std::string_view what)
{
	// A string_view need not end in a null, so its length is passed.
	std::fprintf(stderr, "fuzz target: %.*s\n", static_cast<int>(what.size()), what.data());
	std::fflush(stderr);
	std::abort();
}

fs::path contentFolder()
{
	if(const char *env = std::getenv("SUNFIELD_CONTENT"); env && *env)
		return env;
	return SUNFIELD_TEST_CONTENT;
}

const fs::path &scratchFolder()
{
	static Scratch scratch;
	return scratch.path;
}

} // namespace fuzz
