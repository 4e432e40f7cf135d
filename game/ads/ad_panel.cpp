#include "game/ads/ad_panel.h"

#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "game/ads/keys.h"
#include "game/core/experience.h"
#include "game/core/keys.h"
#include "game/core/vitals.h"

#include <algorithm>

namespace game {

namespace {

constexpr std::int32_t kCoinBase = 150; // coins paid at level 0
constexpr std::int32_t kXpBase = 120;   // experience paid at level 0
constexpr std::int32_t kPerLevel = 4;   // more of either per level
constexpr std::int32_t kSouls = 10;     // souls paid
constexpr float kEnergy = 100;          // energy paid, up to the maximum

// Fixed part + 4 × level in 64 bits, kept within the int range (a damaged level cannot wrap it).
std::int32_t levelled(std::int32_t base, std::int32_t level)
{
	const std::int64_t v = base + std::int64_t{kPerLevel} * std::max(level, 0);
	return static_cast<std::int32_t>(std::min<std::int64_t>(v, INT32_MAX));
}

} // namespace

std::int32_t adCoinReward(std::int32_t level)
{
	return levelled(kCoinBase, level);
}

std::int32_t adXpReward(std::int32_t level)
{
	return levelled(kXpBase, level);
}

void ad::describe(engine::Fields<ad> &fields)
{
	describePlacement(fields);
	fields.add("showBTN", &ad::showBTN);
	fields.add("falseBtn", &ad::falseBtn);
	fields.add("txt", &ad::txt);
	fields.add("CoinRes", &ad::CoinRes);
	fields.add("RohRes", &ad::RohRes);
	fields.add("XpRes", &ad::XpRes);
	fields.add("EnRes", &ad::EnRes);
	fields.state("hasVitals", &ad::hasVitals);
	fields.action("Show", &ad::Show);
}

void ad::onBegin()
{
	hasVitals = findVitals(scene()) != nullptr;
	Placement::onBegin();
}

void ad::Show(std::string ItemName)
{
	showAd([&] { store().setString(ads_keys::kAdItem, ItemName); });
}

void ad::adState(AdState state, const std::string &text)
{
	const bool ready = state == AdState::Ready;
	engine::setActive(showBTN, ready);
	engine::setActive(falseBtn, !ready);
	if(state == AdState::Spent)
		return; // the status keeps its last outcome until the next one
	if(engine::Label *label = txt.get())
		label->text = text;
}

void ad::reward()
{
	engine::SaveStore &s = store();
	const std::string item = s.getString(ads_keys::kAdItem);
	const std::int32_t level = savedLevel(s);
	if(item == "coin") {
		s.addInt(core_keys::kCoin, adCoinReward(level));
		engine::setActive(CoinRes, true);
	} else if(item == "roh") {
		s.addInt(core_keys::kRoh, kSouls);
		engine::setActive(RohRes, true);
	} else if(item == "xp") {
		addExperience(scene(), adXpReward(level));
		engine::setActive(XpRes, true);
	} else if(item == "energy") {
		// Without the player's meters in the scene there is no energy to give; the ad is logged all the same.
		Vitals *vitals = findVitals(scene());
		if(!vitals)
			return;
		const float most = vitals->maximum(Meter::Energy);
		vitals->setMeter(Meter::Energy, std::min(vitals->meter(Meter::Energy) + kEnergy, most));
		vitals->saveMeters();
		engine::setActive(EnRes, true);
	}
}

void LvlCoinShow::describe(engine::Fields<LvlCoinShow> &fields)
{
	fields.add("Adad", &LvlCoinShow::Adad);
}

void LvlCoinShow::onLateTick()
{
	if(engine::Label *label = object().get<engine::Label>())
		label->text = "+" + std::to_string(levelled(Adad, savedLevel(store())));
}

} // namespace game
