#pragma once
// The inventory screen: item slots with their counts, one selection with its effect labels, eating,
// drinking and discarding one unit, the tabs, opening and closing full screens, the water bottle,
// storage boxes and the coin label.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class Image;
class Label;
class Rigidbody;
} // namespace engine

namespace game {

class DeleteAnEat;
class JoyStick2;
class Player;
class PlayerHealthStafs;
class CheckFoodChiz;
class InventorySlots;
class SlotPages;

// Plays its own object's sound at a slightly random pitch (eating, drinking, being hurt).
class SoundEat final : public engine::Component {
public:
	void PlaySfx(); // pitch in [0.9, 1.1], then plays the clip

	static void describe(engine::Fields<SoundEat> &fields);
};

// One item slot button: shows the carried count and, when pressed, becomes the selection.
class selectItems final : public engine::Component {
public:
	std::string saveTedad;              // the slot's item key
	bool foodMood = false;              // the item can be eaten (or drunk)
	bool Drink = false;                 // it is drunk rather than eaten
	float foodFloat = 0;                // food change per unit (may be negative)
	float waterFloat = 0;               // water change per unit
	float Healfloat = 0;                // health change per unit
	float energyFloat = 0;              // energy change per unit
	engine::ObjectRef Doresh;           // the selection frame shared by all slots
	engine::Ref<engine::Label> foodTxt; // the four effect labels shared by all slots
	engine::Ref<engine::Label> WaterTxt;
	engine::Ref<engine::Label> HealTxt;
	engine::Ref<engine::Label> EnergyTXt;
	engine::Ref<DeleteAnEat> EatCod;      // the eat and discard buttons
	engine::Ref<engine::Label> NumberTxt; // this slot's count label (its second child when not given)
	int TedadItem = 0;                    // state: the count last shown

	void onCreate() override;   // finds the count label under the slot when none is given
	void onLateTick() override; // shows the count; the bottle slot greys out when empty

	void select(); // makes this slot the selection and shows an edible item's effects
	void Reset();  // empties the selection: frame off, effect labels "0" in white

	static void describe(engine::Fields<selectItems> &fields);
};

// The eat and discard buttons: act on one unit of the selected item.
class DeleteAnEat final : public engine::Component {
public:
	engine::ObjectRef Doresh;           // the selection frame; no selection while it is off
	engine::Ref<engine::Label> foodTxt; // the four effect labels
	engine::Ref<engine::Label> WaterTxt;
	engine::Ref<engine::Label> HealTxt;
	engine::Ref<engine::Label> EnergyTXt;
	engine::Ref<selectItems> slct; // the slot whose Reset empties the selection
	engine::ObjectRef CronIcon;    // the sickness icon on the screen (the player's own when empty)
	bool drink = false;            // state: the last selection is drunk

	// What the last selection showed, which is what eating applies.
	bool edible = false;   // state: the last selection is an edible item
	std::string shownKey;  // state: the item key of that selection
	float shownFood = 0;   // state: food change shown
	float shownWater = 0;  // state: water change shown
	float shownHeal = 0;   // state: health change shown
	float shownEnergy = 0; // state: energy change shown

	void onBegin() override; // finds the player's vitals and actions

	void eat();    // eats or drinks one unit of an edible selection
	void Delete(); // throws one unit of the selection away
	// Called by a slot as it becomes the selection.
	void selected(const std::string &key, bool isEdible, bool isDrink, float food, float water, float heal,
	              float energy);
	void cleared(); // the selection emptied

	static void describe(engine::Fields<DeleteAnEat> &fields);

private:
	bool takeOne(std::string &key); // checks the selection and removes one unit; false: nothing done

	engine::Ref<Player> player_;            // the player's actions (sickness)
	engine::Ref<PlayerHealthStafs> vitals_; // the player's meters
};

// Which slots show: a slot is there exactly while its item is carried.
class InventorySlots final : public engine::Component {
public:
	std::vector<std::string> FoodNames;       // food item keys
	std::vector<std::string> MatNames;        // material item keys
	std::vector<engine::ObjectRef> Foods;     // food slots, paired with FoodNames
	std::vector<engine::ObjectRef> Materials; // material slots, paired with MatNames
	engine::Ref<SlotPages> FoodPages;         // lays the food slots shown out in pages (may be empty)
	engine::Ref<SlotPages> MatPages;          // lays the material slots shown out in pages (may be empty)

	void onBegin() override;
	void CheckItems(); // shows the slots of carried items and hides the rest, then lays them out in pages

	static void describe(engine::Fields<InventorySlots> &fields);
};

// Lays the shown item slots of one tab (the children of its object that carry selectItems, in order)
// into a grid of pages, so a tab holds any number of items; the arrows turn the pages.
class SlotPages final : public engine::Component {
public:
	int columns = 8;                    // slots in a row
	int rows = 3;                       // rows on a page
	engine::Vec2 origin;                // canvas position of the first slot (top left)
	engine::Vec2 step{110, -110};       // canvas offset to the next column (x) and the next row (y)
	engine::ObjectRef Prev;             // the button to the page before, shown when there is one
	engine::ObjectRef Next;             // the button to the page after, shown when there is one
	engine::Ref<engine::Label> PageTxt; // "page/pages", empty with a single page
	engine::Ref<selectItems> sel;       // a slot whose Reset empties the selection on a page turn
	int page = 0;                       // state: the page shown, from 0
	int pages = 1;                      // state: pages the shown slots fill

	void Turn(int by); // shows the page `by` pages on, kept within the pages there are
	void restore();    // shows again the slots it hid on other pages, before the slots are checked
	void Layout();     // takes the slots shown now and lays them out, the current page's shown

	static void describe(engine::Fields<SlotPages> &fields);

private:
	void place(); // positions the taken slots and shows the current page's

	std::vector<engine::ObjectRef> shown_;  // the slots shown before paging, in order
	std::vector<engine::ObjectRef> hidden_; // those this hid because they are on another page
};

// Opens and closes a full screen; the player stands still and cannot be touched while it is up.
class OpenAnClose final : public engine::Component {
public:
	engine::Ref<engine::Animator> anim; // the screen's animation
	std::string AnimName;               // its bool parameter: open
	bool inven = false;                 // this is the inventory screen
	engine::Ref<selectItems> selectItm; // a slot whose Reset empties the selection
	engine::Ref<InventorySlots> invent; // the inventory's slots
	bool open = false;                  // state: the screen is up

	void onBegin() override; // finds the joystick and the player

	void Button(bool boolian); // opens (true) or closes (false) the screen
	void startcoron();         // refreshes which slots show

	static void describe(engine::Fields<OpenAnClose> &fields);

private:
	engine::Ref<JoyStick2> joystick_;     // the on-screen joystick
	engine::ObjectRef player_;            // the player
	engine::Ref<engine::Rigidbody> body_; // his body
};

// The food / material tab switch inside the inventory.
class foodInAndMatIN final : public engine::Component {
public:
	engine::Ref<engine::Animator> Anim; // the screen's animation ("foodin")
	engine::Ref<selectItems> sel;       // a slot whose Reset empties the selection
	engine::ObjectRef foodThings;       // shown on the material tab only

	void foodin(bool foodbool); // true: the food tab

	static void describe(engine::Fields<foodInAndMatIN> &fields);
};

// Tab markers: moves the chosen tab's marker to the middle and the other to the side.
class changeInInvent final : public engine::Component {
public:
	engine::ObjectRef OpenChz;    // the marker of the tab being opened
	engine::ObjectRef CloseChz;   // the marker of the tab being closed
	engine::ObjectRef vast;       // the middle position
	engine::ObjectRef baql;       // the side position
	engine::Ref<selectItems> sel; // a slot whose Reset empties the selection
	bool invetory = false;        // this is the inventory's tab

	void onBegin() override; // finds the food indicator
	void Changes();

	static void describe(engine::Fields<changeInInvent> &fields);

private:
	engine::Ref<CheckFoodChiz> food_; // the scene's food indicator
};

// Shows an indicator exactly while the food tab's slots show.
class CheckFoodChiz final : public engine::Component {
public:
	engine::ObjectRef FoodChiz; // the indicator
	engine::ObjectRef FoodSlot; // the food tab's slot group

	void onBegin() override;
	void CheckFood();

	static void describe(engine::Fields<CheckFoodChiz> &fields);
};

// The water bottle slot: its picture and the water per sip by the bottle bought ("QomQome").
class WaterCan final : public engine::Component {
public:
	engine::Ref<engine::Image> Ax;     // the bottle slot's picture
	std::vector<std::string> Bottles;  // bottle pictures by level
	std::vector<float> water;          // water per sip by level
	engine::Ref<selectItems> ItemCode; // the bottle slot

	void onBegin() override;
	void Check(); // applies the saved bottle level

	static void describe(engine::Fields<WaterCan> &fields);
};

// A box that takes an item out of the carried count, up to its capacity.
class StorageBox final : public engine::Component {
public:
	std::string esm;                    // the item key it stores
	int limit = 50;                     // capacity, items
	engine::Ref<engine::Label> KoleTxt; // shows the carried count
	engine::Ref<engine::Label> BoxTxt;  // shows the boxed count and the capacity
	int tedadKoli = 0;                  // state: carried count last read
	int tedadBox = 0;                   // state: boxed count last read

	void onTick() override;
	void sendToBox(); // moves as much as fits from the carried count into the box

	static void describe(engine::Fields<StorageBox> &fields);

private:
	void read();
};

// The coin label.
class ShowMoney final : public engine::Component {
public:
	void onLateTick() override; // shows "Coin"

	static void describe(engine::Fields<ShowMoney> &fields);
};

} // namespace game
