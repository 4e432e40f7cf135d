#pragma once
// Courtship: gift screens with gifts held, locked and unlockable by affection, one gift a day per person,
// the heart bar and hearts, the answer box, the ring and the wedding, and what marriage changes in the
// scenes. The son shares the hearts and the gift screen.

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"

#include <string>
#include <vector>

namespace game {

class GiveGift;
class GiftDialog;

// One gift button on a person's gift screen.
class GiftSelect final : public engine::Component {
public:
	std::string Esm;                   // the gift's item key
	std::string EsmSabesh;             // the person's affection key
	float Qalb = 0;                    // affection this gift adds
	bool Qofl = false;                 // locked until the affection reaches Chqad
	float Chqad = 0;                   // affection needed to give it
	engine::ObjectRef QalbNeed;        // the mark that says more hearts are needed
	engine::ObjectRef Doresh;          // the screen's selection frame
	engine::Ref<GiveGift> GiveCode;    // the screen's give logic
	int AddPrtcl = 0;                  // the effect to play, an index into GiveGift.Partcle
	int DialogAdad = 0;                // the person's answer, an index into GiftDialog.dialog
	engine::Ref<GiftDialog> DialogCod; // the answer box
	int Tedad = 0;                     // state: the count held at start
	float meqdarQalb = 0;              // state: the affection at start
	engine::Ref<engine::Button> btn;   // state: its button
	engine::Ref<engine::Image> Ax;     // state: its picture, the button's first child image

	void onBegin() override; // greys a gift not held, locks one the affection (or the house) does not allow

	void Select(); // hands this gift to the screen

	static void describe(engine::Fields<GiftSelect> &fields);
};

// The give logic of one person's gift screen.
class GiveGift final : public engine::Component {
public:
	std::string esmNPC;                     // the person's affection key
	engine::ObjectRef BTN;                  // the button at the person that opens the screen
	engine::ObjectRef MENU;                 // the gift screen
	engine::ObjectRef Ring;                 // the ring's gift button
	std::vector<engine::ObjectRef> Partcle; // effects, one per kind of gift
	engine::ObjectRef Btns;                 // the on-screen buttons hidden for the wedding
	engine::ObjectRef Fade;                 // the fade-out
	engine::ObjectRef Camera;               // the map's camera
	engine::ObjectRef Aroosi;               // the wedding
	engine::ObjectRef Aroos;                // the bride
	engine::ObjectRef DialogBox;            // the answer box
	std::string esm;                        // state: the gift chosen
	int tedad = 0;                          // state: its count when chosen
	float Heart = 0;                        // state: its affection gain
	int AddPartcl = 0;                      // state: its effect
	float CurHeart = 0;                     // state: the person's affection
	float DasbandHeart = 0;                 // state: the bonus

	void onBegin() override; // no gift button after today's gift; no ring once either woman is married

	void GiveIt();    // gives the chosen gift
	void EzdvajKon(); // marries: the flag, then the wedding after the fade

	static void describe(engine::Fields<GiveGift> &fields);

private:
	engine::Routine wait();
};

// The answer box: shows one answer and closes itself.
class GiftDialog final : public engine::Component {
public:
	engine::Ref<engine::Label> txt;    // the answer's label
	engine::ObjectRef Box;             // the box
	std::vector<std::string> dialog;   // the answers, in Persian
	std::vector<std::string> dialogEn; // the same answers in English, shown when the game is in English
	int add = 0;                       // state: the answer to show

	void onBegin() override;

	static void describe(engine::Fields<GiftDialog> &fields);

private:
	engine::Routine wait();
};

// The affection bar: its image filled to the affection.
class HeartBar final : public engine::Component {
public:
	std::string Esm;                // the affection key
	float Heart = 0;                // state
	engine::Ref<engine::Image> Bar; // the fill image (its own when not given)

	void onBegin() override;

	static void describe(engine::Fields<HeartBar> &fields);
};

// The heart count out of 10, cut to a whole number; the son never shows fewer than 6.
class Qlab final : public engine::Component {
public:
	std::string Esm; // the affection key
	float qlb = 0;   // state: the hearts shown

	void onBegin() override;

	static void describe(engine::Fields<Qlab> &fields);
};

// Hides a rewarded-video button once its float key is full.
class checkQlade final : public engine::Component {
public:
	std::string esm;         // the float key
	engine::ObjectRef BtnAd; // the button

	void onLateTick() override;

	static void describe(engine::Fields<checkQlade> &fields);
};

// Shows a married woman at home and hides her in town.
class IfEzdevaj final : public engine::Component {
public:
	std::string Esm;         // the married flag key
	engine::ObjectRef Adm;   // the person's object
	bool KhoneBbash = false; // this is the copy that is not at home

	void onBegin() override;

	static void describe(engine::Fields<IfEzdevaj> &fields);
};

// After the wedding: the house door leads to the married home and the map position starts afresh.
class AfterEzdKhone final : public engine::Component {
public:
	engine::ObjectRef doorHome; // the house door, or the house whose standing stage's door it is

	void onBegin() override;

	static void describe(engine::Fields<AfterEzdKhone> &fields);
};

} // namespace game
