/*
 * Ties one play session to one save file. The constructor opens the store and builds the engine
 * only if that worked, so ok() must be true before start(), frame() or pause() is called. A
 * session ends through quit(), which closes the store, or kill(), which abandons it; both drop the
 * engine first, because it works on the store. The free functions find the content folder and pick
 * or copy the save.
 */
#include "app/lib/game.h"

#include "app/lib/save_messages.h"
#include "engine/core/log.h"
#include "engine/data/content.h"

#include <cstdlib>

namespace app {

namespace fs = std::filesystem;

Game::Game(engine::Content &content, const engine::ComponentRegistry &registry, const fs::path &savePath,
           std::uint64_t seed)
    : content_(&content)
{
	engine::OpenReport report;
	std::error_code ec;
	// A failure here does not throw and is not reported; whether the store opens decides what
	// happens next.
	if(savePath.has_parent_path())
		fs::create_directories(savePath.parent_path(), ec);
	store_ = engine::SaveStore::open(savePath, report);
	if(!store_) {
		error_ = report.message.empty() ? "cannot open the save " + savePath.string() : report.message;
		return;
	}
	engine_ = std::make_unique<engine::Engine>(registry, content, *store_, seed);
	// The store has logged the details; the player is told on the first screen.
	for(std::string &line : damageNotice(content, *store_, report))
		engine_->notices.push_back(std::move(line));
}

Game::~Game()
{
	// The engine is gone after quit() or kill(), so a store already closed or abandoned is not
	// closed again here.
	if(engine_)
		quit();
}

void Game::start()
{
	engine_->loadScene(engine_->content().startScene());
}

std::vector<std::string> Game::saveWarning() const
{
	return store_ ? writeWarning(*content_, *store_) : std::vector<std::string>{};
}

std::vector<std::string> Game::finalSave()
{
	if(!store_ || store_->flush(true))
		return {};
	return unsavedAtQuit(*content_, *store_);
}

void Game::quit()
{
	// Only the engine is reset. The store object stays after closing, so ok() still reads true.
	engine_.reset();
	if(store_)
		store_->close();
}

void Game::kill()
{
	engine_.reset();
	if(store_)
		store_->abandon();
}

void Game::pause()
{
	// frame() runs whether or not this is set, so holding frames back is up to whoever asks
	// paused().
	paused_ = true;
	store_->flush(true);
}

void Game::resume()
{
	paused_ = false;
}

fs::path findContent(const fs::path &executable, const std::string &overridePath)
{
	if(!overridePath.empty())
		return overridePath;
	std::error_code ec;
	// For /a/build/app/game this tries /a/build/app/content, then /a/build/content. A folder
	// counts only if it has "scenes" in it, so an unrelated "content" is passed over.
	const fs::path dir = fs::absolute(executable, ec).parent_path();
	for(const fs::path &candidate : {dir / "content", dir.parent_path() / "content"})
		if(fs::exists(candidate / "scenes", ec))
			return candidate;
	return SUNFIELD_CONTENT_BUILD;
}

bool copySave(const fs::path &from, const fs::path &to, std::string &error)
{
	// The shared-memory index is rebuilt by SQLite from the journal; the others are copied when there.
	static const char *const kBeside[] = {"", "-wal", "-journal", ".bak", ".bak-wal"};
	std::error_code ec;
	if(!fs::is_regular_file(from, ec)) {
		error = "there is no save " + from.string();
		return false;
	}
	// Must come before the removal below, which would otherwise delete the journal and backup of
	// the very save to be copied. When `to` does not exist yet this is false and the copy goes on.
	if(fs::equivalent(from, to, ec)) {
		error = from.string() + " is the save being played";
		return false;
	}
	if(to.has_parent_path())
		fs::create_directories(to.parent_path(), ec);
	// Old side files go first: a journal left from the replaced save would not belong to the new
	// database.
	for(const char *suffix : {"-shm", "-wal", "-journal", ".bak", ".bak-wal"})
		fs::remove(to.string() + suffix, ec);
	for(const char *suffix : kBeside) {
		const fs::path a = from.string() + suffix, b = to.string() + suffix;
		// The empty suffix is the save itself and has to copy; the others may be absent.
		if(*suffix && !fs::exists(a, ec))
			continue;
		fs::copy_file(a, b, fs::copy_options::overwrite_existing, ec);
		if(ec) {
			error = "cannot copy " + a.string() + " to " + b.string() + ": " + ec.message();
			return false;
		}
	}
	return true;
}

fs::path defaultSavePath()
{
	// A variable that is set but empty counts as unset; with neither, the save lands in the
	// current directory.
	if(const char *xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
		return fs::path(xdg) / "sunfield" / "save.db";
	if(const char *home = std::getenv("HOME"); home && *home)
		return fs::path(home) / ".local" / "share" / "sunfield" / "save.db";
	return "sunfield-save.db";
}

} // namespace app
