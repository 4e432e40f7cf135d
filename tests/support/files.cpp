/*
 * Makes a uniquely named scratch folder, writes files into it and deletes it with its owner; a
 * separate reader loads files under the source root.
 */
#include "support/files.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test {

namespace fs = std::filesystem;

TempDir::TempDir(const std::string &prefix)
{
	std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
	// mkdtemp replaces the six X's in place, so pattern then holds the real name.
	if(!::mkdtemp(pattern.data()))
		throw std::runtime_error("cannot make a folder like " + pattern);
	path_ = pattern;
}

TempDir::~TempDir()
{
	std::error_code ec;
	fs::remove_all(path_, ec);
}

fs::path TempDir::write(const fs::path &rel, const std::string &text) const
{
	const fs::path file = path_ / rel;
	fs::create_directories(file.parent_path());
	std::ofstream(file, std::ios::binary) << text;
	return file;
}

std::string readSource(const std::string &rel)
{
	std::ifstream in(fs::path(SUNFIELD_SOURCE_DIR) / rel, std::ios::binary);
	std::stringstream ss;
	ss << in.rdbuf();
	return ss.str();
}

} // namespace test
