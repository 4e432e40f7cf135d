// check_layout: every scene, screen and template with text, in both languages, at each UI scale and screen
// size, with the real font; prints each problem and fails on any. --pictures DIR keeps a PNG of each.
#include "app/lib/game.h"
#include "app/lib/layout.h"

#include <cstring>
#include <iostream>

int main(int argc, char **argv)
{
	std::string contentDir;
	app::LayoutOptions options;
	for(int i = 1; i < argc; ++i) {
		if(std::strcmp(argv[i], "--content") == 0 && i + 1 < argc)
			contentDir = argv[++i];
		else if(std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc) {
			options.scenes.push_back(argv[++i]);
			options.templates = false;
		} else if(std::strcmp(argv[i], "--pictures") == 0 && i + 1 < argc)
			options.pictures = argv[++i];
		else {
			std::cerr << "usage: check_layout [--content DIR] [--scene NAME]... [--pictures DIR]\n";
			return 2;
		}
	}
	const auto root = app::findContent(argv[0], contentDir);
	return app::checkLayout(root, options, std::cout) == 0 ? 0 : 1;
}
