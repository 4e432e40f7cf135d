/*
 * Turns pointer drags, keys or a stick into one direction, InputDir, and drives the player or his
 * horse with it. Pointer events and onTick both end in dragIn, which caps the direction, places
 * the knob and turns the figure; Release zeroes it. onTick then settles speed, animations and the
 * horse buttons, and onPhysicsTick writes the velocity. Riding picks which of the two is turned
 * and moved.
 */
#include "game/player/joy_stick2.h"

#include "engine/anim/animator.h"
#include "engine/physics/physics.h"
#include "engine/runtime/engine.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/screen.h"
#include "game/player/player.h"
#include "game/player/svar_shodn_asb.h"

#include <cmath>

namespace game {

namespace {

// The animator on an object or, failing that, on one of its children (the art may sit on a child).
engine::Animator *animatorOn(engine::GameObject *o)
{
	if(!o)
		return nullptr;
	if(auto *a = o->get<engine::Animator>())
		return a;
	for(engine::GameObject *child : o->children())
		if(auto *a = child->get<engine::Animator>())
			return a;
	return nullptr;
}

// Walk animations take the absolute sum of the velocity's components as their "speed".
float animationSpeed(engine::Vec2 v)
{
	return std::fabs(v.x + v.y);
}

} // namespace

void JoyStick2::describe(engine::Fields<JoyStick2> &fields)
{
	fields.state("InputDir", &JoyStick2::InputDir);
	fields.state("speed", &JoyStick2::speed);
	fields.add("speedAsli", &JoyStick2::speedAsli).atLeast(0);
	fields.state("S", &JoyStick2::S);
	fields.state("SAsb", &JoyStick2::SAsb);
	fields.state("Riding", &JoyStick2::Riding);
	fields.state("rast", &JoyStick2::rast);
	fields.add("zPos", &JoyStick2::zPos).atLeast(0);
	fields.state("zposAsb", &JoyStick2::zposAsb);
	fields.add("JoystickImage", &JoyStick2::JoystickImage).required();
	fields.add("offset", &JoyStick2::offset).atLeast(0.01);
	fields.add("def", &JoyStick2::def);
	fields.add("hide", &JoyStick2::hide);
	fields.add("Asb", &JoyStick2::Asb);
	fields.add("asbBtn", &JoyStick2::asbBtn);
	fields.add("editAsb", &JoyStick2::editAsb);
	fields.add("Map", &JoyStick2::Map);
	fields.add("asbReach", &JoyStick2::asbReach).atLeast(0);
	fields.state("pressed", &JoyStick2::pressed);
	fields.action("Drag", &JoyStick2::Drag);
	fields.action("Release", &JoyStick2::Release);
}

void JoyStick2::onBegin()
{
	speed = speedAsli;
	engine::GameObject *player = scene().findByTag("Player");
	player_ = engine::refTo(player);
	if(player) {
		playerBody_ = engine::Ref<engine::Rigidbody>(player->id());
		playerAnim_ = engine::refTo<engine::Animator>(animatorOn(player));
		actions_ = engine::Ref<Player>(player->id());
		rider_ = engine::Ref<SvarShodnAsb>(player->id());
	}
	// The rider component on the player is preferred; the scene is searched only when that gives
	// none.
	if(!rider_)
		rider_ = engine::refTo<SvarShodnAsb>(scene().findComponent<SvarShodnAsb>());
	if(engine::GameObject *horse = Asb.get()) {
		horseBody_ = engine::Ref<engine::Rigidbody>(horse->id());
		horseAnim_ = engine::refTo<engine::Animator>(animatorOn(horse));
		// The absolute value, because a horse placed facing left has a negative x scale; dragIn
		// puts the sign back when it turns him.
		zposAsb = std::fabs(horse->localScale.x);
	}
	colourBackground();
}

void JoyStick2::onHidden()
{
	// A hidden joystick gets no release and no physics steps: let go and stop whoever it moved.
	pressed = false;
	keyDriven_ = false;
	Release();
	// Riding decides whose velocity is cleared, matching the body that onPhysicsTick was driving.
	if(engine::Rigidbody *moved = Riding ? horseBody_.get() : playerBody_.get())
		moved->setVelocity({});
}

void JoyStick2::pointerDown(const engine::PointerEvent &event)
{
	pressed = true;
	// The press counts as a drag already, so touching the edge moves the player without any finger
	// movement.
	dragAt(event.screen);
}

void JoyStick2::pointerMove(const engine::PointerEvent &event)
{
	if(pressed)
		dragAt(event.screen);
}

void JoyStick2::pointerUp(const engine::PointerEvent &, bool)
{
	pressed = false;
	Release();
}

void JoyStick2::dragAt(engine::Vec2 screen)
{
	engine::Rect r;
	if(!engine::ui::rectOf(object(), engine().screenSize, r) || r.w <= 0 || r.h <= 0)
		return;
	// Local coordinates put the background's edge at its full width and height from the centre.
	const engine::Vec2 fromCentre = engine::ui::screenToCanvas(screen, engine().screenSize) - r.center();
	// On a background 200 wide, a press 50 right of the centre gives x = 100, which dragIn divides
	// by 200 to get 0.5. Full tilt is reached at the edge.
	Drag(fromCentre.x * 2, fromCentre.y * 2);
}

void JoyStick2::Drag(float x, float y)
{
	engine::Rect r;
	dragIn(x, y, engine::ui::rectOf(object(), engine().screenSize, r) ? &r : nullptr);
}

void JoyStick2::dragIn(float x, float y, const engine::Rect *rect)
{
	// Without a usable rectangle the size counts as 1, so x and y are taken as the direction
	// itself.
	float w = 1, h = 1;
	if(rect && rect->w > 0 && rect->h > 0) {
		w = rect->w;
		h = rect->h;
	}
	engine::Vec2 dir{x / w, y / h};
	// Only longer vectors are cut to length 1, so a half push keeps half the speed: (3, 4) becomes
	// (0.6, 0.8), while (0.5, 0) stays.
	if(const float len = dir.length(); len > 1)
		dir = dir * (1 / len);
	InputDir = {dir.x, dir.y, 0};
	placeKnob(rect);

	// A swing keeps the player facing the way he swings.
	if(const Player *actions = actions_.get(); actions && actions->Attacking)
		return;
	// The knob's sideways distance decides the turn: with w = 200, offset = 4 and dir.x = 0.5 it
	// is 25. Between -kTurnOffset and kTurnOffset the facing stays as it was, so small wobbles do
	// not flip the figure.
	const float knobX = w / offset * dir.x;
	engine::GameObject *player = player_.get();
	engine::GameObject *horse = Asb.get();
	if(knobX > kTurnOffset) {
		if(Riding && horse)
			horse->localScale = {zposAsb, zposAsb};
		else if(!Riding && player) {
			player->localScale = {zPos, zPos};
			rast = true;
		}
	} else if(knobX < -kTurnOffset) {
		if(Riding && horse)
			horse->localScale = {-zposAsb, zposAsb};
		else if(!Riding && player) {
			// A negative x scale mirrors the art to face left; rast records the side for the
			// player only.
			player->localScale = {-zPos, zPos};
			rast = false;
		}
	}
}

void JoyStick2::Release()
{
	InputDir = {};
	placeKnob();
}

void JoyStick2::placeKnob()
{
	engine::Rect r;
	placeKnob(engine::ui::rectOf(object(), engine().screenSize, r) ? &r : nullptr);
}

void JoyStick2::placeKnob(const engine::Rect *rect)
{
	engine::GameObject *knob = JoystickImage.get();
	if(!knob || !rect)
		return;
	// The same w / offset scale as in dragIn, so the turn threshold matches the knob's drawn
	// position.
	if(auto *rt = knob->get<engine::RectTransform>())
		rt->pos = {rect->w / offset * InputDir.x, rect->h / offset * InputDir.y};
}

void JoyStick2::colourBackground()
{
	if(auto *img = get<engine::Image>())
		img->color = (InputDir.x == 0 && InputDir.y == 0) ? hide : def;
}

void JoyStick2::onTick()
{
	// The desktop's keys and stick stand in for a finger while none holds the joystick.
	if(!pressed) {
		// Under an open screen the keys steer the screen's focus, not the player.
		const engine::Vec2 axis =
		    engine::ui::coveredByScreen(object()) ? engine::Vec2{} : engine().input.move();
		engine::Rect r;
		const bool hasRect = engine::ui::rectOf(object(), engine().screenSize, r);
		if(axis.x != 0 || axis.y != 0) {
			// Multiplied by the size because dragIn divides by it again; an axis of 0.7 arrives
			// there as 0.7.
			dragIn(axis.x * (hasRect ? r.w : 1), axis.y * (hasRect ? r.h : 1), hasRect ? &r : nullptr);
			// Remembers that the keys set the direction, so that Release runs once when they go
			// idle and not on each idle tick, where it would wipe a direction set through the Drag
			// action.
			keyDriven_ = true;
		} else if(keyDriven_) {
			Release();
			keyDriven_ = false;
		}
	}

	engine::Rigidbody *body = playerBody_.get();
	engine::Animator *anim = playerAnim_.get();
	engine::Rigidbody *horse = horseBody_.get();
	if(Riding) {
		speed = 0;
		// The player's own body must not keep its walking speed while the horse is the one being
		// driven.
		if(body)
			body->setVelocity({});
		if(anim)
			anim->setFloat("speed", 0);
		const engine::Vec2 hv = horse ? horse->velocity() : engine::Vec2{};
		if(horse) {
			// Undoes the freeze set while on foot, or the horse could not be ridden off; its
			// rotation stays locked.
			horse->frozen = false;
			horse->freezeRotation = true;
		}
		// Scales the playback with the real speed: 8 units per second gives a "Multi" of 2.
		SAsb = hv.length() / 4;
		if(engine::Animator *ha = horseAnim_.get()) {
			ha->setFloat("speed", animationSpeed(hv));
			ha->setFloat("Multi", SAsb);
		}
		const bool still = hv.x + hv.y == 0;
		// While riding, both horse buttons show only when the horse stands still.
		if(engine::GameObject *btn = asbBtn.get())
			btn->setActive(still);
		if(engine::GameObject *edit = editAsb.get())
			edit->setActive(still);
		if(still)
			if(SvarShodnAsb *rider = rider_.get())
				rider->SetPos();
	} else {
		// With Map set, a horse nobody rides is held in place.
		if(Map && horse)
			horse->frozen = true;
		const Player *actions = actions_.get();
		if(actions && actions->Attacking) {
			InputDir = {};
			placeKnob();
			// Clearing InputDir alone is not enough: a drag event during the swing writes it again
			// before dragIn returns, and the zero speed keeps the player still.
			speed = 0;
		} else {
			// Copied afresh on each tick on foot, so a changed base speed, such as a boost, takes
			// effect here.
			speed = speedAsli;
		}
		const engine::Vec2 v = body ? body->velocity() : engine::Vec2{};
		S = v.length() / 4;
		if(anim) {
			anim->setFloat("speed", animationSpeed(v));
			anim->setFloat("Multi", S);
		}
		// On foot, the mount button shows while the player stands by the horse.
		if(Map)
			if(engine::GameObject *btn = asbBtn.get()) {
				engine::GameObject *h = Asb.get();
				engine::GameObject *p = player_.get();
				// An inactive horse never counts as near, even when the player stands on its spot.
				const bool near = h && p && h->activeInHierarchy() &&
				                  (h->worldPosition().xy() - p->worldPosition().xy()).length() <= asbReach;
				btn->setActive(near);
				if(engine::GameObject *edit = editAsb.get())
					edit->setActive(near);
			}
	}
	colourBackground();
}

void JoyStick2::onPhysicsTick()
{
	// The velocity is overwritten on each step, so a zero direction stops the body at once. At
	// speed 6 a half push gives 3; the horse uses kHorseSpeed and ignores speed.
	const engine::Vec2 dir{InputDir.x, InputDir.y};
	if(Riding) {
		if(engine::Rigidbody *horse = horseBody_.get())
			horse->setVelocity(dir * kHorseSpeed);
	} else if(engine::Rigidbody *body = playerBody_.get()) {
		body->setVelocity(dir * speed);
	}
}

} // namespace game
