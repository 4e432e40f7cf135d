// check_floors ROOT: fails, naming file and line, when a folder includes a sibling or a higher floor.
#include "floors/floors.h"

#include <iostream>

int main(int argc, char **argv)
{
	if(argc != 2) {
		std::cerr << "usage: check_floors SOURCE_ROOT\n";
		return 2;
	}
	const floors::Rules &rules = floors::projectRules();
	std::vector<floors::Exception> unused;
	const std::vector<floors::Violation> found = floors::check(argv[1], rules, &unused);
	for(const floors::Violation &v : found)
		std::cerr << v.file << ":" << v.line << ": " << v.what << "\n";
	// A stale exception is only a reminder: the work that removes it may land before the list changes.
	for(const floors::Exception &e : unused)
		std::cout << "note: the exception " << e.file << " -> " << e.to << " is no longer needed\n";
	if(!found.empty()) {
		std::cerr << found.size() << " include(s) break the floors (docs/architecture.md)\n";
		return 1;
	}
	return 0;
}
