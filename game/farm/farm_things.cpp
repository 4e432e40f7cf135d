/*
 * Runs a farm plot through tilling, sowing, watering and harvesting, one tap per step, while
 * growth happens only when the plot begins. Planted crops survive a reload through store keys made
 * from the plot's object name, and onBegin rebuilds the state from them and the current day. Seed
 * buttons set the shared BazrName, CheckSeeds copies the seed counts out of the store, and a tap
 * on tilled, empty soil combines the two. The kCrops table ties each crop's names, keys, pictures
 * and pick-up together, so all crops share the same code.
 */
#include "game/farm/farm_things.h"

#include "engine/anim/animator.h"
#include "engine/core/bounded.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui.h"
#include "game/core/experience.h"
#include "game/core/keys.h"
#include "game/core/vitals.h"
#include "game/farm/keys.h"
#include "game/player/player_health_stafs.h"

#include <array>

namespace game {

namespace {

// Experience for every harvest.
constexpr int kHarvestXp = 10;
// The weather roll that means rain today.
constexpr int kRainRoll = 4;

// One crop: the names it goes by, where its pictures, pick-up and seed count are, and how it is reaped.
struct Crop {
	const char *seedSelection;                      // what the seed buttons select
	// Written to the store at sowing and looked up again at load, so changing one orphans plants
	// already saved under it.
	const char *name;                               // the crop name saved per plot
	const char *seedKey;                            // the store key of its seeds
	const char *achievement;                        // its achievement counter key
	// Pointers to members let one static table serve every plot: this->*c.pictures picks the list
	// of the plot at hand.
	std::vector<std::string> FarmThings::*pictures; // its stage-picture list
	engine::TemplateRef FarmThings::*harvest;       // its pick-up template
	int CheckSeeds::*seeds;                         // its seed count in CheckSeeds
	int regrow;                                     // stage a first harvest goes back to, or -1: one harvest
};

// In the order the plot tests them, at load and at a tap.
const std::array<Crop, 9> kCrops{{
    {"BazrChoghondar", "Choghondar", farm_keys::kBazreBeet, farm_keys::kBeetAchiv, &FarmThings::Choqondar,
     &FarmThings::beet, &CheckSeeds::BeetSeed, -1},
    {"BazrHavij", "Havij", farm_keys::kBazreHavij, farm_keys::kHavijAchiv, &FarmThings::Havij,
     &FarmThings::carrot, &CheckSeeds::HavijSeed, -1},
    {"BazrGoje", "Goje", farm_keys::kBazreGoje, farm_keys::kGojeAchiv, &FarmThings::Goje, &FarmThings::tomato,
     &CheckSeeds::GojeSeed, 4},
    {"BazrKahoo", "Kahoo", farm_keys::kBazreKahoo, farm_keys::kKahooAchiv, &FarmThings::Kahooa,
     &FarmThings::Kahoo, &CheckSeeds::kahooSeed, -1},
    {"BazrSibZamini", "SibZamini", farm_keys::kBazreSibZamini, farm_keys::kSibZaminiAchiv,
     &FarmThings::SibZamini, &FarmThings::potato, &CheckSeeds::SibZaminiSeed, -1},
    {"BazrSir", "sir", farm_keys::kBazreSir, farm_keys::kSirAchiv, &FarmThings::Siir, &FarmThings::Sir,
     &CheckSeeds::SirSeed, -1},
    {"BazrKhiar", "Khiar", farm_keys::kBazreKhiar, farm_keys::kKhiarAchiv, &FarmThings::Khiiar,
     &FarmThings::khiar, &CheckSeeds::khiarSeed, 5},
    {"BazrGandom", "Gandom", farm_keys::kBazreWheat, farm_keys::kGandomAchiv, &FarmThings::Gandom,
     &FarmThings::Wheat, &CheckSeeds::GandomSeed, -1},
    {"BazrFelfel", "Felfel", farm_keys::kBazreFelfel, farm_keys::kFelfelAchiv, &FarmThings::Felfel,
     &FarmThings::HotPaper, &CheckSeeds::FelfelSeed, 4},
}};

// Returns null for a name that is not in the table, which onBegin takes as no plant and harvest as
// nothing to reap.
const Crop *cropNamed(const std::string &name)
{
	for(const Crop &c : kCrops)
		if(name == c.name)
			return &c;
	return nullptr;
}

// The load check of a stage-picture list: at least one picture, and a two-harvest crop needs pictures
// beyond its regrow stage so that it has a stage to ripen into again.
std::function<std::string(engine::Component &, engine::SetContext &)> picturesCheck(const Crop &crop)
{
	// The lambda keeps a reference to the crop, which is sound because describe passes entries of
	// the static kCrops table.
	return [&crop](engine::Component &c, engine::SetContext &) -> std::string {
		const auto &list = static_cast<FarmThings &>(c).*crop.pictures;
		if(list.empty())
			return "needs at least one stage picture";
		// With regrow 4 a list of 5 is refused: its last index is 4, so the plant would go back to
		// a stage that is already ripe. Six pictures leave stage 5 to ripen into.
		if(crop.regrow >= 0 && list.size() <= static_cast<std::size_t>(crop.regrow) + 1)
			return "needs more than " + std::to_string(crop.regrow + 1) +
			       " stage pictures: the plant grows back to stage " + std::to_string(crop.regrow) +
			       " after its first harvest";
		return {};
	};
}

} // namespace

void CheckSeeds::describe(engine::Fields<CheckSeeds> &fields)
{
	fields.state("BeetSeed", &CheckSeeds::BeetSeed);
	fields.state("HavijSeed", &CheckSeeds::HavijSeed);
	fields.state("GojeSeed", &CheckSeeds::GojeSeed);
	fields.state("kahooSeed", &CheckSeeds::kahooSeed);
	fields.state("SibZaminiSeed", &CheckSeeds::SibZaminiSeed);
	fields.state("SirSeed", &CheckSeeds::SirSeed);
	fields.state("khiarSeed", &CheckSeeds::khiarSeed);
	fields.state("GandomSeed", &CheckSeeds::GandomSeed);
	fields.state("FelfelSeed", &CheckSeeds::FelfelSeed);
}

void CheckSeeds::onBegin()
{
	read();
}

void CheckSeeds::onTick()
{
	read();
}

// Refreshed every tick because sowing writes the new count to the store only, while plots check
// these copies before they sow.
void CheckSeeds::read()
{
	const engine::SaveStore &s = store();
	for(const Crop &c : kCrops)
		this->*c.seeds = s.getInt(c.seedKey);
}

void FarmThings::describe(engine::Fields<FarmThings> &fields)
{
	fields.add("ShokhmPartcle", &FarmThings::ShokhmPartcle);
	fields.add("SeedPartcle", &FarmThings::SeedPartcle);
	fields.add("HarvstPrtcle", &FarmThings::HarvstPrtcle);
	fields.add("WaterPArtcle", &FarmThings::WaterPArtcle);
	fields.add("Waterpos", &FarmThings::Waterpos);
	fields.add("PlantSprite", &FarmThings::PlantSprite).required();
	// Both name lists run parallel to kCrops, so a crop added or moved there needs the same change
	// here. Index 2, for example, binds "Goje" and "tomato" to the third crop.
	const char *pictureNames[] = {"Choqondar", "Havij",  "Goje",   "Kahooa", "SibZamini",
	                              "Siir",      "Khiiar", "Gandom", "Felfel"};
	const char *harvestNames[] = {"beet", "carrot", "tomato", "Kahoo",   "potato",
	                              "Sir",  "khiar",  "Wheat",  "HotPaper"};
	for(std::size_t i = 0; i < kCrops.size(); ++i) {
		fields.add(pictureNames[i], kCrops[i].pictures).required().check(picturesCheck(kCrops[i]));
		fields.add(harvestNames[i], kCrops[i].harvest).required();
	}
	fields.add("SpinklerName", &FarmThings::SpinklerName);
	fields.add("ChkSeed", &FarmThings::ChkSeed);
	fields.state("Vaziat", &FarmThings::Vaziat);
	fields.state("Bazride", &FarmThings::Bazride);
	fields.state("ChiKashte", &FarmThings::ChiKashte);
	fields.state("CurDay", &FarmThings::CurDay);
	fields.state("Staf", &FarmThings::Staf);
	fields.action("BotHarvest", &FarmThings::BotHarvest);
	fields.namesSavedKeys();
}

void FarmThings::onBegin()
{
	// BazrName is shared by all plots, so each plot that begins resets the seed selection.
	BazrName = kPlotUntilled;
	if(engine::GameObject *player = scene().findByTag("Player"))
		Staf = engine::refTo<PlayerHealthStafs>(player->get<PlayerHealthStafs>());
	if(!ChkSeed.get())
		ChkSeed = engine::refTo<CheckSeeds>(scene().findComponent<CheckSeeds>(true));

	engine::SaveStore &s = store();
	// The object's name is the root of the plot's keys: plots need distinct names, and renaming
	// one cuts it off from its saved crop.
	const std::string &P = object().name;
	CurDay = s.getInt(core_keys::kDay);
	ChiKashte = s.getString(P);
	if(s.getInt(farm_keys::plotSeededKey(P)) == 1) {
		Bazride = true;
		Vaziat = kPlotTilled;
	}

	const Crop *crop = cropNamed(ChiKashte);
	if(!crop)
		clearPlant();
	if(crop) {
		const std::vector<std::string> &pictures = this->*crop->pictures;
		// The last picture is the ripe stage, so six pictures give top 5.
		const int top = pictures.empty() ? 0 : static_cast<int>(pictures.size()) - 1;
		// A saved stage outside the list (a damaged save, a list made shorter) is taken as its nearest
		// stage, so a stage past the end counts as ripe.
		int stage = pictures.empty() ? 0
		                             : static_cast<int>(engine::clampIndex(
		                                   s.getInt(farm_keys::plotGrowthKey(P)), pictures.size()));
		trigger("shokhm");
		showStage(pictures, stage);
		if(s.getInt(farm_keys::plotWateredKey(P)) == 1) {
			// Watered earlier on this same day: the plot is shown wet again but does not grow, so
			// reloading within a day gains nothing.
			if(s.getInt(farm_keys::plotDayKey(P)) == CurDay) {
				trigger("abBde");
				Vaziat = kPlotWatered;
			}
			// One stage per load at most, however many days went by. Watered on day 3 at stage 1
			// and begun on day 6, the plant moves to stage 2, is stamped day 6 and needs water
			// again.
			if(CurDay >= s.getInt(farm_keys::plotDayKey(P)) + 1 && stage < top) {
				s.setInt(farm_keys::plotDayKey(P), CurDay);
				++stage;
				s.setInt(farm_keys::plotGrowthKey(P), stage);
				s.setInt(farm_keys::plotWateredKey(P), 0);
				Vaziat = kPlotTilled;
				showStage(pictures, stage);
			}
			// Reached only by a plant that was ripe before this load, since growing above has just
			// moved the saved day to today.
			if(CurDay >= s.getInt(farm_keys::plotDayKey(P)) + 1 && stage >= top)
				s.setInt(farm_keys::plotWateredKey(P), 0);
		}
		// The watering tap stores no day of its own and relies on this stamp. Without it, a plant
		// sown on day 3 and first watered on day 5 would still carry day 3 and grow on a second
		// load that day.
		if(s.getInt(farm_keys::plotDayKey(P)) < CurDay)
			s.setInt(farm_keys::plotDayKey(P), CurDay);
		// Checked after growth, and it overrides the tilled or watered state, so a ripe plant can
		// be harvested whether wet or dry.
		if(stage == top)
			Vaziat = kPlotRipe;
	}

	// Rain and sprinkler come after the growth step, so today's water counts towards the next day.
	// A ripe plot gets the watered flag but keeps its ripe state.
	if(s.getInt(farm_keys::kRainChance) == kRainRoll && s.getInt(farm_keys::plotSeededKey(P)) == 1) {
		trigger("abBde");
		s.setInt(farm_keys::plotWateredKey(P), 1);
		if(Vaziat == kPlotTilled)
			Vaziat = kPlotWatered;
	} else if(!SpinklerName.empty() && s.getInt(SpinklerName) == 1 &&
	          s.getInt(farm_keys::plotSeededKey(P)) == 1 && s.getInt(farm_keys::plotWateredKey(P)) == 0) {
		trigger("abBde");
		s.setInt(farm_keys::plotWateredKey(P), 1);
		waterEffect();
		if(Vaziat == kPlotTilled)
			Vaziat = kPlotWatered;
	}
}

void FarmThings::onTap()
{
	engine::SaveStore &s = store();
	const std::string &P = object().name;
	Vitals *vitals = Staf.get();
	const bool energy = hasEnergy(vitals);

	// Tilling and watering need and spend energy; sowing and harvesting do neither.
	if(Vaziat == kPlotUntilled) {
		if(!energy)
			return;
		spendEnergy(vitals);
		trigger("shokhm");
		effect(ShokhmPartcle, object().worldPosition());
		Vaziat = kPlotTilled;
		// The state stays tilled even though the soil is wet, because sowing is only possible from
		// that state.
		if(s.getInt(farm_keys::kRainChance) == kRainRoll) {
			trigger("abBde");
			s.setInt(farm_keys::plotWateredKey(P), 1);
		}
		return;
	}
	// Must come before the sowing branch: both start from tilled soil, and Bazride tells a planted
	// plot from an empty one.
	if(Vaziat == kPlotTilled && Bazride) {
		if(!energy)
			return;
		spendEnergy(vitals);
		trigger("abBde");
		Vaziat = kPlotWatered;
		s.setInt(farm_keys::plotWateredKey(P), 1);
		waterEffect();
		return;
	}
	if(Vaziat == kPlotTilled) {
		for(const Crop &c : kCrops) {
			if(BazrName != c.seedSelection)
				continue;
			// Without a CheckSeeds the count is 0 and nothing is sown.
			const int count = ChkSeed.get() ? ChkSeed.get()->*c.seeds : 0;
			if(count > 0)
				Kashtan(this->*c.pictures, c.name, c.seedKey, count);
			return;
		}
		return;
	}
	if(Vaziat == kPlotRipe)
		harvest();
}

// Plants stage 0 and saves name, stage, seeded flag and day together, as onBegin reads them all
// back. The caller guarantees seed is above 0, so the stored count cannot go negative.
void FarmThings::Kashtan(const std::vector<std::string> &SpriteArr, const std::string &esm,
                         const std::string &seedName, int seed)
{
	engine::SaveStore &s = store();
	const std::string &P = object().name;
	showStage(SpriteArr, 0);
	Bazride = true;
	ChiKashte = esm;
	s.setString(P, esm);
	s.setInt(farm_keys::plotGrowthKey(P), 0);
	s.setInt(farm_keys::plotSeededKey(P), 1);
	s.setInt(farm_keys::plotDayKey(P), CurDay);
	effect(SeedPartcle, object().worldPosition());
	s.setInt(seedName, seed - 1);
	// On a rain day the new plant needs no watering tap.
	if(s.getInt(farm_keys::kRainChance) == kRainRoll)
		Vaziat = kPlotWatered;
}

void FarmThings::harvest()
{
	const Crop *crop = cropNamed(ChiKashte);
	if(!crop)
		return; // ripe with no known crop in it: nothing to reap
	addExperience(scene(), kHarvestXp);
	if(crop->regrow < 0)
		HarvestOne(this->*crop->harvest, crop->achievement);
	else
		MultiHarvest(this->*crop->harvest, this->*crop->pictures, crop->achievement, crop->regrow);
}

// Same path as a tap on a ripe plot, including the experience; in other states it does nothing.
void FarmThings::BotHarvest()
{
	if(Vaziat == kPlotRipe)
		harvest();
}

void FarmThings::HarvestOne(const engine::TemplateRef &vegiObj, const std::string &achivName)
{
	const engine::Vec3 at = object().worldPosition();
	effect(HarvstPrtcle, at);
	effect(vegiObj, at);
	removePlant();
	store().addInt(achivName, 1);
}

// Sets the plant back to stage num instead of clearing it. Bazride stays true, so the next tap
// waters it. With six pictures and num 4, one more watered day brings it to stage 5, ripe again.
void FarmThings::MultiHarvest(const engine::TemplateRef &vegiObj, const std::vector<std::string> &vegiSpr,
                              const std::string &achivName, int num)
{
	engine::SaveStore &s = store();
	const std::string &P = object().name;
	const engine::Vec3 at = object().worldPosition();
	effect(HarvstPrtcle, at);
	effect(vegiObj, at);
	showStage(vegiSpr, num);
	s.setInt(farm_keys::plotDayKey(P), CurDay);
	s.setInt(farm_keys::plotGrowthKey(P), num);
	const int taken = s.addInt(farm_keys::plotHarvestsKey(P), 1);
	Vaziat = kPlotTilled;
	s.addInt(achivName, 1);
	// The counter returns to 0 with the plant, so the next one sown here starts its own count.
	if(taken >= 2) {
		removePlant();
		s.setInt(farm_keys::plotHarvestsKey(P), 0);
	}
}

// Leaves the soil tilled, so a new seed can go in without tilling again. The old stage and day
// stay in the store until Kashtan overwrites them.
void FarmThings::removePlant()
{
	engine::SaveStore &s = store();
	const std::string &P = object().name;
	clearPlant();
	ChiKashte = kPlotRemoved;
	Bazride = false;
	Vaziat = kPlotTilled;
	s.setInt(farm_keys::plotSeededKey(P), 0);
	s.setString(P, kPlotRemoved);
}

void FarmThings::trigger(const char *name)
{
	if(engine::Animator *anim = get<engine::Animator>())
		anim->setTrigger(name);
}

void FarmThings::effect(const engine::TemplateRef &tmpl, engine::Vec3 at)
{
	if(tmpl)
		scene().instantiate(tmpl, at, 0);
}

void FarmThings::waterEffect()
{
	if(!WaterPArtcle)
		return;
	engine::GameObject *point = Waterpos.get();
	// The water effects have no rotation of their own, so they are copied upright.
	scene().instantiate(WaterPArtcle, point ? point->worldPosition() : object().worldPosition(), 0);
}

void FarmThings::showStage(const std::vector<std::string> &pictures, int stage)
{
	engine::Sprite *plant = PlantSprite.get();
	if(!plant || pictures.empty())
		return;
	plant->sprite = pictures[engine::clampIndex(stage, pictures.size())];
	// Needed after clearPlant, which disables the sprite.
	plant->setEnabled(true);
}

void FarmThings::clearPlant()
{
	// A sprite with no picture would still draw a square: it is turned off as well.
	if(engine::Sprite *plant = PlantSprite.get()) {
		plant->sprite.clear();
		plant->setEnabled(false);
	}
}

void BazrSelect::describe(engine::Fields<BazrSelect> &fields)
{
	fields.add("esm", &BazrSelect::esm).required();
	fields.add("tedadName", &BazrSelect::tedadName).required();
	fields.add("BazrTxt", &BazrSelect::BazrTxt);
	fields.add("LightBack", &BazrSelect::LightBack);
	fields.action("Bazr", &BazrSelect::Bazr);
}

void BazrSelect::onLateTick()
{
	if(engine::GameObject *text = BazrTxt.get())
		if(engine::Label *label = text->get<engine::Label>())
			label->text = "x" + std::to_string(store().getInt(tedadName));
	// The highlight is shared between buttons, so an unselected one leaves it alone; hiding it
	// here would fight the selected button each frame.
	if(FarmThings::BazrName != esm)
		return;
	engine::GameObject *light = LightBack.get();
	if(!light)
		return;
	light->setActive(true);
	// Widgets are placed by their rectangles: the highlight, a sibling of the buttons, takes this one's.
	engine::ui::moveOnto(*light, object());
}

void BazrSelect::Bazr()
{
	// A second press puts the seed away. The light must go off here, since onLateTick only ever
	// turns it on.
	if(FarmThings::BazrName == esm) {
		FarmThings::BazrName = kNoSeed;
		if(engine::GameObject *light = LightBack.get())
			light->setActive(false);
		return;
	}
	FarmThings::BazrName = esm;
}

} // namespace game
