#pragma once
// The crafting bench: tool, clothing and shoe recipes that are made once and then equipped by tier, the
// farm's sprinkler, the menu's opening and tabs, blueprint placeholders and the equipped tier's picture.
// A recipe's "made" flag is saved under its tier key followed by its object's name.

#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"

#include <string>
#include <vector>

namespace game {

class CheckFoodChiz;
class InventorySlots;
class ManageTabrMabar;
class Player;
class selectItems;

// One material cost of a recipe: the key spent, the amount and the label that shows it.
struct RecipeCost {
	const char *key;                         // the material's item key
	int need;                                // the amount taken
	const engine::Ref<engine::Label> *label; // its "count (need)" label, possibly empty
};

// "count (need)" in white when the count covers the need, else red; a missing label is skipped.
void showCost(const engine::Ref<engine::Label> &label, int count, int need);

// What tool, clothing and shoe recipes share: the level lock, the sounds and the equipment display.
class RecipeBase : public engine::Component {
public:
	int lvlNeed = 0;          // the level that opens the recipe
	engine::ObjectRef axRo;   // the lock over the recipe, removed for good once the level is reached
	std::string Gerdi;        // the button's picture once made
	engine::ObjectRef things; // the cost panel, removed once made
	engine::ObjectRef Tik;    // the check mark of the equipped tier, shared by the recipes of one kind
	int Lvl = 0;              // state: the level read last frame
	engine::Ref<ManageTabrMabar> Manager;       // state: the player's equipment display
	engine::Ref<engine::AudioSource> errorSeda; // state: the "error seda" object's sound
	engine::Ref<engine::AudioSource> craftSeda; // state: the "craft seda" object's sound

protected:
	// Finds the equipment display and the two sounds.
	void findParts();
	// Removes the lock once last frame's level reached the need, then reads the level.
	void updateLock();
	// Whether the lock still covers the recipe (a press reaching it by keys does nothing then).
	bool locked() const;
	// Takes every cost if each is covered now, from the store's counts; false takes nothing.
	bool takeCosts(const std::vector<RecipeCost> &costs);
	void showCosts(const std::vector<RecipeCost> &costs);
	// The made look: the button's picture and no cost panel.
	void showMade(engine::GameObject *button);
	// Moves the shared check mark onto the button.
	void putTik(engine::GameObject *button);
	void play(const engine::Ref<engine::AudioSource> &sound);
	void refreshDisplay();
};

// A tool recipe: an axe, pickaxe or weapon tier.
class Crafting final : public RecipeBase {
public:
	bool Tabar = false;                  // makes an axe
	bool Kolang = false;                 // makes a pickaxe
	bool Selah = false;                  // makes a weapon
	int indexTabr = 1;                   // the tier it makes, written to the tool's key when equipped
	int choobNeed = 0;                   // wood
	int sangNeed = 0;                    // stone
	int postNeed = 0;                    // hides
	int AhnNeed = 0;                     // iron ingots
	int TalaNeed = 0;                    // gold ingots
	int AlmasNeed = 0;                   // diamonds
	int IradNeed = 0;                    // iridium ingots
	engine::Ref<engine::Label> choobtxt; // one label per cost
	engine::Ref<engine::Label> sngtxt;
	engine::Ref<engine::Label> posttxt;
	engine::Ref<engine::Label> ahntxt;
	engine::Ref<engine::Label> talatxt;
	engine::Ref<engine::Label> almstxt;
	engine::Ref<engine::Label> IradTxt;
	engine::ObjectRef btn; // the recipe button
	int curChob = 0;       // state: counts as last shown
	int curSng = 0;
	int curPost = 0;
	int curAhn = 0;
	int curTala = 0;
	int curAlms = 0;
	int curIrad = 0;

	void onBegin() override; // the made look and the check mark from the saved flags
	void onTick() override;  // the lock and the cost labels

	void Craft(); // the button: crafts, or equips a made tier
	// Crafts or equips for the tool key K.
	void checkToCraft(const std::string &esm);
	// Takes the costs, with the craft sound and the made look.
	void Cost();
	// Shows one cost.
	void CheckMaterial(const engine::Ref<engine::Label> &txt, int curMat, int matNeed);

	static void describe(engine::Fields<Crafting> &fields);

private:
	std::vector<RecipeCost> costs() const;
	std::vector<const char *> kinds() const; // the tool keys this recipe makes
};

// A clothing or shoe recipe.
class ClothCraft final : public RecipeBase {
public:
	bool Lebas = false; // makes clothes
	bool Kafsh = false; // makes shoes
	int index = 1;      // the tier it makes
	int BargNeed = 0;   // leaves
	int PashmNeed = 0;  // wool
	int postNeed = 0;   // hides
	int AhnNeed = 0;    // iron ingots
	int TalaNeed = 0;   // gold ingots
	int AlmasNeed = 0;  // diamonds
	int IradNeed = 0;   // iridium ingots
	engine::Ref<engine::Label> Bargtxt;
	engine::Ref<engine::Label> Pashmtxt;
	engine::Ref<engine::Label> posttxt;
	engine::Ref<engine::Label> ahntxt;
	engine::Ref<engine::Label> talatxt;
	engine::Ref<engine::Label> almstxt;
	engine::Ref<engine::Label> IradTxt;
	engine::Ref<engine::Image> btnSprite; // the button's image

	void onBegin() override; // the check mark on the equipped tier
	void onTick() override;  // the lock, the cost labels and the made look

	void Craft(); // crafts, or equips a made tier

	static void describe(engine::Fields<ClothCraft> &fields);

private:
	std::vector<RecipeCost> costs() const;
	const char *kind() const; // "lebas", "kafsh" or nullptr
	engine::GameObject *button() const;
};

// The sprinkler recipe: made once, it waters the farm's plots at every load.
class CraftSpinkler final : public engine::Component {
public:
	std::string Esm;  // the sprinkler key the farm reads
	int AhnNeed = 0;  // iron ingots
	int TalaNeed = 0; // gold ingots
	int rohNeed = 0;  // souls
	int coinNeed = 0; // coins
	engine::Ref<engine::Label> AhnTxt;
	engine::Ref<engine::Label> TalaTxt;
	engine::Ref<engine::Label> rohTxt;  // "count(need)"
	engine::Ref<engine::Label> coinTxt; // the need only
	int lvlNeed = 0;
	engine::ObjectRef axRo;               // the level lock
	engine::ObjectRef Thing;              // the cost panel
	engine::ObjectRef tik;                // the "made" mark
	engine::Ref<engine::AudioSource> Sda; // the craft sound
	int Ahn = 0;                          // state: counts as last shown
	int Tala = 0;
	int roh = 0;
	int coin = 0;
	int Lvl = 0; // state: the level read last frame

	void onBegin() override;
	void onLateTick() override;

	void Craft();

	static void describe(engine::Fields<CraftSpinkler> &fields);
};

// Opens and closes a crafting, forge or kitchen menu; the menu is a screen of the scene's screen stack.
class OpenCraft final : public engine::Component {
public:
	engine::ObjectRef CraftMenu;      // the menu
	bool invis = false;               // the player cannot be hit while it is open
	bool stop = false;                // the game's time stands still while it is open
	bool shop = false;                // refresh the inventory's slots
	engine::Ref<InventorySlots> invn; // those slots
	engine::Ref<Player> plyr;         // state: the player
	bool open = false;                // state: the menu is open

	void onBegin() override;

	// Shows (true) or hides (false) the menu; a menu that stops the game is a pausing screen.
	void OpenAndClose(bool boolian);

	static void describe(engine::Fields<OpenCraft> &fields);
};

// One tab button of a menu.
class changecraft final : public engine::Component {
public:
	engine::ObjectRef OpenChz;                    // the page it opens
	std::vector<engine::ObjectRef> CloseChz;      // the pages it closes
	bool invetory = false;                        // the page is the inventory
	bool ChangeColor = false;                     // colours the tabs
	std::vector<engine::Ref<engine::Image>> Btns; // the other tab buttons' images
	engine::Ref<engine::Image> btn;               // state: its own image
	engine::Ref<selectItems> sel;                 // state: a slot whose Reset empties the selection
	engine::Ref<CheckFoodChiz> foodChz;           // state: the food indicator

	void onBegin() override;

	void Changes();

	static void describe(engine::Fields<changecraft> &fields);
};

// Recipes shown only while their blueprint is owned; a placeholder stands in otherwise.
class CheckBluePrint final : public engine::Component {
public:
	std::vector<std::string> Esms;         // blueprint keys
	std::vector<engine::ObjectRef> Items;  // the recipes
	std::vector<engine::ObjectRef> BpItms; // their placeholders

	void onLateTick() override;

	static void describe(engine::Fields<CheckBluePrint> &fields);
};

// Shows a tool's equipped tier as a picture.
class displayWeapon final : public engine::Component {
public:
	std::string esm;                  // the tier key, e.g. "tabar"
	std::vector<std::string> sprites; // one picture per tier
	int num = 0;                      // state: the tier read

	void onBegin() override;

	static void describe(engine::Fields<displayWeapon> &fields);
};

} // namespace game
