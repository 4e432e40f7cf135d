#pragma once
// The kitchen: recipe panels, mills, presses, the experience converter, device purchases, the stoves and
// the meat grill, and the fridge panel with the player's meters and stored counts. Every recipe, amount and
// time is scene data; a made item counts towards its achievement and gives experience.

#include "engine/audio/audio_source.h"
#include "engine/fx/particle_emitter.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/scene/template_ref.h"
#include "engine/ui/ui.h"

#include <string>
#include <vector>

namespace game {

class PlayerHealthStafs;

// Experience for every recipe, mill, press or device purchase.
inline constexpr int kKitchenXp = 5;

// "count (need)", white when the count covers the need, else red.
std::string stockText(int count, int need);
// Text of a meter value in plain decimal notation without trailing zeros: 85.5, 100.
std::string fridgeNumber(float value);

// A recipe panel: one food made at once from a list of ingredients.
class Ashpazii final : public engine::Component {
public:
	std::string EsmeQaza;                            // the food's key
	std::vector<std::string> material;               // ingredient keys
	std::vector<int> tedad;                          // amount of each ingredient
	std::vector<engine::Ref<engine::Label>> txtAdad; // one label per ingredient: its amount
	engine::Ref<engine::Label> TedadInTxt;           // "x" and the food's count
	engine::Ref<engine::AudioSource> Seda;           // the cooking sound
	int TedadInn = 0;                                // state: the food's count shown
	bool Napaz = false;                              // state: the last attempt lacked an ingredient

	void onBegin() override;
	void onLateTick() override; // the ingredient labels' colours

	void Pokhtan(); // cooks one

	static void describe(engine::Fields<Ashpazii> &fields);
};

// A mill: one product from an amount of one material; in bag mode it fills a bag of several at once.
class AsiabKon final : public engine::Component {
public:
	std::string EsmMat;                    // the input key
	int tedadNeed = 1;                     // input per use
	std::string EsmArd;                    // the output key
	bool chnta = false;                    // bag mode
	int chntaBde = 1;                      // output per use in bag mode
	engine::Ref<engine::Label> txt;        // "count (need)" of the input
	engine::Ref<engine::Label> ardtedd;    // "x" and the output count
	int tedad = 0;                         // state: the input count
	engine::Ref<engine::AudioSource> Seda; // state: its own sound

	void onBegin() override;
	void onLateTick() override;

	void Asiab(); // mills once

	static void describe(engine::Fields<AsiabKon> &fields);
};

// A press: one product from amounts of one or more inputs.
class PastilSaz final : public engine::Component {
public:
	std::vector<std::string> EsmMat;             // input keys
	std::vector<int> tedadNeed;                  // amount of each input
	std::string EsmMahsol;                       // the product key
	std::vector<engine::Ref<engine::Label>> txt; // one label per input
	engine::Ref<engine::Label> TxtMahsol;        // "x" and the product count
	std::vector<int> tedad;                      // state: the input counts
	engine::Ref<engine::AudioSource> Seda;       // state: its own sound

	void onBegin() override;
	void onLateTick() override;

	void Asiab(); // presses once

	static void describe(engine::Fields<PastilSaz> &fields);
};

// The experience converter: a material turned into experience points.
class XpSaz final : public engine::Component {
public:
	std::string EsmMat;                    // the input key
	int tedadNeed = 1;                     // input per use
	int xp = 0;                            // experience per use
	engine::Ref<engine::Label> txt;        // "count (need)" of the input
	engine::Ref<engine::Label> ardtedd;    // "xp / needed for the next level"
	int tedad = 0;                         // state: the input count
	int XpNeed = 0;                        // state: experience the current level needs
	int index = 0;                         // state: uses since the scene started
	engine::Ref<engine::AudioSource> Seda; // state: its own sound

	void onBegin() override;
	void onLateTick() override;

	void Asiab();    // converts once
	void checkTxt(); // the two labels

	static void describe(engine::Fields<XpSaz> &fields);
};

// A kitchen device bought once with materials, offered from a house tier and a player level.
class TechSell final : public engine::Component {
public:
	std::vector<std::string> material;               // material keys
	std::vector<int> tedadNiaz;                      // amount of each
	std::vector<engine::Ref<engine::Label>> txtAdad; // one label per material: its amount
	std::string esmkhone;                            // the house tier's key
	int Addkhone = 0;                                // the house tier needed
	int LevelNeed = 0;                               // the level needed
	engine::ObjectRef Axkhone;                       // the lock over the offer
	engine::ObjectRef BtnoTxt;                       // the buy button and its text
	engine::ObjectRef tik;                           // the "owned" mark
	engine::Ref<engine::AudioSource> Seda;           // the purchase sound
	std::string EsmDasga;                            // state: the device key, the object's name
	bool Nakhar = false;                             // state: the last attempt lacked a material

	void onBegin() override; // opens the offer when the house and level allow, at load only
	void onLateTick() override;

	void Kharid(); // buys the device

	static void describe(engine::Fields<TechSell> &fields);
};

// The basic stove: a chosen raw item cooks for a set time and waits on its pan until collected.
class Cooking final : public engine::Component {
public:
	// The raw item number cooked on the second pan.
	static constexpr int kSecondPanItem = 6;

	engine::Ref<engine::Sprite> GoshtSprite;  // pan 1's picture
	engine::Ref<engine::Sprite> GoshtSprite2; // pan 2's picture, for raw item 6 only
	std::vector<std::string> GoshtHa;         // raw item pictures by number; 0 is the empty pan
	std::vector<engine::TemplateRef> Qazaha;  // cooked item pick-ups by number, collider and flight off
	engine::ObjectRef Screen;                 // the selection screen
	engine::ObjectRef Btn;                    // the stove's button
	int coocTime = 5;                         // seconds of cooking
	bool Shomine = false;                     // a fireplace: the cooked item takes the pan's scale
	int adad = 0;                             // state: the raw item being cooked
	bool Cookingg = false;                    // state: cooking
	bool Pokht = false;                       // state: a cooked item waits on the pan
	engine::ObjectRef pokhteItem;             // state: that item

	void OpenAndGet(); // the stove's button: collects a cooked item, or opens the selection
	void StartCor();   // starts the cooking

	static void describe(engine::Fields<Cooking> &fields);

private:
	engine::Routine CookTime();
};

// One raw item's button on the basic stove's selection screen.
class SelectCook final : public engine::Component {
public:
	std::string ItemName;           // the raw item's key
	int num = 0;                    // its number on the stove
	engine::Ref<Cooking> CookCode;  // the stove
	engine::Ref<engine::Label> txt; // its count
	int tedad = 0;                  // state: the count shown

	void onLateTick() override;

	void Select(); // cooks one

	static void describe(engine::Fields<SelectCook> &fields);
};

// The tech stove: one, two or three pans of the same raw item at once.
class CookingTech final : public engine::Component {
public:
	engine::Ref<engine::Sprite> GoshtSprite; // the pans' pictures
	engine::Ref<engine::Sprite> GoshtSprite2;
	engine::Ref<engine::Sprite> GoshtSprite3;
	std::vector<std::string> GoshtHa;           // raw item pictures by number; 0 is the empty pan
	std::vector<engine::TemplateRef> Qazaha;    // cooked item pick-ups by number
	engine::ObjectRef Screen;                   // the selection screen
	engine::ObjectRef Btn;                      // the stove's button
	int coocTime = 5;                           // seconds of cooking
	bool Shomine = false;                       // the cooked items take the pan's scale
	bool Seta = false;                          // three pans
	bool Dota = false;                          // two pans (neither: one)
	engine::ObjectRef Tik;                      // the mark on the chosen pan count
	engine::Ref<engine::Sprite> Gaz;            // the flame
	engine::Color Narnji{1, 0.55f, 0.2f, 1};    // the flame while cooking
	engine::Color Tosi{0.6f, 0.6f, 0.6f, 1};    // the flame while idle
	engine::Ref<engine::ParticleEmitter> Smoke; // smoke while cooking
	engine::Ref<engine::AudioSource> Seda;      // the cooking sound
	int adad = 0;                               // state: the raw item being cooked
	bool Cookingg = false;                      // state: cooking
	bool Pokht = false;                         // state: cooked items wait on the pans
	engine::ObjectRef pokhteItem;               // state: the cooked item on pan 1
	engine::ObjectRef pokhteItem2;              // state: on pan 2
	engine::ObjectRef pokhteItem3;              // state: on pan 3

	void OpenAndGet();
	void StartCor();
	// The pan-count options; pos is the path of the option the mark moves onto.
	void Yk(const std::string &pos);
	void Do(const std::string &pos);
	void Se(const std::string &pos);
	int pans() const; // 1, 2 or 3

	static void describe(engine::Fields<CookingTech> &fields);

private:
	engine::Routine CookTime();
	void moveTik(const std::string &pos);
	std::vector<engine::Sprite *> panSprites() const;
	int pansCooking_ = 0; // pans filled by the cooking under way
};

// One raw item's button on the tech stove's selection screen.
class SelectCookTech final : public engine::Component {
public:
	std::string ItemName;
	int num = 0;
	engine::Ref<CookingTech> CookCode;
	engine::Ref<engine::Label> txt;
	int tedad = 0; // state: the count shown

	void onLateTick() override;

	void Select();

	static void describe(engine::Fields<SelectCookTech> &fields);
};

// The meat grill: a piece of raw meat cooks and waits until collected.
class goshtPazi final : public engine::Component {
public:
	int coocTime = 5;                // seconds of grilling
	engine::ObjectRef kham;          // the raw meat on the grill
	engine::TemplateRef GoshtPokhte; // the cooked meat pick-up, collider and flight off
	engine::ObjectRef Btn;           // the grill's button
	bool cooking = false;            // state: grilling
	bool pokht = false;              // state: a cooked piece waits
	engine::ObjectRef pokhteItem;    // state: that piece
	int tedadGoosht = 0;             // state: raw meat in stock

	void onLateTick() override;

	void CookBtn(); // starts grilling or collects

	static void describe(engine::Fields<goshtPazi> &fields);

private:
	engine::Routine grill();
};

// The fridge panel's four meters with their maxima and warning colours.
class StatsYakhchal final : public engine::Component {
public:
	engine::Ref<engine::Label> FoodTxt;
	engine::Ref<engine::Label> WaterTxt;
	engine::Ref<engine::Label> HealTxt;
	engine::Ref<engine::Label> EnergyTxt;
	float MaxFood = 0;                      // state
	float MaxWater = 0;                     // state
	float MaxEnrgy = 0;                     // state
	float MaxHealth = 0;                    // state
	float CurFood = 0;                      // state: read after each frame's display
	float CurWater = 0;                     // state
	float Curenrgy = 0;                     // state
	float CurHealth = 0;                    // state
	engine::Ref<engine::Image> healimg;     // state: the images that contain the labels
	engine::Ref<engine::Image> energyimg;   // state
	engine::Ref<engine::Image> foodimg;     // state
	engine::Ref<engine::Image> watrimg;     // state
	engine::Ref<PlayerHealthStafs> plyrcod; // state: the player's meters

	void onBegin() override;
	void onLateTick() override;

	void CheckHealthMealth(); // the maxima, from the level and the clothes
	void LoadHealthMealth();  // the current values, from the store
	void colors();

	static void describe(engine::Fields<StatsYakhchal> &fields);
};

// A stored item's count on the fridge panel.
class ShowYakhchalItem final : public engine::Component {
public:
	std::string esmesh; // the item key

	void onLateTick() override;

	static void describe(engine::Fields<ShowYakhchalItem> &fields);
};

} // namespace game
