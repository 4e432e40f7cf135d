#pragma once
// The wife at home: her day by the clock (asleep, walking her circuit, serving breakfast and lunch, off to
// bed), her greetings by the hour, and the family meal at the table. The grown boy walks with the same
// routine, without serving.

#include "engine/audio/audio_source.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class Rigidbody;
} // namespace engine

namespace game {

class Clock;
class KidAfterFood;
class PelkMona;
class PlayerHealthStafs;

// The hour on the scene's clock, else the saved one.
int hourNow(const engine::Ref<Clock> &clock, const engine::SaveStore &store);

// The wife's (or the boy's) day: the circuit of spots from 7 to 20, the meals, and bed.
class RaftarZanesh final : public engine::Component {
public:
	static constexpr float kNear = 0.2f;      // a spot is reached within this, units on x and y
	static constexpr int kWaitSpots = 4;      // entries of Wait consulted
	static constexpr int kServeSpot = 2;      // finishing the pause here serves the meal of the hour
	static constexpr float kStandSeconds = 8; // she stands for the player this long

	std::vector<engine::Vec2> MoveSpots;      // the circuit, in walking order
	std::vector<int> Wait;                    // the spots where she pauses (four consulted)
	float StartWaitTime = 0;                  // each pause, seconds
	float Speed = 1;                          // walking speed, units per second
	engine::Vec2 SleepPos;                    // her bed
	engine::ObjectRef GiftBtn;                // the gift button near her, shown while she is awake
	std::vector<engine::ObjectRef> Sobone;    // breakfast plates, one shown
	std::vector<engine::ObjectRef> Nahar;     // lunch plates, one shown
	std::vector<engine::ObjectRef> soboneKid; // the boy's breakfast plates, same indices
	std::vector<engine::ObjectRef> NaharKid;  // the boy's lunch plates, same indices
	bool Bachast = false;                     // serve the boy's plate too, once he has grown
	bool CoderoBachas = false;                // this is the boy's routine: it never serves

	engine::Ref<Clock> saat;    // state: the scene's clock
	engine::Ref<PelkMona> pelk; // state: her eyes
	int SpotNum = 0;            // state: the spot she walks to
	float WaitTime = 0;         // state: what is left of the pause, seconds
	bool VaqtKhab = false;      // state: bedtime: she walks to bed
	bool bidar = false;         // state: awake
	bool Ist = false;           // state: standing still for the player
	bool SoboneDade = false;    // state: breakfast was served today
	bool NaharDade = false;     // state: lunch was served today
	int Day = 0;                // state: the day, read at start
	int KidGrow = 0;            // state: the boy has grown (1)

	void onBegin() override; // her place and the meal of the hour
	void onTick() override;  // the walk by the hour

	void ServQaza(); // serves the meal due at this hour, once a day each
	void Istt();     // stops for the player, 8 s
	void Bshin();    // sits at the table

	static void describe(engine::Fields<RaftarZanesh> &fields);

private:
	engine::Routine IstTime();
	// Walks towards `to` this frame without passing it; true when within kNear of it.
	bool walkTo(engine::Vec2 to);
	bool waitsAt(int spot) const;
	void setSpeed(float v); // the animation float "speed"
	void wake();
	void fallAsleep();
	int servedPlate(const std::vector<engine::ObjectRef> &plates); // shows one at random, its index
};

// The wife's greetings, a trigger area on her: a line by the hour, mornings and evenings once a day.
class DialogZanesh final : public engine::Component {
public:
	static constexpr float kShowSeconds = 5; // a line shows this long
	static constexpr float kRestSeconds = 8; // then no new line for this long

	engine::Ref<engine::Label> Txt;      // the line's label
	engine::ObjectRef DialBox;           // the speech box
	std::vector<std::string> DialogSob;  // the morning lines (text ids, or the text itself)
	std::vector<std::string> Dialog;     // the daytime lines
	std::vector<std::string> DialogShab; // the evening lines

	engine::Ref<Clock> Saat;          // state: the scene's clock
	engine::Ref<RaftarZanesh> RftrZn; // state: her routine, on the parent
	bool Show = false;                // state: a line is showing or resting
	bool sob = false;                 // state: greeted this morning
	bool shab = false;                // state: greeted this evening
	int Day = 0;                      // state: the day, read at start

	void onCreate() override;
	void onBegin() override;
	void onAreaEnter(const engine::Contact &contact) override;
	void onAreaExit(const engine::Contact &contact) override;

	void CheckDialog(); // the line of this hour, if any

	static void describe(engine::Fields<DialogZanesh> &fields);

private:
	engine::Routine FalseDialog();
	void say(const std::vector<std::string> &lines); // one line at random in the box
};

// The dining table: the family sits, eats what she served and gets up, as the table's meal animation says.
class KhordnQaza final : public engine::Component {
public:
	int food = 0;                             // added to the food meter
	int water = 0;                            // added to the water meter
	int heal = 0;                             // added to the health meter
	int energy = 0;                           // added to the energy meter
	engine::ObjectRef Player;                 // the player
	std::vector<engine::ObjectRef> zana;      // the two wives: 0 for "Angela Gift", 1 for "Anna Gift"
	engine::ObjectRef Bache;                  // the boy at home, or none
	engine::Vec2 PosP;                        // the player's seat
	engine::Vec2 PosZn;                       // the wife's seat
	engine::Vec2 PosKid;                      // the boy's seat
	engine::ObjectRef BlackAnim;              // the fade shown during the meal
	engine::ObjectRef Btns;                   // the on-screen buttons, hidden during the meal
	std::vector<engine::ObjectRef> QazaHa;    // the grown-ups' plates
	std::vector<engine::ObjectRef> QazaBache; // the boy's plates
	engine::Ref<engine::AudioSource> Qza;     // the eating sound
	engine::Ref<engine::AudioSource> Ab;      // the drinking sound

	engine::Ref<PlayerHealthStafs> HealStafs;   // state: the player's meters
	engine::Ref<engine::Rigidbody> plyrRig;     // state: the player's body
	engine::ObjectRef Zansh;                    // state: the wife, none before the wedding
	engine::Ref<RaftarZanesh> RftrZan;          // state: her routine
	engine::Ref<RaftarZanesh> RftarKid;         // state: the boy's routine
	engine::Ref<KidAfterFood> AfterFoodKidCode; // state: the boy's walk after the meal
	float Ps = 1;                               // state: the player's size (absolute x scale)
	float Zs = 1;                               // state: the wife's
	float Ks = 1;                               // state: the boy's
	int kid = 0;                                // state: the boy has grown (1)

	void onBegin() override; // finds the family

	void SarMiz();   // the table button: the meal starts
	void Beshinan(); // everyone sits
	void SetZ();     // the wife and the boy face the table
	void SedaQaza(); // the eating sound
	void SedaAb();   // the drinking sound
	void Eat();      // the meters fill, to their maxima, and the plates go
	void AfterMiz(); // everyone stands up and walks on
	void OffBlack(); // the meal is over

	static void describe(engine::Fields<KhordnQaza> &fields);

private:
	engine::Animator *anim() const;
	bool wifeAwake() const;
	bool kidAwake() const;
};

} // namespace game
