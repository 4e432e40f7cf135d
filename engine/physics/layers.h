#pragma once
// Physics layers by name and which pairs of them collide, read from content/physics.json.

#include "engine/core/math.h"
#include "engine/data/load_error.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The layer names of a game and their collision matrix; at most 32 layers, "Default" always first.
class LayerTable {
public:
	static constexpr int kMaxLayers = 32;

	// The table of a game without physics.json: every layer collides with every other, and names
	// get their bit the first time they are seen.
	LayerTable();

	// Reads a physics.json text; problems are added to errors, located in `file`.
	static LayerTable parse(std::string_view json, const std::string &file, std::vector<LoadError> &errors);
	// The table of a content folder (physics.json at its root; missing: the open table). Read once
	// per version of the file; problems are logged when it is read.
	static const LayerTable &forContent(const std::filesystem::path &root);

	// The bit index of a layer, or -1 when a closed table does not know it. An open table adds it.
	int find(std::string_view name);
	int find(std::string_view name) const;
	// Whether any name is accepted (there was no physics.json).
	bool open() const { return open_; }
	const std::vector<std::string> &names() const { return names_; }
	// The layers that a layer collides with, as bits.
	std::uint32_t maskOf(int index) const { return index >= 0 && index < kMaxLayers ? masks_[index] : 0; }
	bool collides(int a, int b) const { return (maskOf(a) >> b) & 1u; }

	// World gravity in units per second squared; bodies feel it by their gravityScale.
	Vec2 gravity{0, -9.81f};

private:
	std::vector<std::string> names_;                // layer names by bit index
	std::array<std::uint32_t, kMaxLayers> masks_{}; // per layer: bits of the layers it collides with
	bool open_ = true;                              // no physics.json: names are added as seen
};

} // namespace engine
