#pragma once
// The command line of the sunfield executable.

namespace app {

// Parses the arguments and runs the game, the demo or a scenario; returns the exit code.
int runMain(int argc, char **argv);

} // namespace app
