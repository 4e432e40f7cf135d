#pragma once
// Parsed content documents; only loaders include this (it brings in the JSON library).

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

using Json = nlohmann::ordered_json;

struct JsonAsset {
	std::string name; // its name in content
	std::string file; // path relative to the content folder, for messages
	Json doc;         // the parsed document
};

struct SceneAsset : JsonAsset {};
struct TemplateAsset : JsonAsset {};

} // namespace engine
