/*
 * Turns the state of the save store into lines of text for the player. Each public notice function
 * first decides whether there is anything to tell, returning an empty list if not, then looks up a
 * text id once per language given by playerLanguages. Nothing is kept between calls.
 */
#include "app/lib/save_messages.h"

#include "engine/data/content.h"

namespace app {

namespace {

using engine::WriteProblem;

// The text `id` in `language`, or `fallback` when the content lacks it.
std::string text(const engine::Content &content, const char *language, const char *id,
                 const std::string &fallback)
{
	const std::string *found = content.text(language, id);
	return found ? *found : fallback;
}

const char *problemId(WriteProblem problem)
{
	switch(problem) {
	case WriteProblem::ReadOnly:
		return "save_problem_readonly";
	case WriteProblem::DiskFull:
		return "save_problem_full";
	case WriteProblem::InUse:
		return "save_problem_busy";
	case WriteProblem::DiskError:
		return "save_problem_disk";
	// writeWarning returns before asking about None, but unsavedAtQuit tests only dirty(), so None
	// needs an answer here too and shares the refused text.
	case WriteProblem::None:
	case WriteProblem::Refused:
		break;
	}
	return "save_problem_refused";
}

// A headline and the reason, one pair of lines per language.
std::vector<std::string> problemLines(const engine::Content &content, const engine::SaveStore &store,
                                      const char *headlineId)
{
	std::vector<std::string> lines;
	for(const char *language : playerLanguages(store)) {
		// A missing headline shows its bare id, a missing reason the store's own error text, so no
		// line is dropped. With both languages the order is fa headline, fa reason, en headline,
		// en reason.
		lines.push_back(text(content, language, headlineId, headlineId));
		lines.push_back(text(content, language, problemId(store.writeProblem()), store.writeError()));
	}
	return lines;
}

} // namespace

std::vector<const char *> playerLanguages(const engine::SaveStore &store)
{
	const std::string &language = store.getString("Zabane Bazi");
	// The match is exact: any other value, such as "english", gets both languages.
	if(language == "English")
		return {"en"};
	if(language == "Farsi")
		return {"fa"};
	return {"fa", "en"}; // lost, or never chosen: both
}

std::vector<std::string> damageNotice(const engine::Content &content, const engine::SaveStore &store,
                                      const engine::OpenReport &report)
{
	using Outcome = engine::OpenReport::Outcome;
	const char *id = report.outcome == Outcome::RestoredBackup       ? "save_recovered"
	                 : report.outcome == Outcome::NewGameAfterDamage ? "save_new_game"
	                 : report.outcome == Outcome::Mended             ? "save_mended"
	                                                                 : nullptr;
	std::vector<std::string> lines;
	// Any other outcome leaves the id null, and the list stays empty.
	if(id)
		for(const char *language : playerLanguages(store))
			lines.push_back(text(content, language, id, report.message));
	return lines;
}

std::vector<std::string> writeWarning(const engine::Content &content, const engine::SaveStore &store)
{
	if(store.writeProblem() == WriteProblem::None)
		return {};
	return problemLines(content, store, "save_not_saving");
}

std::vector<std::string> unsavedAtQuit(const engine::Content &content, const engine::SaveStore &store)
{
	// Pending changes decide here, not the write problem: an error with nothing left to save gives
	// no lines.
	if(!store.dirty())
		return {};
	return problemLines(content, store, "save_unsaved_quit");
}

} // namespace app
