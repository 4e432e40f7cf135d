#pragma once
// Children: the days counted towards the birth and its cut-scene, the baby in the crib who sleeps at night
// and shows a heart, the mother's eyes, growing into the boy, his size, his colours and his walk after meals.

#include "engine/audio/audio_source.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"

#include <string>
#include <vector>

namespace game {

class Clock;
class RaftarZanesh;
class animationFloat;
class pelk;

// In the house: counts the married days at home, then plays the birth between 06:00 and 15:59.
class BabyCutMan final : public engine::Component {
public:
	static constexpr int kDaysToBirth = 7;     // counted days before the birth
	static constexpr int kFirstHour = 6;       // the birth comes from this hour
	static constexpr int kLastHour = 15;       // to the end of this one
	static constexpr float kStartDelay = 0.4f; // seconds before the cut-scene
	static constexpr float kCutSeconds = 14;   // how long it runs

	engine::ObjectRef DefCam;   // the normal camera
	engine::ObjectRef Ui;       // the on-screen interface
	engine::ObjectRef CutScene; // the birth cut-scene

	int BabyDays = 0;   // state: "BabyDayCount" at start
	int BabyCurDay = 0; // state: "CurBabyDay" at start
	int Day = 0;        // state: "Day" at start
	int Home = 0;       // state: "Home" at start
	int saat = 0;       // state: the saved hour at start

	void onBegin() override;

	static void describe(engine::Fields<BabyCutMan> &fields);

private:
	engine::Routine StartCut();
	engine::Routine EndCut();
};

// Shows the crib once the baby is born.
class bachebaql final : public engine::Component {
public:
	engine::ObjectRef bachetkht; // the crib
	int kid = 0;                 // state: "Kid" at start

	void onBegin() override;

	static void describe(engine::Fields<bachebaql> &fields);
};

// The baby: asleep outside 8 to 18, and a heart for the player coming near while awake.
class KhabBaby final : public engine::Component {
public:
	engine::ObjectRef qalb;                // the heart
	engine::Ref<engine::AudioSource> Seda; // its sound

	engine::Ref<Clock> saat;      // state: the scene's clock
	engine::Ref<game::pelk> pelk; // state: the baby's eyes
	bool Khabe = false;           // state: asleep

	void onBegin() override;
	void onTick() override;
	void onAreaEnter(const engine::Contact &contact) override;

	static void describe(engine::Fields<KhabBaby> &fields);
};

// The child's eyes are his mother's.
class KidEyes final : public engine::Component {
public:
	engine::Ref<engine::Sprite> BaseEye; // the eyes' renderer
	std::string AnglaEye;                // Angela's eyes
	std::string AnnaEye;                 // Anna's eyes

	void onBegin() override;

	static void describe(engine::Fields<KidEyes> &fields);
};

// Counts the days at home after the birth; on the sixth the crib gives way to the boy's bed.
class KidGrow final : public engine::Component {
public:
	static constexpr int kDaysToGrow = 6;

	engine::ObjectRef Takht;    // the boy's bed
	engine::ObjectRef BabyTkht; // the crib
	engine::ObjectRef Baby;     // the baby
	engine::ObjectRef Kid;      // the boy

	int KidDays = 0; // state: "KidDayCount" at start
	int day = 0;     // state: "Day" at start
	int curDay = 0;  // state: "CurKidGrowDay" at start

	void onBegin() override;

	static void describe(engine::Fields<KidGrow> &fields);
};

// The boy's size: a little taller above level 2.
class KidSize final : public engine::Component {
public:
	static constexpr float kSmall = 0.19f;
	static constexpr float kTall = 0.2f;

	bool kid = false;                          // also tell the facing component the new size
	float newZ = kSmall;                       // the size
	int lvl = 0;                               // state: "boy-level" at start
	engine::Ref<animationFloat> codeCharkhesh; // state: the facing component

	void onBegin() override;

	static void describe(engine::Fields<KidSize> &fields);

private:
	engine::Routine setSize();
};

// After the meal the boy walks his own way, then his routine takes him back.
class KidAfterFood final : public engine::Component {
public:
	std::vector<engine::Vec2> MoveSpots; // his way from the table
	float Speed = 1;                     // units per second

	int SpotNum = 0;                    // state: the spot he walks to
	engine::Ref<RaftarZanesh> MoveCode; // state: his routine

	void onBegin() override;
	void onTick() override;

	static void describe(engine::Fields<KidAfterFood> &fields);
};

// Tints the renderers with the saved colour choice.
class RngPostKid final : public engine::Component {
public:
	std::vector<engine::Ref<engine::Sprite>> Parts; // the renderers
	std::vector<engine::Color> colors;              // the choices
	std::string save;                               // the key of the chosen index
	int index = 0;                                  // state: the saved index

	void onBegin() override;

	static void describe(engine::Fields<RngPostKid> &fields);
};

} // namespace game
