/*
 * Runs honey collecting, the wild bees and the stop on a shop offer, all from counts and stamps in
 * the save store. A hive's trigger decides once, at load, whether it has honey; the reach
 * component remembers that trigger on contact and its button calls GetAsal. A caught bee raises
 * the count that the label reads afresh on every tick.
 */
#include "game/ranch/bees.h"

#include "engine/audio/audio_source.h"
#include "engine/core/rng.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "game/core/experience.h"
#include "game/ranch/keys.h"
#include "game/ranch/shop.h"

#include <cstdint>

namespace game {

namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kRed{1, 0, 0, 1};

} // namespace

void KandoAsal::describe(engine::Fields<KandoAsal> &fields)
{
	fields.add("Asal", &KandoAsal::Asal);
	fields.add("Sda", &KandoAsal::Sda);
	fields.state("Day", &KandoAsal::Day);
	fields.state("Name", &KandoAsal::Name);
	fields.state("ndare", &KandoAsal::ndare);
	fields.action("GetAsal", &KandoAsal::GetAsal);
}

bool KandoAsal::full(int day, int collected)
{
	// With kDays 4, a hive collected on day 5 is full from day 9 on (9 >= 5 + 4) and not on day 8.
	// The 64-bit sum keeps a stamp near the int limit from wrapping.
	return std::int64_t{day} >= std::int64_t{collected} + kDays;
}

void KandoAsal::onBegin()
{
	Day = store().getInt(ranch_keys::kDay);
	const engine::GameObject *hive = object().parent();
	// The key comes from the hive, not from this trigger, so triggers that share a name under
	// different hives keep separate stamps. Hives therefore need names of their own.
	Name = hive ? hive->name : object().name;
	if(full(Day, store().getInt(ranch_keys::hiveDayKey(Name))))
		return;
	engine::setActive(Asal, false);
	ndare = true;
	object().setActive(false);
}

void KandoAsal::GetAsal()
{
	if(ndare)
		return;
	engine::setActive(Asal, false);
	ndare = true;
	engine::SaveStore &s = store();
	s.addInt(ranch_keys::kAsal, 1);
	s.addInt(ranch_keys::kAsalAchiv, 1);
	addExperience(scene(), kXp);
	// Stamps the day read at load, the same one the honey was judged by.
	s.setInt(ranch_keys::hiveDayKey(Name), Day);
	if(engine::AudioSource *sound = Sda.get())
		sound->playOneShot({}, rng().range(kPitchLow, kPitchHigh));
	object().setActive(false);
}

void OneBtnAsal::describe(engine::Fields<OneBtnAsal> &fields)
{
	fields.add("btn", &OneBtnAsal::btn);
	fields.state("farmCode", &OneBtnAsal::farmCode);
	fields.action("harvest", &OneBtnAsal::harvest);
}

void OneBtnAsal::onAreaEnter(const engine::Contact &contact)
{
	if(contact.otherTag != "Asal")
		return;
	engine::GameObject *o = scene().resolve(contact.other);
	if(KandoAsal *hive = o ? o->get<KandoAsal>() : nullptr) {
		farmCode = engine::refTo<KandoAsal>(hive);
		engine::setActive(btn, true);
	}
}

void OneBtnAsal::onAreaExit(const engine::Contact &contact)
{
	if(contact.otherTag != "Asal")
		return;
	farmCode = {};
	engine::setActive(btn, false);
}

void OneBtnAsal::harvest()
{
	if(KandoAsal *hive = farmCode.get())
		hive->GetAsal();
	engine::setActive(btn, false);
}

void ShowZanbor::describe(engine::Fields<ShowZanbor> &fields)
{
	fields.state("Tdad", &ShowZanbor::Tdad);
}

void ShowZanbor::onTick()
{
	Tdad = store().getInt(ranch_keys::kZanbor);
	if(auto *label = get<engine::Label>()) {
		label->text = std::to_string(Tdad);
		label->color = Tdad > 0 ? kWhite : kRed;
	}
}

void ZanborMove::describe(engine::Fields<ZanborMove> &fields)
{
	fields.add("speed", &ZanborMove::speed).atLeast(0);
	fields.state("Direction", &ZanborMove::Direction);
	fields.state("move", &ZanborMove::move);
	fields.state("rb", &ZanborMove::rb);
	fields.action("GetBee", &ZanborMove::GetBee);
	fields.namesSavedKeys();
}

void ZanborMove::onBegin()
{
	// A caught bee is only deactivated in play; this removes it on later loads. Returning here
	// leaves rb empty and starts no flight.
	if(store().getInt(ranch_keys::caughtBeeKey(object().name)) == 1) {
		object().destroy();
		return;
	}
	rb = engine::refTo<engine::Rigidbody>(get<engine::Rigidbody>());
	routines().start("TimeToChange", TimeToChange());
}

engine::Routine ZanborMove::TimeToChange()
{
	for(;;) {
		move = rng().range(0.0f, 1.0f) > 0.5f;
		// Drawn per axis and not normalized, so the speed varies with the draw: direction (0.5,
		// -1) at speed 2 gives velocity (1, -2). In about half the intervals move is false and the
		// bee rests.
		Direction = engine::Vec2{rng().range(-1.0f, 1.0f), rng().range(-1.0f, 1.0f)};
		co_await engine::WaitSeconds{rng().range(kMinInterval, kMaxInterval)};
	}
}

void ZanborMove::onTick()
{
	if(engine::Rigidbody *body = rb.get())
		body->setVelocity(move ? Direction * speed : engine::Vec2{});
}

void ZanborMove::GetBee()
{
	if(!object().activeInHierarchy() || object().destroyed())
		return; // caught already
	engine::SaveStore &s = store();
	s.addInt(ranch_keys::kZanbor, 1);
	// The key is the bee's bare name, so each bee needs a name that no other bee and no other
	// saved key uses. A bee called "Zanbor" would overwrite the count raised just above with 1.
	s.setInt(ranch_keys::caughtBeeKey(object().name), 1);
	object().setActive(false);
}

void StopSellAsal::describe(engine::Fields<StopSellAsal> &fields)
{
	fields.add("Name", &StopSellAsal::Name).required();
	fields.add("Adad", &StopSellAsal::Adad);
	fields.add("Txts", &StopSellAsal::Txts);
	fields.add("Btn", &StopSellAsal::Btn);
	fields.state("shop", &StopSellAsal::shop);
}

void StopSellAsal::onTick()
{
	if(store().getInt(Name) < Adad)
		return;
	engine::setActive(Txts, false);
	if(engine::Button *b = Btn.get())
		b->interactable = false;
	// An offer still selected when it reached its limit is let go, so the buy button cannot pass it.
	if(!shop)
		shop = engine::refTo<BuyCow>(shopOf(object()));
	// Lets go of the selection only if it is this offer's item, so another selected offer can
	// still be bought.
	if(BuyCow *buy = shop.get(); buy && buy->Nameitem == Name) {
		buy->Nameitem.clear();
		if(const CowSlectShop *offer = Btn.get() ? Btn.get()->object().get<CowSlectShop>() : nullptr)
			engine::setActive(offer->Doresh, false);
	}
}

} // namespace game
