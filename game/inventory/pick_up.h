#pragma once
// Items lying in the world: they wait, fly to the player's pick-up area and are counted there;
// dropItem scatters copies of item templates around itself when it appears.

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/scene/template_ref.h"

#include <string>
#include <vector>

namespace game {

class GetItems;

// On every item object in the world (tag "Items"): waits, then flies to the player's pick-up area.
class ItemMove final : public engine::Component {
public:
	std::string SaveName;      // the item key counted when it is picked up
	float speed = 11;          // flying speed, units per second
	float timeToFollow = 1;    // seconds left before it starts flying
	bool Achiv = false;        // it also counts towards an achievement as it appears
	std::string AchivName;     // the achievement counter key
	bool Fishe = false;        // a caught fish: reused after a pick-up with a fresh wait
	bool mahi = false;         // a fish: not counted for the achievement as it appears
	engine::Ref<GetItems> get; // state: the scene's pick-up area, found as the item starts

	// Counts the achievement and stamps an egg's day; finds the pick-up area.
	void onBegin() override;
	// Waits out timeToFollow, then steps straight towards the pick-up area.
	void onTick() override;

	static void describe(engine::Fields<ItemMove> &fields);
};

// On the player's pick-up area (a trigger that moves with him): counts the items that touch it.
class GetItems final : public engine::Component {
public:
	int picked = 0; // state: items counted by this area since the scene started

	// An "Items" collider arrived: count it, play the pick-up sound and put the item away.
	void onAreaEnter(const engine::Contact &contact) override;
	// Counts one item object as picked up here (also what the area does on contact).
	void collect(engine::GameObject &item);

	static void describe(engine::Fields<GetItems> &fields);
};

// Scatters one copy of each item template around itself as it appears, then turns its collider off.
class dropItem final : public engine::Component {
public:
	std::vector<engine::TemplateRef> items; // item templates, created in list order
	bool box = false;                       // its collider is the box-shaped one, else the circle-shaped one

	// Creates the copies within one unit either way on x and y, then starts timeFalse.
	void onBegin() override;
	// The same scattering, for buttons and other components.
	void instanItems();

	static void describe(engine::Fields<dropItem> &fields);

private:
	engine::Routine timeFalse();
};

} // namespace game
