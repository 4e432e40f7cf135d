// Every input a fuzzer once failed on, and the hand-written seeds, fed again to its target in this build:
// each must now read to the end with its contract kept (a target aborts when it is not).

#include "fuzz/targets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace fuzz {
// Names a target in the test's output.
void PrintTo(const Target &target, std::ostream *out)
{
	*out << target.name;
}
} // namespace fuzz

namespace {

namespace fs = std::filesystem;

class FuzzReplay : public ::testing::TestWithParam<fuzz::Target> {};

std::vector<fs::path> keptInputs(const std::string &target)
{
	std::vector<fs::path> files;
	for(const char *kind : {"regressions", "seeds"}) {
		const fs::path dir = fs::path(SUNFIELD_SOURCE_DIR) / "tests" / "fuzz" / kind / target;
		if(fs::is_directory(dir))
			for(const fs::directory_entry &e : fs::directory_iterator(dir))
				if(e.is_regular_file())
					files.push_back(e.path());
	}
	std::sort(files.begin(), files.end());
	return files;
}

TEST_P(FuzzReplay, KeptInputsRead)
{
	const std::vector<fs::path> files = keptInputs(GetParam().name);
	ASSERT_FALSE(files.empty()) << "no kept inputs for " << GetParam().name;
	for(const fs::path &file : files) {
		std::ifstream in(file, std::ios::binary);
		const std::string bytes((std::istreambuf_iterator<char>(in)), {});
		std::cerr << "replaying " << file.string() << "\n"; // a target that aborts is named by this line
		GetParam().run(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
	}
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay,
                         ::testing::ValuesIn(fuzz::targets().begin(), fuzz::targets().end()),
                         [](const ::testing::TestParamInfo<fuzz::Target> &target) {
	                         return std::string(target.param.name);
                         });

} // namespace
