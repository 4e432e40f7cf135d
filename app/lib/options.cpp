#include "app/lib/options.h"

#include "app/lib/game.h"
#include "app/lib/scenario.h"
#include "engine/core/log.h"
#include "engine/data/content.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <string>

namespace app {

namespace {

constexpr const char *kUsage =
    "usage: sunfield [--scenario FILE] [--save PATH] [--seed N] [--content DIR] [--verbose]\n";

} // namespace

int runMain(int argc, char **argv)
{
	ScenarioOptions options;
	std::string contentDir;
	bool seedGiven = false;
	for(int i = 1; i < argc; ++i) {
		const std::string arg = argv[i];
		auto value = [&]() -> std::string {
			if(i + 1 >= argc) {
				std::cerr << arg << " needs a value\n" << kUsage;
				std::exit(2);
			}
			return argv[++i];
		};
		if(arg == "--scenario")
			options.script = value();
		else if(arg == "--save")
			options.save = value();
		else if(arg == "--content")
			contentDir = value();
		else if(arg == "--seed") {
			const std::string s = value();
			char *end = nullptr;
			options.seed = std::strtoull(s.c_str(), &end, 10);
			if(s.empty() || *end) {
				std::cerr << "--seed takes a whole number\n";
				return 2;
			}
			seedGiven = true;
		} else if(arg == "--verbose")
			engine::log::setVerbose(true);
		else if(arg == "--help" || arg == "-h") {
			std::cout << kUsage;
			return 0;
		} else {
			std::cerr << "unknown argument " << arg << "\n" << kUsage;
			return 2;
		}
	}
	options.content = findContent(argv[0], contentDir);
	if(!options.script.empty())
		return runScenario(options, std::cout);

	// Playing: the desktop window comes with the drawing layer; until then, and on machines
	// without a display, the demo scenario plays the game headless.
	const char *display = std::getenv("DISPLAY");
	const char *wayland = std::getenv("WAYLAND_DISPLAY");
	if((!display || !*display) && (!wayland || !*wayland))
		std::cout << "No display found: running the demo scenario headless instead.\n";
	else
		std::cout << "This build has no desktop window yet: running the demo scenario headless.\n";
	engine::Content content(options.content);
	std::vector<engine::LoadError> errors;
	content.index(errors);
	if(content.demoScenario().empty()) {
		std::cerr << "the content names no demo scenario\n";
		return 1;
	}
	options.script = options.content / content.demoScenario();
	// The demo plays a fresh game each time unless a save is named.
	if(!seedGiven)
		options.seed = static_cast<std::uint64_t>(std::time(nullptr));
	return runScenario(options, std::cout);
}

} // namespace app
