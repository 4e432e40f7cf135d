#pragma once
// `sunfield save PATH COMMAND ...`: reads, mends, exports and imports a save through the game's own store,
// never touching a save that is open in the game or that is not sound.

#include <ostream>
#include <string>
#include <vector>

namespace app {

// Exit codes of the save tool.
enum SaveToolExit {
	kSaveToolOk = 0,      // done
	kSaveToolNotDone = 1, // the save is not sound, the key is missing, or the disk refused
	kSaveToolUsage = 2,   // the command, a type, a value or an import file is wrong; nothing was changed
	kSaveToolInUse = 3    // the game (or another program) has the save open; nothing was touched
};

// Runs one command; `args` are the words after "save" (PATH COMMAND ARGUMENTS...).
int runSaveTool(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

} // namespace app
