// Scenario lines from outside: every word read as each thing the runner reads, each either a value in
// its range or a Malformed line with a message.

#include "app/lib/scenario_parse.h"
#include "app/lib/scenario_target.h"
#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/runtime/engine.h"
#include "engine/scene/registry.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui.h"
#include "fuzz/targets.h"
#include "game/register_components.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace fuzz {

namespace {

using app::scenario::Malformed;
using engine::Value;

// A shipped message box in a scene of its own, made once: the objects target words resolve against (a small
// scene: an unresolved target lists every path it might have meant).
struct Probe {
	engine::ComponentRegistry registry;       // engine and game types
	engine::Content content;                  // the built content folder
	std::unique_ptr<engine::SaveStore> store; // in memory
	std::unique_ptr<engine::Engine> engine;   // holds the probe scene

	Probe() : content(contentFolder()), store(engine::SaveStore::inMemory())
	{
		game::registerComponents(registry);
		std::vector<engine::LoadError> errors;
		engine::ui::setScale(1);
		engine = std::make_unique<engine::Engine>(registry, content, *store, 1);
		if(content.index(errors))
			content.addScene(R"({"name": "Probe", "objects": [{"template": "message", "name": "Note"}]})",
			                 errors);
		if(!errors.empty() || !engine->loadSceneNow("Probe", &errors))
			fail("the probe scene does not load: " +
			     (errors.empty() ? std::string("no reason given") : errors.front().toString()));
	}
};

Probe &probe()
{
	static Probe m;
	return m;
}

// A value parsed from a script holds only finite numbers and nests no deeper than the parser allows.
void requireSound(const Value &v, int depth)
{
	if(depth > app::scenario::kMaxValueDepth + 1)
		fail("a parsed value nests " + std::to_string(depth) + " deep");
	if(v.kind == Value::Kind::Number && !std::isfinite(v.num))
		fail("a parsed value holds a number that is not finite");
	for(const Value &e : v.list)
		requireSound(e, depth + 1);
}

void requireMessage(const Malformed &m)
{
	if(m.message.empty())
		fail("a malformed line without a message");
}

// Runs one reader; a Malformed it throws must say why.
template <class F>
void attempt(F &&read)
{
	try {
		read();
	} catch(const Malformed &m) {
		requireMessage(m);
	}
}

void readWords(const app::scenario::Line &line, Probe &m)
{
	engine::Scene *scene = m.engine->scene();
	for(std::size_t i = 0; i < line.size(); ++i) {
		attempt([&] { line.wholeNumber(i); });
		attempt([&] {
			if(!std::isfinite(line.number(i)))
				fail("a number read as not finite");
		});
		attempt([&] { line.boolean(i); });
		attempt([&] { requireSound(app::scenario::parseValue(line.word(i)), 0); });
		attempt([&] { requireSound(line.value(i, nullptr), 0); });
		attempt([&] {
			double tol = -1;
			const Value want = line.value(i, &tol);
			requireSound(want, 0);
			if(!std::isfinite(tol) || tol < 0)
				fail("a tolerance read as " + std::to_string(tol));
			app::scenario::showValue(want);
			if(i == 0)
				return;
			// The word before the value as a target, as in "expect field TARGET FIELD VALUE".
			const app::scenario::Target t =
			    app::scenario::resolveTarget(scene, m.registry, line.word(i - 1), (i & 1) != 0);
			if(!t.object) {
				if(t.error.empty())
					fail("a target resolved to nothing without saying why");
				return;
			}
			const app::scenario::FieldRef f = app::scenario::findField(m.registry, t, line.word(i));
			if(!f.error.empty())
				return;
			if(!f.component || !f.field)
				fail("a field was found without its component");
			const Value got = app::scenario::readField(f);
			app::scenario::sameValue(scene, got, want, tol);
			app::scenario::showValue(got);
		});
	}
}

} // namespace

void scenarioParse(const std::uint8_t *data, std::size_t size)
{
	Probe &m = probe();
	QuietLog quiet;
	const std::string text(reinterpret_cast<const char *>(data), size);
	std::size_t start = 0;
	while(start <= text.size()) {
		std::size_t end = text.find('\n', start);
		if(end == std::string::npos)
			end = text.size();
		app::scenario::Line line;
		line.text = text.substr(start, end - start);
		start = end + 1;
		try {
			line.tokens = app::scenario::tokenize(line.text);
		} catch(const Malformed &e) {
			requireMessage(e);
			continue;
		}
		std::size_t last = 0;
		for(const app::scenario::Token &t : line.tokens) {
			if(t.begin < last || t.end <= t.begin || t.end > line.text.size())
				fail("a token lies outside its line or before the one ahead of it");
			last = t.end;
		}
		readWords(line, m);
	}
}

} // namespace fuzz
