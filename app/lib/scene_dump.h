#pragma once
// A canonical text of a built scene, to show that rewriting its data (say, as template copies) kept it.

#include <filesystem>
#include <iosfwd>
#include <string>

namespace engine {
class Scene;
}

namespace app {

// One line per object, depth first in sibling order and indented by depth (so the lines spell every
// path): its name and the tag, layer, active flag and transform where they differ from a new object's;
// under it one line per component in order ("+ Type") and one per setting that differs from the
// type's default. Object references print as paths, numbers in their shortest exact form.
std::string describeScene(const engine::Scene &scene);

// Builds every scene of the content folder and writes its description to DIR/<scene file name>.txt
// (the fixtures of the scene comparison test). Load problems are printed; returns how many.
int writeSceneDescriptions(const std::filesystem::path &content, const std::filesystem::path &dir,
                           std::ostream &out);

} // namespace app
