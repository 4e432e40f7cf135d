#pragma once
// The house: stage panels that order a bigger house, the house object that puts up the ordered stage at
// its next start, decoration panels, and the objects that show bought decorations. Costs, levels and
// which stage a panel builds are scene data.

#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"

#include <string>
#include <vector>

namespace game {

// A stage panel: pays for and orders the house stage HomeIndex.
class BuildHouse final : public engine::Component {
public:
	int HomeIndex = 0;                   // the stage this panel builds
	int lvlNeed = 0;                     // player level needed
	int choobNeed = 0;                   // wood
	int sangNeed = 0;                    // stone
	int postNeed = 0;                    // hides
	int pashmNeed = 0;                   // wool
	int BargNeed = 0;                    // leaves
	int rohNeed = 0;                     // souls
	int coinNeed = 0;                    // coins
	engine::Ref<engine::Label> ChobTxt;  // "have(need)" of each; each may be absent
	engine::Ref<engine::Label> SngTxt;   //
	engine::Ref<engine::Label> PostTxt;  //
	engine::Ref<engine::Label> PashmTxt; //
	engine::Ref<engine::Label> BargTxt;  //
	engine::Ref<engine::Label> rohTxt;   //
	engine::Ref<engine::Label> CoinTxt;  // the coins needed, coloured by the coins held
	engine::ObjectRef Btns;              // the build button group, removed once ordered
	engine::ObjectRef tik;               // the check mark shown when done
	engine::ObjectRef axRo;              // the cover until the panel unlocks; its button is blocked meanwhile
	engine::Ref<engine::AudioSource> Seda; // the build sound
	int choob = 0;                         // state: the counts read this frame
	int sang = 0;                          // state
	int post = 0;                          // state
	int pashm = 0;                         // state
	int barg = 0;                          // state
	int roh = 0;                           // state
	int coin = 0;                          // state
	int Lvl = 0;                           // state: the level read this frame

	void onBegin() override; // CheckTik
	void onTick() override;  // counts, labels, the cover, and done once any order covers this stage

	void BuildHome(); // pays and orders the stage
	void CheckTik();  // done when the highest stage ordered reaches this one

	static void describe(engine::Fields<BuildHouse> &fields);

private:
	void readCounts();
};

// A decoration panel: buys a decoration (value 1) or its upgraded level (value 2).
class BuildDecors final : public engine::Component {
public:
	int choobNeed = 0;                    // wood
	int sangNeed = 0;                     // stone
	int postNeed = 0;                     // hides
	int pashmNeed = 0;                    // wool
	int BargNeed = 0;                     // leaves
	int rohNeed = 0;                      // souls
	int golabiNeed = 0;                   // pears
	int pinkiNeed = 0;                    // pink fruit
	int coinNeed = 0;                     // coins
	engine::Ref<engine::Label> ChobTxt;   // "have(need)" of each; each may be absent
	engine::Ref<engine::Label> SngTxt;    //
	engine::Ref<engine::Label> PostTxt;   //
	engine::Ref<engine::Label> PashmTxt;  //
	engine::Ref<engine::Label> BargTxt;   //
	engine::Ref<engine::Label> rohTxt;    //
	engine::Ref<engine::Label> golabiTxt; //
	engine::Ref<engine::Label> pinkiTxt;  //
	engine::Ref<engine::Label> coinTxt;   // the coins needed, coloured by the coins held
	std::string itemName;                 // the decoration's key
	bool nextlvl = false;                 // this panel buys the upgraded level
	engine::ObjectRef decor;              // the decoration shown on purchase; may be absent
	int lvlNeed = 0;                      // player level needed
	bool Dakhel = false;                  // an indoor decoration
	int lvlHouseNeed = 0;                 // the house stage an indoor decoration needs
	engine::ObjectRef Btns;               // the buy button group, removed once bought
	engine::ObjectRef tik;                // the check mark
	engine::ObjectRef axRo; // the cover until the panel unlocks; its button is blocked meanwhile
	engine::Ref<engine::AudioSource> Seda; // the purchase sound

	void onBegin() override;    // done if already bought at this panel's level
	void onLateTick() override; // the cover and the labels

	void buildDecor();                                                      // pays and stores the level
	void CheckDecor();                                                      // decor active exactly at level 1
	void checkMaterials(engine::Label *txt, int currentItem, int itemNeed); // "have(need)" in white or red

	static void describe(engine::Fields<BuildDecors> &fields);
};

// The map's house: puts up the ordered stage and shows the one standing.
class HomeCheck final : public engine::Component {
public:
	std::vector<engine::ObjectRef> Homes; // one house object per stage

	// As the map loads, before anything begins: the plot's trees see the new stage on their first frame.
	void onCreate() override;

	static void describe(engine::Fields<HomeCheck> &fields);
};

// Shows the decorations bought; the tech furnace's upgrade takes the old furnace's place.
class DecorCheck final : public engine::Component {
public:
	std::vector<std::string> decorsName;   // decoration keys
	std::vector<engine::ObjectRef> decors; // the objects, index by index
	bool koore = false;                    // entry 0 is the old furnace

	void onBegin() override; // Check

	void Check();

	static void describe(engine::Fields<DecorCheck> &fields);
};

} // namespace game
