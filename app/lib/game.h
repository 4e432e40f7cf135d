#pragma once
// Game: one launch of Sunfield on a save file: the store, the engine and the frame loop.

#include "engine/runtime/engine.h"
#include "engine/store/save_store.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Content;
class ComponentRegistry;
} // namespace engine

namespace app {

class Game {
public:
	// Opens the store (recovering a damaged save) and makes the engine; no scene is open yet.
	Game(engine::Content &content, const engine::ComponentRegistry &registry,
	     const std::filesystem::path &savePath, std::uint64_t seed);
	~Game();

	// Whether the store could be opened.
	bool ok() const { return store_ != nullptr; }
	const std::string &error() const { return error_; }

	// Opens the start menu as a player's launch does.
	void start();
	void frame(double dt) { engine_->frame(dt); }
	// Lines for the screen while the save cannot be written; empty while it can.
	std::vector<std::string> saveWarning() const;
	// Writes everything with a full sync before the window closes; when that fails, the lines telling the
	// player what was not saved (the store keeps them for quit()'s last try and its log).
	std::vector<std::string> finalSave();
	// Orderly close: everything is written with a full sync.
	void quit();
	// The process dies at once: nothing more is written.
	void kill();
	// The platform's going-to-background event: everything is written with a full sync.
	void pause();
	void resume();
	bool paused() const { return paused_; }

	engine::Engine &engine() { return *engine_; }
	engine::SaveStore &store() { return *store_; }

private:
	engine::Content *content_;                 // the texts of the player's messages
	std::unique_ptr<engine::SaveStore> store_; // the saved game
	std::unique_ptr<engine::Engine> engine_;   // the running engine
	std::string error_;                        // why the store could not be opened
	bool paused_ = false;                      // in the background
};

// The content folder: --content, else next to the build, else the build's own copy.
std::filesystem::path findContent(const std::filesystem::path &executable, const std::string &overridePath);
// Copies a save with the files SQLite and the store keep beside it (its journal, its backup) to `to`,
// replacing all of those `to` had, so that opening the copy finds what opening the original would; false
// with a message.
bool copySave(const std::filesystem::path &from, const std::filesystem::path &to, std::string &error);
// Where the desktop game keeps its save by default.
std::filesystem::path defaultSavePath();

} // namespace app
