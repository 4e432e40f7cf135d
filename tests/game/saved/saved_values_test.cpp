// Every saved key the game reads, at the edges of what a damaged or hand-edited save can hold: the game
// runs every scene on it without undefined behaviour (this runs in the sanitizer build) and what it shows
// and saves back stays in range.
#include "app/lib/check.h"
#include "engine/data/assets.h"
#include "engine/data/content.h"
#include "engine/runtime/engine.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"
#include "game/core/clock.h"
#include "game/core/mini_gam_clock.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path &p)
{
	std::ifstream in(p);
	std::stringstream ss;
	ss << in.rdbuf();
	return ss.str();
}

// Every object name in the content's scenes and templates, which key builders join to their prefixes.
void objectNames(const engine::Json &j, std::set<std::string> &out)
{
	if(j.is_object()) {
		if(auto name = j.find("name"); name != j.end() && name->is_string())
			out.insert(name->get<std::string>());
		for(const auto &[key, value] : j.items())
			objectNames(value, out);
	} else if(j.is_array()) {
		for(const auto &value : j)
			objectNames(value, out);
	}
}

// A saved key and whether keys.h calls it a flag (which gates reading others).
struct SavedKey {
	std::string key; // as saved
	bool flag;       // an int flag: 1 turns on what reads the keys behind it
	bool built;      // made by a builder from an object name (there are thousands)
	bool operator<(const SavedKey &o) const { return key < o.key; }
};

// Every key of every game/*/keys.h: the literal keys (lists too), and each builder's prefix (a literal
// followed by `+ std::string(`) joined to every object name of the content.
std::vector<SavedKey> savedKeys(const engine::Content &content)
{
	std::set<std::string> names;
	for(const fs::path &dir : {content.root() / "scenes", content.root() / "templates"})
		for(const auto &entry : fs::recursive_directory_iterator(dir))
			if(entry.path().extension() == ".json")
				objectNames(engine::Json::parse(readFile(entry.path())), names);
	std::set<SavedKey> keys;
	for(const auto &entry : fs::directory_iterator(fs::path(SUNFIELD_SOURCE_DIR) / "game")) {
		const fs::path header = entry.path() / "keys.h";
		if(!fs::exists(header))
			continue;
		std::istringstream lines(readFile(header));
		for(std::string line; std::getline(lines, line);) {
			if(line.starts_with("#include") || line.find_first_not_of(" \t") == line.find("//"))
				continue;
			const bool flag = line.find("flag") != std::string::npos;
			line = line.substr(0, line.find("; //")); // not the comment after a key
			for(std::size_t open = line.find('"'); open != std::string::npos; open = line.find('"', open)) {
				const std::size_t close = line.find('"', open + 1);
				const std::string key = line.substr(open + 1, close - open - 1);
				open = close + 1;
				keys.insert({key, flag, false});
				const std::size_t next = line.find_first_not_of(' ', open);
				if(next != std::string::npos && line.compare(next, 14, "+ std::string(") == 0)
					for(const std::string &name : names)
						keys.insert({key + name, false, true});
			}
		}
	}
	return {keys.begin(), keys.end()};
}

// A value a save can hold, written to one key.
struct Odd {
	const char *what;                                                 // for messages
	std::function<void(engine::SaveStore &, const SavedKey &)> write; // how it is stored
};

// Objects whose position is not finite, and labels that show a non-finite number.
void expectInRange(engine::Scene &scene, std::vector<std::string> &problems)
{
	scene.forEachObject([&](engine::GameObject &o) {
		const engine::Vec3 p = o.worldPosition();
		if(!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
			problems.push_back(o.path() + " is at a non-finite position");
		if(const engine::Label *label = o.get<engine::Label>())
			for(const char *bad : {"nan", "inf"})
				if(label->text.find(bad) != std::string::npos)
					problems.push_back(o.path() + " shows \"" + label->text.substr(0, 40) + "\"");
		return true;
	});
}

TEST(SavedValues, EveryKeyAtTheEdgesKeepsEveryScenePlayableAndInRange)
{
	// The built keys get a smaller text: a megabyte under each of thousands would not fit in memory.
	const std::string huge(1 << 20, 'x'), large(1 << 12, 'x');
	const Odd odds[] = {
	    {"INT_MIN", [](auto &s, auto &k) { s.setInt(k.key, std::numeric_limits<std::int32_t>::min()); }},
	    {"-1", [](auto &s, auto &k) { s.setInt(k.key, -1); }},
	    {"INT_MAX", [](auto &s, auto &k) { s.setInt(k.key, std::numeric_limits<std::int32_t>::max()); }},
	    {"NaN", [](auto &s, auto &k) { s.setFloat(k.key, std::numeric_limits<float>::quiet_NaN()); }},
	    {"+Inf", [](auto &s, auto &k) { s.setFloat(k.key, std::numeric_limits<float>::infinity()); }},
	    {"-Inf", [](auto &s, auto &k) { s.setFloat(k.key, -std::numeric_limits<float>::infinity()); }},
	    {"1 MB text", [&](auto &s, auto &k) { s.setString(k.key, k.built ? large : huge); }},
	};
	test::LogCapture quiet;
	for(const Odd &odd : odds) {
		SCOPED_TRACE(odd.what);
		app::ContentEngine game(SUNFIELD_TEST_CONTENT);
		ASSERT_TRUE(game.errors.empty());
		const std::vector<SavedKey> keys = savedKeys(game.content);
		ASSERT_GT(keys.size(), 100u);
		// Once with every key at the value, once with the flags on so what they gate reads it too.
		for(const bool flagsOn : {false, true})
			for(const std::string &scene : game.content.sceneNames()) {
				SCOPED_TRACE(scene + (flagsOn ? " with the flags on" : ""));
				for(const SavedKey &k : keys) {
					if(flagsOn && k.flag)
						game.store->setInt(k.key, 1);
					else
						odd.write(*game.store, k);
				}
				ASSERT_TRUE(game.engine->loadSceneNow(scene));
				// 150 frames at the fastest speed: the clock steps a minute a frame, the weather, growth and
				// the meters move.
				game.engine->setTimeScale(engine::kMaxTimeScale);
				for(int frame = 0; frame < 150 && game.engine->scene(); ++frame)
					game.engine->frame(1.0 / 60);
				std::vector<std::string> problems;
				if(engine::Scene *s = game.engine->scene())
					expectInRange(*s, problems);
				EXPECT_EQ(problems, std::vector<std::string>{});
				const std::int32_t hours = game.store->getInt("Hours"), mins = game.store->getInt("Mins");
				engine::Scene *open = game.engine->scene();
				if(open && (open->findComponent<game::Clock>(true) ||
				            open->findComponent<game::MiniGamClock>(true))) {
					EXPECT_TRUE(hours >= 0 && hours <= 23) << hours;
					EXPECT_TRUE(mins >= 0 && mins <= 59) << mins;
				}
			}
	}
}

} // namespace
