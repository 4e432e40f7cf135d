// atlas: renders content/art into the sprite atlas at build time: atlas ART_FOLDER OUT_FOLDER WORK_FOLDER
#include "atlas/atlas.h"

#include <cstdio>
#include <set>
#include <string>

int main(int argc, char **argv)
{
	// argc counts the program name, so three folders make 4; exit code 2 tells misuse from a
	// failed build's 1.
	if(argc != 4) {
		std::fprintf(stderr, "usage: atlas ART_FOLDER OUT_FOLDER WORK_FOLDER\n");
		return 2;
	}
	atlas::Options options;
	options.artDir = argv[1];
	options.outDir = argv[2];
	options.workDir = argv[3];
	atlas::Index index;
	if(const std::string err = atlas::build(options, index); !err.empty()) {
		std::fprintf(stderr, "atlas: %s\n", err.c_str());
		return 1;
	}
	// Sprites share page images, so the set keeps each name once: three sprites on world.png count
	// as one page.
	std::set<std::string> pages;
	for(const auto &[name, entry] : index.sprites)
		pages.insert(entry.image);
	std::printf("atlas: %zu sprites on %zu pages\n", index.sprites.size(), pages.size());
	return 0;
}
