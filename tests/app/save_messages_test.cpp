// What the player is told about the save: damage found at start, in the right languages; a save that
// cannot be written, on screen and at quit.
#include "app/lib/game.h"
#include "app/lib/save_messages.h"
#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/scene/registry.h"
#include "game/register_components.h"
#include "store/fault_vfs.h"
#include "store/store_files.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::OpenReport;
using engine::SaveStore;
using namespace store_test;

// Damages or blocks real save files, opens an app::Game on them and compares its notices and
// warnings with the texts the content holds for the expected languages. Those texts are looked up
// by id, so rewording one does not break a test. SetUp comes first because each Game is built from
// the content and the registry. The language told depends on what can still be read from the save
// or its backup, which is why makeSave can give the two different languages.
class SaveMessages : public StoreFiles {
protected:
	void SetUp() override
	{
		StoreFiles::SetUp();
		std::vector<engine::LoadError> errors;
		ASSERT_TRUE(content.index(errors));
		game::registerComponents(registry);
	}
	// The text of `id` in each language, in order.
	std::vector<std::string> texts(const char *id, std::vector<const char *> languages)
	{
		std::vector<std::string> out;
		for(const char *language : languages) {
			const std::string *t = content.text(language, id);
			// A missing text fails the test but still adds an empty string, so the result keeps
			// one entry per language and no null is read.
			EXPECT_NE(t, nullptr) << language << " has no " << id;
			out.push_back(t ? *t : "");
		}
		return out;
	}
	// A save whose backup holds `backupLanguage` and whose own file then holds `saveLanguage`.
	void makeSave(const char *backupLanguage, const char *saveLanguage)
	{
		OpenReport report;
		auto store = SaveStore::open(save, report);
		ASSERT_TRUE(store);
		store->setInt("Coin", 10);
		// With "" the key is not written at all, so the backup is that of a player who had not yet
		// chosen a language.
		if(*backupLanguage)
			store->setString("Zabane Bazi", backupLanguage);
		ASSERT_TRUE(store->flush()); // the first flush makes the backup
		store->setString("Zabane Bazi", saveLanguage);
		store->close();
	}

	engine::Content content{SUNFIELD_TEST_CONTENT}; // the game's own texts
	engine::ComponentRegistry registry;             // every component
};

TEST_F(SaveMessages, DamageIsToldInThePlayersLanguageOrInBoth)
{
	const struct {
		const char *what;
		const char *backupLanguage; // "" for none
		const char *saveLanguage;
		std::function<void(const fs::path &)> damage;
		const char *id;                      // what the notice says
		std::vector<const char *> languages; // in which languages
	} cases[] = {
	    {"restored, English",
	     "English",
	     "English",
	     [](const fs::path &f) { writeBytes(f, ""); },
	     "save_recovered",
	     {"en"}},
	    {"restored, Persian",
	     "Farsi",
	     "Farsi",
	     [](const fs::path &f) { writeBytes(f, std::string(300, 'x')); },
	     "save_recovered",
	     {"fa"}},
	    {"restored from before the choice",
	     "",
	     "English",
	     [](const fs::path &f) { writeBytes(f, ""); },
	     "save_recovered",
	     {"fa", "en"}},
	    {"the language value itself unreadable",
	     "English",
	     "English",
	     [](const fs::path &f) {
		     // The row stays but its value is gone. The save is mended rather than restored, so
		     // the backup's "English" does not count and both languages are used.
		     EXPECT_EQ(rawQuery(f, "UPDATE kv SET s = NULL WHERE key = 'Zabane Bazi'"), "");
	     },
	     "save_mended",
	     {"fa", "en"}},
	    {"another value unreadable",
	     "Farsi",
	     "English",
	     [](const fs::path &f) { EXPECT_EQ(rawQuery(f, "UPDATE kv SET i = 1e10 WHERE key = 'Coin'"), ""); },
	     "save_mended",
	     {"en"}},
	};
	for(const auto &c : cases) {
		SCOPED_TRACE(c.what);
		// A backup left by the previous case would change what the next one restores, so each
		// starts in an empty folder.
		fs::remove_all(dir);
		fs::create_directories(dir);
		makeSave(c.backupLanguage, c.saveLanguage);
		c.damage(save);
		engine::log::Sink quiet = engine::log::setSink([](engine::log::Level, std::string_view) {});
		app::Game game(content, registry, save, 1);
		engine::log::setSink(std::move(quiet));
		ASSERT_TRUE(game.ok());
		// No frame has run yet: the notices are there as soon as the Game is constructed.
		EXPECT_EQ(game.engine().notices, texts(c.id, c.languages));
	}
}

TEST_F(SaveMessages, AFailingSaveIsShownUntilItWritesAgainAndAtQuit)
{
	makeSave("English", "English");
	FaultVfs vfs(dir);
	std::vector<std::string> logged;
	// Put back after the block below, so that lines logged during quit are caught too.
	engine::log::Sink previous = engine::log::setSink(
	    [&logged](engine::log::Level, std::string_view line) { logged.emplace_back(line); });
	{
		app::Game game(content, registry, save, 1);
		ASSERT_TRUE(game.ok());
		EXPECT_TRUE(game.saveWarning().empty());
		vfs.fault = FaultVfs::Fault::DiskFull;
		game.store().setInt("Coin", 99);
		// 200 frames of 1/60 s are about 3.3 seconds of play.
		for(int i = 0; i < 200; ++i) // more than the flush interval
			game.frame(1.0 / 60);
		std::vector<std::string> expected = texts("save_not_saving", {"en"});
		expected.push_back(texts("save_problem_full", {"en"})[0]);
		EXPECT_EQ(game.saveWarning(), expected);

		vfs.fault = FaultVfs::Fault::None;
		for(int i = 0; i < 200; ++i)
			game.frame(1.0 / 60);
		EXPECT_TRUE(game.saveWarning().empty()) << "the retry wrote it";
		EXPECT_TRUE(game.finalSave().empty());

		vfs.fault = FaultVfs::Fault::DiskFull;
		// This 5 must never reach the disk: the reopened save at the end still holds the 99 that
		// the retry wrote.
		game.store().setInt("Coin", 5);
		expected = texts("save_unsaved_quit", {"en"});
		expected.push_back(texts("save_problem_full", {"en"})[0]);
		EXPECT_EQ(game.finalSave(), expected);
		game.quit();
	}
	engine::log::setSink(std::move(previous));
	bool named = false;
	for(const std::string &line : logged)
		named = named ||
		        (line.find("not written") != std::string::npos && line.find("'Coin'") != std::string::npos);
	EXPECT_TRUE(named) << "the log names the keys not written at quit";
	vfs.fault = FaultVfs::Fault::None;
	OpenReport report;
	EXPECT_EQ(SaveStore::open(save, report)->getInt("Coin"), 99);
}

} // namespace
