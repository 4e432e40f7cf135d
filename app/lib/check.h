#pragma once
// The content check: every scene, template and animation through the real loaders.

#include "engine/data/content.h"
#include "engine/data/load_error.h"
#include "engine/runtime/engine.h"
#include "engine/scene/registry.h"
#include "engine/store/save_store.h"

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <vector>

namespace app {

// A content folder indexed on a headless engine with the game's component types and an in-memory
// store: what the checks build scenes and templates on.
struct ContentEngine {
	explicit ContentEngine(const std::filesystem::path &root);

	std::vector<engine::LoadError> errors;    // problems found so far, indexing first
	engine::Content content;                  // the folder
	engine::ComponentRegistry registry;       // engine and game types
	std::unique_ptr<engine::SaveStore> store; // in memory, thrown away
	std::unique_ptr<engine::Engine> engine;   // over the above
};

// Prints every problem found; returns how many there were.
int checkContent(const std::filesystem::path &content, std::ostream &out);

} // namespace app
