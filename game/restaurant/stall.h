#pragma once
// The food stall: opening it once a day within its hours (a close-up of the counter), the line of customers
// who order the foods in stock, serving them for coins and experience, and the summary that pays out.

#include "engine/audio/audio_source.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/scene/template_ref.h"
#include "engine/ui/ui.h"

#include <string>
#include <vector>

namespace game {

class ActivateShild;
class BoostActivate;
class Clock;

// The stall's first hour and its last, on the game clock.
inline constexpr int kStallOpens = 7;
inline constexpr int kStallCloses = 20;
// An order that is served, or no order at all.
inline constexpr const char *kNoOrder = "dad";

// The stall's entrance: its open button opens the close-up, or says why it cannot.
class OpenQorfe final : public engine::Component {
public:
	// Where the camera looks at the counter, and how near.
	static constexpr float kZoom = 3.5f;
	static constexpr engine::Vec3 kView{-6.3f, -26.25f, -12};

	std::vector<std::string> FoodName;   // the sellable food keys
	engine::ObjectRef Player;            // the player, hidden at the counter
	engine::ObjectRef Ui;                // the normal controls, hidden at the counter
	engine::ObjectRef Qorfe;             // the stall with its customer line (Moshtari), shown when open
	engine::Ref<engine::Camera> MainCam; // the camera fixed on the counter
	engine::ObjectRef Btn;               // the open button
	engine::TemplateRef NoFood;          // the message when nothing is in stock
	engine::TemplateRef NoTime;          // the message outside the hours or when opened today already
	engine::Ref<BoostActivate> boost;    // the speed boost, ended on opening
	engine::Ref<ActivateShild> Shild;    // the shield button, made ready on opening
	engine::Ref<Clock> saat;             // state: the scene's clock
	std::vector<std::string> FoodMojod;  // state: the foods in stock

	void onBegin() override; // finds the clock and notes the foods in stock

	void Open(); // the open button

	static void describe(engine::Fields<OpenQorfe> &fields);
};

// On the stall: the customers in their order, what each orders, serving, and the sale's summary.
class Moshtari final : public engine::Component {
public:
	static constexpr int kXpShare = 9;      // the sale's experience is a ninth of each price
	static constexpr float kPayoutZoom = 5; // the camera's zoom back on the map

	std::vector<std::string> FoodName;         // the sellable food keys
	std::vector<int> PolForosh;                // the price of each food, same order
	std::vector<std::string> AxSefarshat;      // the order picture of each food, same order
	engine::Ref<engine::Sprite> AxSefarsh;     // the first order bubble's picture
	engine::Ref<engine::Sprite> AxSefarsh2;    // the second order bubble's picture
	std::string Tik;                           // the "served" picture put into a bubble
	std::vector<engine::ObjectRef> MoshtariHa; // the customers in the order they come (bools GoIn, GoOut)
	engine::ObjectRef List;                    // the food buttons panel
	engine::ObjectRef Finish;                  // the summary panel, with labels named Coin and Xp
	engine::ObjectRef Player;                  // the player, shown again on payout
	engine::ObjectRef Ui;                      // the normal controls, shown again on payout
	engine::ObjectRef Qorfe;                   // the stall, hidden on payout
	engine::Ref<engine::Camera> cam;           // the main camera

	std::vector<std::string> FoodMojod;    // state: the foods in stock, in FoodName order
	std::vector<int> QeimatMojod;          // state: their prices
	std::vector<std::string> AxMojod;      // state: their pictures
	int Ran = 0;                           // state: the first order's index into those lists
	int Ran2 = 0;                          // state: the second order's index
	std::string sefarsh1 = kNoOrder;       // state: the first ordered food, "dad" once served
	std::string sefarsh2 = kNoOrder;       // state: the second ordered food, "dad" once served or for none
	int AdadMoshtari = 0;                  // state: the current customer's index
	int KolDaramad = 0;                    // state: coins earned in this sale
	int KolXp = 0;                         // state: experience earned in this sale
	bool Tamom = false;                    // state: no more customers come (the food ran out, the line ended)
	bool Pardakht = false;                 // state: the sale was paid out
	engine::Ref<engine::AudioSource> Seda; // state: its own sound source

	// The stall was first shown: the first customer comes in.
	void onBegin() override;

	void SellFood(std::string esm); // a food button: serves that food if it is ordered and in stock
	void TamamBtn();                // shows the summary with the current totals at once
	void CloseFinish();             // the summary's close button: pays out and returns to the map

	static void describe(engine::Fields<Moshtari> &fields);

private:
	engine::Routine moshtriAvl();      // the first customer walks in and orders
	engine::Routine SefareshMojadad(); // the served customer leaves, the next walks in and orders
	engine::Routine Tamam();           // the summary after a second
	engine::Routine comeIn();          // the current customer walks in, then the food buttons show
	void Sefaresh();                   // places the current customer's orders from the foods in stock
	void showSummary();                // shows the summary panel with the totals
	void end();                        // no more customers: the summary comes up once
};

// On a food button named by its food key: shows the stock, and the button goes once it is sold out.
class CheckQorfeQaza final : public engine::Component {
public:
	engine::Ref<engine::Label> txt; // the count label
	std::string esmesh;             // state: the food key, the object's name

	void onCreate() override;   // takes the object's name
	void onLateTick() override; // the count; the button hides at 0

	static void describe(engine::Fields<CheckQorfeQaza> &fields);
};

} // namespace game
