/*
 * Gives each kind of rewarded ad its own payout on top of the shared placement flow. A Show action
 * goes through showAd(), and reward() runs later, once that ad has finished completed and
 * rewarded. Placements offering several rewards store the choice in a member just before the ad
 * appears and read it back in reward(). Payouts go to the save store, to scene objects or to calls
 * configured in the scene data, so objects they depend on are looked up again at payment time.
 */
#include "game/ads/placements.h"

#include "engine/core/rng.h"
#include "engine/data/content.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "game/ads/keys.h"
#include "game/core/keys.h"
#include "game/creatures/dog.h"
#include "game/missions/missions.h"
#include "game/player/double.h"
#include "game/restaurant/stall.h"

#include <algorithm>
#include <cstdint>

namespace game {

namespace {

constexpr int kDoubleSeconds = 72; // the double-collection period an ad grants

void callAll(const std::vector<engine::Call> &calls)
{
	// Runs over a copy, so a call that changes the list or destroys its owner cannot invalidate
	// the loop.
	for(const engine::Call &c : std::vector<engine::Call>(calls))
		c.invoke();
}

} // namespace

void AdChest::describe(engine::Fields<AdChest> &fields)
{
	describeButton(fields);
	fields.add("Btns", &AdChest::Btns);
	fields.add("Jaiize", &AdChest::Jaiize);
	fields.add("txt", &AdChest::txt);
	fields.add("opnChst", &AdChest::opnChst);
	fields.add("CloseChst", &AdChest::CloseChst);
	fields.add("opnBtn", &AdChest::opnBtn);
	fields.state("won", &AdChest::won);
	fields.action("Show", &AdChest::Show);
}

void AdChest::Show()
{
	showAd();
}

void AdChest::reward()
{
	// Checked before the draw, since an empty list would give an upper bound of -1 and no valid
	// index.
	if(Jaiize.empty()) {
		warn("it has no prizes (Jaiize) to draw from");
		return;
	}
	engine::setActive(Btns, false);
	// The bound is size - 1, so with three prizes the index stays within 0 to 2.
	won = Jaiize[static_cast<std::size_t>(rng().range(0, static_cast<int>(Jaiize.size()) - 1))];
	store().addInt(core_keys::kCoin, won);
	if(engine::Label *label = txt.get()) {
		if(english())
			label->text = "You Recieved" + std::to_string(won) + "Coins";
		else {
			const std::string *persian = engine().content().text("fa", "chest_won");
			// Without the Persian entry the label shows the number alone.
			label->text = (persian ? *persian : std::string()) + std::to_string(won);
		}
	}
	engine::setActive(opnChst, true);
	engine::setActive(CloseChst, false);
	engine::setActive(opnBtn, false);
}

void AdDouble::describe(engine::Fields<AdDouble> &fields)
{
	describeButton(fields);
	fields.add("safe", &AdDouble::safe);
	fields.action("Show", &AdDouble::Show);
}

void AdDouble::Show()
{
	showAd();
}

void AdDouble::reward()
{
	engine::setActive(safe, false);
	// Set rather than added: an ad finished with 30 s left brings the period back to 72, not 102.
	// It is stored before the scene's Double is told, and stays stored when the scene has none.
	store().setInt(ads_keys::kDoubleSecends, kDoubleSeconds);
	if(Double *period = scene().findComponent<Double>(true))
		period->Shorokon();
}

void AdMivekhor::describe(engine::Fields<AdMivekhor> &fields)
{
	describeButton(fields);
	fields.add("morche", &AdMivekhor::morche);
	fields.add("unicorn", &AdMivekhor::unicorn);
	fields.add("fruitRevive", &AdMivekhor::fruitRevive);
	fields.add("unicornRevive", &AdMivekhor::unicornRevive);
	fields.add("antsRevive", &AdMivekhor::antsRevive);
	fields.action("Show", &AdMivekhor::Show);
}

void AdMivekhor::Show()
{
	showAd();
}

// The two flags select the list to run: neither set means fruitRevive, unicorn alone
// unicornRevive, and morche alone antsRevive.
void AdMivekhor::reward()
{
	if(!morche && !unicorn)
		callAll(fruitRevive);
	else if(unicorn && !morche)
		callAll(unicornRevive);
	else if(morche && !unicorn)
		callAll(antsRevive);
	// Both flags: a placement set up for two games revives neither.
}

void AdQlade::describe(engine::Fields<AdQlade> &fields)
{
	describePlacement(fields);
	fields.add("btn", &AdQlade::btn);
	fields.add("qladeName", &AdQlade::qladeName);
	fields.state("Num", &AdQlade::Num);
	fields.action("Show", &AdQlade::Show);
}

void AdQlade::Show(int adad)
{
	// Checked before showing, so a bad index does not use up an ad that could pay nothing.
	if(adad < 0 || static_cast<std::size_t>(adad) >= qladeName.size()) {
		warn("Show(" + std::to_string(adad) + ") names no entry of qladeName");
		return;
	}
	// Num changes only when an ad is ready, because showAd() runs this just before the show.
	// Capturing by reference is fine as the call is over before showAd() returns.
	showAd([&] { Num = adad; });
}

void AdQlade::adState(AdState state, const std::string &)
{
	// Ready gives full brightness and other states half. The shade replaces red, green and blue,
	// so a tint set on the image is lost, while its alpha is kept. Presses are not blocked here;
	// one without a ready ad makes showAd() request another.
	const float shade = state == AdState::Ready ? 1.0f : 0.5f;
	for(const engine::ObjectRef &ref : btn)
		if(engine::GameObject *o = ref.get())
			if(engine::Image *image = o->get<engine::Image>())
				image->color = engine::Color{shade, shade, shade, image->color.a};
}

void AdQlade::reward()
{
	// The index comes from a button's data: one outside the list names no key.
	if(Num < 0 || static_cast<std::size_t>(Num) >= qladeName.size()) {
		warn("Show(" + std::to_string(Num) + ") names no entry of qladeName");
		return;
	}
	// The list entry itself is the save key, so renaming one in the scene data makes the reward
	// write to a different key.
	store().setFloat(qladeName[static_cast<std::size_t>(Num)], 1.0f);
}

void AdPowerCell::describe(engine::Fields<AdPowerCell> &fields)
{
	describeButton(fields);
	fields.action("Show", &AdPowerCell::Show);
}

void AdPowerCell::Show()
{
	showAd();
}

void AdPowerCell::reward()
{
	store().addInt(ads_keys::kPowerCell, 1);
}

void ADMive::describe(engine::Fields<ADMive> &fields)
{
	describeButton(fields);
	fields.action("Show", &ADMive::Show);
}

void ADMive::Show()
{
	showAd();
}

void ADMive::reward()
{
	store().addInt(ads_keys::kGameCoin, 1);
}

void AdUnicorn::describe(engine::Fields<AdUnicorn> &fields)
{
	describeButton(fields);
	fields.add("End", &AdUnicorn::End);
	fields.action("Show", &AdUnicorn::Show);
}

void AdUnicorn::Show()
{
	showAd();
}

// The payout is whatever End lists in the scene data; an empty list does nothing.
void AdUnicorn::reward()
{
	callAll(End);
}

void ADQorfe::describe(engine::Fields<ADQorfe> &fields)
{
	describePlacement(fields);
	fields.add("btn", &ADQorfe::btn);
	fields.add("btnXp", &ADQorfe::btnXp);
	fields.add("MoshtriCode", &ADQorfe::MoshtriCode);
	fields.state("Chi", &ADQorfe::Chi);
	fields.action("Show", &ADQorfe::Show);
}

void ADQorfe::Show(std::string esm)
{
	// The choice is kept until the ad finishes. It is not checked here, and reward() pays nothing
	// for a value other than "coin" or "xp".
	showAd([&] { Chi = esm; });
}

void ADQorfe::adState(AdState state, const std::string &)
{
	// Both buttons draw on the same held ad, so they are switched together.
	setInteractable(btn, state == AdState::Ready);
	setInteractable(btnXp, state == AdState::Ready);
}

void ADQorfe::reward()
{
	Moshtari *sale = MoshtriCode.get();
	// The sale may have left the scene while the ad played, and then there is no total to double.
	if(!sale)
		return;
	if(Chi == "coin") {
		// Doubled in 64 bits and capped: 1,500,000,000 would become 3,000,000,000, which does not
		// fit an int, so 2,147,483,647 is stored.
		sale->KolDaramad = static_cast<int>(std::min<long long>(2LL * sale->KolDaramad, INT32_MAX));
		// Hidden rather than made non-interactable, because adState() turns interaction back on
		// with the next ready ad. The other button stays, so the other total can still be doubled.
		engine::setActive(btn, false);
	} else if(Chi == "xp") {
		sale->KolXp = static_cast<int>(std::min<long long>(2LL * sale->KolXp, INT32_MAX));
		engine::setActive(btnXp, false);
	} else
		return;
	// Doubled first, so the summary shows (and its close pays) the doubled total.
	sale->TamamBtn();
}

void AdHapo::describe(engine::Fields<AdHapo> &fields)
{
	describeButton(fields);
	fields.add("hapo", &AdHapo::hapo);
	fields.action("Show", &AdHapo::Show);
}

void AdHapo::Show()
{
	showAd();
}

void AdHapo::reward()
{
	engine::GameObject *dog = hapo.get();
	// A missing object and an object without HapoFollow both end in the warning.
	if(HapoFollow *follow = dog ? dog->get<HapoFollow>() : nullptr)
		follow->Revive();
	else
		warn("hapo names no dog to revive");
}

void AdMission::describe(engine::Fields<AdMission> &fields)
{
	describeButton(fields);
	fields.add("managr", &AdMission::managr);
	fields.action("Show", &AdMission::Show);
}

void AdMission::Show()
{
	showAd();
}

void AdMission::reward()
{
	// A managr reference that no longer resolves drops the reward without a warning.
	if(MissionManager *manager = managr.get())
		manager->AdReward();
}

} // namespace game
