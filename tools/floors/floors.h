#pragma once
// The floors of the source tree: which folder may include which. A folder includes the floors below
// it and itself; an include from a sibling or a higher floor is reported with its file and line.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace floors {

// One floor of a stack: its folders, and whether they may include one another.
struct Floor {
	std::string name;                 // what the floor is called in messages and the docs
	std::vector<std::string> folders; // e.g. "game/player"; "*" takes every folder not named elsewhere
	bool siblingsMeet = false;        // folders on this floor may include each other
};

// A stack of floors under one top folder (engine/ or game/), lowest first.
struct Stack {
	std::string top;           // "engine" or "game"
	std::vector<Floor> floors; // lowest first
};

// An include that breaks the floors today and is allowed until its named work removes it.
struct Exception {
	std::string file; // the including file, relative to the root, or a folder prefix ending in "/"
	std::string to;   // the included folder, e.g. "engine/ui"
	std::string why;  // what removes it
};

struct Rules {
	// Top folders and the top folders each may include besides itself.
	std::vector<std::pair<std::string, std::vector<std::string>>> tops;
	std::vector<Stack> stacks;
	std::vector<Exception> exceptions;
};

// A broken floor: "file:line: what".
struct Violation {
	std::string file; // relative to the root
	int line = 0;     // 1-based
	std::string what; // why the include is refused
};

// The project's own floors (written out in docs/architecture.md).
const Rules &projectRules();

// The folder a file or include path belongs to: "game/player" for "game/player/tir.cpp", "game" for
// "game/register_components.cpp", "platform" for "platform/sdl/draw.cpp"; "" when it is not ours.
std::string folderOf(std::string_view path, const Rules &rules);

// Why `from` may not include `to` (both folders as folderOf gives them), or "" when it may.
std::string refusal(const std::string &from, const std::string &to, const Rules &rules);

// Every quoted include under root's top folders that the rules refuse, in path and line order. When
// `unused` is given it receives the exceptions no include needs any more.
std::vector<Violation> check(const std::filesystem::path &root, const Rules &rules,
                             std::vector<Exception> *unused = nullptr);

} // namespace floors
