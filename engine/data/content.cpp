/*
 * Indexes a content folder into tables in memory and answers lookups by name. Indexing reads
 * game.json first, then parses the scene, template and animation files side by side, and files the
 * results on one thread in sorted order. Sounds are recorded by path, and the string tables are
 * read last. A missing content folder ends indexing at once; other reported faults are added to
 * the caller's list and the rest is still indexed. Lookups hand back pointers into the tables, or
 * null for an unknown name.
 */
#include "engine/data/content.h"

#include "engine/data/assets.h"
#include "engine/data/json_parse.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <future>
#include <sstream>
#include <system_error>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

// Makes the key under which a scene is filed and found, so scene names ignore case. The cast to
// unsigned char is needed because tolower is undefined for negative values other than EOF.
std::string lower(std::string_view s)
{
	std::string out(s);
	for(char &c : out)
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	return out;
}

bool parseFile(const fs::path &path, const std::string &rel, Json &out, std::vector<LoadError> &errors)
{
	std::ifstream in(path, std::ios::binary);
	if(!in) {
		errors.push_back({rel, "", "", "cannot read the file"});
		return false;
	}
	std::stringstream ss;
	ss << in.rdbuf();
	return parseJson(ss.str(), rel, out, errors);
}

// Files below dir with that ending, sorted so every run sees the same order.
std::vector<fs::path> filesEndingIn(const fs::path &dir, const char *extension)
{
	std::vector<fs::path> files;
	std::error_code ec;
	// With an error code, a missing folder gives an empty list instead of an exception, so callers
	// need not check that a folder exists.
	if(!fs::is_directory(dir, ec))
		return files;
	for(const auto &entry : fs::recursive_directory_iterator(dir, ec))
		if(entry.is_regular_file() && entry.path().extension() == extension)
			files.push_back(entry.path());
	std::sort(files.begin(), files.end());
	return files;
}

std::vector<fs::path> jsonFiles(const fs::path &dir)
{
	return filesEndingIn(dir, ".json");
}

// One content file read and parsed, with what reading it reported.
struct ParsedFile {
	fs::path path;                 // the file
	fs::path folder;               // the folder its asset name is relative to
	std::string rel;               // its path relative to the content folder, for messages
	std::string name;              // its path below `folder`, without ".json"
	Json doc;                      // the document
	bool ok = false;               // it was read and parsed
	std::vector<LoadError> errors; // what reading it reported
};

// The processors this process may run on (a process pinned to a few cores gets no more threads).
std::size_t processors()
{
#ifdef __linux__
	cpu_set_t set;
	if(sched_getaffinity(0, sizeof set, &set) == 0)
		return static_cast<std::size_t>(CPU_COUNT(&set));
#endif
	// May be 0 when the count is unknown; parseFiles raises that to 1.
	return std::thread::hardware_concurrency();
}

// Reads and parses the files side by side (parsing is most of indexing); each keeps its own errors so they
// are reported in the files' order whatever order the work was done in.
void parseFiles(std::vector<ParsedFile> &files, const fs::path &root)
{
	// Shared by all workers: each takes its next index in one atomic step, so no file is parsed
	// twice and no two threads write to the same ParsedFile.
	std::atomic<std::size_t> next = 0;
	// Workers hold references into files, so the vector must not grow or shrink until they are
	// done.
	auto work = [&] {
		for(std::size_t i; (i = next++) < files.size();) {
			ParsedFile &f = files[i];
			// For scenes/town/shop.json below the root, rel is that whole path and name is
			// "town/shop", with forward slashes on every platform.
			f.rel = fs::relative(f.path, root).generic_string();
			f.name = fs::relative(f.path, f.folder).replace_extension().generic_string();
			f.ok = parseFile(f.path, f.rel, f.doc, f.errors);
		}
	};
	std::vector<std::future<void>> helpers;
#ifndef __EMSCRIPTEN__ // the browser build has no threads
	const std::size_t threads = std::clamp<std::size_t>(processors(), 1, 8);
	try {
		// Counts from 1 because the calling thread works too: 4 processors and 3 files start 2
		// helpers.
		for(std::size_t t = 1; t < threads && t < files.size(); ++t)
			helpers.push_back(std::async(std::launch::async, work));
	} catch(const std::system_error &) {
		// No thread to spare: this one reads what is left.
	}
#endif
	work();
	// Waits for each helper and rethrows what it threw; after this loop every entry of files is
	// filled in.
	for(std::future<void> &h : helpers)
		h.get();
}

// The names of game.json's "sortingLayers"; empty when none is usable (the errors say why).
std::vector<std::string> sortingLayersOf(const Json &list, std::vector<LoadError> &errors)
{
	const auto fail = [&](const std::string &pointer, const std::string &message) {
		errors.push_back({"game.json", pointer, "", message});
	};
	if(!list.is_array() || list.empty()) {
		fail("/sortingLayers", "expected a list of sorting layer names, back to front");
		return {};
	}
	std::vector<std::string> names;
	// A bad entry is reported and left out, and the ranks after it close up: "Back", 5, "Front"
	// yields two names, with "Front" at rank 1.
	for(std::size_t i = 0; i < list.size(); ++i) {
		const std::string at = "/sortingLayers/" + std::to_string(i);
		if(!list[i].is_string() || list[i].get<std::string>().empty())
			fail(at, "expected a sorting layer name");
		else if(std::find(names.begin(), names.end(), list[i].get<std::string>()) != names.end())
			fail(at, "sorting layer \"" + list[i].get<std::string>() + "\" is listed twice");
		else
			names.push_back(list[i].get<std::string>());
	}
	return names;
}

} // namespace

Content::Content(fs::path root) : root_(std::move(root))
{}
Content::~Content() = default;

const std::string *Content::setting(std::string_view name) const
{
	auto it = settings_.find(name);
	return it == settings_.end() ? nullptr : &it->second;
}

// The rank is the layer's place in the list, 0 being the backmost. A layer that is not listed gets
// the default rank rather than an error.
int Content::sortingRank(std::string_view layer) const
{
	for(std::size_t i = 0; i < sortingLayers_.size(); ++i)
		if(sortingLayers_[i] == layer)
			return static_cast<int>(i);
	return defaultRank_;
}

bool Content::index(std::vector<LoadError> &errors)
{
	// The caller's list may already hold errors, so the result compares sizes and speaks for this
	// call alone.
	const std::size_t before = errors.size();
	std::error_code ec;
	if(!fs::is_directory(root_, ec)) {
		errors.push_back({root_.string(), "", "", "the content folder does not exist"});
		return false;
	}
	Json game;
	// game.json may be absent without an error. If it is missing or does not parse, the members
	// set below keep the values they had.
	if(fs::exists(root_ / "game.json") && parseFile(root_ / "game.json", "game.json", game, errors)) {
		if(game.contains("startScene") && game["startScene"].is_string())
			startScene_ = game["startScene"].get<std::string>();
		if(game.contains("demoScenario") && game["demoScenario"].is_string())
			demoScenario_ = game["demoScenario"].get<std::string>();
		if(game.contains("sortingLayers"))
			if(std::vector<std::string> names = sortingLayersOf(game["sortingLayers"], errors);
			   !names.empty()) {
				// Replaced only by a usable list. The default rank is an index into this list, so
				// it has to be worked out again with it; without a "Default" layer it is 0.
				sortingLayers_ = std::move(names);
				const auto d = std::find(sortingLayers_.begin(), sortingLayers_.end(), "Default");
				defaultRank_ = d == sortingLayers_.end() ? 0 : static_cast<int>(d - sortingLayers_.begin());
			}
		if(game.contains("settings")) {
			if(!game["settings"].is_object())
				errors.push_back({"game.json", "/settings", "", "expected an object of named texts"});
			else
				for(const auto &[name, value] : game["settings"].items()) {
					if(value.is_string())
						settings_[name] = value.get<std::string>();
					else
						errors.push_back({"game.json", "/settings/" + name, "", "expected a text"});
				}
		}
	}
	// The scenes, then the templates, then the animations, each folder's files in name order.
	std::vector<ParsedFile> files;
	// This order decides what each file becomes, since the loop below tells the kinds apart by
	// index alone. With 2 scenes and 3 templates the starts are 0, 2 and 5: files 0 and 1 are
	// scenes, 2 to 4 templates, the rest animations.
	const char *const folders[] = {"scenes", "templates", "anims"};
	std::size_t starts[3] = {}; // where each folder's files start in `files`
	for(std::size_t k = 0; k < 3; ++k) {
		starts[k] = files.size();
		for(fs::path &p : jsonFiles(root_ / folders[k]))
			files.push_back({std::move(p), root_ / folders[k], {}, {}, {}, false, {}});
	}
	const std::size_t templatesAt = starts[1], animsAt = starts[2];
	parseFiles(files, root_);
	// Runs after all parsing is done, on the calling thread, so the tables need no lock and errors
	// come out in file order.
	for(std::size_t i = 0; i < files.size(); ++i) {
		ParsedFile &f = files[i];
		errors.insert(errors.end(), std::make_move_iterator(f.errors.begin()),
		              std::make_move_iterator(f.errors.end()));
		if(!f.ok)
			continue;
		if(i >= animsAt) {
			auto asset = std::make_unique<JsonAsset>();
			asset->file = std::move(f.rel);
			asset->name = f.name;
			asset->doc = std::move(f.doc);
			// Filed under the path below the folder with its case kept, as templates are; only
			// scenes are filed by a name from the document.
			anims_[f.name] = std::move(asset);
		} else if(i >= templatesAt) {
			auto asset = std::make_unique<TemplateAsset>();
			asset->file = std::move(f.rel);
			asset->name = f.name;
			asset->doc = std::move(f.doc);
			templates_[f.name] = std::move(asset);
		} else {
			const std::string &rel = f.rel;
			if(!f.doc.is_object() || !f.doc.contains("name") || !f.doc["name"].is_string()) {
				errors.push_back({rel, "/name", "", "a scene needs a \"name\" text"});
				continue;
			}
			auto asset = std::make_unique<SceneAsset>();
			// Copied, not moved, because the duplicate error below still uses rel.
			asset->file = rel;
			asset->doc = std::move(f.doc);
			asset->name = asset->doc["name"].get<std::string>();
			const std::string key = lower(asset->name);
			// Names that differ only in case collide here. The scene already filed keeps the name,
			// and the later one is reported and dropped.
			if(scenes_.count(key)) {
				errors.push_back(
				    {rel, "/name", "",
				     "scene name \"" + asset->name + "\" is used by " + scenes_[key]->file + " too"});
				continue;
			}
			scenes_[key] = std::move(asset);
		}
	}
	// Only the path is kept; the sound's bytes are not read here. audio/ui/click.wav is filed as
	// "ui/click".
	for(const fs::path &p : filesEndingIn(root_ / "audio", ".wav"))
		sounds_[fs::relative(p, root_ / "audio").replace_extension().generic_string()] = p;
	// A language whose file is missing is no error; it simply gets no table.
	for(const char *language : {"en", "fa"}) {
		const fs::path p = root_ / "strings" / (std::string(language) + ".json");
		if(!fs::exists(p))
			continue;
		const std::string rel = "strings/" + std::string(language) + ".json";
		Json doc;
		if(!parseFile(p, rel, doc, errors))
			continue;
		if(!doc.is_object()) {
			errors.push_back({rel, "", "", "a string table is an object of id -> text"});
			continue;
		}
		auto &table = texts_[language];
		for(auto it = doc.begin(); it != doc.end(); ++it) {
			// One bad entry is reported and skipped, and the other texts of the table are still
			// taken.
			if(!it.value().is_string()) {
				errors.push_back({rel, "/" + it.key(), "", "a text must be a string"});
				continue;
			}
			table[it.key()] = it.value().get<std::string>();
		}
	}
	return errors.size() == before;
}

const SceneAsset *Content::findScene(std::string_view name) const
{
	auto it = scenes_.find(lower(name));
	return it == scenes_.end() ? nullptr : it->second.get();
}

const TemplateAsset *Content::findTemplate(std::string_view name) const
{
	auto it = templates_.find(std::string(name));
	return it == templates_.end() ? nullptr : it->second.get();
}

const JsonAsset *Content::findAnim(std::string_view name) const
{
	auto it = anims_.find(std::string(name));
	return it == anims_.end() ? nullptr : it->second.get();
}

// Gives the names as the documents spell them, not the lower-cased keys.
std::vector<std::string> Content::sceneNames() const
{
	std::vector<std::string> out;
	for(const auto &[key, asset] : scenes_)
		out.push_back(asset->name);
	return out;
}

std::vector<std::string> Content::templateNames() const
{
	std::vector<std::string> out;
	for(const auto &[key, asset] : templates_)
		out.push_back(key);
	return out;
}

std::vector<std::string> Content::animNames() const
{
	std::vector<std::string> out;
	for(const auto &[key, asset] : anims_)
		out.push_back(key);
	return out;
}

const fs::path *Content::findSound(std::string_view name) const
{
	auto it = sounds_.find(name);
	return it == sounds_.end() ? nullptr : &it->second;
}

std::vector<std::string> Content::soundNames() const
{
	std::vector<std::string> out;
	for(const auto &[name, path] : sounds_)
		out.push_back(name);
	return out;
}

// Null means either that the language has no table or that the id is not in it; no other language
// is tried.
const std::string *Content::text(std::string_view language, std::string_view id) const
{
	auto lang = texts_.find(language);
	if(lang == texts_.end())
		return nullptr;
	auto it = lang->second.find(id);
	return it == lang->second.end() ? nullptr : &it->second;
}

std::vector<std::string> Content::textIds(std::string_view language) const
{
	std::vector<std::string> out;
	auto lang = texts_.find(language);
	if(lang != texts_.end())
		for(const auto &[id, text] : lang->second)
			out.push_back(id);
	return out;
}

// Takes the document from memory; the file path is made up for messages only. A template of the
// same name is replaced, but only once the new text has parsed.
void Content::addTemplate(std::string name, std::string_view json, std::vector<LoadError> &errors)
{
	auto asset = std::make_unique<TemplateAsset>();
	asset->name = name;
	asset->file = "templates/" + name + ".json";
	if(!parseJson(json, asset->file, asset->doc, errors))
		return;
	templates_[name] = std::move(asset);
}

void Content::addScene(std::string_view json, std::vector<LoadError> &errors, std::string file)
{
	auto asset = std::make_unique<SceneAsset>();
	asset->file = std::move(file);
	if(!parseJson(json, asset->file, asset->doc, errors))
		return;
	if(!asset->doc.is_object() || !asset->doc.contains("name") || !asset->doc["name"].is_string()) {
		errors.push_back({asset->file, "/name", "", "a scene needs a \"name\" text"});
		return;
	}
	asset->name = asset->doc["name"].get<std::string>();
	// Unlike indexing, this replaces a scene whose name is already taken instead of reporting it.
	scenes_[lower(asset->name)] = std::move(asset);
}

} // namespace engine
