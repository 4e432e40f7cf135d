#pragma once
// Content: the folder of scenes, templates, animations, sounds and texts the game runs on.

#include "engine/data/load_error.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SceneAsset;
struct TemplateAsset;
struct JsonAsset;

class Content {
public:
	explicit Content(std::filesystem::path root);
	~Content();

	// Reads every file; problems (bad JSON, duplicate names) are added to errors.
	bool index(std::vector<LoadError> &errors);

	const std::filesystem::path &root() const { return root_; }
	// A scene by name, in any letter case ("map" finds "Map").
	const SceneAsset *findScene(std::string_view name) const;
	const TemplateAsset *findTemplate(std::string_view name) const;
	// An animation controller document by name.
	const JsonAsset *findAnim(std::string_view name) const;
	std::vector<std::string> sceneNames() const;
	std::vector<std::string> templateNames() const;
	std::vector<std::string> animNames() const;
	// A sound's file (content/audio/NAME.wav) by name, or nullptr.
	const std::filesystem::path *findSound(std::string_view name) const;
	std::vector<std::string> soundNames() const;
	// A text by language ("en" or "fa") and id, or nullptr.
	const std::string *text(std::string_view language, std::string_view id) const;
	std::vector<std::string> textIds(std::string_view language) const;
	// The scene a player's launch opens first.
	const std::string &startScene() const { return startScene_; }
	// The scene the headless demo runs when there is no display.
	const std::string &demoScenario() const { return demoScenario_; }
	// Sprite sorting layers, back to front (game.json's "sortingLayers"): drawing and tap picking both
	// order sprites by them.
	const std::vector<std::string> &sortingLayers() const { return sortingLayers_; }
	// Where a sorting layer stands, back to front; a layer not listed stands with "Default" (or first).
	int sortingRank(std::string_view layer) const;
	// A text of game.json's "settings" (the ad network's application key and zone), or nullptr.
	const std::string *setting(std::string_view name) const;

	// Adds an in-memory template (tests).
	void addTemplate(std::string name, std::string_view json, std::vector<LoadError> &errors);
	// Adds an in-memory scene (tests).
	void addScene(std::string_view json, std::vector<LoadError> &errors, std::string file = "inline.json");

private:
	std::filesystem::path root_;                                       // the content folder
	std::map<std::string, std::unique_ptr<SceneAsset>> scenes_;        // by lower-case name
	std::map<std::string, std::unique_ptr<TemplateAsset>> templates_;  // by name
	std::map<std::string, std::unique_ptr<JsonAsset>> anims_;          // by name
	std::map<std::string, std::filesystem::path, std::less<>> sounds_; // WAV file by sound name
	std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>>
	    texts_;                                                            // language -> id -> text
	std::string startScene_ = "Menu";                                      // from game.json
	std::string demoScenario_;                                             // from game.json
	std::vector<std::string> sortingLayers_{"Ground", "Default", "Front"}; // from game.json, back to front
	int defaultRank_ = 1;                                                  // where "Default" stands in them
	std::map<std::string, std::string, std::less<>> settings_;             // from game.json's "settings"
};

} // namespace engine
