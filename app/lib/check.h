#pragma once
// The content check: every scene, template and animation through the real loaders.

#include <filesystem>
#include <iosfwd>

namespace app {

// Prints every problem found; returns how many there were.
int checkContent(const std::filesystem::path &content, std::ostream &out);

} // namespace app
