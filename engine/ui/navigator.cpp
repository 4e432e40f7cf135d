#include "engine/ui/navigator.h"

#include "engine/runtime/engine.h"
#include "engine/scene/object.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

// The move direction cut to one of four (the larger axis wins), or zero under half a push.
Vec2 fourWay(Vec2 m)
{
	if(std::abs(m.x) < 0.5f && std::abs(m.y) < 0.5f)
		return {};
	if(std::abs(m.x) >= std::abs(m.y))
		return {m.x > 0 ? 1.f : -1.f, 0};
	return {0, m.y > 0 ? 1.f : -1.f};
}

bool isUnder(const GameObject *o, const GameObject *root)
{
	for(const GameObject *p = o; p; p = p->parent())
		if(p == root)
			return true;
	return false;
}

template <class F>
void eachBelow(GameObject &root, F &&f)
{
	for(GameObject *c : root.children()) {
		f(*c);
		eachBelow(*c, f);
	}
}

} // namespace

void ButtonNavigator::describe(Fields<ButtonNavigator> &fields)
{
	fields.add("frame", &ButtonNavigator::frame);
	fields.add("pressAction", &ButtonNavigator::pressAction);
	fields.add("repeatSeconds", &ButtonNavigator::repeatSeconds).atLeast(0.05f);
	fields.add("framePadding", &ButtonNavigator::framePadding);
}

GameObject *ButtonNavigator::focused() const
{
	GameObject *o = focus_.get();
	return usable(o) ? o : nullptr;
}

bool ButtonNavigator::usable(const GameObject *o) const
{
	if(!o || !o->activeInHierarchy() || o == &object() || !isUnder(o, &object()))
		return false;
	const Button *b = o->get<Button>();
	return b && b->enabled() && b->interactable;
}

GameObject *ButtonNavigator::firstButton() const
{
	GameObject *found = nullptr;
	eachBelow(object(), [&](GameObject &o) {
		if(!found && usable(&o))
			found = &o;
	});
	return found;
}

GameObject *ButtonNavigator::nearestToward(Vec2 dir) const
{
	GameObject *from = focused();
	Rect r;
	if(!from || !ui::rectOf(*from, engine().screenSize, r))
		return nullptr;
	const Vec2 at = r.center();
	// The nearest within 45 degrees of the push. From a tab, failing that, the nearest anywhere on the pushed
	// side, so a page whose buttons stand off to one side below its tab can still be entered.
	const bool fromTab = from->get<Button>()->tab;
	GameObject *best = nullptr, *beside = nullptr;
	float bestDistance = std::numeric_limits<float>::max(), besideDistance = bestDistance;
	eachBelow(object(), [&](GameObject &o) {
		Rect c;
		if(&o == from || !usable(&o) || !ui::rectOf(o, engine().screenSize, c))
			return;
		const Vec2 d{c.center().x - at.x, c.center().y - at.y};
		const float along = d.x * dir.x + d.y * dir.y;
		const float distance = std::sqrt(d.x * d.x + d.y * d.y);
		if(along <= 0)
			return;
		// Within 45 degrees: the part along the push is at least cos 45 of the distance.
		if(along >= distance * 0.7071f) {
			if(distance < bestDistance) {
				bestDistance = distance;
				best = &o;
			}
		} else if(fromTab && distance < besideDistance) {
			besideDistance = distance;
			beside = &o;
		}
	});
	return best ? best : beside;
}

void ButtonNavigator::placeFrame()
{
	GameObject *marker = frame.get();
	if(!marker)
		return;
	GameObject *target = focused();
	if(!target || target->get<Button>()->tab) { // a tab shows its own highlight
		marker->setActive(false);
		return;
	}
	// Placed by canvas rectangles, so the frame may sit in another parent than the button.
	auto *to = marker->get<RectTransform>();
	Rect place, parent;
	if(to && marker->parent() && ui::rectOf(*target, engine().screenSize, place) &&
	   ui::rectOf(*marker->parent(), engine().screenSize, parent)) {
		const float k = ui::unitsOf(*marker, engine().screenSize); // canvas units per unit of its values
		to->anchorMin = to->anchorMax = {0, 0};
		to->pivot = {0.5f, 0.5f};
		to->pos = {(place.center().x - parent.x) / k, (place.center().y - parent.y) / k};
		to->size = {place.w / k + framePadding, place.h / k + framePadding};
	} else
		ui::moveOnto(*marker, *target);
	marker->setActive(true);
}

void ButtonNavigator::onShown()
{
	focus_ = ObjectRef();
	heldDir_ = {};
}

void ButtonNavigator::onHidden()
{
	if(GameObject *marker = frame.get(); marker && !isUnder(marker, &object()))
		marker->setActive(false);
}

void ButtonNavigator::onTick()
{
	if(ui::coveredByScreen(object()))
		return; // another screen is open over the panel
	if(!focused())
		focus_ = refTo(firstButton());
	const Input &input = engine().input;
	const double now = engine().time().unscaledTime;
	const Vec2 dir = fourWay(input.move());
	bool step = false;
	if(dir.x != heldDir_.x || dir.y != heldDir_.y) {
		step = dir.x != 0 || dir.y != 0;
		nextRepeat_ = now + repeatSeconds;
	} else if((dir.x != 0 || dir.y != 0) && now >= nextRepeat_) {
		step = true;
		nextRepeat_ = now + repeatSeconds;
	}
	heldDir_ = dir;
	if(step)
		if(GameObject *next = nearestToward(dir)) {
			focus_ = refTo(next);
			if(next->get<Button>()->tab)
				press(*next); // stepping onto a tab chooses it
		}
	placeFrame();
	if(!pressAction.empty() && input.actionPressed(pressAction))
		if(GameObject *target = focused())
			press(*target);
}

void ButtonNavigator::press(GameObject &target)
{
	Button *b = target.get<Button>();
	b->pointerDown({});
	b->pointerUp({}, true);
}

} // namespace engine
