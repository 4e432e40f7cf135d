#pragma once
// Parsed content documents; only loaders include this (it brings in the JSON library).

#include "engine/data/load_error.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {

using Json = nlohmann::ordered_json;

struct JsonAsset {
	std::string name; // its name in content
	std::string file; // path relative to the content folder, for messages
	Json doc;         // the parsed document
	// What a reader built from the document (an animation controller), kept so every user after the first
	// shares it; a fresh index makes fresh assets, so it never outlives the document it came from.
	mutable std::shared_ptr<const void> built;
	mutable std::vector<LoadError> builtErrors; // what building it reported, handed to every user
	mutable bool isBuilt = false;               // built and builtErrors are set
};

struct SceneAsset : JsonAsset {};
struct TemplateAsset : JsonAsset {};

} // namespace engine
