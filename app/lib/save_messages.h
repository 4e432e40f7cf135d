#pragma once
// What the player is told about the save: damage found at start, writes failing during play, and changes
// left unwritten at quit; in the player's language, or in both when the save no longer says which.

#include "engine/store/save_store.h"

#include <string>
#include <vector>

namespace engine {
class Content;
} // namespace engine

namespace app {

// The text languages ("en", "fa") to tell the player in, by the saved language choice.
std::vector<const char *> playerLanguages(const engine::SaveStore &store);

// One line per language saying what opening the save recovered from; empty when it found the save sound.
std::vector<std::string> damageNotice(const engine::Content &content, const engine::SaveStore &store,
                                      const engine::OpenReport &report);

// Lines for the screen while the game cannot write its save (what is wrong, and that it keeps trying);
// empty while writing works.
std::vector<std::string> writeWarning(const engine::Content &content, const engine::SaveStore &store);

// Lines for a player quitting while some changes could not be written, and why; empty when all was saved.
std::vector<std::string> unsavedAtQuit(const engine::Content &content, const engine::SaveStore &store);

} // namespace app
