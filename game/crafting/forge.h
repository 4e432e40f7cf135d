#pragma once
// The furnaces: queues of charcoal and ingots worked through one item at a time per product, a whole
// second at a time, with the progress kept in the saved store so that it resumes at the next load.
// ForgeTime and ForgeTimeTech run the timers of the basic and the tech furnace; ForgeSystem is the basic
// furnace's panel, ForgeTech one product row of the tech furnace's panel; OnoOffKoore and OnOffKooreTech
// show a furnace lit while anything is queued.

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"

#include <string>

namespace game {

// The saved keys of one furnace product.
struct ForgeProduct {
	const char *queue;       // items waiting, the one in progress included
	const char *timer;       // float: seconds spent on the item in progress
	const char *output;      // the count a finished item adds to
	const char *achievement; // counted with every finished item, or nullptr
};

// Fraction of an item done, 0..1, for a fill image; a duration of 0 or less shows nothing done.
float forgeFill(float spent, float duration);

// The basic furnace's timers, one Routine per product while its queue is not empty.
class ForgeTime final : public engine::Component {
public:
	float ZoqalForgeTime = 10; // seconds per charcoal
	float AhnForgeTime = 20;   // seconds per iron ingot
	float TalaForgetime = 30;  // seconds per gold ingot

	// Starts the timer of every product whose queue is above 0.
	void onBegin() override;

	void StartZoqalTime(); // the charcoal timer (once; a running one goes on)
	void StartAhnTime();   // the iron ingot timer
	void StartTalaTime();  // the gold ingot timer

	static void describe(engine::Fields<ForgeTime> &fields);
};

// The tech furnace's timers; the upgrade fixes its durations at load.
class ForgeTimeTech final : public engine::Component {
public:
	// Durations once the upgrade is built, seconds.
	static constexpr float kUpgradedCharcoal = 2;
	static constexpr float kUpgradedIron = 9;
	static constexpr float kUpgradedGold = 15;
	static constexpr float kUpgradedIridium = 25;

	float ZoqalForgeTime = 8;    // seconds per charcoal
	float AhnForgeTime = 16;     // seconds per iron ingot
	float TalaForgetime = 24;    // seconds per gold ingot
	float IradiumForgeTime = 40; // seconds per iridium ingot

	// Applies the upgrade's durations, then starts the timer of every product whose queue is above 0.
	void onBegin() override;

	void StartZoqalTime();
	void StartAhnTime();
	void StartTalaTime();
	void StartIradTime();

	static void describe(engine::Fields<ForgeTimeTech> &fields);
};

// The basic furnace's panel: the counts, the queues, the progress bars and the three queue buttons.
class ForgeSystem final : public engine::Component {
public:
	int sangAhn = 0;   // state: iron ore, as last shown
	int sangTala = 0;  // state: gold ore
	int Choob = 0;     // state: wood
	int ShmshAhn = 0;  // state: iron ingots
	int ShmshTala = 0; // state: gold ingots
	int zoqal = 0;     // state: charcoal

	engine::Ref<engine::Label> sngAhnTxt;    // iron ore count
	engine::Ref<engine::Label> sngTalaTxt;   // gold ore count
	engine::Ref<engine::Label> choobTxt;     // wood count
	engine::Ref<engine::Label> ShmshAhnTxt;  // iron ingot count
	engine::Ref<engine::Label> ShmshTalaTxt; // gold ingot count
	engine::Ref<engine::Label> zoqaltxt;     // charcoal count, shown in three places
	engine::Ref<engine::Label> zoqaltxt2;
	engine::Ref<engine::Label> zoqaltxt3;
	engine::Ref<engine::Label> ZoqalSaz;  // "x" and the charcoal queue
	engine::Ref<engine::Label> AhnSaz;    // "x" and the iron queue
	engine::Ref<engine::Label> TalaSaz;   // "x" and the gold queue
	engine::Ref<engine::Image> zoqalFill; // progress of the charcoal in the furnace
	engine::Ref<engine::Image> AhnFill;   // progress of the iron ingot
	engine::Ref<engine::Image> TalaFill;  // progress of the gold ingot
	engine::Ref<ForgeTime> forgeTimes;    // state: the scene's basic furnace timers

	void onBegin() override;
	void onLateTick() override; // counts, queues and progress

	void MakeZoqal(); // queues a charcoal for 1 wood
	void MakeAhn();   // queues an iron ingot for 5 iron ore and 5 charcoal
	void MakeTala();  // queues a gold ingot for 5 gold ore and 5 charcoal

	static void describe(engine::Fields<ForgeSystem> &fields);

private:
	void read();
};

// One product row of the tech furnace's panel.
class ForgeTech final : public engine::Component {
public:
	std::string Mat1;                      // the first input's key
	std::string Mat2;                      // the second input's key (a two-material row)
	std::string ItemName;                  // the output key
	std::string TedadItem;                 // the queue key
	std::string ItemTime;                  // the timer key
	bool dota = false;                     // a two-material row: 5 of each input; else 1 of Mat1
	bool Zoqal = false;                    // the row makes charcoal
	bool Ahn = false;                      // iron ingots
	bool Tala = false;                     // gold ingots
	bool Irad = false;                     // iridium ingots
	engine::Ref<engine::Label> Mat1Txt;    // "count /need" of the first input, red when short
	engine::Ref<engine::Label> Mat2Txt;    // the same for the second input
	engine::Ref<engine::Label> ItemTxt;    // the output count
	engine::Ref<engine::Label> ItemSaz;    // "x" and the queue
	engine::Ref<engine::Image> FillBar;    // progress of the item in the furnace
	int Mat1Int = 0;                       // state: first input count, as last shown
	int Mat2Int = 0;                       // state: second input count
	int ItemInt = 0;                       // state: output count
	engine::Ref<ForgeTimeTech> forgeTimes; // state: the scene's tech furnace timers

	void onBegin() override;
	void onLateTick() override;

	void MakeYedone(); // a one-material row: queues an item for 1 of Mat1
	void MakeDotaii(); // a two-material row: queues an item for 5 of Mat1 and 5 of Mat2

	static void describe(engine::Fields<ForgeTech> &fields);

private:
	float duration() const; // the seconds per item of the row's product
	void startTimer();      // the timer of the row's product
};

// The basic furnace's picture: lit with its light while any queue is above 0.
class OnoOffKoore final : public engine::Component {
public:
	std::string KoreOn;                   // the lit picture
	std::string KoreOff;                  // the cold picture
	engine::ObjectRef Noor;               // the fire's light
	engine::Ref<engine::Sprite> KoreBase; // state: its own sprite

	void onBegin() override;
	void onLateTick() override;

	static void describe(engine::Fields<OnoOffKoore> &fields);
};

// The tech furnace's look: one of two objects, lit while any of its queues is above 0.
class OnOffKooreTech final : public engine::Component {
public:
	engine::ObjectRef KoreOn;  // shown while working
	engine::ObjectRef KoreOff; // shown while idle

	void onLateTick() override;

	static void describe(engine::Fields<OnOffKooreTech> &fields);
};

} // namespace game
