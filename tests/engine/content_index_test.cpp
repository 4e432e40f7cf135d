// Indexing a content folder: the files are read side by side, yet every problem is reported in the files'
// order and every good file is found under its own name.
#include "engine/data/assets.h"
#include "engine/data/content.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ContentIndex, ProblemsComeInTheFilesOrderAndGoodFilesKeepTheirNames)
{
	test::TempDir dir("sunfield-content");
	// Among the scenes, b is cut off in mid-array, c has no name, and d repeats a's name in
	// another case. The other two problems are the broken template and the broken animation.
	dir.write("scenes/a.json", R"({"name": "Alpha", "objects": []})");
	dir.write("scenes/b.json", R"({"name": "Beta", "objects": [)");
	dir.write("scenes/c.json", R"({"objects": []})");
	dir.write("scenes/d.json", R"({"name": "alpha", "objects": []})");
	dir.write("templates/ui/panel.json", R"({"name": "Panel"})");
	dir.write("templates/ui/broken.json", "{");
	dir.write("templates/tree.json", R"({"name": "Tree"})");
	dir.write("anims/walk.json", R"({"frames": []})");
	dir.write("anims/run.json", "[1,");
	// Enough files that several readers share them.
	for(int i = 0; i < 40; ++i)
		dir.write("templates/many/t" + std::to_string(100 + i) + ".json", R"({"name": "T"})");
	engine::Content content(dir.path());
	std::vector<engine::LoadError> errors;
	EXPECT_FALSE(content.index(errors));
	std::vector<std::string> files;
	for(const engine::LoadError &e : errors)
		files.push_back(e.file);
	// The order is scenes, templates, then anims, by file within each, however the parallel reads
	// happen to finish.
	EXPECT_EQ(files, (std::vector<std::string>{"scenes/b.json", "scenes/c.json", "scenes/d.json",
	                                           "templates/ui/broken.json", "anims/run.json"}));
	ASSERT_EQ(errors.size(), 5u);
	EXPECT_NE(errors[2].message.find("used by scenes/a.json"), std::string::npos) << errors[2].message;

	// Names are matched without regard to case, and the first file to use a name keeps it, so
	// d.json doesn't replace a.json.
	ASSERT_NE(content.findScene("alpha"), nullptr);
	EXPECT_EQ(content.findScene("alpha")->file, "scenes/a.json");
	EXPECT_EQ(content.findScene("Beta"), nullptr);
	// Templates go by their path below templates/ without the extension, not by the name inside.
	// That is why forty files all named "T" don't clash.
	ASSERT_NE(content.findTemplate("ui/panel"), nullptr);
	EXPECT_EQ(content.findTemplate("ui/panel")->doc["name"], "Panel");
	EXPECT_EQ(content.findTemplate("ui/panel")->file, "templates/ui/panel.json");
	EXPECT_EQ(content.findTemplate("tree")->doc["name"], "Tree");
	EXPECT_EQ(content.findTemplate("ui/broken"), nullptr);
	// 40 numbered templates plus ui/panel and tree; the broken one isn't listed.
	EXPECT_EQ(content.templateNames().size(), 42u);
	ASSERT_NE(content.findAnim("walk"), nullptr);
	EXPECT_EQ(content.findAnim("walk")->file, "anims/walk.json");
	EXPECT_EQ(content.findAnim("run"), nullptr);
}

} // namespace
