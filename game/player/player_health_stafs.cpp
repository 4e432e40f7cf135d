/*
 * Keeps the player's four meters and what moves them: drains, hits, shield, hunger, poison, death
 * and revival. onBegin computes the maxima, starts the drains and decides from the save whether
 * the player is alive, dead or respawned. From then on onTick redraws, clamps, recolours and saves
 * at an interval, while the timed effects run as routines known by name. They all change the same
 * current values directly, and the dead flag keeps a second death from starting. Fatal hits,
 * hunger and poison lead into enterDead, and Revive brings the player back.
 */
#include "game/player/player_health_stafs.h"

#include "engine/core/bounded.h"
#include "engine/core/number_text.h"
#include "engine/physics/physics.h"
#include "engine/runtime/engine.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "game/core/experience.h"
#include "game/core/keys.h"
#include "game/core/message.h"
#include "game/player/keys.h"
#include "game/player/looks.h"
#include "game/presentation/floating_number.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <string_view>

namespace game {

namespace {

// Colours of floating numbers: yellow for damage the shield takes, magenta for poison. Other
// damage uses kRed.
constexpr engine::Color kYellow{1, 0.92156863f, 0.015686275f, 1};
constexpr engine::Color kMagenta{1, 0, 1, 1};

// The first component of a registered type by name on an object, alive or not yet begun.
engine::Component *componentNamed(const engine::GameObject &o, std::string_view type)
{
	// Looking types up by name spares this code their headers, but a misspelt name gives null
	// instead of a compile error.
	for(const auto &c : o.components())
		if(!c->destroyed() && c->type().name == type)
			return c.get();
	return nullptr;
}

// The first object in the scene, active or not, that carries a component of that type.
engine::GameObject *objectWith(const engine::Scene &scene, std::string_view type)
{
	engine::GameObject *found = nullptr;
	// The callback returns true to go on and false to stop, so the walk ends at the first match.
	scene.forEachObject([&](engine::GameObject &o) {
		if(componentNamed(o, type))
			found = &o;
		return found == nullptr;
	});
	return found;
}

// A flag of another component read through its field table; false when it is not there.
bool flagOf(const engine::Component &c, std::string_view field)
{
	// An unknown field name reads as false. A field that is not a bool counts as true when its
	// number is not 0.
	const engine::FieldInfo *f = c.type().field(field);
	if(!f)
		return false;
	const engine::Value v = f->get(c);
	return v.kind == engine::Value::Kind::Bool ? v.b : v.num != 0;
}

// The first pelk (the blinking eyes) on an object or below it.
pelk *eyesUnder(const engine::GameObject &o)
{
	// Depth first: the object itself, then each child with everything below it, so the first
	// branch that has eyes wins.
	if(pelk *eyes = o.get<pelk>())
		return eyes;
	for(const engine::GameObject *child : o.children())
		if(pelk *eyes = eyesUnder(*child))
			return eyes;
	return nullptr;
}

void setColor(const engine::Ref<engine::Label> &ref, engine::Color c)
{
	if(engine::Label *l = ref.get())
		l->color = c;
}

void setColor(const engine::Ref<engine::Image> &ref, engine::Color c)
{
	if(engine::Image *i = ref.get())
		i->color = c;
}

// The image on a label's parent: the meter's icon.
engine::Ref<engine::Image> parentImage(const engine::Ref<engine::Label> &label)
{
	// A missing label, parent or image ends in an empty reference, which setColor later skips.
	const engine::Label *l = label.get();
	const engine::GameObject *parent = l ? l->object().parent() : nullptr;
	return parent && parent->get<engine::Image>() ? engine::refTo<engine::Image>(parent->get<engine::Image>())
	                                              : engine::Ref<engine::Image>();
}

// The image of a bar's first child: its frame.
engine::Ref<engine::Image> frameImage(const engine::Ref<engine::Image> &bar)
{
	const engine::Image *b = bar.get();
	if(!b || b->object().children().empty())
		return {};
	// Only the first child is looked at, so the frame has to stay first under its bar in the
	// scene.
	const engine::GameObject *first = b->object().children().front();
	return first->get<engine::Image>() ? engine::refTo<engine::Image>(first->get<engine::Image>())
	                                   : engine::Ref<engine::Image>();
}

void showMeter(const engine::Ref<engine::Image> &bar, const engine::Ref<engine::Label> &label, float cur,
               float max)
{
	// 40 of 80 fills half the bar. A maximum of 0 gives an empty bar instead of a division by
	// zero, and the clamp holds an overfull meter at 1 while the label still gets the real value.
	if(engine::Image *b = bar.get())
		b->fill = max != 0 ? std::clamp(cur / max, 0.0f, 1.0f) : 0.0f;
	if(engine::Label *l = label.get())
		l->text = meterText(cur) + "/" + meterText(max);
}

} // namespace

std::string meterText(float value)
{
	return engine::numberText(value);
}

void PlayerHealthStafs::describe(engine::Fields<PlayerHealthStafs> &fields)
{
	fields.state("MaxFood", &PlayerHealthStafs::MaxFood);
	fields.state("MaxWater", &PlayerHealthStafs::MaxWater);
	fields.state("MaxEnrgy", &PlayerHealthStafs::MaxEnrgy);
	fields.state("MaxHealth", &PlayerHealthStafs::MaxHealth);
	fields.state("CurFood", &PlayerHealthStafs::CurFood);
	fields.state("CurWater", &PlayerHealthStafs::CurWater);
	fields.state("Curenrgy", &PlayerHealthStafs::Curenrgy);
	fields.state("CurHealth", &PlayerHealthStafs::CurHealth);
	fields.state("HungerActive", &PlayerHealthStafs::HungerActive);
	fields.state("dead", &PlayerHealthStafs::dead);
	fields.state("AddBazo", &PlayerHealthStafs::AddBazo);
	fields.add("warnBelow", &PlayerHealthStafs::warnBelow).atLeast(0).atMost(1);
	fields.add("interval", &PlayerHealthStafs::interval).atLeast(0.01);
	fields.state("nextTime", &PlayerHealthStafs::nextTime);
	// The drains wait this long in each round of an endless loop, so the lower limits keep them
	// from running without a pause.
	fields.add("WaterTime", &PlayerHealthStafs::WaterTime).atLeast(0.01);
	fields.add("FoodTime", &PlayerHealthStafs::FoodTime).atLeast(0.01);
	fields.add("LebasHealth", &PlayerHealthStafs::LebasHealth);
	fields.add("EnBazo", &PlayerHealthStafs::EnBazo);
	fields.add("waterBar", &PlayerHealthStafs::waterBar);
	fields.add("FoodBar", &PlayerHealthStafs::FoodBar);
	fields.add("EnergyBar", &PlayerHealthStafs::EnergyBar);
	fields.add("HealBar", &PlayerHealthStafs::HealBar);
	fields.add("FoodTxt", &PlayerHealthStafs::FoodTxt);
	fields.add("WaterTxt", &PlayerHealthStafs::WaterTxt);
	fields.add("HealTxt", &PlayerHealthStafs::HealTxt);
	fields.add("EnergyTxt", &PlayerHealthStafs::EnergyTxt);
	fields.add("zakhm", &PlayerHealthStafs::zakhm);
	fields.add("khaste", &PlayerHealthStafs::khaste);
	fields.add("InvetoryObj", &PlayerHealthStafs::InvetoryObj);
	fields.add("hitSFX", &PlayerHealthStafs::hitSFX);
	fields.add("DamageFloat", &PlayerHealthStafs::DamageFloat);
	fields.state("healimg", &PlayerHealthStafs::healimg);
	fields.state("energyimg", &PlayerHealthStafs::energyimg);
	fields.state("foodimg", &PlayerHealthStafs::foodimg);
	fields.state("watrimg", &PlayerHealthStafs::watrimg);
	fields.state("ZirWaterBar", &PlayerHealthStafs::ZirWaterBar);
	fields.state("ZirFoodBar", &PlayerHealthStafs::ZirFoodBar);
	fields.state("ZirEnergyBar", &PlayerHealthStafs::ZirEnergyBar);

	fields.state("ShildIsActive", &PlayerHealthStafs::ShildIsActive);
	fields.state("CurShildHealth", &PlayerHealthStafs::CurShildHealth);
	fields.add("MaxShildHealth", &PlayerHealthStafs::MaxShildHealth).atLeast(0);
	fields.add("ShildNums", &PlayerHealthStafs::ShildNums).atLeast(0).atMost(100);
	fields.state("PoisnBool", &PlayerHealthStafs::PoisnBool);
	fields.state("TedadPoisn", &PlayerHealthStafs::TedadPoisn);
	fields.add("RawAnim", &PlayerHealthStafs::RawAnim);
	fields.add("hitParticl", &PlayerHealthStafs::hitParticl);
	fields.add("HitPos", &PlayerHealthStafs::HitPos);
	fields.add("Blood", &PlayerHealthStafs::Blood);
	fields.add("DiePos", &PlayerHealthStafs::DiePos);
	fields.add("Pelk", &PlayerHealthStafs::Pelk);
	fields.add("DeathScreen", &PlayerHealthStafs::DeathScreen);
	fields.add("PosnIcon", &PlayerHealthStafs::PosnIcon);
	fields.add("ShildObjct", &PlayerHealthStafs::ShildObjct);
	fields.add("ShildPartcle", &PlayerHealthStafs::ShildPartcle);
	fields.state("DolShok", &PlayerHealthStafs::DolShok);
	fields.state("asbCod", &PlayerHealthStafs::asbCod);
	fields.state("ShildCod", &PlayerHealthStafs::ShildCod);
	fields.state("AnimP", &PlayerHealthStafs::AnimP);
	fields.state("RigidP", &PlayerHealthStafs::RigidP);

	fields.action("CheckHealthMealth", &PlayerHealthStafs::CheckHealthMealth);
	fields.action("SaveHealthMealth", &PlayerHealthStafs::SaveHealthMealth);
	fields.action("LoadHealthMealth", &PlayerHealthStafs::LoadHealthMealth);
	fields.action("colors", &PlayerHealthStafs::colors);
	fields.action("TakeDamage", &PlayerHealthStafs::TakeDamage);
	fields.action("Shild", &PlayerHealthStafs::Shild);
	fields.action("Poisn", &PlayerHealthStafs::Poisn);
	fields.action("DieWithoutBlood", &PlayerHealthStafs::DieWithoutBlood);
	fields.action("Revive", &PlayerHealthStafs::Revive);
}

void PlayerHealthStafs::onBegin()
{
	// 1. The parts this component drives or calls.
	healimg = parentImage(HealTxt);
	energyimg = parentImage(EnergyTxt);
	foodimg = parentImage(FoodTxt);
	watrimg = parentImage(WaterTxt);
	ZirWaterBar = frameImage(waterBar);
	ZirFoodBar = frameImage(FoodBar);
	ZirEnergyBar = frameImage(EnergyBar);
	// The shield is filled before its first use, because Shild only switches it on.
	CurShildHealth = shieldStrength();
	ShildCod = engine::refTo(objectWith(scene(), "ActivateShild"));
	DolShok = engine::refTo(scene().findByName("Doresh"));
	// The riding component is looked for on the player first, then in the whole scene.
	asbCod = engine::refTo(componentNamed(object(), "SvarShodnAsb") ? &object()
	                                                                : objectWith(scene(), "SvarShodnAsb"));
	AnimP = engine::refTo<engine::Animator>(get<engine::Animator>());
	RigidP = engine::refTo<engine::Rigidbody>(get<engine::Rigidbody>());

	// 2-4. Maxima before the arm band is known, the drains, and full meters.
	CheckHealthMealth();
	routines().start("WaterIE", WaterIE());
	routines().start("FoodIE", FoodIE());
	begun_ = true;
	// The meters copy the maxima, so CheckHealthMealth has to run before this. onTick calls it
	// again, and from then on the arm band read at the end of onBegin counts towards the energy
	// maximum.
	fillMeters();

	// 5. The saved meters, a death the game was left in, or a respawn's full meters.
	if(store().getFloat(core_keys::kCurHealth) > 0) {
		// Saved health above 0 is an ordinary return to the game. When none of the three branches
		// applies, as on day 1 with no saved health, the full meters from above stay.
		LoadHealthMealth();
	} else if(store().getInt(core_keys::kRespawned) == 0 && store().getInt(core_keys::kDay) >= 2) {
		// No health, no respawn pending and day 2 or later: the player left while dead. He goes
		// down again and the death screen follows, without new blood.
		LoadHealthMealth();
		enterDead();
		routines().start("DieRespawn", DieRespawn());
	} else if(store().getInt(core_keys::kRespawned) == 1) {
		// Health is saved at once and the flag cleared, so leaving before the first onTick save
		// does not look like a death on the next start.
		store().setFloat(core_keys::kCurHealth, CurHealth);
		store().setInt(core_keys::kRespawned, 0);
	}

	// 6. The wounds the player still carries (only the three saved ones are ever set).
	for(std::size_t i = 0; i < zakhm.size() && i < std::size(player_keys::kWounds); ++i)
		if(store().getInt(player_keys::kWounds[i]) == 1)
			engine::setActive(zakhm[i], true);

	// 7.
	AddBazo = store().getInt(player_keys::kBazoBand);
}

void PlayerHealthStafs::onTick()
{
	if(scene().gameTime() < nextTime)
		return;
	showMeter(FoodBar, FoodTxt, CurFood, MaxFood);
	showMeter(waterBar, WaterTxt, CurWater, MaxWater);
	showMeter(EnergyBar, EnergyTxt, Curenrgy, MaxEnrgy);
	showMeter(HealBar, HealTxt, CurHealth, MaxHealth);
	// Hunger and poison subtract without a floor, so health is brought back into range here. The
	// inner max keeps the upper bound from dropping below the lower one, which std::clamp does not
	// allow.
	CurHealth = std::clamp(CurHealth, 0.0f, std::max(MaxHealth, 0.0f));
	engine::setActive(khaste, Curenrgy < 10);
	colors();
	// Comes after the clamp, so this pass saves no negative health.
	SaveHealthMealth();
	// Worked out again on each pass, so a new level or new clothes in the store count within one
	// interval.
	CheckHealthMealth();
	warnLow();
	// Added to the old due time and not to the current time, so the rhythm does not drift. After a
	// gap the missed passes run on successive ticks until the due time has caught up.
	nextTime += interval;
}

// Each meter warns once when it falls below its share of the maximum and is armed again once it is
// back. With warnBelow 0.25 and a maximum of 100 it warns at 24 and is armed again at 25.
void PlayerHealthStafs::warnLow()
{
	if(dead)
		return;
	struct Meter {
		float current, max; // the meter
		const char *text;   // what to do about it, a text id
	};
	// The most pressing first: a new player meets thirst before anything else.
	const Meter meters[4] = {{CurWater, MaxWater, "low_water"},
	                         {CurFood, MaxFood, "low_food"},
	                         {CurHealth, MaxHealth, "low_health"},
	                         {Curenrgy, MaxEnrgy, "low_energy"}};
	bool said = false; // one message at a time; the next waits for the next second
	for(int i = 0; i < 4; ++i) {
		const Meter &m = meters[i];
		if(m.max <= 0 || m.current >= m.max * warnBelow)
			warned_[i] = false;
		else if(!warned_[i] && !said) {
			showMessage(scene(), m.text);
			warned_[i] = said = true;
		}
	}
}

void PlayerHealthStafs::CheckHealthMealth()
{
	// In double so a damaged saved level cannot overflow; the maxima are floats anyway.
	const double level = savedLevel(store());
	const double lebas = engine::statAt(LebasHealth, store().getInt(core_keys::kLebas), 0);
	const double bazo = engine::statAt(EnBazo, AddBazo, 0);
	// At level 10, with 50 from clothes and 20 from the arm band, water and food get 100, health
	// 50 + 50 + 100 = 200 and energy 20 + 20 + 90 = 130.
	MaxWater = static_cast<float>(level * 2 + 80);
	MaxFood = static_cast<float>(level * 2 + 80);
	MaxHealth = static_cast<float>(lebas + level * 5 + 100);
	MaxEnrgy = static_cast<float>(bazo + level * 2 + 90);
}

float PlayerHealthStafs::meter(Meter which) const
{
	switch(which) {
	case Meter::Health:
		return CurHealth;
	case Meter::Water:
		return CurWater;
	case Meter::Food:
		return CurFood;
	case Meter::Energy:
		return Curenrgy;
	}
	// Reached only by a value outside the four meters.
	return 0;
}

// Stores the value as given, so the caller has to keep it in range. onTick clamps health later,
// but not the other three.
void PlayerHealthStafs::setMeter(Meter which, float value)
{
	switch(which) {
	case Meter::Health:
		CurHealth = value;
		break;
	case Meter::Water:
		CurWater = value;
		break;
	case Meter::Food:
		CurFood = value;
		break;
	case Meter::Energy:
		Curenrgy = value;
		break;
	}
}

float PlayerHealthStafs::maximum(Meter which) const
{
	switch(which) {
	case Meter::Health:
		return MaxHealth;
	case Meter::Water:
		return MaxWater;
	case Meter::Food:
		return MaxFood;
	case Meter::Energy:
		return MaxEnrgy;
	}
	return 0;
}

void PlayerHealthStafs::SaveHealthMealth()
{
	// The maxima are left out because CheckHealthMealth can always work them out again from level
	// and gear.
	store().setFloat(core_keys::kCurHealth, CurHealth);
	store().setFloat(core_keys::kCurWater, CurWater);
	store().setFloat(core_keys::kCurFood, CurFood);
	store().setFloat(core_keys::kCurEnergy, Curenrgy);
}

void PlayerHealthStafs::LoadHealthMealth()
{
	// Each saved meter is read together with its maximum, so CheckHealthMealth has to run before
	// this.
	CurHealth = savedMeter(store(), core_keys::kCurHealth, MaxHealth);
	CurWater = savedMeter(store(), core_keys::kCurWater, MaxWater);
	CurFood = savedMeter(store(), core_keys::kCurFood, MaxFood);
	Curenrgy = savedMeter(store(), core_keys::kCurEnergy, MaxEnrgy);
}

void PlayerHealthStafs::fillMeters()
{
	CurFood = MaxFood;
	CurWater = MaxWater;
	Curenrgy = MaxEnrgy;
	CurHealth = MaxHealth;
}

void PlayerHealthStafs::colors()
{
	engine::GameObject *inventory = InvetoryObj.get();
	// Labels and icons are recoloured only while the inventory is showing; the bars and their
	// frames are recoloured either way.
	const bool labels = inventory && inventory->activeInHierarchy();
	auto labelAndIcon = [&](const engine::Ref<engine::Label> &label, const engine::Ref<engine::Image> &icon,
	                        engine::Color c) {
		if(labels) {
			setColor(label, c);
			setColor(icon, c);
		}
	};
	auto barAndFrame = [](const engine::Ref<engine::Image> &bar, const engine::Ref<engine::Image> &frame,
	                      engine::Color c) {
		setColor(bar, c);
		setColor(frame, c);
	};

	// Health: colours, and the wounds heal away as it recovers.
	if(CurHealth > 0.75f * MaxHealth) {
		// With a maximum of 100, all three wounds heal above 75, the second and third above 50,
		// and only the third above 25.
		labelAndIcon(HealTxt, healimg, kGreen);
		for(std::size_t i = 0; i < 3; ++i) {
			if(const engine::ObjectRef *wound = engine::entryAt(zakhm, static_cast<long long>(i)))
				engine::setActive(*wound, false);
			// Cleared in the save too, or onBegin would show the wound again. This happens even
			// when zakhm has no object for it.
			store().setInt(player_keys::kWounds[i], 0);
		}
	} else if(CurHealth > 0.5f * MaxHealth) {
		// This band sets no colour, so label and icon keep the one they had.
		for(std::size_t i = 1; i < 3; ++i) {
			if(const engine::ObjectRef *wound = engine::entryAt(zakhm, static_cast<long long>(i)))
				engine::setActive(*wound, false);
			store().setInt(player_keys::kWounds[i], 0);
		}
	} else if(CurHealth > 0.25f * MaxHealth) {
		labelAndIcon(HealTxt, healimg, kWhite);
		if(const engine::ObjectRef *wound = engine::entryAt(zakhm, 2))
			engine::setActive(*wound, false);
		store().setInt(player_keys::kWounds[2], 0);
	} else if(CurHealth < 0.25f * MaxHealth) {
		labelAndIcon(HealTxt, healimg, kRed);
	}

	// Energy: red from 10 down, whatever the maximum.
	if(Curenrgy > 0.75f * MaxEnrgy) {
		// With a maximum of 100 this is green above 75, white above 25 and red from 10 down;
		// between 10 and 25 the last colours stay.
		labelAndIcon(EnergyTxt, energyimg, kGreen);
		barAndFrame(EnergyBar, ZirEnergyBar, kWhite);
	} else if(Curenrgy > 0.25f * MaxEnrgy) {
		labelAndIcon(EnergyTxt, energyimg, kWhite);
		barAndFrame(EnergyBar, ZirEnergyBar, kWhite);
	} else if(Curenrgy <= 10) {
		labelAndIcon(EnergyTxt, energyimg, kRed);
		barAndFrame(EnergyBar, ZirEnergyBar, kRed);
	}

	// Food and water: red below a fifth of the maximum.
	auto meter = [&](float cur, float max, const engine::Ref<engine::Label> &label,
	                 const engine::Ref<engine::Image> &icon, const engine::Ref<engine::Image> &bar,
	                 const engine::Ref<engine::Image> &frame) {
		// With a maximum of 100 the text is green above 75, white above 25 and red below 20, and
		// from 20 to 25 the last colours stay. The bar knows only white and red.
		if(cur > 0.75f * max) {
			labelAndIcon(label, icon, kGreen);
			barAndFrame(bar, frame, kWhite);
		} else if(cur > 0.25f * max) {
			labelAndIcon(label, icon, kWhite);
			barAndFrame(bar, frame, kWhite);
		} else if(cur < max / 5) {
			labelAndIcon(label, icon, kRed);
			barAndFrame(bar, frame, kRed);
		}
	};
	meter(CurFood, MaxFood, FoodTxt, foodimg, FoodBar, ZirFoodBar);
	meter(CurWater, MaxWater, WaterTxt, watrimg, waterBar, ZirWaterBar);
}

void PlayerHealthStafs::TakeDamage(int Damage)
{
	// An active shield ends the method here: no hit sound, no wounds and no loss of health.
	if(ShildIsActive) {
		// The shield takes the whole hit, also the one that breaks it.
		CurShildHealth -= static_cast<float>(Damage);
		floatNumber(Damage, kYellow);
		if(CurShildHealth <= 0)
			breakShield();
		return;
	}

	if(engine::AudioSource *sound = hitSFX.get())
		sound->play();
	// 64-bit so a large hit times the reduction cannot overflow; the division truncates.
	const long long percent = engine::statAt(ShildNums, store().getInt(player_keys::kShildSkill), 0);
	// A hit of 30 with 15 percent loses 450 / 100 = 4, so 26 gets through. At 100 percent nothing
	// does.
	const long long reduced = static_cast<long long>(Damage) - static_cast<long long>(Damage) * percent / 100;
	CurHealth = std::max(CurHealth - static_cast<float>(reduced), 0.0f);

	if(engine::Animator *flash = RawAnim.get())
		flash->setTrigger("Qrmz");
	if(hitParticl) {
		// Without a hit point the effect appears at the player's own position.
		const engine::GameObject *at = HitPos.get() ? HitPos.get() : &object();
		scene().instantiate(hitParticl, at->worldPosition());
	}
	// The floating number takes an int, so the 64-bit result is brought into range before the
	// cast.
	floatNumber(static_cast<int>(std::clamp<long long>(reduced, std::numeric_limits<int>::min(),
	                                                   std::numeric_limits<int>::max())),
	            kRed);

	// With a maximum of 100, 60 left shows one wound, 40 two and 20 three. Even a light hit shows
	// the first wound; colors removes it on its next pass if health is above three quarters.
	if(CurHealth > 0.5f * MaxHealth)
		showWounds(1);
	else if(CurHealth > 0.25f * MaxHealth)
		showWounds(2);
	else if(CurHealth < 0.25f * MaxHealth)
		showWounds(3);

	if(CurHealth <= 0)
		dieWithBlood();
}

void PlayerHealthStafs::Shild()
{
	// A toggle: calling it while the shield is up breaks the shield early, with the same burst and
	// cooldown as when hits wear it down.
	if(!ShildIsActive) {
		ShildIsActive = true;
		engine::setActive(ShildObjct, true);
	} else {
		breakShield();
	}
}

void PlayerHealthStafs::breakShield()
{
	engine::GameObject *shield = ShildObjct.get();
	// The burst appears where the shield stood, or at the player when there is no shield object.
	const engine::Vec3 at = shield ? shield->worldPosition() : object().worldPosition();
	if(shield)
		shield->setActive(false);
	ShildIsActive = false;
	if(ShildPartcle)
		scene().instantiate(ShildPartcle, at);
	// Refilled now for the next use. The skill is read afresh, so an upgrade counts from the next
	// shield on.
	CurShildHealth = shieldStrength();
	if(engine::GameObject *button = ShildCod.get())
		engine::callOperation(*button, "ColdDownShild");
}

float PlayerHealthStafs::shieldStrength() const
{
	return engine::statAt(MaxShildHealth, store().getInt(player_keys::kMagicShild), 0.0f);
}

void PlayerHealthStafs::showWounds(int count)
{
	// Wounds build up from the first: a count of 2 sets the first and second and leaves the third
	// as it is, so nothing heals here. The limit of 3 matches the saved keys that colors clears.
	for(int i = 0; i < count && i < 3; ++i) {
		if(const engine::ObjectRef *wound = engine::entryAt(zakhm, i))
			engine::setActive(*wound, true);
		store().setInt(player_keys::kWounds[i], 1);
	}
}

void PlayerHealthStafs::floatNumber(int number, engine::Color color)
{
	spawnFloatingNumber(scene(), DamageFloat, object().worldPosition().xy(), number, color);
}

void PlayerHealthStafs::Poisn()
{
	// A second dose during a spell neither adds to it nor prolongs it. Both tests are needed,
	// because the routine can run on a dead player without having set the flag.
	if(!PoisnBool && !routines().running("poisenTime"))
		routines().start("poisenTime", poisenTime());
}

void PlayerHealthStafs::dieWithBlood()
{
	if(dead)
		return; // one death at a time: no second fall, blood or death screen
	// This sets the dead flag, so a further deadly hit stops at the check above.
	enterDead();
	routines().start("DieRespawn", DieRespawn());
	routines().start("BloodCome", BloodCome());
}

void PlayerHealthStafs::DieWithoutBlood()
{
	if(dead)
		return; // hunger, poison or food on a dead player start no second death
	enterDead();
	routines().start("DieRespawn", DieRespawn());
	// Revive shows this object again.
	engine::setActive(DolShok, false);
}

// Only puts the body into its dead state; the callers start the death screen, and onBegin also
// comes here for a death found in the save. Revive undoes the body, depth, eye and collider
// changes, so a change to one method usually needs its match in the other.
void PlayerHealthStafs::enterDead()
{
	// A rider is thrown off first.
	if(engine::GameObject *riderObject = asbCod.get())
		if(engine::Component *rider = componentNamed(*riderObject, "SvarShodnAsb");
		   rider && flagOf(*rider, "Savar"))
			engine::callOperation(*riderObject, "SvarSho");
	if(engine::Rigidbody *body = RigidP.get())
		body->frozen = true;
	object().localPosition.z = 1;
	dead = true;
	if(engine::Animator *anim = AnimP.get())
		anim->setTrigger("Die");
	if(pelk *eyes = eyesUnder(object()))
		eyes->Dead = true;
	engine::setActive(Pelk, true);
	// Triggers are left alone both here and in Revive, so the two methods switch the same set of
	// colliders.
	for(engine::Collider *collider : object().getAll<engine::Collider>())
		if(!collider->isTrigger)
			collider->setEnabled(false);
}

void PlayerHealthStafs::Revive()
{
	if(engine::GameObject *button = ShildCod.get())
		engine::callOperation(*button, "resetShild");
	if(pelk *eyes = eyesUnder(object())) {
		eyes->Dead = false;
		eyes->Shoro();
	}
	engine::setActive(Pelk, false);
	engine::setActive(DolShok, true);
	if(engine::Rigidbody *body = RigidP.get()) {
		body->frozen = false;
		// Releasing the body must not let collisions turn the player over, so rotation stays
		// locked.
		body->freezeRotation = true;
	}
	for(engine::Collider *collider : object().getAll<engine::Collider>())
		if(!collider->isTrigger)
			collider->setEnabled(true);
	object().localPosition.z = -1;
	dead = false;
	// With health full again, the next save in onTick holds a value above 0, and a later start
	// does not take the player for dead.
	fillMeters();
	// A revival before the death screen came up keeps it from coming up over the living player.
	routines().stop("DieRespawn");
	// A hunger spell that ended with the death left its flag set; with none running, hunger may start again.
	if(!routines().running("Hungry"))
		HungerActive = false;
}

void PlayerHealthStafs::onShown()
{
	// Before onBegin there are no maxima, and onBegin starts the drains itself.
	if(!begun_)
		return;
	// Hiding can cut routines off. Testing each by name restarts the missing ones without doubling
	// one that still runs, which would drain the meter twice as fast.
	if(!routines().running("WaterIE"))
		routines().start("WaterIE", WaterIE());
	if(!routines().running("FoodIE"))
		routines().start("FoodIE", FoodIE());
	// A spell cut off by the hiding left its flag set, which would keep hunger from ever starting again.
	if(!routines().running("Hungry")) {
		HungerActive = false;
		// A meter that is already empty brings hunger back at once instead of after the next drain
		// step.
		if(!dead && (CurFood == 0 || CurWater == 0))
			routines().start("Hungry", Hungry());
	}
	// A flag still set means the spell was cut short. TedadPoisn kept its count, so the spell goes
	// on where it stopped.
	if(PoisnBool && !routines().running("poisenTime"))
		routines().start("poisenTime", poisenTime());
}

engine::Routine PlayerHealthStafs::WaterIE()
{
	for(;;) {
		// The wait comes first, so a full meter loses its first point after WaterTime seconds. The
		// step from 1 to 0 does not start hunger; the next round does, when it finds 0. That test
		// is for exactly 0, so the meter is expected to hold whole numbers.
		co_await engine::WaitSeconds{WaterTime};
		if(CurWater > 0)
			CurWater -= 1;
		else if(CurWater == 0 && !HungerActive)
			routines().start("Hungry", Hungry());
	}
}

engine::Routine PlayerHealthStafs::FoodIE()
{
	for(;;) {
		// Runs on its own clock but shares HungerActive with WaterIE, so whichever meter is found
		// empty first starts the single hunger routine.
		co_await engine::WaitSeconds{FoodTime};
		if(CurFood > 0)
			CurFood -= 1;
		else if(CurFood == 0 && !HungerActive)
			routines().start("Hungry", Hungry());
	}
}

engine::Routine PlayerHealthStafs::Hungry()
{
	for(;;) {
		HungerActive = true;
		if(engine::AudioSource *sound = hitSFX.get())
			sound->play();
		int damage = 0;
		// Both meters empty cost 9 health every 3 seconds, one empty costs 5. With one empty and
		// nothing else changing, 100 health is gone at the 20th blow, 57 seconds after the first.
		if(CurFood == 0 && CurWater == 0)
			damage = 9;
		else if(CurFood == 0 || CurWater == 0)
			damage = 5;
		if(damage > 0) {
			CurHealth -= static_cast<float>(damage);
			floatNumber(damage, kRed);
		}
		// The limit is 1 and not 0, so a remaining fraction of a point counts as death.
		if(CurHealth < 1)
			DieWithoutBlood();
		co_await engine::WaitSeconds{3};
		// Both meters have to be refilled to end the spell. The check follows the wait, so eating
		// and drinking within the 3 seconds avoids the next blow.
		if(CurFood != 0 && CurWater != 0) {
			HungerActive = false;
			co_return;
		}
		// With the flag left set, the drains start no new hunger on a dead player; Revive clears
		// it.
		if(CurHealth < 1)
			co_return; // the flag stays set
	}
}

engine::Routine PlayerHealthStafs::poisenTime()
{
	for(;;) {
		// On a dead player the rounds pass without damage and the count stands still, so the rest
		// of the spell waits for a revival.
		if(!dead) {
			PoisnBool = true;
			CurHealth -= 5;
			floatNumber(5, kMagenta);
			++TedadPoisn;
			engine::setActive(PosnIcon, true);
			if(CurHealth <= 0 && !dead)
				DieWithoutBlood();
		}
		co_await engine::WaitSeconds{1};
		// The count reaches 11 before this holds, so a full spell is 11 blows of 5, 55 health in
		// all, one each second.
		if(TedadPoisn > 10) {
			PoisnBool = false;
			TedadPoisn = 0;
			engine::setActive(PosnIcon, false);
			co_return;
		}
	}
}

engine::Routine PlayerHealthStafs::DieRespawn()
{
	// During this wait Revive can still call off the death screen by stopping the routine.
	co_await engine::WaitSeconds{2};
	engine::setActive(DeathScreen, true);
}

engine::Routine PlayerHealthStafs::BloodCome()
{
	co_await engine::WaitSeconds{0.3};
	if(Blood) {
		// The place is read after the wait, so the blood appears where the body is by then;
		// without DiePos it appears at the player.
		const engine::GameObject *at = DiePos.get() ? DiePos.get() : &object();
		scene().instantiate(Blood, at->worldPosition());
	}
}

} // namespace game
