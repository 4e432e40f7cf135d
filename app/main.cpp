// sunfield: the game, or with --scenario the headless scenario runner.
#include "app/lib/options.h"

int main(int argc, char **argv)
{
	return app::runMain(argc, argv);
}
