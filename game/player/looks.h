#pragma once
// The character's looks (body-part sprites, colours, a scar) chosen with buttons and saved, blinking eyes,
// and a short-lived object's lifetime.

#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "engine/ui/ui.h"
#include "game/core/player_state.h"

#include <string>
#include <vector>

namespace game {

// One body part's shape: the sprite at the saved index, stepped by forward and back buttons or picked.
class ChangeThings final : public engine::Component {
public:
	engine::Ref<engine::Sprite> Part;         // the body part's sprite
	std::vector<std::string> options;         // sprite names to choose from; option 0 is a new game's
	std::string save;                         // store key of the chosen index
	int index = 0;                            // state: the chosen option
	bool menu = false;                        // on the choice screen: shows the choice's number
	engine::Ref<engine::Label> Numbers;       // the label that shows the number
	int txtToShow = 1;                        // state: the number shown, index + 1
	bool Zinmenu = false;                     // shows the choice as a picture instead of a number
	engine::Ref<engine::Image> ZinSpriteMenu; // that picture
	std::string none;                         // the picture's sprite for option 0

	void onBegin() override; // reads the saved index
	void onTick() override;  // shows the option on the part (and the number or picture)

	void SwapFrwrd();     // the next option, after the last the first; saved
	void SwapBack();      // the previous option, before the first the last; saved
	void Select(int num); // option num; saved

	static void describe(engine::Fields<ChangeThings> &fields);

private:
	int warned_ = -1; // the out-of-range index already reported, so the log is not flooded
};

// One body part's colour: the colour at the saved index; the body colour also tints five more parts.
class changeColor final : public engine::Component {
public:
	engine::Ref<engine::Sprite> part;                   // the sprite coloured
	std::vector<engine::Ref<engine::Sprite>> OtherPart; // with badan: the other skin parts coloured alike
	std::vector<engine::Color> colors;                  // colours to choose from; colour 0 is a new game's
	std::string save;                                   // store key of the chosen index
	int index = 0;                                      // state: the chosen colour
	bool badan = false;                                 // the body (skin) colour, also on OtherPart
	bool menu = false;                                  // on the choice screen: colours the preview dot
	engine::Ref<engine::Image> gerdi;                   // the round preview of the colour

	void onBegin() override; // reads the saved index
	void onTick() override;  // colours the part (and the others, and the preview)

	void SwapFrwrd();     // the next colour, after the last the first; saved
	void SwapBack();      // the previous colour, before the first the last; saved
	void Select(int num); // colour num; saved

	static void describe(engine::Fields<changeColor> &fields);

private:
	int warned_ = -1; // the out-of-range index already reported
};

// Gives its own sprite the colour of another object's sprite (a sleeve the shirt's colour).
class colorEquls final : public engine::Component {
public:
	engine::ObjectRef Sample; // the object whose sprite colour is copied

	void onTick() override; // copies the colour

	static void describe(engine::Fields<colorEquls> &fields);
};

// The scar: shows only the scar object at the saved index.
class ZakhmSelect final : public engine::Component {
public:
	std::vector<engine::ObjectRef> zakhms; // the scar objects; object 0 is a new game's (no scar)
	std::string save;                      // store key of the chosen index
	int index = 0;                         // state: the chosen scar
	bool menu = false;                     // on the choice screen: shows the choice's number
	engine::Ref<engine::Label> Numbers;    // the label that shows the number
	int txtToShow = 1;                     // state: the number shown, index + 1

	void onBegin() override; // reads the saved index
	void onTick() override;  // shows the chosen scar, hides the others

	void SwapFrwrd(); // the next scar, after the last the first; saved
	void SwapBack();  // the previous scar, before the first the last; saved

	static void describe(engine::Fields<ZakhmSelect> &fields);

private:
	int warned_ = -1; // the out-of-range index already reported
};

// The player's eyes: a closed-eyes object flashed at random moments; kept shut while dead or asleep.
class pelk final : public engine::Component, public Eyes {
public:
	// Shortest and longest wait between blinks, and how long the eyes stay shut, game seconds.
	static constexpr float kMinWait = 0.5f;
	static constexpr float kMaxWait = 5;
	static constexpr float kShut = 0.1f;

	engine::ObjectRef Pelkk; // the closed eyes, drawn over the open ones
	float timeToPelk = 0;    // state: the current wait before the next blink, seconds
	bool Dead = false;       // keep the eyes shut (dead, or asleep at home)

	void onBegin() override;     // starts blinking
	void Shoro();                // opens the eyes and blinks again (after a revival)
	void shutForGood() override; // Dead, with the closed eyes shown

	static void describe(engine::Fields<pelk> &fields);

private:
	engine::Routine pelkZdn(); // the blinking, until Dead
};

// A townsperson's eyes: open and closed objects swapped at random moments; shut for good once asleep.
class PelkMona final : public engine::Component {
public:
	engine::ObjectRef Pelkk; // the closed eyes
	engine::ObjectRef chshm; // the open eyes
	float timeToPelk = 0;    // state: the current wait before the next blink, seconds
	bool Khab = false;       // asleep: the eyes close at the end of the blink in progress and stay closed

	void onBegin() override; // starts blinking

	static void describe(engine::Fields<PelkMona> &fields);

private:
	engine::Routine pelkZdn(); // the blinking, until Khab
};

// Removes its object once it has been alive for 2 seconds of game time.
class OffManage final : public engine::Component {
public:
	static constexpr float kLifetime = 2; // game seconds the object lives

	float Secs = 0; // state: game seconds alive so far

	void onTick() override; // counts up and destroys the object at the end

	static void describe(engine::Fields<OffManage> &fields);
};

} // namespace game
