/*
 * Builds the layer names and collision masks from physics.json and keeps one table per content
 * folder. A name's position in the list is its bit in the masks, so names are only appended, never
 * reordered. parse() starts from the default table, reports problems and carries on with what it
 * can use. forContent() runs it again only when the file's presence, time or size differs from the
 * cached entry.
 */
#include "engine/physics/layers.h"

#include "engine/core/log.h"
#include "engine/data/json_parse.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace engine {

LayerTable::LayerTable()
{
	// "Default" takes bit 0. The masks start with all 32 bits set, also for layers not named yet,
	// so a layer added later collides with everything straight away.
	names_.push_back("Default");
	masks_.fill(~0u);
}

int LayerTable::find(std::string_view name) const
{
	for(std::size_t i = 0; i < names_.size(); ++i)
		if(names_[i] == name)
			return static_cast<int>(i);
	return -1;
}

int LayerTable::find(std::string_view name)
{
	// The cast picks the const overload; without it the method would call itself. An unknown name
	// gives -1 when the table is closed or full, or when the name is empty.
	const int at = static_cast<const LayerTable &>(*this).find(name);
	if(at >= 0 || !open_ || name.empty() || names_.size() >= kMaxLayers)
		return at;
	names_.emplace_back(name);
	return static_cast<int>(names_.size() - 1);
}

LayerTable LayerTable::parse(std::string_view text, const std::string &file, std::vector<LoadError> &errors)
{
	using Json = nlohmann::ordered_json;
	LayerTable t;
	auto fail = [&](const std::string &pointer, const std::string &message) {
		errors.push_back({file, pointer, "", message});
	};
	Json doc;
	if(!parseJson(text, file, doc, errors))
		return t;
	if(!doc.is_object()) {
		fail("", "expected an object with \"layers\" and \"ignore\"");
		return t;
	}
	const std::vector<std::string> keys = {"layers", "ignore", "gravity"};
	for(auto it = doc.begin(); it != doc.end(); ++it)
		if(it.key() == "sortingLayers")
			fail("/sortingLayers", "sorting layers are listed in game.json, for drawing and tapping alike");
		else if(std::find(keys.begin(), keys.end(), it.key()) == keys.end())
			fail("/" + it.key(), "unknown key \"" + it.key() + "\"" + didYouMean(it.key(), keys));

	// Bad entries are reported and left out, so the result can be shorter than the list; the
	// "ignore" loop relies on that to skip a pair with a bad name.
	auto strings = [&](const Json &list, const std::string &pointer, std::vector<std::string> &out) {
		if(!list.is_array()) {
			fail(pointer, "expected a list of names");
			return;
		}
		for(std::size_t i = 0; i < list.size(); ++i) {
			if(!list[i].is_string() || list[i].get<std::string>().empty()) {
				fail(pointer + "/" + std::to_string(i), "expected a name");
				continue;
			}
			out.push_back(list[i].get<std::string>());
		}
	};

	if(doc.contains("layers")) {
		// Even an empty list closes the table. Without this key it stays open, and the names in
		// "ignore" are added as they are looked up.
		t.open_ = false;
		std::vector<std::string> listed;
		strings(doc["layers"], "/layers", listed);
		for(std::size_t i = 0; i < listed.size(); ++i) {
			// "Default" is already there, so listing it changes nothing: ["Player", "Default",
			// "Items"] gives Default 0, Player 1, Items 2.
			if(t.find(std::string_view(listed[i])) >= 0) {
				if(listed[i] != "Default")
					fail("/layers/" + std::to_string(i), "layer \"" + listed[i] + "\" is listed twice");
				continue;
			}
			if(t.names_.size() >= kMaxLayers) {
				fail("/layers/" + std::to_string(i), "more than " + std::to_string(kMaxLayers) + " layers");
				break;
			}
			t.names_.push_back(listed[i]);
		}
	}
	if(doc.contains("ignore")) {
		const Json &ignore = doc["ignore"];
		if(!ignore.is_array())
			fail("/ignore", "expected a list of layer pairs");
		for(std::size_t i = 0; ignore.is_array() && i < ignore.size(); ++i) {
			const std::string at = "/ignore/" + std::to_string(i);
			std::vector<std::string> pair;
			if(!ignore[i].is_array() || ignore[i].size() != 2) {
				fail(at, "expected a pair of layer names, like [\"Player\", \"Items\"]");
				continue;
			}
			strings(ignore[i], at, pair);
			if(pair.size() != 2)
				continue;
			int ab[2];
			for(int k = 0; k < 2; ++k) {
				ab[k] = t.find(pair[k]);
				if(ab[k] < 0)
					fail(at + "/" + std::to_string(k),
					     "no layer \"" + pair[k] + "\" in \"layers\"" + didYouMean(pair[k], t.names_));
			}
			if(ab[0] < 0 || ab[1] < 0)
				continue;
			// Both masks are cleared so that collides() gives the same answer either way round:
			// for bits 1 and 3, mask 1 loses bit 3 and mask 3 loses bit 1. Naming one layer twice
			// stops it colliding with itself.
			t.masks_[ab[0]] &= ~(1u << ab[1]);
			t.masks_[ab[1]] &= ~(1u << ab[0]);
		}
	}
	if(doc.contains("gravity")) {
		const Json &g = doc["gravity"];
		// Read into a local first, so a good x with a bad y leaves the default gravity whole.
		Vec2 v;
		if(g.is_array() && g.size() == 2 && floatOf(g[0], v.x) && floatOf(g[1], v.y))
			t.gravity = v;
		else
			fail("/gravity", "expected [x, y] in units per second squared");
	}
	return t;
}

namespace {

// One content folder's table, with the file version it was read from.
struct CachedTable {
	std::filesystem::file_time_type written; // physics.json's modification time when read
	std::uintmax_t size = 0;                 // and its size
	bool present = false;                    // the file existed
	LayerTable table;                        // what it says
};

} // namespace

const LayerTable &LayerTable::forContent(const std::filesystem::path &root)
{
	static std::mutex lock;
	static std::map<std::string, CachedTable> cache;
	// Held through the file read as well, so threads asking for the same folder at once do not
	// both parse it.
	const std::lock_guard<std::mutex> guard(lock);
	const std::filesystem::path file = root / "physics.json";
	std::error_code ec;
	const bool present = std::filesystem::is_regular_file(file, ec);
	// A missing file gets a fixed time and size, so its entry keeps matching until a file appears.
	const auto written =
	    present ? std::filesystem::last_write_time(file, ec) : std::filesystem::file_time_type{};
	const std::uintmax_t size = present ? std::filesystem::file_size(file, ec) : 0;
	auto it = cache.find(root.string());
	if(it != cache.end() && it->second.present == present && it->second.written == written &&
	   it->second.size == size)
		return it->second.table;
	CachedTable entry;
	entry.present = present;
	entry.written = written;
	entry.size = size;
	if(present) {
		std::ifstream in(file, std::ios::binary);
		std::stringstream text;
		text << in.rdbuf();
		std::vector<LoadError> errors;
		entry.table = parse(text.str(), "physics.json", errors);
		for(const LoadError &e : errors)
			log::error(e.toString());
	}
	// Map entries do not move, so a returned reference outlasts the adding of other folders. When
	// the file changes, the same slot is overwritten and earlier references show the new table.
	auto &slot = cache[root.string()];
	slot = std::move(entry);
	return slot.table;
}

} // namespace engine
