/*
 * Checks that quoted includes between the project's folders follow its layering rules. check walks
 * the top folders line by line, folderOf reduces both the including file and the included path to
 * a folder, and refusal compares the two. A refused include is then either covered by an exception
 * or reported as a violation. Floors are ranked by their position in a stack, lowest first, so the
 * order in the table is itself a rule.
 */
#include "floors/floors.h"

#include <algorithm>
#include <fstream>
#include <tuple>

namespace floors {

namespace fs = std::filesystem;

// Built once on the first call and shared afterwards, so the returned reference stays valid.
const Rules &projectRules()
{
	static const Rules rules = [] {
		Rules r;
		// Permissions are not transitive: a top folder reaches only the ones listed beside it,
		// which is why app names engine as well as game.
		r.tops = {
		    {"engine", {}},
		    {"platform", {"engine"}},
		    {"game", {"engine"}},
		    {"app", {"engine", "platform", "game"}},
		};
		// Reordering floors changes what is allowed. "*" takes the folders no floor names, and the
		// final flag is siblingsMeet, which lets folders on one floor include each other.
		r.stacks = {
		    {"engine",
		     {
		         {"core", {"engine/core"}, false},
		         {"scene", {"engine/scene"}, false},
		         {"services",
		          {"engine/anim", "engine/audio", "engine/data", "engine/fx", "engine/input",
		           "engine/physics", "engine/routine", "engine/store", "engine/ui", "*"},
		          true},
		     }},
		    {"game",
		     {
		         {"core", {"game/core"}, false},
		         {"presentation", {"game/presentation"}, false},
		         {"player", {"game/player"}, false},
		         {"inventory", {"game/inventory"}, false},
		         {"subsystems", {"*"}, false},
		         {"ads", {"game/ads"}, false},
		     }},
		};
		return r;
	}();
	return rules;
}

namespace {

// The path's segments split at "/".
std::vector<std::string_view> segments(std::string_view path)
{
	// "engine/ui/button.h" gives engine, ui and button.h. The pieces are views into the caller's
	// path and must not outlive it.
	std::vector<std::string_view> out;
	while(!path.empty()) {
		const std::size_t slash = path.find('/');
		out.push_back(path.substr(0, slash));
		if(slash == std::string_view::npos)
			break;
		path.remove_prefix(slash + 1);
	}
	return out;
}

// nullptr means the top folder has no floors, as with platform and app in projectRules.
const Stack *stackOf(std::string_view top, const Rules &rules)
{
	for(const Stack &s : rules.stacks)
		if(s.top == top)
			return &s;
	return nullptr;
}

// The floor index of a folder in its stack: its own floor, else the one that takes "*", else -1.
int floorOf(const std::string &folder, const Stack &stack)
{
	// The wildcard is only remembered, because a later floor may name the folder: game/ads passes
	// "*" at 4 and still gets 5.
	int wildcard = -1;
	for(std::size_t i = 0; i < stack.floors.size(); ++i)
		for(const std::string &f : stack.floors[i].folders) {
			if(f == folder)
				return static_cast<int>(i);
			if(f == "*")
				wildcard = static_cast<int>(i);
		}
	return wildcard;
}

// Without a slash, find gives npos and substr returns the whole name.
std::string topOf(const std::string &folder)
{
	return folder.substr(0, folder.find('/'));
}

// The quoted path of an `#include "..."` line, or "".
std::string_view includedPath(std::string_view line)
{
	// Blanks are allowed before "#", after it and after "include". Angle-bracket includes yield an
	// empty view.
	auto skipSpace = [&] {
		while(!line.empty() && (line.front() == ' ' || line.front() == '\t'))
			line.remove_prefix(1);
	};
	skipSpace();
	if(line.empty() || line.front() != '#')
		return {};
	line.remove_prefix(1);
	skipSpace();
	constexpr std::string_view kInclude = "include";
	if(line.substr(0, kInclude.size()) != kInclude)
		return {};
	line.remove_prefix(kInclude.size());
	skipSpace();
	if(line.empty() || line.front() != '"')
		return {};
	line.remove_prefix(1);
	const std::size_t end = line.find('"');
	return end == std::string_view::npos ? std::string_view{} : line.substr(0, end);
}

// The exception that allows this include, or nullptr.
const Exception *exceptionFor(const std::string &file, const std::string &to, const Rules &rules)
{
	for(const Exception &e : rules.exceptions) {
		// An entry ending in "/" covers every file beneath that folder; any other must equal the
		// file's path.
		const bool fileMatches =
		    e.file == file || (!e.file.empty() && e.file.back() == '/' && file.starts_with(e.file));
		if(fileMatches && e.to == to)
			return &e;
	}
	return nullptr;
}

bool isSource(const fs::path &p)
{
	const std::string ext = p.extension().string();
	return ext == ".h" || ext == ".cpp" || ext == ".hpp" || ext == ".inl";
}

} // namespace

std::string folderOf(std::string_view path, const Rules &rules)
{
	const std::vector<std::string_view> parts = segments(path);
	if(parts.empty())
		return {};
	const std::string top(parts[0]);
	const bool known =
	    std::any_of(rules.tops.begin(), rules.tops.end(), [&](const auto &t) { return t.first == top; });
	if(!known)
		return {};
	// Three parts are needed because the last is the file name: "engine/ui/button.h" gives
	// "engine/ui", but "game/game.h" gives "game". Without a stack, deeper paths also shrink to
	// the top folder.
	if(stackOf(top, rules) && parts.size() >= 3)
		return top + "/" + std::string(parts[1]);
	return top;
}

// Returns the reason an include is refused, or an empty string if it is allowed. Later checks rely
// on earlier ones: past the first block both folders share one top.
std::string refusal(const std::string &from, const std::string &to, const Rules &rules)
{
	if(from == to)
		return {};
	const std::string fromTop = topOf(from), toTop = topOf(to);
	if(fromTop != toTop) {
		for(const auto &[top, may] : rules.tops)
			if(top == fromTop && std::find(may.begin(), may.end(), toTop) != may.end())
				return {};
		return from + " may not include " + toTop + "/ (" + fromTop + "/ includes only its own folders" +
		       (fromTop == "engine" ? "" : " and the layers beneath it") + ")";
	}
	const Stack *stack = stackOf(fromTop, rules);
	if(!stack || from == fromTop)
		return {}; // one folder, or the root list of a stack, which gathers all its floors
	if(to == toTop)
		return from + " includes the root of " + toTop + "/, which sits above every floor";
	// Under projectRules, game/player is floor 2 and game/ads is 5, so player may not include ads,
	// while ads may include player.
	const int fi = floorOf(from, *stack), ti = floorOf(to, *stack);
	if(fi < 0)
		return from + " is on no floor; add it to the floors table";
	if(ti < 0)
		return to + " is on no floor; add it to the floors table";
	const Floor &floor = stack->floors[static_cast<std::size_t>(fi)];
	const Floor &target = stack->floors[static_cast<std::size_t>(ti)];
	if(ti > fi)
		return from + " (floor \"" + floor.name + "\") includes " + to + " on the higher floor \"" +
		       target.name + "\"; use a contract in a lower floor or an operation bound by name in content";
	// engine/ui and engine/audio share a floor whose siblings meet, so they pass; two game folders
	// that both fall under "*" do not.
	if(ti == fi && !floor.siblingsMeet)
		return from + " includes its sibling " + to + " on the floor \"" + floor.name +
		       "\"; siblings meet through a contract in a lower floor or an operation bound by name in "
		       "content";
	return {};
}

std::vector<Violation> check(const fs::path &root, const Rules &rules, std::vector<Exception> *unused)
{
	std::vector<Violation> out;
	// Points into rules.exceptions, so the unused test below compares identity, not content.
	std::vector<const Exception *> used;
	for(const auto &[top, may] : rules.tops) {
		const fs::path dir = root / top;
		if(!fs::is_directory(dir))
			continue;
		for(const fs::directory_entry &entry : fs::recursive_directory_iterator(dir)) {
			if(!entry.is_regular_file() || !isSource(entry.path()))
				continue;
			// Forward slashes on every platform, since the folder split and the exception match
			// both look for "/".
			const std::string file = fs::relative(entry.path(), root).generic_string();
			const std::string from = folderOf(file, rules);
			std::ifstream in(entry.path());
			std::string line;
			for(int number = 1; std::getline(in, line); ++number) {
				const std::string_view included = includedPath(line);
				if(included.empty())
					continue;
				const std::string to = folderOf(included, rules);
				// Standard headers and paths that do not start with a known top folder end here.
				if(to.empty())
					continue; // not one of our folders
				std::string why = refusal(from, to, rules);
				if(why.empty())
					continue;
				// Exceptions are consulted only after a refusal, so one that covers an already
				// allowed include counts as unused.
				if(const Exception *e = exceptionFor(file, to, rules))
					used.push_back(e);
				else
					out.push_back({file, number, std::move(why)});
			}
		}
	}
	// Directory iteration has no fixed order; sorting makes the report repeatable.
	std::sort(out.begin(), out.end(), [](const Violation &a, const Violation &b) {
		return std::tie(a.file, a.line) < std::tie(b.file, b.line);
	});
	// The caller may pass null to skip this; otherwise entries are appended to what the vector
	// already holds.
	if(unused)
		for(const Exception &e : rules.exceptions)
			if(std::find(used.begin(), used.end(), &e) == used.end())
				unused->push_back(e);
	return out;
}

} // namespace floors
