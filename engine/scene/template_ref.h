#pragma once
// A named stored object tree that can be copied into the scene.

#include <string>

namespace engine {

struct TemplateAsset;

struct TemplateRef {
	std::string name;                     // the template's name in content/templates
	const TemplateAsset *asset = nullptr; // resolved at load; lives for the whole run

	explicit operator bool() const { return asset != nullptr; }
};

} // namespace engine
