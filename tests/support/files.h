#pragma once
// Files for tests: scratch folders that clean up after themselves, and the source tree's own files.

#include <filesystem>
#include <string>

namespace test {

// A fresh folder in the temporary folder (its name starts with `prefix`), removed with all it holds when
// this goes.
class TempDir {
public:
	explicit TempDir(const std::string &prefix = "sunfield-test");
	~TempDir();
	TempDir(const TempDir &) = delete;
	TempDir &operator=(const TempDir &) = delete;

	const std::filesystem::path &path() const { return path_; }
	operator const std::filesystem::path &() const { return path_; }
	std::filesystem::path operator/(const std::filesystem::path &rel) const { return path_ / rel; }
	// Writes a text file at a path inside the folder, making the folders on the way; returns its path.
	std::filesystem::path write(const std::filesystem::path &rel, const std::string &text) const;

private:
	std::filesystem::path path_; // the folder
};

// A file of the source tree by its path from the repository's root, as text ("" when it cannot be read).
std::string readSource(const std::string &rel);

} // namespace test
