#include "app/lib/layout.h"

#include "engine/anim/animator.h"
#include "engine/data/assets.h"
#include "engine/data/content.h"
#include "engine/data/load_error.h"
#include "engine/data/loader.h"
#include "engine/runtime/engine.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui.h"
#include "game/core/english_txt.h"
#include "game/register_components.h"
#include "platform/headless/screenshot.h"
#include "platform/sdl/atlas.h"
#include "platform/sdl/label_look.h"
#include "platform/sdl/text.h"

#include <cctype>
#include <cmath>
#include <ostream>
#include <sstream>

namespace app {

namespace {

using engine::GameObject;
using engine::Rect;
using engine::Vec2;

constexpr float kEdge = 1.0f; // canvas units a widget may stick out or overlap by rounding

std::string px(Vec2 v)
{
	return std::to_string(static_cast<int>(std::lround(v.x))) + "x" +
	       std::to_string(static_cast<int>(std::lround(v.y)));
}

std::string quoted(const std::string &text)
{
	return "\"" + (text.size() > 40 ? text.substr(0, 37) + "..." : text) + "\"";
}

bool isUnder(const GameObject *o, const GameObject *root)
{
	for(; o; o = o->parent())
		if(o == root)
			return true;
	return false;
}

bool pressable(const GameObject &o)
{
	for(const auto &c : o.components())
		if(c->live() && dynamic_cast<const engine::PointerReceiver *>(c.get()))
			return true;
	return false;
}

const engine::Screen *screenOn(const GameObject &o)
{
	const auto *s = o.get<engine::Screen>();
	return s && s->live() ? s : nullptr;
}

// A canvas rectangle on the screen, pixels from the top left.
Rect onScreen(const Rect &r, Vec2 screen)
{
	const Vec2 tl = engine::ui::canvasToScreen({r.x, r.y + r.h}, screen);
	const Vec2 br = engine::ui::canvasToScreen({r.x + r.w, r.y}, screen);
	return {tl.x, tl.y, br.x - tl.x, br.y - tl.y};
}

float overlap(const Rect &a, const Rect &b)
{
	const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
	const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
	return w > kEdge && h > kEdge ? w * h : 0;
}

bool inside(const Rect &r, const Rect &window)
{
	return r.x >= window.x - kEdge && r.y >= window.y - kEdge && r.x + r.w <= window.x + window.w + kEdge &&
	       r.y + r.h <= window.y + window.h + kEdge;
}

// The text a label shows once it has begun: an English label's EnglishTxt writes its own text then.
std::string shownText(const engine::Label &label, bool english)
{
	if(english && !label.live())
		if(const auto *e = label.object().get<game::EnglishTxt>())
			return e->matn;
	return label.text;
}

// Whether the object or one above it is a screen, open or not (a screen's widgets are checked with it open).
bool onAScreen(const GameObject &o)
{
	for(const GameObject *p = &o; p; p = p->parent())
		if(p->get<engine::Screen>())
			return true;
	return false;
}

// Whether a widget takes presses when it is shown: a pointer receiver not switched off.
bool pressableWhenShown(const GameObject &o)
{
	for(const auto &c : o.components())
		if(c->enabled() && !c->destroyed() && dynamic_cast<const engine::PointerReceiver *>(c.get()))
			return true;
	return false;
}

// The canvas a widget is drawn on, or nullptr for a world object.
const GameObject *canvasOf(const GameObject &o)
{
	for(const GameObject *p = &o; p; p = p->parent())
		if(p->get<engine::Canvas>())
			return p;
	return nullptr;
}

// The play view's HUD: the object named Hud straight on a canvas (where the hud template is placed).
const GameObject *hudOf(const engine::Scene &scene)
{
	const GameObject *hud = nullptr;
	scene.forEachObject([&](GameObject &o) {
		if(o.name == "Hud" && o.parent() && o.parent()->get<engine::Canvas>() &&
		   o.get<engine::RectTransform>() && !onAScreen(o)) {
			hud = &o;
			return false;
		}
		return true;
	});
	return hud;
}

// Canvas units per design unit of what lies in the object: below 1 when its `fitInside` scales it down.
float innerUnits(const GameObject &o, Vec2 screen)
{
	float units = engine::ui::unitsOf(o, screen);
	Rect r;
	const auto *rt = o.get<engine::RectTransform>();
	if(rt && rt->fitInside.x > 0 && rt->fitInside.y > 0 && engine::ui::rectOf(o, screen, r))
		units *= std::min({1.0f, r.w / (units * rt->fitInside.x), r.h / (units * rt->fitInside.y)});
	return units;
}

} // namespace

std::string LayoutProblem::toString() const
{
	return scene + ": " + path + " (" + language + ", UI " + std::to_string(scalePercent) + " %, " +
	       px(screen) + "): " + what;
}

struct LayoutInspector::Impl {
	explicit Impl(const std::filesystem::path &content) : looks(content) {}

	platform::UiLooks looks; // sprites' colours and the font

	struct Pressable {
		const GameObject *object; // the widget
		Rect rect;                // canvas units
		const GameObject *layer;  // the screen it is on, nullptr for the play view
	};

	// A screen shown now, where it was reached in drawing order (an index into the pressables).
	struct Shown {
		const GameObject *object; // the object with the Screen
		Rect rect;                // canvas units
		std::size_t drawnBefore;  // pressables drawn before it: those after it are drawn over it
	};

	// Where the player is drawn, canvas units: the camera follows the player, so the player's own sprite
	// stands at the middle of the window. False in a scene without a player or a camera.
	bool playerBox(const engine::Scene &scene, Vec2 screen, Rect &out) const
	{
		const GameObject *player = scene.findByTag("Player");
		const engine::Camera *camera = engine::ui::mainCamera(scene);
		const auto *sprite = player ? player->get<engine::Sprite>() : nullptr;
		const platform::AtlasSprite *a = sprite ? looks.atlas().find(sprite->sprite) : nullptr;
		if(!a || !camera || camera->orthoSize <= 0)
			return false;
		const Vec2 scale = player->worldScale();
		// Sheet pixels to world units to screen pixels to canvas units.
		const float k = screen.y / (2 * camera->orthoSize) / looks.atlas().pixelsPerUnit() /
		                engine::ui::pixelsPerUnit(screen);
		const float w = a->w * std::fabs(scale.x) * k, h = a->h * std::fabs(scale.y) * k;
		const Vec2 middle = engine::ui::screenToCanvas({screen.x / 2, screen.y / 2}, screen);
		out = {middle.x - a->pivotX * w, middle.y - a->pivotY * h, w, h};
		return true;
	}

	void walk(const GameObject &o, const GameObject *layer, Vec2 screen, const Rect &window, bool english,
	          platform::Backings &backings, std::vector<Pressable> &presses, std::vector<Shown> &screens,
	          std::vector<std::pair<const GameObject *, std::string>> &found, bool screenRoot = false) const
	{
		// In drawing order: an open screen is drawn after the rest of its canvas, in its own turn.
		if(!o.activeInHierarchy() || (!screenRoot && engine::ui::drawnAsOpenScreen(o)))
			return;
		Rect r;
		const bool boxed = o.get<engine::RectTransform>() != nullptr;
		if(!engine::ui::rectOf(o, screen, r))
			return;
		if(screenOn(o)) {
			layer = &o;
			screens.push_back({&o, r, presses.size()});
		}
		const Rect s = onScreen(r, screen);
		bool shows = false;
		if(const auto *img = o.get<engine::Image>(); img && img->live() && img->fill > 0) {
			const platform::AtlasSprite *a = img->sprite.empty() ? nullptr : looks.atlas().find(img->sprite);
			const engine::Color base = a ? a->average : engine::Color{};
			backings.add(
			    {s.x, s.y, s.w * std::min(img->fill, 1.0f), s.h},
			    {img->color.r * base.r, img->color.g * base.g, img->color.b * base.b, img->color.a * base.a});
			shows = img->color.a > 0;
		}
		if(const auto *label = o.get<engine::Label>(); label && label->live() && !label->text.empty()) {
			shows = true;
			if(!boxed)
				found.push_back({&o, "a label without a box (a RectTransform)"});
			else {
				const engine::TextFit fit =
				    engine::ui::fitLabel(*label, r, screen, looks.font(), engine::ui::unitsOf(o, screen));
				if(!fit.fits)
					found.push_back({&o, "text " + quoted(label->text) + " overflows its box: it needs " +
					                         px({fit.width, fit.height}) +
					                         " px at its smallest size, the box is " + px({s.w, s.h})});
				const float contrast = platform::readContrast(*label, backings.behind(s));
				if(contrast < platform::kReadableContrast) {
					std::ostringstream c;
					c.precision(2);
					c << "text " << quoted(label->text)
					  << " does not stand out from what is behind it (contrast " << contrast << " : 1)";
					found.push_back({&o, c.str()});
				}
			}
		}
		const bool presses_ = boxed && pressable(o);
		if(presses_)
			presses.push_back({&o, r, layer});
		// A widget parked wholly outside the window on purpose (a marker put away) is left alone.
		if(boxed && (presses_ || (layer && shows)) && !inside(r, window) &&
		   (presses_ || overlap(r, window) > 0))
			found.push_back({&o, std::string(presses_ ? "a pressable widget" : "a widget of an open screen") +
			                         " lies outside the window"});
		for(const GameObject *child : o.children())
			walk(*child, layer, screen, window, english, backings, presses, screens, found);
	}
};

LayoutInspector::LayoutInspector(const std::filesystem::path &content)
    : impl_(std::make_unique<Impl>(content))
{}

LayoutInspector::~LayoutInspector() = default;

bool LayoutInspector::ok() const
{
	return impl_->looks.font().ok();
}

std::vector<LayoutProblem> LayoutInspector::inspect(const engine::Scene &scene, Vec2 screen,
                                                    const std::string &language) const
{
	const bool english = language == "English";
	std::vector<std::pair<int, const GameObject *>> canvases;
	scene.forEachObject([&](GameObject &o) {
		if(const auto *c = o.get<engine::Canvas>(); c && c->live() && o.activeInHierarchy())
			canvases.push_back({c->order, &o});
		return true;
	});
	std::stable_sort(canvases.begin(), canvases.end(),
	                 [](const auto &a, const auto &b) { return a.first < b.first; });
	platform::Backings backings;
	std::vector<Impl::Pressable> presses;
	std::vector<Impl::Shown> screens;
	std::vector<std::pair<const GameObject *, std::string>> found;
	for(const auto &[order, canvas] : canvases) {
		Rect window;
		engine::ui::rectOf(*canvas, screen, window);
		if(screenOn(*canvas))
			screens.push_back({canvas, window, presses.size()});
		for(const GameObject *child : canvas->children())
			impl_->walk(*child, screenOn(*canvas) ? canvas : nullptr, screen, window, english, backings,
			            presses, screens, found);
		for(const GameObject *open : engine::ui::openScreensOn(*canvas))
			impl_->walk(*open, nullptr, screen, window, english, backings, presses, screens, found, true);
	}
	// A play-view button drawn after an open screen shows through it, though the screen takes the press.
	for(const Impl::Shown &s : screens)
		for(std::size_t i = s.drawnBefore; i < presses.size(); ++i)
			if(!presses[i].layer && overlap(presses[i].rect, s.rect) > 0)
				found.push_back({presses[i].object, "is drawn over the open screen " + s.object->path() +
				                                        ": place the screen after it"});
	// Two pressable widgets of one layer that overlap: a press there is a guess.
	for(std::size_t i = 0; i < presses.size(); ++i)
		for(std::size_t j = i + 1; j < presses.size(); ++j) {
			const auto &a = presses[i], &b = presses[j];
			if(a.layer != b.layer || isUnder(a.object, b.object) || isUnder(b.object, a.object))
				continue;
			if(overlap(a.rect, b.rect) > 0)
				found.push_back({b.object, "overlaps the pressable " + a.object->path()});
		}
	// The play view's buttons, shown now or only later (a place's button while the player is in reach):
	// each is drawn at the HUD's size, inside the window and off the player.
	const GameObject *hud = hudOf(scene);
	const float hudUnits = hud ? innerUnits(*hud, screen) : 1;
	Rect player;
	const bool hasPlayer = impl_->playerBox(scene, screen, player);
	scene.forEachObject([&](GameObject &o) {
		const GameObject *canvas = canvasOf(o);
		if(!canvas || canvas == &o || !o.get<engine::RectTransform>() || !pressableWhenShown(o) ||
		   onAScreen(o))
			return true;
		Rect r, window;
		if(!engine::ui::rectOf(o, screen, r) || !engine::ui::rectOf(*canvas, screen, window))
			return true;
		const bool shown = o.activeInHierarchy();
		const std::string when = shown ? "" : " when it shows";
		if(!shown && !inside(r, window))
			found.push_back({&o, "a pressable widget lies outside the window" + when});
		if(hud && !isUnder(&o, hud)) {
			const float units = engine::ui::unitsOf(o, screen);
			if(std::fabs(units - hudUnits) > 0.01f * hudUnits)
				found.push_back({&o, "is drawn at " + std::to_string(std::lround(units / hudUnits * 100)) +
				                         " % of the HUD's size: lay it out in a group fitted like the HUD" +
				                         when});
		}
		if(hasPlayer && overlap(r, player) > 0)
			found.push_back({&o, "covers the player in the middle of the window" + when});
		return true;
	});
	// Labels not shown now (hints, panels not open) must fit too when they show.
	scene.forEachObject([&](GameObject &o) {
		const auto *label = o.get<engine::Label>();
		if(!label || o.activeInHierarchy())
			return true;
		const std::string text = shownText(*label, english);
		if(text.empty())
			return true;
		Rect r;
		if(!o.get<engine::RectTransform>())
			found.push_back({&o, "a label without a box (a RectTransform)"});
		else if(engine::ui::rectOf(o, screen, r)) {
			engine::Label probe;
			probe.text = text;
			probe.fontSize = label->fontSize;
			probe.minFontSize = label->minFontSize;
			probe.wrap = label->wrap;
			if(!engine::ui::fitLabel(probe, r, screen, impl_->looks.font(), engine::ui::unitsOf(o, screen))
			        .fits)
				found.push_back({&o, "text " + quoted(text) + " overflows its box when it shows"});
		}
		return true;
	});
	std::vector<LayoutProblem> out;
	const int scale = static_cast<int>(std::lround(engine::ui::scale() * 100));
	for(const auto &[o, what] : found)
		out.push_back({scene.name(), o->path(), language, scale, screen, what});
	return out;
}

namespace {

// Runs one frame at 60 frames a second.
void frame(engine::Engine &engine)
{
	engine.frame(1.0 / 60);
}

// A file name made of a state's name: letters and digits kept, the rest a hyphen.
std::string fileName(const std::string &state)
{
	std::string out;
	for(char c : state)
		out += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
	return out;
}

// The checks of one state at every scale and screen size; problems already seen are not repeated.
void inspectAll(const LayoutInspector &inspector, engine::Engine &engine, const LayoutOptions &options,
                const std::string &language, const std::string &state, std::vector<LayoutProblem> &problems,
                std::vector<std::string> &seen)
{
	for(float scale : options.scales)
		for(Vec2 screen : options.screens) {
			engine::ui::setScale(scale);
			engine.screenSize = screen;
			if(!options.pictures.empty()) {
				const std::string name =
				    fileName(state + " " + language + " " + std::to_string(std::lround(scale * 100)) + " " +
				             px(screen));
				std::string error;
				if(!platform::saveScreenshot(engine, options.pictures / (name + ".png"), error))
					problems.push_back({state, "", language, static_cast<int>(std::lround(scale * 100)),
					                    screen, "no picture: " + error});
			}
			for(LayoutProblem &p : inspector.inspect(*engine.scene(), screen, language)) {
				const std::string key = p.scene + "\x1f" + p.path + "\x1f" + p.toString();
				if(std::find(seen.begin(), seen.end(), key) != seen.end())
					continue;
				seen.push_back(key);
				problems.push_back(std::move(p));
			}
		}
	engine::ui::setScale(1);
	engine.screenSize = {1280, 720};
}

// Every screen of the open scene in turn, opened by showing its object (its animations held still).
void inspectScreens(const LayoutInspector &inspector, engine::Engine &engine, const LayoutOptions &options,
                    const std::string &language, std::vector<LayoutProblem> &problems,
                    std::vector<std::string> &seen)
{
	engine::Scene &scene = *engine.scene();
	for(engine::Animator *a : scene.findComponents<engine::Animator>(true))
		a->setEnabled(false);
	for(engine::Screen *screen : scene.findComponents<engine::Screen>(true)) {
		if(screen->open)
			continue;
		std::vector<GameObject *> shown;
		for(GameObject *o = &screen->object(); o; o = o->parent())
			if(!o->activeSelf()) {
				o->setActive(true);
				shown.push_back(o);
			}
		frame(engine); // the screen's components begin and write their texts
		inspectAll(inspector, engine, options, language, scene.name() + " " + screen->object().path(),
		           problems, seen);
		for(GameObject *o : shown)
			o->setActive(false);
	}
}

// Whether a scene places the template (it is checked there, with the scene around it).
bool usedByScenes(const engine::Content &content, const std::string &name)
{
	const std::string use = "\"template\":\"" + name + "\"";
	for(const std::string &scene : content.sceneNames())
		if(const engine::SceneAsset *asset = content.findScene(scene);
		   asset && asset->doc.dump().find(use) != std::string::npos)
			return true;
	return false;
}

} // namespace

int checkLayout(const std::filesystem::path &root, const LayoutOptions &options, std::ostream &out)
{
	std::vector<engine::LoadError> errors;
	engine::Content content(root);
	content.index(errors);
	engine::ComponentRegistry registry;
	game::registerComponents(registry);
	LayoutInspector inspector(root);
	if(!inspector.ok()) {
		out << "the layout check needs DejaVu Sans (fonts-dejavu-core) for the real text widths\n";
		return 1;
	}
	std::vector<LayoutProblem> problems;
	std::vector<std::string> seen;
	const std::vector<std::string> scenes = options.scenes.empty() ? content.sceneNames() : options.scenes;
	int states = 0;
	for(const std::string &name : scenes)
		for(const std::string &language : options.languages) {
			auto store = engine::SaveStore::inMemory();
			store->setString("Zabane Bazi", language);
			store->setInt("Day", 1);
			store->setInt("Hours", 9);
			engine::Engine engine(registry, content, *store, 1);
			std::vector<engine::LoadError> loadErrors;
			if(!engine.loadSceneNow(name, &loadErrors)) {
				problems.push_back({name, "", language, 100, {1280, 720}, "the scene does not load"});
				continue;
			}
			frame(engine);
			frame(engine);
			inspectAll(inspector, engine, options, language, name, problems, seen);
			inspectScreens(inspector, engine, options, language, problems, seen);
			++states;
		}
	if(options.templates)
		for(const std::string &name : content.templateNames()) {
			const engine::TemplateAsset *asset = content.findTemplate(name);
			if(!asset || asset->doc.dump().find("\"Label\"") == std::string::npos ||
			   usedByScenes(content, name))
				continue;
			for(const std::string &language : options.languages) {
				auto store = engine::SaveStore::inMemory();
				store->setString("Zabane Bazi", language);
				engine::Engine engine(registry, content, *store, 1);
				auto scene = std::make_unique<engine::Scene>(engine.sceneHost(), "template " + name,
				                                             engine.nextSceneSerial());
				GameObject *canvas = scene->create("Canvas");
				canvas->add<engine::Canvas>();
				std::vector<engine::LoadError> loadErrors;
				instantiateTemplate(*scene, *asset, canvas, {}, 0, {}, loadErrors);
				engine.installScene(std::move(scene));
				frame(engine);
				inspectAll(inspector, engine, options, language, "template " + name, problems, seen);
				inspectScreens(inspector, engine, options, language, problems, seen);
				++states;
			}
		}
	for(const LayoutProblem &p : problems)
		out << p.toString() << "\n";
	out << "layout: " << states << " scene and template states in " << options.languages.size()
	    << " languages at " << options.scales.size() * options.screens.size() << " sizes: " << problems.size()
	    << " problem(s)\n";
	return static_cast<int>(problems.size());
}

} // namespace app
