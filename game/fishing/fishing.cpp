/*
 * Runs fishing from the cast to the catch, and drinking, together with helpers that show a button
 * at a spot, dress the rod and spawn an effect. StartFishing holds the player still and starts
 * FishingTime, which waits, opens a short bite and starts itself again while Fishingg is true.
 * EndFishing closes the cast and gives a catch only if it comes while FishIsHere is true. These
 * methods share those two flags and PrtcleOb, the bite effect now shown.
 */
#include "game/fishing/fishing.h"

#include "engine/core/bounded.h"
#include "engine/core/rng.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "game/core/experience.h"
#include "game/fishing/keys.h"
#include "game/player/boost_activate.h"
#include "game/player/joy_stick2.h"
#include "game/player/player.h"
#include "game/player/player_health_stafs.h"

#include <algorithm>
#include <cmath>

namespace game {

void Fishing::describe(engine::Fields<Fishing> &fields)
{
	fields.add("Bait", &Fishing::Bait).required();
	fields.add("Partcle", &Fishing::Partcle);
	fields.add("FishBtn", &Fishing::FishBtn);
	fields.add("CntrlBtn", &Fishing::CntrlBtn);
	fields.add("endBtn", &Fishing::endBtn);
	fields.add("Fish", &Fishing::Fish);
	fields.add("FishSFX", &Fishing::FishSFX);
	fields.add("Min", &Fishing::Min);
	fields.add("Max", &Fishing::Max);
	fields.state("plyr", &Fishing::plyr);
	fields.state("AnimPlyr", &Fishing::AnimPlyr);
	fields.state("bost", &Fishing::bost);
	fields.state("joy", &Fishing::joy);
	fields.state("vitals", &Fishing::vitals);
	fields.state("Add", &Fishing::Add);
	fields.state("Fishingg", &Fishing::Fishingg);
	fields.state("FishIsHere", &Fishing::FishIsHere);
	fields.state("PrtcleOb", &Fishing::PrtcleOb);
	fields.action("StartFishing", &Fishing::StartFishing);
	fields.action("EndFishing", &Fishing::EndFishing);
	fields.action("Drink", &Fishing::Drink);
}

void Fishing::onBegin()
{
	Player *player = scene().findComponent<Player>(true);
	plyr = engine::refTo<Player>(player);
	AnimPlyr = engine::refTo<engine::Animator>(player ? player->get<engine::Animator>() : nullptr);
	bost = engine::refTo<BoostActivate>(scene().findComponent<BoostActivate>(true));
	joy = engine::refTo<JoyStick2>(scene().findComponent<JoyStick2>(true));
	vitals = engine::refTo<PlayerHealthStafs>(scene().findComponent<PlayerHealthStafs>(true));
	Add = store().getInt(fishing_keys::kFishingRod);
}

// Gives the seconds until the next bite, or -1 when there are no bounds; a real wait cannot be -1,
// since lo is at least 0.
int Fishing::biteWait()
{
	// The tier came from the save: a tier beyond the lists waits as the last one listed.
	if(Min.empty() || Max.empty())
		return -1;
	const int lo = std::max(0, engine::statAt(Min, Add));
	// Max itself is left out: Min 3 and Max 8 draw between 3 and 7. With both at 5, hi would be 4,
	// so it is raised to lo and the wait is 5.
	const int hi = std::max(lo, engine::statAt(Max, Add) - 1);
	return rng().range(lo, hi);
}

void Fishing::StartFishing()
{
	// A cycle from an earlier cast would bite beside the new one: only one line is ever out.
	routines().stop("FishingTime");
	// A TrueBtn still waiting from the last EndFishing would bring the buttons back in the middle
	// of this cast.
	routines().stop("TrueBtn");
	// The stopped cycle can no longer clean up after itself, so its effect and flag are cleared
	// here; a flag left true would let EndFishing give a catch before any bite.
	dropEffect();
	FishIsHere = false;

	Player *player = plyr.get();
	if(JoyStick2 *stick = joy.get()) {
		stick->Release();
		stick->speed = 0;
	}
	if(player)
		if(auto *body = player->get<engine::Rigidbody>())
			body->setVelocity(engine::Vec2{});
	engine::Animator *anim = AnimPlyr.get();
	if(anim)
		anim->setFloat("speed", 0);

	Fishingg = true;
	engine::setActive(FishBtn, false);
	engine::setActive(CntrlBtn, false);
	if(anim)
		anim->setBool("Fishing", true);
	routines().start("FishingTime", FishingTime());
	if(player)
		player->AllGHalaf();
	engine::setActive(endBtn, true);
	if(BoostActivate *boost = bost.get())
		boost->reset();
}

engine::Routine Fishing::FishingTime()
{
	const int wait = biteWait();
	if(wait < 0)
		co_return; // no bounds for this scene's rod: nothing ever bites
	co_await engine::WaitSeconds{static_cast<double>(wait)};
	// EndFishing does not stop this routine; it only clears Fishingg, so a cast closed during the
	// wait ends here without a bite.
	if(!Fishingg)
		co_return;
	engine::GameObject *bait = Bait.get();
	const engine::Vec3 at = bait ? bait->worldPosition() : object().worldPosition();
	// This cycle's own effect: it destroys only that one, whatever is shown by then.
	const engine::ObjectRef mine =
	    Partcle ? engine::refTo(scene().instantiate(Partcle, at)) : engine::ObjectRef{};
	PrtcleOb = mine;
	FishIsHere = true;
	if(engine::AudioSource *sound = FishSFX.get())
		sound->play();
	co_await engine::WaitSeconds{kBiteSeconds};
	if(engine::GameObject *effect = mine.get())
		effect->destroy();
	if(PrtcleOb == mine)
		PrtcleOb = {};
	FishIsHere = false;
	if(Fishingg)
		routines().start("FishingTime", FishingTime());
}

void Fishing::EndFishing()
{
	engine::setActive(endBtn, false);
	Fishingg = false;
	if(engine::Animator *anim = AnimPlyr.get())
		anim->setBool("Fishing", false);
	routines().start("TrueBtn", TrueBtn());
	if(!FishIsHere)
		return;

	// Experience comes before the checks on the fish list and bait, so a bite is rewarded even if
	// no fish can be shown. Clearing FishIsHere keeps a second call from rewarding it again.
	addExperience(scene(), kFishXp);
	FishIsHere = false;
	dropEffect();
	if(Fish.empty())
		return;
	const int pick = rng().range(0, static_cast<int>(Fish.size()) - 1);
	engine::GameObject *fish = Fish[static_cast<std::size_t>(pick)].get();
	engine::GameObject *bait = Bait.get();
	if(!fish || !bait)
		return;
	// The fish is an existing object, not a new copy, so picking it again moves the same one back
	// to the bait.
	fish->setWorldPosition(bait->worldPosition());
	fish->setActive(true);
	fish->setParent(bait);
	// Never drawn mirrored under the bait, whichever way the player faces.
	const float size = std::fabs(fish->localScale.x);
	fish->localScale = engine::Vec2{size, size};
}

engine::Routine Fishing::TrueBtn()
{
	co_await engine::WaitSeconds{kButtonsBackSeconds};
	engine::setActive(FishBtn, true);
	engine::setActive(CntrlBtn, true);
}

void Fishing::dropEffect()
{
	if(engine::GameObject *effect = PrtcleOb.get())
		effect->destroy();
	PrtcleOb = {};
}

void Fishing::Drink()
{
	// Looked up again when the reference from onBegin is empty, and kept for the next call.
	PlayerHealthStafs *meters = vitals.get();
	if(!meters) {
		meters = scene().findComponent<PlayerHealthStafs>(true);
		vitals = engine::refTo<PlayerHealthStafs>(meters);
	}
	if(!meters || meters->CurWater >= meters->MaxWater)
		return;
	meters->CurWater = meters->MaxWater;
	if(engine::Label *label = meters->WaterTxt.get())
		label->color = PlayerHealthStafs::kWhite;
	if(engine::AudioSource *sound = get<engine::AudioSource>())
		sound->playOneShot({}, rng().range(0.8f, 1.4f));
	store().setInt(fishing_keys::kWater, kCarriedWater);
}

void DecectFishSpot::describe(engine::Fields<DecectFishSpot> &fields)
{
	fields.add("btn", &DecectFishSpot::btn).required();
	fields.add("Tag", &DecectFishSpot::Tag);
	fields.add("Dog", &DecectFishSpot::Dog);
	fields.state("joy", &DecectFishSpot::joy);
}

void DecectFishSpot::onBegin()
{
	joy = engine::refTo<JoyStick2>(scene().findComponent<JoyStick2>(true));
}

void DecectFishSpot::onAreaStay(const engine::Contact &contact)
{
	if(contact.otherTag != Tag)
		return;
	// Tested while the contact lasts rather than on entry, so a rider who dismounts inside the
	// area gets the button. A missing joystick counts as not riding, and Dog shows the button even
	// to a rider.
	const JoyStick2 *stick = joy.get();
	if(!(stick && stick->Riding) || Dog)
		engine::setActive(btn, true);
}

void DecectFishSpot::onAreaExit(const engine::Contact &contact)
{
	if(contact.otherTag == Tag)
		engine::setActive(btn, false);
}

void CheckFishingRod::describe(engine::Fields<CheckFishingRod> &fields)
{
	fields.add("FishingRod", &CheckFishingRod::FishingRod);
	fields.add("Gerish", &CheckFishingRod::Gerish);
	fields.add("FishingRodUp", &CheckFishingRod::FishingRodUp);
	fields.add("GerdishUp", &CheckFishingRod::GerdishUp);
	fields.state("Add", &CheckFishingRod::Add);
}

void CheckFishingRod::onBegin()
{
	Add = store().getInt(fishing_keys::kFishingRod);
	// A tier with no entry leaves the picture as it is; the two lists are looked up separately, so
	// one picture may change without the other.
	if(const std::string *rod = engine::entryAt(FishingRodUp, Add))
		if(engine::Sprite *sprite = FishingRod.get())
			sprite->sprite = *rod;
	if(const std::string *reel = engine::entryAt(GerdishUp, Add))
		if(engine::Sprite *sprite = Gerish.get())
			sprite->sprite = *reel;
}

void FishPartcle::describe(engine::Fields<FishPartcle> &fields)
{
	fields.add("Partcl", &FishPartcle::Partcl).required();
	fields.add("pos", &FishPartcle::pos);
	fields.action("ShowFishPArt", &FishPartcle::ShowFishPArt);
}

void FishPartcle::ShowFishPArt()
{
	// Without a marker the effect appears at this object's own position.
	const engine::GameObject *at = pos.get() ? pos.get() : &object();
	scene().instantiate(Partcl, at->worldPosition());
}

} // namespace game
