/*
 * Tracks which screens are open in a scene and lets only the top one answer the closing keys.
 * Showing a screen pushes it and hiding it removes it, so Close never touches the stack itself: it
 * hides the object or runs the configured calls. The stack also owns the pause, counting the open
 * screens that ask for it. The functions in ui answer questions about input and drawing from that
 * stack, and treat a missing stack as no screen open.
 */
#include "engine/ui/screen.h"

#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "engine/scene/object.h"
#include "engine/ui/navigator.h"
#include "engine/ui/ui.h"

#include <algorithm>

namespace engine {

void Screen::describe(Fields<Screen> &fields)
{
	fields.add("close", &Screen::close);
	fields.add("back", &Screen::back);
	fields.add("action", &Screen::action);
	fields.add("pauses", &Screen::pauses);
	fields.add("passWorld", &Screen::passWorld);
	fields.state("open", &Screen::open);
	fields.action("Close", &Screen::Close);
}

void Screen::onShown()
{
	openedFrame_ = time().frame;
	scene().service<ScreenStack>().push(*this);
}

void Screen::onHidden()
{
	if(ScreenStack *stack = scene().findService<ScreenStack>())
		stack->remove(*this);
}

namespace {

// Whether this frame's press of a key presses the focused button of a panel on the screen instead (Enter
// and pad A confirm the focus, and they are "use" keys too).
bool pressesFocus(const GameObject &o, const Input &input)
{
	// An inactive object ends the search for its whole subtree.
	if(!o.activeInHierarchy())
		return false;
	if(const auto *nav = o.get<ButtonNavigator>();
	   nav && nav->live() && input.actionPressed(nav->pressAction))
		return true;
	for(const GameObject *child : o.children())
		if(pressesFocus(*child, input))
			return true;
	return false;
}

} // namespace

void Screen::onTick()
{
	ScreenStack *stack = scene().findService<ScreenStack>();
	if(!stack || stack->top() != this)
		return;
	const Input &input = engine().input;
	const bool backKey = back && input.actionPressed("back");
	// The key press that opened the screen is not also the one that closes it, nor is one that presses the
	// focused button of its panel.
	const bool ownKey = !action.empty() && input.actionPressed(action) && time().frame != openedFrame_ &&
	                    !pressesFocus(object(), input);
	// takeKey comes last because it uses up the frame's one closing key. Without it, closing this
	// screen would make the one below the top, and its tick in the same frame could close that
	// too.
	if((backKey || ownKey) && stack->takeKey(time().frame))
		Close();
}

void Screen::Close()
{
	if(close.empty()) {
		object().setActive(false);
		return;
	}
	// Loops over a copy, so a call may change the list while it runs.
	for(const Call &c : std::vector<Call>(close))
		c.invoke();
}

ScreenStack::~ScreenStack()
{
	if(pausing_ > 0)
		scene_->engine().setTimeScale(resumeScale_);
}

Screen *ScreenStack::top() const
{
	// References to screens that no longer exist are skipped, so the top is the highest one still
	// alive.
	for(auto it = open_.rbegin(); it != open_.rend(); ++it)
		if(Screen *s = it->get())
			return s;
	return nullptr;
}

void ScreenStack::push(Screen &screen)
{
	if(screen.open)
		return;
	screen.open = true;
	open_.push_back(refTo<Screen>(&screen));
	// Only the first pausing screen saves the time scale; a second would save the 0 set by the
	// first. With two open the count goes 1, 2, then 1, 0 as they close, and the scale returns at
	// 0.
	if(screen.pauses && pausing_++ == 0) {
		resumeScale_ = scene_->engine().timeScale();
		scene_->engine().setTimeScale(0);
	}
	log::info("screen \"" + screen.object().path() + "\" opened (" + std::to_string(open_.size()) + " open)");
}

void ScreenStack::remove(Screen &screen)
{
	if(!screen.open)
		return;
	screen.open = false;
	const ObjectId id = screen.object().id();
	// Matches by object and not by position, so screens may close in any order. Dead references
	// are dropped on the way.
	std::erase_if(open_, [&](const Ref<Screen> &r) { return r.id() == id || !r.get(); });
	if(screen.pauses && --pausing_ == 0)
		scene_->engine().setTimeScale(resumeScale_);
}

bool ScreenStack::takeKey(std::uint64_t frame)
{
	if(keyFrame_ == frame)
		return false;
	keyFrame_ = frame;
	return true;
}

bool ScreenStack::covers(const GameObject &object) const
{
	const Screen *s = top();
	if(!s)
		return false;
	// The walk starts at the object itself, so the top screen's own object and everything below it
	// count as uncovered.
	for(const GameObject *p = &object; p; p = p->parent())
		if(p == &s->object())
			return false;
	return true;
}

bool ScreenStack::blocksWorld() const
{
	const Screen *s = top();
	return s && !s->passWorld;
}

namespace ui {

const ScreenStack *screensOf(const Scene &scene)
{
	return scene.findService<ScreenStack>();
}

bool coveredByScreen(const GameObject &object)
{
	const ScreenStack *stack = screensOf(object.scene());
	return stack && stack->covers(object);
}

bool worldBlocked(const Scene &scene)
{
	const ScreenStack *stack = screensOf(scene);
	return stack && stack->blocksWorld();
}

bool screenKeyTaken(const Scene &scene)
{
	const ScreenStack *stack = screensOf(scene);
	return stack && stack->keyTaken(scene.engine().time().frame);
}

bool drawnAsOpenScreen(const GameObject &object)
{
	const Screen *s = object.get<Screen>();
	return s && s->live() && s->open && !object.get<Canvas>();
}

std::vector<const GameObject *> openScreensOn(const GameObject &canvas)
{
	std::vector<const GameObject *> out;
	const ScreenStack *stack = screensOf(canvas.scene());
	if(!stack)
		return out;
	for(const Ref<Screen> &s : stack->open()) {
		const GameObject *o = s ? &s.get()->object() : nullptr;
		if(!o || !drawnAsOpenScreen(*o) || !o->activeInHierarchy())
			continue;
		const GameObject *p = o->parent();
		// Stops at the nearest canvas above, so with nested canvases a screen is listed for the
		// inner one only.
		while(p && !p->get<Canvas>())
			p = p->parent();
		if(p == &canvas)
			out.push_back(o);
	}
	return out;
}

} // namespace ui

} // namespace engine
