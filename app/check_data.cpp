// check_data: loads all content through the real loaders and fails on any problem.
// With --describe-scenes DIR it writes each scene's canonical description there instead
// (the fixtures of the scene comparison test: tests/fixtures/scenes).
#include "app/lib/check.h"
#include "app/lib/game.h"
#include "app/lib/scene_dump.h"

#include <cstring>
#include <iostream>

int main(int argc, char **argv)
{
	std::string contentDir, describeDir;
	for(int i = 1; i < argc; ++i) {
		if(std::strcmp(argv[i], "--content") == 0 && i + 1 < argc) {
			contentDir = argv[++i];
		} else if(std::strcmp(argv[i], "--describe-scenes") == 0 && i + 1 < argc) {
			describeDir = argv[++i];
		} else {
			std::cerr << "usage: check_data [--content DIR] [--describe-scenes DIR]\n";
			return 2;
		}
	}
	const auto root = app::findContent(argv[0], contentDir);
	if(!describeDir.empty())
		return app::writeSceneDescriptions(root, describeDir, std::cout) == 0 ? 0 : 1;
	return app::checkContent(root, std::cout) == 0 ? 0 : 1;
}
