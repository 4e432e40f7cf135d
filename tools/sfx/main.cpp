// sfx: turns a sound's parameter file into its WAV at build time: sfx IN.sfx.json OUT.wav
#include "sfx/synth.h"

#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
	if(argc != 3) {
		std::fprintf(stderr, "usage: sfx IN.sfx.json OUT.wav\n");
		return 2;
	}
	if(const std::string err = sfx::buildFile(argv[1], argv[2]); !err.empty()) {
		std::fprintf(stderr, "sfx: %s\n", err.c_str());
		return 1;
	}
	return 0;
}
