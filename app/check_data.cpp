// check_data: loads all content through the real loaders and fails on any problem.
#include "app/lib/check.h"
#include "app/lib/game.h"

#include <cstring>
#include <iostream>

int main(int argc, char **argv)
{
	std::string contentDir;
	for(int i = 1; i < argc; ++i) {
		if(std::strcmp(argv[i], "--content") == 0 && i + 1 < argc) {
			contentDir = argv[++i];
		} else {
			std::cerr << "usage: check_data [--content DIR]\n";
			return 2;
		}
	}
	const auto root = app::findContent(argv[0], contentDir);
	return app::checkContent(root, std::cout) == 0 ? 0 : 1;
}
