#pragma once
// The barns: which bought animals stand in them at a load, their troughs and feeding, milking and
// shearing by the days, the buttons that show near a trough or an animal, and roofs that hide while the
// player is under them.

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/scene/template_ref.h"

#include <string>
#include <vector>

namespace engine {
class Sprite;
}

namespace game {

class MilkBtn;

// One cow slot: its cow stands in the barn once that many cows are owned.
class BarnManager final : public engine::Component {
public:
	engine::ObjectRef Gav; // the cow
	int adad = 1;          // the slot number

	void onBegin() override;

	static void describe(engine::Fields<BarnManager> &fields);
};

// One barn: element i of the list is shown while at least i of its animals are owned (element 0, the
// barn's own fittings, always).
class ManageBarn2 final : public engine::Component {
public:
	std::string Heyvon;                            // the count key of the barn's animal
	std::vector<engine::ObjectRef> HeyvonOYonjash; // each animal with its trough, in order

	void onBegin() override;

	static void describe(engine::Fields<ManageBarn2> &fields);
};

// A trough, tagged "Feeder"; its box collider marks it as fillable.
class PutFeeder final : public engine::Component {
public:
	bool yonje = false;           // takes fodder ("yonje"); otherwise grain feed ("Don")
	engine::ObjectRef YonjeObjct; // the feed shown in the trough
	engine::TemplateRef Empty;    // shown when there is no feed to put in

	void onBegin() override; // filled today: the feed shows and it takes no more
	// Fills it with one portion, once a day.
	void put();
	// Whether it was filled today.
	bool filled() const;

	static void describe(engine::Fields<PutFeeder> &fields);

private:
	void showFed();
};

// On the player's reach: remembers the trough he stands at and shows the button that fills it.
class FeederBtn final : public engine::Component {
public:
	engine::ObjectRef btn;           // the fill button
	engine::Ref<PutFeeder> YonjeCod; // state: the trough met

	void onAreaStay(const engine::Contact &contact) override;
	void onAreaExit(const engine::Contact &contact) override;
	void QazaBzar(); // fills the trough met

	static void describe(engine::Fields<FeederBtn> &fields);
};

// Fills every trough of the barns that stand.
class AoutoFeeder final : public engine::Component {
public:
	std::vector<engine::Ref<PutFeeder>> putCode; // the troughs

	void Aoutmat();

	static void describe(engine::Fields<AoutoFeeder> &fields);
};

// A milkable animal, tagged "Cow": milk once a day after its trough was filled the day before.
class GetMilk final : public engine::Component {
public:
	engine::ObjectRef yonje;         // its trough
	engine::ObjectRef Mame;          // the udder
	engine::TemplateRef shir;        // the milk pick-up
	engine::ObjectRef pos;           // where the milk appears
	bool Milked = false;             // state: milked today, or no milk today
	engine::ObjectRef shirObjct;     // state: the milk made
	engine::Ref<MilkBtn> milkbtnCod; // state: the scene's milk button

	void onBegin() override; // has it milk today? If not, the udder is empty and the day is marked dry
	// Milks it: the milk appears, and it stands still for a moment.
	void doshidan();

	static void describe(engine::Fields<GetMilk> &fields);

private:
	engine::Routine timetowait();
	void emptyUdder();
};

// A sheep, tagged "Sheep": its wool grows back over more than three counted days after shearing.
class SheepHarvst final : public engine::Component {
public:
	engine::ObjectRef yonje;         // its trough
	engine::ObjectRef Pashm;         // the wool on the sheep
	engine::TemplateRef PashmPrfb;   // the wool pick-up
	bool Pashmed = false;            // state: shorn
	engine::Ref<MilkBtn> milkbtnCod; // state: the scene's milk button

	void onBegin() override; // counts a day towards the wool, and shows whether it has grown back
	// Shears it: the wool falls, and it stands still for a moment.
	void PashmZani();

	static void describe(engine::Fields<SheepHarvst> &fields);

private:
	engine::Routine timetowait();
};

// On the player's reach: the milk and shear button for the animal he stands at.
class MilkBtn final : public engine::Component {
public:
	engine::ObjectRef btn;             // the milk / shear button
	engine::Ref<GetMilk> MilkCode;     // state: the cow met
	engine::Ref<SheepHarvst> ShepCode; // state: the sheep met
	bool Gav = false;                  // state: a cow is in reach
	bool Gos = false;                  // state: a sheep is in reach

	void onAreaStay(const engine::Contact &contact) override;
	void onAreaExit(const engine::Contact &contact) override;
	void Bedosh(); // milks or shears what is in reach
	void hide();   // hides the button

	static void describe(engine::Fields<MilkBtn> &fields);
};

// A barn roof: hidden while the player is under it.
class SaqfBarn final : public engine::Component {
public:
	engine::Ref<engine::Sprite> roof; // state: its own sprite

	void onCreate() override;
	void onAreaEnter(const engine::Contact &contact) override;
	void onAreaExit(const engine::Contact &contact) override;

	static void describe(engine::Fields<SaqfBarn> &fields);
};

} // namespace game
