#include "app/lib/options.h"

#include "app/lib/game.h"
#include "app/lib/inspect.h"
#include "app/lib/recorder.h"
#include "app/lib/save_tool.h"
#include "app/lib/scenario.h"
#include "app/lib/settings.h"
#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/scene/registry.h"
#include "game/register_components.h"
#include "platform/sdl/desktop.h"
#include "platform/web/browser.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <future>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace app {

namespace {

constexpr const char *kUsage =
    "usage: sunfield [--scenario FILE | --record FILE] [--save PATH] [--seed N]\n"
    "                [--content DIR] [--window WxH] [--settings PATH] [--verbose]\n"
    "       sunfield save PATH list|get|set|delete|export|import|check ...\n";

// "1280x720" into its two numbers; false unless both are whole numbers of 64..16384.
bool parseWindow(const std::string &text, int &w, int &h)
{
	const std::size_t x = text.find('x');
	if(x == std::string::npos)
		return false;
	char *end = nullptr;
	const long a = std::strtol(text.c_str(), &end, 10);
	if(end != text.c_str() + x)
		return false;
	const long b = std::strtol(text.c_str() + x + 1, &end, 10);
	if(*end || x + 1 == text.size())
		return false;
	if(a < 64 || b < 64 || a > 16384 || b > 16384)
		return false;
	w = static_cast<int>(a);
	h = static_cast<int>(b);
	return true;
}

// Everything one played launch uses, in one place on the heap: a browser's frame loop outlives the
// function that starts it.
struct PlaySession {
	explicit PlaySession(const std::filesystem::path &contentDir) : content(contentDir) {}
	engine::Content content;                           // the content folder
	engine::ComponentRegistry registry;                // the game's component types
	std::unique_ptr<Game> game;                        // the store and the engine
	std::unique_ptr<FileSettings> prefs;               // the player's settings file
	std::unique_ptr<RecordingSettings> recordingPrefs; // what a recorded session plays with, over prefs
	std::unique_ptr<Recorder> recorder;                // writes the session down, when recording
};

// The player's game in a window, on the save and settings given (or their usual places). The session's
// content has been indexed: `indexed` and `errors` are what that said.
int playOnDesktop(std::shared_ptr<PlaySession> session, bool indexed,
                  const std::vector<engine::LoadError> &errors, const ScenarioOptions &options,
                  bool seedGiven, const std::filesystem::path &settingsPath, int width, int height,
                  std::unique_ptr<Recorder> recorder)
{
	session->recorder = std::move(recorder);
	if(!indexed) {
		for(const auto &e : errors)
			std::cerr << e.toString() << "\n";
		std::cerr << options.content.string() << ": the content has errors\n";
		return 1;
	}
	game::registerComponents(session->registry);
	const std::filesystem::path save = options.save.empty() ? defaultSavePath() : options.save;
	const std::uint64_t seed = seedGiven ? options.seed : static_cast<std::uint64_t>(std::time(nullptr));
	if(session->recorder) {
		std::string error;
		if(!session->recorder->begin(seed, save, error)) {
			std::cerr << error << "\n";
			return 1;
		}
	}
	session->game = std::make_unique<Game>(session->content, session->registry, save, seed);
	Game &game = *session->game;
	if(!game.ok()) {
		std::cerr << "cannot open the save: " << game.error() << "\n";
		return 1;
	}
	// Where the files are copies of the browser's storage, each write is copied back there.
	game.store().onFlushed = platform::storageChanged;
	session->prefs =
	    std::make_unique<FileSettings>(settingsPath.empty() ? defaultSettingsPath() : settingsPath);
	session->prefs->onSaved = platform::storageChanged;
	engine::SettingsHost *prefs = session->prefs.get();
	if(session->recorder) {
		session->recordingPrefs = std::make_unique<RecordingSettings>(*session->prefs);
		prefs = session->recordingPrefs.get();
	}
	game.engine().settings = prefs;
	game.engine().canQuit = platform::canQuit();
	game.start();
	platform::DesktopRun run;
	run.engine = &game.engine();
	run.settings = prefs;
	run.flush = [&game] {
		game.store().flush(true);
		platform::storageChanged();
	};
	run.statusLines = [&game] { return game.saveWarning(); };
	run.beforeClose = [&game] { return game.finalSave(); };
	run.width = width;
	run.height = height;
	if(Recorder *recording = session->recorder.get()) {
		// The game runs as the runner runs it: its frames and screen, not the window's.
		recording->attach(game.engine(), session->registry);
		run.gate = recording;
		run.fixedStep = kScenarioFrame;
		run.fixedScreen = true;
		std::cout << "sunfield: recording to " << recording->file().string() << " (F9 marks a moment)\n";
	}
	inspectThis(&game.engine());
	run.onEnd = [&game, recorder = session->recorder.get()] {
		inspectThis(nullptr);
		if(recorder)
			recorder->end();
		game.quit();
	};
	run.owner = session;
	session.reset();
	return platform::runDesktop(std::move(run));
}

} // namespace

int runMain(int argc, char **argv)
{
	if(argc >= 2 && std::string(argv[1]) == "save")
		return runSaveTool(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);
	ScenarioOptions options;
	std::string contentDir;
	bool seedGiven = false;
	std::filesystem::path settingsPath, record;
	int width = 1280, height = 720;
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
		else if(arg == "--record")
			record = value();
		else if(arg == "--save")
			options.save = value();
		else if(arg == "--content")
			contentDir = value();
		else if(arg == "--settings")
			settingsPath = value();
		else if(arg == "--window") {
			const std::string size = value();
			if(!parseWindow(size, width, height)) {
				std::cerr << "--window takes WIDTHxHEIGHT in pixels, e.g. 1280x720 (got \"" << size
				          << "\")\n";
				return 2;
			}
		} else if(arg == "--seed") {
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
	if(!record.empty() && !options.script.empty()) {
		std::cerr << "--record and --scenario cannot go together: --record plays in the window and writes a "
		             "scenario; replay it with --scenario alone\n";
		return 2;
	}
	options.content = findContent(argv[0], contentDir);
	if(!options.script.empty())
		return runScenario(options, std::cout);

	// Playing: in a window where there is a display; elsewhere the demo scenario plays the game headless.
	// The content is indexed on a thread while the display is probed: neither needs the other, and both
	// stand between launch and the first frame. (The browser build has no threads: there it is indexed
	// when its answer is first asked for.)
	auto session = std::make_shared<PlaySession>(options.content);
	std::vector<engine::LoadError> indexErrors;
	auto indexContent = [&content = session->content, &indexErrors] { return content.index(indexErrors); };
	std::future<bool> indexed;
#ifndef __EMSCRIPTEN__
	try {
		indexed = std::async(std::launch::async, indexContent);
	} catch(const std::system_error &) {
	}
#endif
	if(!indexed.valid())
		indexed = std::async(std::launch::deferred, indexContent);
	std::string why;
	const bool display = platform::displayAvailable(why);
	std::unique_ptr<Recorder> recorder;
	if(!record.empty()) {
		// Refused before anything starts: a session whose recording cannot be kept is not begun.
		recorder = std::make_unique<Recorder>();
		std::string error;
		if(!recorder->open(record, error)) {
			std::cerr << error << "\n";
			return 2;
		}
		if(!display) {
			recorder->abandon();
			std::cerr << "--record needs a window, and there is none (" << why << ")\n";
			return 2;
		}
	}
	if(display) {
		const bool ok = indexed.get();
		return playOnDesktop(std::move(session), ok, indexErrors, options, seedGiven, settingsPath, width,
		                     height, std::move(recorder));
	}
	std::cout << "No display found (" << why << "): running the demo scenario headless instead.\n";
	indexed.get();
	const engine::Content &content = session->content;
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
