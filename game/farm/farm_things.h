#pragma once
// Farm plots: the plot that is tilled, sown, watered and harvested (FarmThings), the scene's seed-count
// reader (CheckSeeds) and the seed buttons (BazrSelect). A plot's saved keys are built from its object
// name P: P (crop name), "Bazride" P, "Roshd" P, "Abide" P, "Day" P and "Chide" P.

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

class PlayerHealthStafs;
class CheckSeeds;

// Plot states (not saved: worked out again at every load).
inline constexpr const char *kPlotUntilled = "khali";    // untilled, the state every plot starts in
inline constexpr const char *kPlotTilled = "shokhmZade"; // tilled; also sown and not watered
inline constexpr const char *kPlotWatered = "AbDade";    // sown and watered
inline constexpr const char *kPlotRipe = "reside";       // ripe, ready to harvest
// The crop name saved for a plot whose plant was taken away by a harvest.
inline constexpr const char *kPlotRemoved = "hichi";
// The seed selection after a press on the selected seed's button.
inline constexpr const char *kNoSeed = "Bazr-Hichi";

// The scene's seed counts, copied from the store every frame; the plots read them from here.
class CheckSeeds final : public engine::Component {
public:
	int BeetSeed = 0;      // state: "BazreBeet"
	int HavijSeed = 0;     // state: "BazreHavij"
	int GojeSeed = 0;      // state: "BazreGoje"
	int kahooSeed = 0;     // state: "BazreKahoo"
	int SibZaminiSeed = 0; // state: "BazreSibZamini"
	int SirSeed = 0;       // state: "BazreSir"
	int khiarSeed = 0;     // state: "BazreKhiar"
	int GandomSeed = 0;    // state: "BazreWheat"
	int FelfelSeed = 0;    // state: "BazreFelfel"

	void onBegin() override; // reads the counts at once, so a plot tapped on the first frame sees them
	void onTick() override;  // copies the nine seed-count keys

	static void describe(engine::Fields<CheckSeeds> &fields);

private:
	void read();
};

// One plot of a field, on an object tagged "FarmG" with a collider for taps. Its animator has the
// triggers "shokhm" (tilled soil) and "abBde" (watered soil).
class FarmThings final : public engine::Component {
public:
	// The seed the player has selected (a seed-selection name), shared by every plot of the scene.
	static inline std::string BazrName = kPlotUntilled;

	engine::TemplateRef ShokhmPartcle;       // effect at the plot when it is tilled
	engine::TemplateRef SeedPartcle;         // effect at the plot when it is sown
	engine::TemplateRef HarvstPrtcle;        // effect at the plot when it is harvested
	engine::TemplateRef WaterPArtcle;        // effect at Waterpos when it is watered
	engine::ObjectRef Waterpos;              // a point near the plot for the water effect
	engine::Ref<engine::Sprite> PlantSprite; // shows the plant's stage picture; blank when nothing grows
	std::vector<std::string> Choqondar;      // beet stage pictures, seedling first, ripe last
	std::vector<std::string> Havij;          // carrot stage pictures
	std::vector<std::string> Goje;           // tomato stage pictures (more than 5: it regrows from stage 4)
	std::vector<std::string> Kahooa;         // lettuce stage pictures
	std::vector<std::string> SibZamini;      // potato stage pictures
	std::vector<std::string> Siir;           // garlic stage pictures
	std::vector<std::string> Khiiar;         // cucumber stage pictures (more than 6: it regrows from stage 5)
	std::vector<std::string> Gandom;         // wheat stage pictures
	std::vector<std::string> Felfel; // hot pepper stage pictures (more than 5: it regrows from stage 4)
	engine::TemplateRef beet;        // beet pick-up dropped by a harvest
	engine::TemplateRef carrot;      // carrot pick-up
	engine::TemplateRef tomato;      // tomato pick-up
	engine::TemplateRef Kahoo;       // lettuce pick-up
	engine::TemplateRef potato;      // potato pick-up
	engine::TemplateRef Sir;         // garlic pick-up
	engine::TemplateRef khiar;       // cucumber pick-up
	engine::TemplateRef Wheat;       // wheat pick-up
	engine::TemplateRef HotPaper;    // hot pepper pick-up
	std::string SpinklerName;        // the store key that reads 1 once this plot's sprinkler is built
	engine::Ref<CheckSeeds> ChkSeed; // the scene's seed counts; found in the scene when left empty

	std::string Vaziat = kPlotUntilled;  // state: khali, shokhmZade, AbDade or reside
	bool Bazride = false;                // state: a crop is in the plot
	std::string ChiKashte;               // state: the crop name in the plot, "hichi" after removal
	int CurDay = 0;                      // state: "Day" as read when the plot loaded
	engine::Ref<PlayerHealthStafs> Staf; // state: the player's meters (energy for tilling, watering)

	// Load rules: the saved crop, its growth by watered days, rain and the sprinkler.
	void onBegin() override;
	// Does the next thing the plot needs: till, water, sow or harvest.
	void onTap() override;
	bool handlesTap() const override { return true; }

	// Sows a crop: its stage pictures, crop name, seed-count key and the seed count in stock.
	void Kashtan(const std::vector<std::string> &SpriteArr, const std::string &esm,
	             const std::string &seedName, int seed);
	// Harvest of a one-harvest crop: drops it and empties the plot.
	void HarvestOne(const engine::TemplateRef &vegiObj, const std::string &achivName);
	// Harvest of a two-harvest crop: drops it and goes back to stage num; the second one empties the plot.
	void MultiHarvest(const engine::TemplateRef &vegiObj, const std::vector<std::string> &vegiSpr,
	                  const std::string &achivName, int num);
	// The harvest robot's reaping: only a ripe plot is harvested.
	void BotHarvest();

	static void describe(engine::Fields<FarmThings> &fields);

private:
	void harvest();
	void trigger(const char *name);
	void effect(const engine::TemplateRef &tmpl, engine::Vec3 at);
	void waterEffect();
	// Shows a stage picture, the stage clamped into the list.
	void showStage(const std::vector<std::string> &pictures, int stage);
	void clearPlant();
	void removePlant();
};

// One seed button of the farm controls.
class BazrSelect final : public engine::Component {
public:
	std::string esm;             // the crop's seed-selection name, e.g. "BazrGoje"
	std::string tedadName;       // its seed-count key, e.g. "BazreGoje"
	engine::ObjectRef BazrTxt;   // the count label, "x" and the number
	engine::ObjectRef LightBack; // the highlight shared by every seed button

	// Shows the count; moves the highlight onto this button while its seed is selected.
	void onLateTick() override;
	// The button: selects this seed, or deselects it when it is already selected.
	void Bazr();

	static void describe(engine::Fields<BazrSelect> &fields);
};

} // namespace game
