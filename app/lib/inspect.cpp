/*
 * Splits a question into a kind and an argument and answers from the engine's present state
 * without changing it. Questions about the engine or its store are answered first, as they need no
 * object; the remaining kinds look up an object of the open scene by its path. In the browser
 * build the page's calls arrive through sunfield_inspect, which asks the engine last given to
 * inspectThis.
 */
#include "app/lib/inspect.h"

#include "engine/core/number_text.h"
#include "engine/runtime/engine.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui.h"

#include <cmath>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace app {

namespace {

engine::Engine *g_inspected = nullptr; // the engine sunfield_inspect asks

std::string pair(float a, float b)
{
	return engine::numberText(a) + " " + engine::numberText(b);
}

} // namespace

std::string inspect(engine::Engine &engine, std::string_view question)
{
	// Only the first space splits, so "string Zabane Bazi" asks for the key "Zabane Bazi". Without
	// a space the whole question is the kind and the argument is empty.
	const std::size_t space = question.find(' ');
	const std::string_view kind = question.substr(0, space);
	const std::string_view rest =
	    space == std::string_view::npos ? std::string_view() : question.substr(space + 1);
	if(kind == "scene")
		return std::string(engine.sceneName());
	if(kind == "size")
		return pair(engine.screenSize.x, engine.screenSize.y);
	if(kind == "int")
		return std::to_string(engine.store().getInt(rest));
	if(kind == "float")
		return engine::numberText(engine.store().getFloat(rest));
	if(kind == "string")
		return engine.store().getString(rest);
	if(kind == "written")
		return engine.store().dirty() ? "false" : "true";
	// Unknown kinds are turned away before the lookup, so a mistyped question does not read as a
	// missing object.
	if(kind != "rect" && kind != "active" && kind != "position" && kind != "text")
		return "error: unknown question \"" + std::string(kind) + "\"";
	const engine::Scene *scene = engine.scene();
	engine::GameObject *o = scene && !rest.empty() ? scene->findPath(rest) : nullptr;
	if(!o)
		return "none";
	if(kind == "active")
		return o->activeInHierarchy() ? "true" : "false";
	if(kind == "text") {
		const engine::Label *label = o->get<engine::Label>();
		return label ? label->text : "none";
	}
	if(kind == "position") {
		const engine::Vec3 p = o->worldPosition();
		return pair(p.x, p.y);
	}
	engine::Rect r;
	if(!engine::ui::rectOf(*o, engine.screenSize, r))
		return "none";
	// Canvas y grows upwards and screen y downwards, so a is the bottom left corner and b the top
	// right, with b.y the smaller. Corners at (100, 300) and (200, 260) give "150 280 100 40";
	// without fabs the height would be negative.
	const engine::Vec2 a = engine::ui::canvasToScreen({r.x, r.y}, engine.screenSize);
	const engine::Vec2 b = engine::ui::canvasToScreen({r.x + r.w, r.y + r.h}, engine.screenSize);
	return pair((a.x + b.x) / 2, (a.y + b.y) / 2) + " " + pair(std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

void inspectThis(engine::Engine *engine)
{
	// Only the pointer is kept, so it has to be cleared before the engine is destroyed.
	g_inspected = engine;
}

#ifdef __EMSCRIPTEN__
// The page's entry: Module.sunfieldInspect("rect Canvas/Play").
extern "C" EMSCRIPTEN_KEEPALIVE const char *sunfield_inspect(const char *question)
{
	static std::string answer; // lives until the next question
	answer = g_inspected && question ? inspect(*g_inspected, question) : std::string("none");
	return answer.c_str();
}
#endif

} // namespace app
