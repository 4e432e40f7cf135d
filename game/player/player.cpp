/*
 * Turns button presses into attacks: the tool buttons choose what is in hand, a held attack button
 * lets onTick start a swing or shot through the animator, and AttackBTN or BulletFire then lands
 * the blow or releases the bullet. Attacking is the lock between the two halves: onTick sets it
 * and ResetAttack or onHidden clears it, so no second attack starts while one runs. Tool levels,
 * skills and bullets are read from the save store when they are needed. A routine refreshes the
 * lamps and the sickness effect once a second.
 */
#include "game/player/player.h"

#include "engine/core/bounded.h"
#include "engine/core/rng.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "game/core/keys.h"
#include "game/core/message.h"
#include "game/core/vitals.h"
#include "game/player/check_btn_tbr_mabr.h"
#include "game/player/keys.h"
#include "game/player/player_health_stafs.h"
#include "game/player/tir.h"
#include "game/presentation/floating_number.h"

#include <algorithm>
#include <climits>

namespace game {

namespace {

// Lowest and highest pitch of a swing or hit sound.
constexpr float kPitchLow = 0.8f;
constexpr float kPitchHigh = 1.3f;

} // namespace

void Player::describe(engine::Fields<Player> &fields)
{
	fields.state("Tabar", &Player::Tabar);
	fields.state("Kolang", &Player::Kolang);
	fields.state("Selah", &Player::Selah);
	fields.state("Gun", &Player::Gun);
	fields.state("Attacking", &Player::Attacking);
	fields.state("AttackBool", &Player::AttackBool);
	fields.state("nextAttackTime", &Player::nextAttackTime);
	fields.state("BulletNum", &Player::BulletNum);
	fields.state("crona", &Player::crona);
	fields.state("lastDamage", &Player::lastDamage);
	fields.state("lastHits", &Player::lastHits);
	fields.state("waitingBullet", &Player::waitingBullet);

	fields.add("attckPoint", &Player::attckPoint).required();
	fields.add("layer", &Player::layer);
	fields.add("layer2", &Player::layer2);
	fields.add("layer3", &Player::layer3);
	fields.add("layer4", &Player::layer4);
	fields.add("LayerPirate", &Player::LayerPirate);
	fields.add("AttackSpeed", &Player::AttackSpeed);
	fields.add("TabarDamage", &Player::TabarDamage);
	fields.add("SelahDamage", &Player::SelahDamage);
	fields.add("drsadDmage", &Player::drsadDmage);
	fields.add("FloatNum", &Player::FloatNum);
	fields.add("TabarG", &Player::TabarG);
	fields.add("KolangG", &Player::KolangG);
	fields.add("SelahG", &Player::SelahG);
	fields.add("GunG", &Player::GunG);
	fields.add("JaTabar", &Player::JaTabar);
	fields.add("JaKolang", &Player::JaKolang);
	fields.add("JaSelah", &Player::JaSelah);
	fields.add("JaGun", &Player::JaGun);
	fields.add("SwipeHand", &Player::SwipeHand);
	fields.add("Lamp", &Player::Lamp);
	fields.add("Lamp2", &Player::Lamp2);
	fields.add("CronaIcon", &Player::CronaIcon);
	fields.add("CronaPArtcle", &Player::CronaPArtcle);
	fields.add("TirObj", &Player::TirObj);
	fields.add("Tofng", &Player::Tofng);
	fields.add("PosTir", &Player::PosTir);
	fields.add("Partcle", &Player::Partcle);

	fields.action("tabarBTN", &Player::tabarBTN);
	fields.action("kolangBTN", &Player::kolangBTN);
	fields.action("selahBTN", &Player::selahBTN);
	fields.action("GunBtn", &Player::GunBtn);
	fields.action("AllGHalaf", &Player::AllGHalaf);
	fields.action("attackDown", &Player::attackDown);
	fields.action("attackUp", &Player::attackUp);
	fields.action("AttackBTN", &Player::AttackBTN);
	fields.action("SwipeSound", &Player::SwipeSound);
	fields.action("ResetAttack", &Player::ResetAttack);
	fields.action("BulletFire", &Player::BulletFire);
	fields.action("ReloadGun", &Player::ReloadGun);
}

void Player::onBegin()
{
	anim_ = engine::refTo<engine::Animator>(get<engine::Animator>());
	PlayerHealthStafs *meters = get<PlayerHealthStafs>();
	// Meters on the player's own object win; the scene search is only the fallback.
	if(!meters)
		meters = scene().findComponent<PlayerHealthStafs>(true);
	health_ = engine::refTo<PlayerHealthStafs>(meters);
	attackButton_ = engine::refTo<CheckBtnTbrMabr>(scene().findComponent<CheckBtnTbrMabr>(true));

	// Brings the in-hand and back objects into line with the four flags, so a tool does not show
	// in both places at the start.
	ToggleWeapon(Tabar, Kolang, Selah, Gun);

	engine::SaveStore &s = store();
	BulletNum = s.getInt(player_keys::kBullet);
	if(BulletNum > 0)
		makeBullet();

	// Sick for three days from the bite, unless vaccinated (days are widened so no sum overflows).
	const long long day = s.getInt(core_keys::kDay);
	// Bitten on day 5, he is sick on days 5 to 7 and well on day 8, as 8 < 8 fails. With a stored
	// bite day of 0 the first test holds up to day 2, and day > 2 rules those days out.
	if(day < static_cast<long long>(s.getInt(core_keys::kCronaDay)) + 3 && day > 2 &&
	   s.getInt(core_keys::kVaxan) == 0) {
		crona = true;
		engine::setActive(CronaIcon, true);
	}
	routines().start("CheckSomeStaf", CheckSomeStaf());
}

void Player::onTick()
{
	// Both conditions must clear: the delay has run out and the animation has reported its end.
	// The delay keeps falling during the swing, so a 0.7 second swing with a 0.5 second delay
	// leaves about -0.2 and the next may start at once.
	if(nextAttackTime > 0 || Attacking) {
		nextAttackTime -= time().dt;
		return;
	}
	if(!AttackBool)
		return;
	PlayerHealthStafs *meters = health_.get();
	// Without energy no attack starts; where no meters were found, attacks are not limited.
	if(meters && meters->Curenrgy <= 0)
		return;
	engine::Animator *animator = anim_.get();
	if(!Gun) {
		nextAttackTime = engine::statAt(AttackSpeed, store().getInt(player_keys::kAttackSpeed), 0.0f);
		if(animator)
			animator->setTrigger("attack");
		Attacking = true;
		return;
	}
	// The store is the truth: bullets made at the workshop since the scene started count at once.
	BulletNum = store().getInt(player_keys::kBullet);
	if(BulletNum <= 0)
		return;
	if(!waitingBullet.get())
		makeBullet();
	// The gun sets no nextAttackTime, so its pace comes from the animation alone: the next shot
	// waits for ResetAttack. No bullet is spent yet; BulletFire does that.
	Attacking = true;
	if(animator)
		animator->setTrigger("Shelik");
}

void Player::onHidden()
{
	// Dropping the held button as well keeps him from attacking by himself when shown again;
	// attackDown has to be called anew.
	Attacking = false;
	AttackBool = false;
}

void Player::ToggleWeapon(bool tabar, bool kolang, bool selah, bool gun)
{
	// Nothing here enforces one tool at a time. The button methods do that by passing at most one
	// true, so a new caller has to keep to it.
	Tabar = tabar;
	Kolang = kolang;
	Selah = selah;
	Gun = gun;
	engine::setActive(TabarG, tabar);
	engine::setActive(JaTabar, !tabar);
	engine::setActive(KolangG, kolang);
	engine::setActive(JaKolang, !kolang);
	engine::setActive(SelahG, selah);
	engine::setActive(JaSelah, !selah);
	engine::setActive(GunG, gun);
	engine::setActive(JaGun, !gun);
}

void Player::tabarBTN()
{
	// Negating the tool's own flag makes a second press put it away, and the three false values
	// take any other tool out of the hand.
	ToggleWeapon(!Tabar, false, false, false);
}

void Player::kolangBTN()
{
	ToggleWeapon(false, !Kolang, false, false);
}

void Player::selahBTN()
{
	ToggleWeapon(false, false, !Selah, false);
}

void Player::GunBtn()
{
	ToggleWeapon(false, false, false, !Gun);
}

void Player::AllGHalaf()
{
	ToggleWeapon(false, false, false, false);
}

void Player::attackDown()
{
	// Only notes the press. onTick starts the attack, which is why holding the button repeats it.
	AttackBool = true;
}

void Player::attackUp()
{
	AttackBool = false;
}

int Player::swordDamage(int base, int bonusPercent, bool sick)
{
	// Base 40 with 25 percent gives 40 + 1000 / 100 = 50, or 25 while sick. Multiplying before
	// dividing keeps small bonuses: 5 percent of 30 is 150 / 100 = 1.
	long long d = static_cast<long long>(base) + static_cast<long long>(bonusPercent) * base / 100;
	if(sick)
		d /= 2;
	return static_cast<int>(std::clamp<long long>(d, INT_MIN, INT_MAX));
}

int Player::hit(const engine::physics::LayerMask &mask, float radius, Blow blow, int damage, bool floating)
{
	engine::GameObject *point = attckPoint.get();
	if(!point)
		return 0;
	int count = 0;
	// Triggers count too: a fallen creature's corpse turns its collider into a trigger and is finished by the
	// next blow. Each target takes one blow however many of its colliders are in the circle.
	std::vector<const Hurtable *> struck;
	for(engine::Collider *c :
	    engine::physics::overlapCircle(scene(), point->worldPosition().xy(), radius, mask, true)) {
		engine::GameObject &target = c->object();
		Hurtable *hurtable = hurtableBy(target, blow);
		if(!hurtable || std::find(struck.begin(), struck.end(), hurtable) != struck.end())
			continue; // something else on the layer (a wall, a fence, a creature's shadow), or already struck
		struck.push_back(hurtable);
		// The target is read again below for the floating number, so hurt must not free the object
		// on the spot, even when the blow kills it.
		hurtable->hurt(blow, damage);
		++count;
		if(floating)
			showFloat(target.worldPosition().xy(), damage);
	}
	return count;
}

// Tells kinds of target apart by what they take and do not take. The first match ends the search,
// and nothing is hurt.
bool Player::inReach(const engine::physics::LayerMask &mask, float radius, Blow blow, Blow unless) const
{
	const engine::GameObject *point = attckPoint.get();
	if(!point)
		return false;
	for(engine::Collider *c :
	    engine::physics::overlapCircle(scene(), point->worldPosition().xy(), radius, mask))
		if(hurtableBy(c->object(), blow) && !hurtableBy(c->object(), unless))
			return true;
	return false;
}

// The axe hint is tested first, so with a tree and a rock both in reach of an empty hand only
// need_axe appears. With the axe in hand neither hint shows.
void Player::sayWhichTool()
{
	// A tree takes the axe only; a rock takes the pickaxe (and the axe).
	if(!Tabar && inReach(layer, kToolReach, Blow::Axe, Blow::Pickaxe))
		showMessage(scene(), "need_axe");
	else if(!Tabar && !Kolang && inReach(layer2, kToolReach, Blow::Pickaxe, Blow::Bite))
		showMessage(scene(), "need_pickaxe");
}

void Player::AttackBTN()
{
	// Energy is spent before the targets are known, so a miss costs as much as a hit.
	spendEnergy(health_.get());
	engine::SaveStore &s = store();
	lastHits = 0;
	if(Tabar) {
		lastDamage = engine::statAt(TabarDamage, s.getInt(core_keys::kTabar), 0);
		lastHits = hit(layer, kToolReach, Blow::Axe, lastDamage, false);
		// One sound for each target struck: a swing into two trees plays two, each at its own
		// random pitch, and a miss is silent.
		for(int i = 0; i < lastHits; ++i)
			playToolSound(TabarG);
	} else if(Kolang) {
		lastDamage = engine::statAt(TabarDamage, s.getInt(core_keys::kKolang), 0);
		lastHits = hit(layer2, kToolReach, Blow::Pickaxe, lastDamage, false);
		for(int i = 0; i < lastHits; ++i)
			playToolSound(KolangG);
	} else if(Selah) {
		const int base = engine::statAt(SelahDamage, s.getInt(core_keys::kSelah), 0);
		const int bonus = engine::statAt(drsadDmage, s.getInt(player_keys::kAdSkill), 0);
		lastDamage = swordDamage(base, bonus, crona);
		// Each call prevents double blows only within its own mask, so the three masks must not
		// share a target's layer, or that target would be struck once per call.
		lastHits = hit(layer3, kSwordReach, Blow::Sword, lastDamage, true);
		lastHits += hit(layer4, kSwordReach, Blow::Sword, lastDamage, true);
		lastHits += hit(LayerPirate, kSwordReach, Blow::Sword, lastDamage, true);
	} else {
		lastDamage = kFistDamage;
		// Fists leave out layer4, which only the sword branch strikes.
		lastHits = hit(layer3, kToolReach, Blow::Punch, kFistDamage, true);
		lastHits += hit(LayerPirate, kToolReach, Blow::Punch, kFistDamage, true);
	}
	if(lastHits == 0)
		sayWhichTool();
}

void Player::playToolSound(const engine::ObjectRef &tool)
{
	engine::GameObject *o = tool.get();
	engine::AudioSource *source = o ? o->get<engine::AudioSource>() : nullptr;
	if(source)
		source->playOneShot("", rng().range(kPitchLow, kPitchHigh));
}

void Player::showFloat(engine::Vec2 at, int value)
{
	if(FloatNum)
		spawnFloatingNumber(scene(), FloatNum, at, value);
}

void Player::SwipeSound()
{
	engine::AudioSource *source = SwipeHand.get();
	if(!source)
		return;
	source->play();
	source->pitch = rng().range(kPitchLow, kPitchHigh);
}

void Player::ResetAttack()
{
	// Releases the lock onTick waits on. An animation that ends without this call leaves the
	// player unable to attack until he is hidden.
	Attacking = false;
}

engine::GameObject *Player::makeBullet()
{
	// This overwrites waitingBullet, so onTick, BulletFire and ReloadGun first check that none is
	// waiting; otherwise the old bullet would be left behind in the gun.
	engine::GameObject *muzzle = PosTir.get();
	if(!muzzle || !TirObj)
		return nullptr;
	engine::GameObject *bullet =
	    scene().instantiate(TirObj, muzzle->worldPosition(), muzzle->worldRotation(), Tofng.get());
	if(!bullet)
		return nullptr;
	// It waits in the gun until the shot enables it.
	if(game::Tir *t = bullet->get<game::Tir>())
		t->setEnabled(false);
	waitingBullet = engine::refTo(bullet);
	return bullet;
}

void Player::BulletFire()
{
	engine::SaveStore &s = store();
	// Read again because the count may have changed between onTick's check and this frame of the
	// animation.
	BulletNum = s.getInt(player_keys::kBullet);
	if(BulletNum <= 0)
		return; // nothing to fire: the waiting bullet (if any) stays for a later shot
	engine::GameObject *bullet = waitingBullet.get();
	if(!bullet)
		bullet = makeBullet();
	if(!bullet)
		return;
	if(game::Tir *t = bullet->get<game::Tir>())
		t->setEnabled(true);
	// Off the gun, the bullet no longer moves with the player. Clearing the reference then lets
	// ReloadGun see an empty gun and prepare the next one.
	bullet->setParent(nullptr);
	waitingBullet.reset();
	if(engine::ParticleEmitter *flash = Partcle.get())
		flash->play();
	// The bullet is paid for only once it has left, so the early returns above cost nothing.
	// CheckTir comes after the write, so a count it reads from the store is the new one.
	BulletNum = s.addInt(player_keys::kBullet, -1);
	if(CheckBtnTbrMabr *button = attackButton_.get())
		button->CheckTir();
}

void Player::ReloadGun()
{
	BulletNum = store().getInt(player_keys::kBullet);
	if(BulletNum <= 0 || waitingBullet.get())
		return;
	engine::GameObject *bullet = makeBullet();
	if(!bullet)
		return;
	// The local rotation is relative to the parent, so the parent's rotation is taken off: a
	// muzzle at 90 in a gun at 60 gives 30, which adds up to 90 in the world again.
	if(engine::GameObject *muzzle = PosTir.get())
		bullet->localRotation =
		    muzzle->worldRotation() - (bullet->parent() ? bullet->parent()->worldRotation() : 0.0f);
	// Moves a mirrored x scale over to y: x of -1.5 becomes (1.5, -1.5), and the old y is not
	// used.
	const float s = bullet->localScale.x;
	if(s < 0)
		bullet->localScale = engine::Vec2{-s, s};
}

engine::Routine Player::CheckSomeStaf()
{
	for(;;) {
		// Polled, so a lamp gained during play lights within about a second. Nothing here turns a
		// lamp off again.
		const int lamps = store().getInt(player_keys::kLamp);
		if(lamps == 1) {
			engine::setActive(Lamp, true);
		} else if(lamps == 2) {
			engine::setActive(Lamp, true);
			engine::setActive(Lamp2, true);
		}
		engine::setActive(CronaPArtcle, crona);
		co_await engine::WaitSeconds{1};
	}
}

} // namespace game
