/*
 * Connects the names written in a script to the running game. resolveTarget turns a target string
 * into an object, findField picks a component field on it, and readField fetches the value that
 * sameValue compares and showValue prints; pressPoint works out where a pointer press on an object
 * must land. Bad spelling throws Malformed, while a well-formed name that matches nothing comes
 * back as text in the result's error. Callers must check that error before passing a Target or
 * FieldRef on, because the next step dereferences its pointers.
 */
#include "app/lib/scenario_target.h"

#include "app/lib/scenario_parse.h"
#include "engine/data/load_error.h"
#include "engine/physics/physics.h"
#include "engine/runtime/engine.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace app::scenario {

using engine::GameObject;
using engine::Value;

namespace {

// The I of "[I]" (all that follows a field name); anything else is malformed, named by `whole`.
int elementIndex(const std::string &bracketed, const std::string &whole)
{
	// Both a missing closing bracket and an empty [] end up as empty digits and share the error
	// below. The digit test also refuses signs, spaces and [1][2], whose inner part is 1][2.
	const std::string digits = bracketed.size() > 2 && bracketed.back() == ']'
	                               ? bracketed.substr(1, bracketed.size() - 2)
	                               : std::string();
	if(digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
		throw Malformed{"\"" + whole + "\": write FIELD[I] with I a whole number from 0"};
	return wholeNumber(digits);
}

} // namespace

// Accepts an object path, or TYPE, TYPE#K or TYPE[FIELD=VALUE], each of these optionally followed
// by .FIELD or .FIELD[I] to follow a reference. The result's type is set only when the target ends
// at the component itself; after a path or a followed reference the object stands alone.
Target resolveTarget(engine::Scene *s, const engine::ComponentRegistry &registry, const std::string &target,
                     bool includeInactive)
{
	Target t;
	if(!s) {
		t.error = "no scene is open to find \"" + target + "\" in";
		return t;
	}
	const std::size_t cut = target.find_first_of("#[.");
	const std::string head = target.substr(0, cut);
	// A slash always means a path. Without one the component type is tried first, so it wins over
	// an object of the same name.
	const engine::ComponentType *type = target.find('/') == std::string::npos ? registry.find(head) : nullptr;
	if(!type) {
		// Paths find inactive objects whatever includeInactive says; the flag filters only the
		// search by type.
		t.object = s->findPath(target);
		if(!t.object) {
			std::vector<std::string> paths;
			s->forEachObject([&](GameObject &o) {
				paths.push_back(o.path());
				return true;
			});
			t.error = "no object \"" + target + "\"" + engine::didYouMean(target, paths);
		}
		return t;
	}
	std::string rest = cut == std::string::npos ? std::string() : target.substr(cut);
	// Kept in the scene's visiting order, which decides what TYPE#K counts and which object a
	// plain TYPE picks.
	std::vector<GameObject *> candidates;
	s->forEachObject([&](GameObject &o) {
		if((includeInactive || o.activeInHierarchy()) && o.find(*type))
			candidates.push_back(&o);
		return true;
	});
	GameObject *picked = nullptr;
	if(!rest.empty() && rest[0] == '#') {
		// For TYPE#2.owner rest is "#2.owner": end is 2, digits is "2", the second candidate is
		// picked and rest becomes ".owner".
		std::size_t end = rest.find_first_of("[.", 1);
		const std::string digits = rest.substr(1, end == std::string::npos ? std::string::npos : end - 1);
		// 0 stands for missing or non-digit text as well as a written 0, so one test rejects them
		// all.
		const int k = !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos
		                  ? wholeNumber(digits)
		                  : 0;
		if(k < 1)
			throw Malformed{"\"" + target + "\": K in TYPE#K counts from 1"};
		if(k <= static_cast<int>(candidates.size()))
			picked = candidates[k - 1];
		else
			t.error = "there are only " + std::to_string(candidates.size()) + " objects with " + head;
		rest = end == std::string::npos ? std::string() : rest.substr(end);
	} else if(!rest.empty() && rest[0] == '[') {
		const std::size_t close = rest.find(']');
		const std::size_t eq = rest.find('=');
		// An = after the first closing bracket belongs to later text, not to this filter.
		if(close == std::string::npos || eq == std::string::npos || eq > close)
			throw Malformed{"\"" + target + "\": write TYPE[FIELD=VALUE]"};
		const std::string field = rest.substr(1, eq - 1);
		const Value want = parseValue(rest.substr(eq + 1, close - eq - 1));
		const engine::FieldInfo *f = type->field(field);
		if(!f) {
			t.error = head + " has no field \"" + field + "\"";
			return t;
		}
		// The first match wins, even if several candidates hold the value. The component lookup
		// cannot give null here, since candidates were chosen for having this type.
		for(GameObject *o : candidates)
			if(sameValue(s, f->get(*o->find(*type)), want, kDefaultTolerance)) {
				picked = o;
				break;
			}
		if(!picked)
			t.error = "no object with " + head + "." + field + " = " + showValue(want);
		rest = rest.substr(close + 1);
	} else if(!candidates.empty()) {
		picked = candidates.front();
	} else {
		t.error = "no " + std::string(includeInactive ? "" : "active ") + "object with " + head;
	}
	// Each branch above has set the error when it picked nothing.
	if(!picked)
		return t;
	if(rest.empty()) {
		t.object = picked;
		t.type = type;
		return t;
	}
	// Also refuses TYPE#2[FIELD=VALUE]: a count and a filter cannot be combined.
	if(rest[0] != '.')
		throw Malformed{"\"" + target + "\": unexpected \"" + rest + "\""};
	std::string field = rest.substr(1);
	// -1 means no [I] was written; elementIndex never returns a negative number.
	int index = -1;
	if(std::size_t b = field.find('['); b != std::string::npos) {
		index = elementIndex(field.substr(b), target);
		field = field.substr(0, b);
	}
	const engine::FieldInfo *f = type->field(field);
	if(!f) {
		t.error = head + " has no field \"" + field + "\"";
		return t;
	}
	Value v = f->get(*picked->find(*type));
	if(index >= 0) {
		if(v.kind != Value::Kind::List || index >= static_cast<int>(v.list.size())) {
			t.error = head + "." + field + " has no element " + std::to_string(index);
			return t;
		}
		v = v.list[index];
	}
	if(v.kind != Value::Kind::Object) {
		t.error = head + "." + field + " is not a reference";
		return t;
	}
	// A reference can be empty or its object gone, so a field of the right kind may still lead
	// nowhere.
	t.object = engine::resolveObject(v.object);
	if(!t.object)
		t.error = head + "." + field + " refers to nothing";
	return t;
}

// The spec is FIELD or TYPE.FIELD, either with [I]. A type written in the spec overrides the
// target's own type; with neither, the object's components are searched in order. t.object must
// not be null.
FieldRef findField(const engine::ComponentRegistry &registry, const Target &t, const std::string &specIn)
{
	FieldRef r;
	std::string spec = specIn;
	// The index is cut off first, so TYPE.FIELD[2] leaves TYPE.FIELD for the split at the dot.
	if(std::size_t b = spec.find('['); b != std::string::npos) {
		if(spec.back() != ']')
			throw Malformed{"\"" + specIn + "\": write FIELD[I]"};
		r.index = elementIndex(spec.substr(b), specIn);
		spec = spec.substr(0, b);
	}
	const engine::ComponentType *type = t.type;
	if(std::size_t dot = spec.find('.'); dot != std::string::npos) {
		type = registry.find(spec.substr(0, dot));
		if(!type) {
			r.error = "no component type \"" + spec.substr(0, dot) + "\"";
			return r;
		}
		spec = spec.substr(dot + 1);
	}
	if(type) {
		r.component = t.object->find(*type);
		if(!r.component) {
			r.error = "\"" + t.object->path() + "\" has no " + type->name;
			return r;
		}
		r.field = type->field(spec);
	} else {
		// The first component that has the field wins. Destroyed ones can still be in the list and
		// must not be read.
		for(const auto &c : t.object->components())
			if(!c->destroyed())
				if(const engine::FieldInfo *f = c->type().field(spec)) {
					r.component = c.get();
					r.field = f;
					break;
				}
	}
	if(!r.field)
		r.error = "\"" + t.object->path() + "\" has no field \"" + spec + "\"";
	return r;
}

Value readField(const FieldRef &f)
{
	Value v = f.field->get(*f.component);
	if(f.index >= 0) {
		// An index that does not fit gives a default Value instead of an error, as the list's
		// length may change between reads.
		if(v.kind != Value::Kind::List || f.index >= static_cast<int>(v.list.size()))
			return {};
		return v.list[f.index];
	}
	return v;
}

std::string showValue(const Value &v)
{
	if(v.kind == Value::Kind::Object) {
		GameObject *o = engine::resolveObject(v.object);
		// An empty reference and one whose object is gone both print as none.
		return o ? o->path() : "none";
	}
	if(v.kind == Value::Kind::List) {
		std::string s = "[";
		for(std::size_t i = 0; i < v.list.size(); ++i)
			s += (i ? ", " : "") + showValue(v.list[i]);
		return s + "]";
	}
	return v.toString();
}

// Not symmetric: want comes from the script and its kind picks the rule, got comes from the game.
// tol is the largest allowed difference and applies to each number, also inside lists.
bool sameValue(engine::Scene *s, const Value &got, const Value &want, double tol)
{
	using K = Value::Kind;
	switch(want.kind) {
	case K::Number:
		if(got.kind == K::Number)
			return std::fabs(got.num - want.num) <= tol;
		return false;
	case K::Bool:
		return got.kind == K::Bool && got.b == want.b;
	case K::String:
		if(got.kind == K::String)
			return got.str == want.str;
		if(got.kind == K::Object) {
			// References are written in scripts as object paths, so the text is looked up and the
			// ids compared. Without a scene nothing matches.
			GameObject *o = s ? s->findPath(want.str) : nullptr;
			return o && !got.object.isNull() && o->id() == got.object;
		}
		if(got.kind == K::None)
			return want.str.empty();
		return false;
	case K::Object:
		// none matches an empty reference and also one whose object no longer exists; comparing
		// ids alone would miss the second case.
		return (got.kind == K::Object && (want.object.isNull() ? engine::resolveObject(got.object) == nullptr
		                                                       : got.object == want.object)) ||
		       (got.kind == K::None && want.object.isNull());
	case K::List:
		if(got.kind != K::List || got.list.size() != want.list.size())
			return false;
		for(std::size_t i = 0; i < want.list.size(); ++i)
			if(!sameValue(s, got.list[i], want.list[i], tol))
				return false;
		return true;
	case K::None:
		return got.kind == K::None;
	case K::Map:
		// Maps are compared by their printed text, so tol has no effect on numbers inside them.
		return got.toString() == want.toString();
	}
	return false;
}

// False means the object has no usable UI rectangle, and screen and rectOut are then left
// untouched. This is also how pressPoint tells UI objects from world objects.
bool uiPoint(GameObject &o, engine::Vec2 screenSize, engine::Vec2 &screen, engine::Rect *rectOut)
{
	engine::Rect r;
	if(!o.get<engine::RectTransform>() || !engine::ui::rectOf(o, screenSize, r))
		return false;
	if(rectOut)
		*rectOut = r;
	screen = engine::ui::canvasToScreen(r.center(), screenSize);
	return true;
}

// Aims at the middle of the collider's bounding box, since an object's origin may lie outside its
// shape. Only the first live collider counts; if it has no pieces, or there is none, the object's
// position is used.
engine::Vec2 worldPressPoint(const GameObject &o)
{
	for(const auto &c : o.components()) {
		const auto *collider = dynamic_cast<const engine::Collider *>(c.get());
		if(!collider || !collider->live())
			continue;
		std::vector<engine::ShapePiece> pieces;
		if(!collider->pieces(pieces) || pieces.empty())
			break;
		// Starts inside out so that the first call to grow sets both corners.
		engine::Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
		// A circle at 0,0 with radius 1 and a point at 3,0 give lo -1,-1 and hi 3,1, so the press
		// goes to 1,0.
		auto grow = [&](engine::Vec2 p, float r) {
			lo = {std::min(lo.x, p.x - r), std::min(lo.y, p.y - r)};
			hi = {std::max(hi.x, p.x + r), std::max(hi.y, p.y + r)};
		};
		for(const engine::ShapePiece &p : pieces) {
			if(p.circle)
				grow(p.centre, p.radius);
			for(int i = 0; i < p.count; ++i)
				grow(p.points[static_cast<std::size_t>(i)], 0);
		}
		// The pieces are in the object's own space, so the centre is converted once, after the box
		// is complete.
		return o.localToWorld((lo + hi) * 0.5f);
	}
	return o.worldPosition().xy();
}

// Returns empty text when a press would reach the object, with screen holding the point; otherwise
// the reason it would not. screen may have been changed in that case too.
std::string pressPoint(engine::Engine &e, const std::string &command, GameObject &o, engine::Vec2 &screen)
{
	const std::string what = command + " \"" + o.path() + "\": ";
	if(!o.activeInHierarchy())
		return what + "it is not active";
	const bool isUi = uiPoint(o, e.screenSize, screen, nullptr);
	if(!isUi) {
		engine::Camera *cam = e.scene() ? engine::ui::mainCamera(*e.scene()) : nullptr;
		if(!cam)
			return what + "no camera sees world objects";
		screen = cam->worldToScreen(worldPressPoint(o), e.screenSize);
	}
	if(screen.x < 0 || screen.y < 0 || screen.x > e.screenSize.x || screen.y > e.screenSize.y)
		return what + "it is off screen";
	// Asks the engine what lies under the point, so an object covered by another one fails as it
	// would for a player.
	engine::PointerTarget hit = e.pointerTargetAt(screen);
	bool mine = hit.object == &o;
	// Only UI presses pass to an ancestor; a world object must itself be the one hit.
	if(!mine && hit.object && isUi)
		for(GameObject *p = o.parent(); p; p = p->parent())
			if(p == hit.object) {
				mine = true; // a press on a button's label goes to the button
				break;
			}
	if(!mine)
		return what + "the press would go to " +
		       (hit.object ? "\"" + hit.object->path() + "\"" : std::string("nothing"));
	// Checked last, so a covered object is reported with what covers it.
	if(!hit.interactable)
		return what + "it is not interactable";
	return {};
}

} // namespace app::scenario
