/*
 * Drives the household's day: a walker that follows a circuit of spots by the hour, serves meals
 * and goes to bed, a greeter that speaks when the player comes near, and a shared meal at the
 * table. The greeter halts the walker through its Ist flag, while the meal disables the walker,
 * seats it and later hands it back at spot 4. The boy uses the same walker class, with
 * CoderoBachas keeping him from serving. Meals and greetings are limited to once a day by day
 * stamps in the save. The meal needs Beshinan before AfterMiz, which undoes its changes.
 */
#include "game/family/wife.h"

#include "engine/anim/animator.h"
#include "engine/core/bounded.h"
#include "engine/core/rng.h"
#include "engine/data/content.h"
#include "engine/physics/physics.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "game/core/clock.h"
#include "game/family/children.h"
#include "game/family/keys.h"
#include "game/player/looks.h"
#include "game/player/player_health_stafs.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace fk = family_keys;

namespace {

void show(const engine::ObjectRef &ref, bool on = true)
{
	engine::setActive(ref, on);
}

void showAll(const std::vector<engine::ObjectRef> &list, bool on)
{
	for(const engine::ObjectRef &ref : list)
		show(ref, on);
}

// Whether a day stamp says today: a stamp never written says no.
bool stampedToday(const engine::SaveStore &s, const std::string &key, int today)
{
	// Without the hasKey test, whatever getInt gives for a missing key could equal today's number,
	// and a first meal or greeting would pass for done.
	return s.hasKey(key) && s.getInt(key) == today;
}

void collidersOn(engine::GameObject *o, bool on)
{
	if(o)
		for(engine::Collider *c : o->getAll<engine::Collider>())
			c->setEnabled(on);
}

// Sets only the animator's "speed" parameter, which picks the look of walking or standing; the
// actual movement happens in walkTo.
void setSpeedOf(engine::GameObject *o, float v)
{
	if(o)
		if(auto *a = o->get<engine::Animator>())
			a->setFloat("speed", v);
}

float pitchBetween(engine::Rng &rng, float lo, float hi)
{
	return rng.range(lo, hi);
}

} // namespace

// Prefers the scene's clock; without one it takes the saved hour, wrapped into a 24-hour day.
int hourNow(const engine::Ref<Clock> &clock, const engine::SaveStore &store)
{
	if(const Clock *c = clock.get())
		return c->hours;
	return wrapped(store.getInt(fk::kHours), 24);
}

// --- RaftarZanesh ---

void RaftarZanesh::describe(engine::Fields<RaftarZanesh> &fields)
{
	fields.add("MoveSpots", &RaftarZanesh::MoveSpots);
	fields.add("Wait", &RaftarZanesh::Wait);
	fields.add("StartWaitTime", &RaftarZanesh::StartWaitTime).atLeast(0);
	fields.add("Speed", &RaftarZanesh::Speed).atLeast(0);
	fields.add("SleepPos", &RaftarZanesh::SleepPos);
	fields.add("GiftBtn", &RaftarZanesh::GiftBtn);
	fields.add("Sobone", &RaftarZanesh::Sobone);
	fields.add("Nahar", &RaftarZanesh::Nahar);
	fields.add("soboneKid", &RaftarZanesh::soboneKid);
	fields.add("NaharKid", &RaftarZanesh::NaharKid);
	fields.add("Bachast", &RaftarZanesh::Bachast);
	fields.add("CoderoBachas", &RaftarZanesh::CoderoBachas);
	fields.state("saat", &RaftarZanesh::saat);
	fields.state("pelk", &RaftarZanesh::pelk);
	fields.state("SpotNum", &RaftarZanesh::SpotNum);
	fields.state("WaitTime", &RaftarZanesh::WaitTime);
	fields.state("VaqtKhab", &RaftarZanesh::VaqtKhab);
	fields.state("bidar", &RaftarZanesh::bidar);
	fields.state("Ist", &RaftarZanesh::Ist);
	fields.state("SoboneDade", &RaftarZanesh::SoboneDade);
	fields.state("NaharDade", &RaftarZanesh::NaharDade);
	fields.state("Day", &RaftarZanesh::Day);
	fields.state("KidGrow", &RaftarZanesh::KidGrow);
	fields.action("ServQaza", &RaftarZanesh::ServQaza);
	fields.action("Istt", &RaftarZanesh::Istt);
	fields.action("Bshin", &RaftarZanesh::Bshin);
}

void RaftarZanesh::onBegin()
{
	engine::SaveStore &s = store();
	saat = engine::refTo<Clock>(scene().findComponent<Clock>(true));
	pelk = engine::refTo<PelkMona>(get<PelkMona>());
	WaitTime = StartWaitTime;
	KidGrow = s.getInt(fk::kKidGrow);
	const int h = hourNow(saat, s);
	// From 8 to 20 the walker starts at a random spot of the circuit, as if the day were already
	// under way; at other hours it stays where the scene put it.
	if(h >= 8 && h <= 20 && !VaqtKhab && !MoveSpots.empty()) {
		SpotNum = rng().range(0, static_cast<int>(MoveSpots.size()) - 1);
		object().setWorldPosition(MoveSpots[static_cast<std::size_t>(SpotNum)]);
	}
	if(h < 7 || h > 20)
		show(GiftBtn, false);
	Day = s.getInt(fk::kDay);
	// Both stamps must be read before ServQaza runs below, or a meal already served today would be
	// served again.
	SoboneDade = stampedToday(s, fk::kSoboneDay, Day);
	NaharDade = stampedToday(s, fk::kNaharDay, Day);
	if(!CoderoBachas)
		ServQaza();
}

// Shows one random plate and returns its index, so the caller can pick the child's plate of the
// same number; −1 for an empty list matches no entry.
int RaftarZanesh::servedPlate(const std::vector<engine::ObjectRef> &plates)
{
	if(plates.empty())
		return -1;
	const int i = rng().range(0, static_cast<int>(plates.size()) - 1);
	show(plates[static_cast<std::size_t>(i)]);
	return i;
}

// Does nothing outside 7 to 8 and 12 to 14, or once that meal is marked as served, so it can be
// called on every lap. At 13 it clears the breakfast plates, shows a random lunch plate, say
// number 1, and with a grown boy also number 1 of his.
void RaftarZanesh::ServQaza()
{
	engine::SaveStore &s = store();
	const int h = hourNow(saat, s);
	const bool withKid = KidGrow == 1 && Bachast;
	if((h == 7 || h == 8) && !SoboneDade) {
		const int i = servedPlate(Sobone);
		if(withKid)
			if(const engine::ObjectRef *plate = engine::entryAt(soboneKid, i))
				show(*plate);
		SoboneDade = true;
		s.setInt(fk::kSoboneDay, s.getInt(fk::kDay));
	} else if(h >= 12 && h <= 14 && !NaharDade) {
		showAll(Sobone, false);
		if(withKid)
			showAll(soboneKid, false);
		const int i = servedPlate(Nahar);
		if(withKid)
			if(const engine::ObjectRef *plate = engine::entryAt(NaharKid, i))
				show(*plate);
		NaharDade = true;
		s.setInt(fk::kNaharDay, s.getInt(fk::kDay));
	}
}

// Looks at no more than the first kWaitSpots entries of Wait; taking the smaller of the two sizes
// keeps the search inside a shorter list.
bool RaftarZanesh::waitsAt(int spot) const
{
	const std::size_t n = std::min<std::size_t>(Wait.size(), kWaitSpots);
	return std::find(Wait.begin(), Wait.begin() + static_cast<std::ptrdiff_t>(n), spot) !=
	       Wait.begin() + static_cast<std::ptrdiff_t>(n);
}

void RaftarZanesh::setSpeed(float v)
{
	setSpeedOf(&object(), v);
}

// Moves one frame's step in a straight line and tells whether the target is reached. From (0, 0)
// towards (3, 4) with a step of 1, the distance is 5 and the new position (0.6, 0.8). A step that
// covers the rest lands exactly on the target, which prevents overshooting and a division by zero.
// Arrival is tested on each axis after the move, so it can be reported within kNear of the target.
bool RaftarZanesh::walkTo(engine::Vec2 to)
{
	const engine::Vec3 at = object().worldPosition();
	const engine::Vec2 from{at.x, at.y};
	const engine::Vec2 d{to.x - from.x, to.y - from.y};
	const float dist = std::sqrt(d.x * d.x + d.y * d.y);
	const float step = Speed * time().dt;
	if(dist <= step || dist == 0)
		object().setWorldPosition(to);
	else
		object().setWorldPosition(engine::Vec2{from.x + d.x / dist * step, from.y + d.y / dist * step});
	const engine::Vec3 now = object().worldPosition();
	return std::abs(now.x - to.x) <= kNear && std::abs(now.y - to.y) <= kNear;
}

void RaftarZanesh::wake()
{
	if(PelkMona *eyes = pelk.get()) {
		eyes->setEnabled(true);
		show(eyes->chshm, true);
		show(eyes->Pelkk, false);
	}
	bidar = true;
	show(GiftBtn, true);
}

// Clearing bidar makes Istt and the table's awake checks pass over a sleeper. Disabling the
// component comes with it, so the routine does not go on walking from the bed.
void RaftarZanesh::fallAsleep()
{
	setSpeed(0);
	if(PelkMona *eyes = pelk.get()) {
		eyes->Khab = true;
		eyes->setEnabled(false);
		show(eyes->chshm, false);
		show(eyes->Pelkk, true);
	}
	show(GiftBtn, false);
	bidar = false;
	setEnabled(false);
}

// Works in three stages: the circuit from 7 to 20, the rest of the circuit without pauses from 21,
// and the walk to bed once VaqtKhab is set. Ist holds back all three. Finishing a lap at hour 20
// by way of a spot without a pause also sets VaqtKhab: with 6 spots, leaving spot 5 gives 6, which
// returns to 0 and sends the walker to bed.
void RaftarZanesh::onTick()
{
	const int h = hourNow(saat, store());
	const int count = static_cast<int>(MoveSpots.size());
	// A target past the circuit (the table hands back spot 4 to a shorter one) starts it again.
	if(SpotNum < 0 || SpotNum >= count)
		SpotNum = 0;
	if(h >= 7 && h <= 20 && !VaqtKhab && !Ist) {
		if(!bidar)
			wake();
		if(count > 0) {
			if(walkTo(MoveSpots[static_cast<std::size_t>(SpotNum)])) {
				if(!waitsAt(SpotNum)) {
					SpotNum += 1;
					if(SpotNum >= count) {
						SpotNum = 0;
						if(h >= 20)
							VaqtKhab = true;
					}
				} else {
					setSpeed(0);
					// The timer runs only while standing at the spot. With StartWaitTime 2 and
					// frames of 0.5 s the fourth frame brings it to 0, and it is refilled for the
					// next pause.
					WaitTime -= time().dt;
					if(WaitTime <= 0) {
						// The meal is served as the pause at this spot ends, so the spot must also
						// be one of the waiting spots.
						if(SpotNum == kServeSpot && !CoderoBachas)
							ServQaza();
						WaitTime = StartWaitTime;
						SpotNum = (SpotNum + 1) % count;
					}
				}
			} else {
				setSpeed(1);
			}
		}
	} else if(h >= 21 && !VaqtKhab && !Ist && SpotNum > 0) {
		// Late: the rest of the circuit without pausing, then bed.
		setSpeed(1);
		// The index is valid here: it was brought into range above, and an empty circuit leaves it
		// at 0, which this branch excludes.
		if(walkTo(MoveSpots[static_cast<std::size_t>(SpotNum)])) {
			SpotNum += 1;
			if(SpotNum >= count) {
				SpotNum = 0;
				VaqtKhab = true;
			}
		}
	}
	// Tested separately, not as another else, so the walk to bed begins in the same frame that
	// ends the circuit.
	if(VaqtKhab && !Ist) {
		if(walkTo(SleepPos))
			fallAsleep();
		else
			setSpeed(1);
	}
}

// A running timer is stopped before a new one starts; otherwise the older one would clear Ist
// early and cut the new stop short.
void RaftarZanesh::Istt()
{
	if(!bidar)
		return;
	Ist = true;
	setSpeed(0);
	routines().stop("IstTime");
	routines().start("IstTime", IstTime());
}

engine::Routine RaftarZanesh::IstTime()
{
	co_await engine::WaitSeconds{kStandSeconds};
	Ist = false;
}

// Changes only the animation; the caller must disable the component, or the next tick sets it
// walking again.
void RaftarZanesh::Bshin()
{
	setSpeed(0);
}

// --- DialogZanesh ---

void DialogZanesh::describe(engine::Fields<DialogZanesh> &fields)
{
	fields.add("Txt", &DialogZanesh::Txt);
	fields.add("DialBox", &DialogZanesh::DialBox);
	fields.add("DialogSob", &DialogZanesh::DialogSob);
	fields.add("Dialog", &DialogZanesh::Dialog);
	fields.add("DialogShab", &DialogZanesh::DialogShab);
	fields.state("Saat", &DialogZanesh::Saat);
	fields.state("RftrZn", &DialogZanesh::RftrZn);
	fields.state("Show", &DialogZanesh::Show);
	fields.state("sob", &DialogZanesh::sob);
	fields.state("shab", &DialogZanesh::shab);
	fields.state("Day", &DialogZanesh::Day);
	fields.action("CheckDialog", &DialogZanesh::CheckDialog);
	fields.namesSavedKeys();
}

void DialogZanesh::onCreate()
{
	Saat = engine::refTo<Clock>(scene().findComponent<Clock>(true));
	// The walker is looked up on the parent object; without one the greeting still works, but
	// nobody is halted.
	if(engine::GameObject *parent = object().parent())
		RftrZn = engine::refTo<RaftarZanesh>(parent->get<RaftarZanesh>());
}

void DialogZanesh::onBegin()
{
	const engine::SaveStore &s = store();
	Day = s.getInt(fk::kDay);
	// The object's name is part of the saved key, so greeters with different names keep separate
	// stamps, and renaming one makes it greet anew.
	sob = stampedToday(s, fk::morningGreetingKey(object().name), Day);
	shab = stampedToday(s, fk::eveningGreetingKey(object().name), Day);
}

// Show blocks a new line until the box has closed and the rest after it has passed. Halting the
// walker lies outside that check, so it happens on every entry, spoken to or not.
void DialogZanesh::onAreaEnter(const engine::Contact &contact)
{
	if(contact.otherTag != "Player")
		return;
	if(!Show) {
		Show = true;
		routines().start("FalseDialog", FalseDialog());
		CheckDialog();
	}
	if(RaftarZanesh *routine = RftrZn.get())
		routine->Istt();
}

void DialogZanesh::onAreaExit(const engine::Contact &contact)
{
	if(contact.otherTag != "Player")
		return;
	// Lets the walker go on at once instead of waiting for IstTime; that timer, if still running,
	// merely clears the flag again.
	if(RaftarZanesh *routine = RftrZn.get())
		routine->Ist = false;
}

// Picks one entry at random and looks it up as a text id in the current language; an id without a
// text is shown as it stands. An empty list leaves the box closed.
void DialogZanesh::say(const std::vector<std::string> &lines)
{
	if(lines.empty())
		return;
	const std::string &line =
	    lines[static_cast<std::size_t>(rng().range(0, static_cast<int>(lines.size()) - 1))];
	const bool english = store().getString(fk::kLanguage) == core_keys::kEnglish;
	const std::string *text = engine().content().text(english ? "en" : "fa", line);
	if(engine::Label *label = Txt.get())
		label->text = text ? *text : line;
	show(DialBox, true);
}

// Hour 7 and the hours from 20 on allow one greeting each a day, 8 to 19 a line on every call, and
// 0 to 6 none. The stamp is written even when the list of lines is empty.
void DialogZanesh::CheckDialog()
{
	engine::SaveStore &s = store();
	const int h = hourNow(Saat, s);
	const int today = s.getInt(fk::kDay);
	if(h == 7) {
		if(!sob) {
			say(DialogSob);
			s.setInt(fk::morningGreetingKey(object().name), today);
			sob = true;
		}
	} else if(h >= 8 && h <= 19) {
		say(Dialog);
	} else if(h >= 20) {
		if(!shab) {
			say(DialogShab);
			s.setInt(fk::eveningGreetingKey(object().name), today);
			shab = true;
		}
	}
}

engine::Routine DialogZanesh::FalseDialog()
{
	co_await engine::WaitSeconds{kShowSeconds};
	show(DialBox, false);
	co_await engine::WaitSeconds{kRestSeconds};
	Show = false;
}

// --- KhordnQaza ---

void KhordnQaza::describe(engine::Fields<KhordnQaza> &fields)
{
	fields.add("food", &KhordnQaza::food);
	fields.add("water", &KhordnQaza::water);
	fields.add("heal", &KhordnQaza::heal);
	fields.add("energy", &KhordnQaza::energy);
	fields.add("Player", &KhordnQaza::Player).required();
	fields.add("zana", &KhordnQaza::zana);
	fields.add("Bache", &KhordnQaza::Bache);
	fields.add("PosP", &KhordnQaza::PosP);
	fields.add("PosZn", &KhordnQaza::PosZn);
	fields.add("PosKid", &KhordnQaza::PosKid);
	fields.add("BlackAnim", &KhordnQaza::BlackAnim);
	fields.add("Btns", &KhordnQaza::Btns);
	fields.add("QazaHa", &KhordnQaza::QazaHa);
	fields.add("QazaBache", &KhordnQaza::QazaBache);
	fields.add("Qza", &KhordnQaza::Qza);
	fields.add("Ab", &KhordnQaza::Ab);
	fields.state("HealStafs", &KhordnQaza::HealStafs);
	fields.state("plyrRig", &KhordnQaza::plyrRig);
	fields.state("Zansh", &KhordnQaza::Zansh);
	fields.state("RftrZan", &KhordnQaza::RftrZan);
	fields.state("RftarKid", &KhordnQaza::RftarKid);
	fields.state("AfterFoodKidCode", &KhordnQaza::AfterFoodKidCode);
	fields.state("Ps", &KhordnQaza::Ps);
	fields.state("Zs", &KhordnQaza::Zs);
	fields.state("Ks", &KhordnQaza::Ks);
	fields.state("kid", &KhordnQaza::kid);
	fields.action("SarMiz", &KhordnQaza::SarMiz);
	fields.action("Beshinan", &KhordnQaza::Beshinan);
	fields.action("SetZ", &KhordnQaza::SetZ);
	fields.action("SedaQaza", &KhordnQaza::SedaQaza);
	fields.action("SedaAb", &KhordnQaza::SedaAb);
	fields.action("Eat", &KhordnQaza::Eat);
	fields.action("AfterMiz", &KhordnQaza::AfterMiz);
	fields.action("OffBlack", &KhordnQaza::OffBlack);
}

engine::Animator *KhordnQaza::anim() const
{
	return get<engine::Animator>();
}

void KhordnQaza::onBegin()
{
	const engine::SaveStore &s = store();
	kid = s.getInt(fk::kKidGrow);
	if(engine::GameObject *player = Player.get()) {
		HealStafs = engine::refTo<PlayerHealthStafs>(player->get<PlayerHealthStafs>());
		plyrRig = engine::refTo<engine::Rigidbody>(player->get<engine::Rigidbody>());
		// Keeps the size without the facing: a scale of −0.8 or 0.8 both give 0.8, so seating can
		// choose the side by the sign alone.
		Ps = std::abs(player->localScale.x);
	}
	// The latter wins if both flags are set.
	if(s.getInt(fk::marriedKey(fk::kAngela)) == 1)
		if(const engine::ObjectRef *wife = engine::entryAt(zana, 0))
			Zansh = *wife;
	if(s.getInt(fk::marriedKey(fk::kAnna)) == 1)
		if(const engine::ObjectRef *wife = engine::entryAt(zana, 1))
			Zansh = *wife;
	if(engine::GameObject *wife = Zansh.get()) {
		RftrZan = engine::refTo<RaftarZanesh>(wife->get<RaftarZanesh>());
		Zs = std::abs(wife->localScale.x);
	}
	if(engine::GameObject *boy = Bache.get()) {
		RftarKid = engine::refTo<RaftarZanesh>(boy->get<RaftarZanesh>());
		AfterFoodKidCode = engine::refTo<KidAfterFood>(boy->get<KidAfterFood>());
		Ks = std::abs(boy->localScale.x);
	}
}

// False without a wife as well as for a sleeping one, which is what lets callers use RftrZan
// unchecked afterwards. It has to give the same answer in Beshinan and AfterMiz, or someone seated
// would be left without colliders.
bool KhordnQaza::wifeAwake() const
{
	const RaftarZanesh *r = RftrZan.get();
	return r && r->bidar;
}

// The boy must also be active in the scene, so a hidden one is not seated.
bool KhordnQaza::kidAwake() const
{
	const RaftarZanesh *r = RftarKid.get();
	return r && r->bidar && r->object().activeInHierarchy();
}

// The animator is enabled before play because OffBlack leaves it disabled after each meal.
void KhordnQaza::SarMiz()
{
	show(BlackAnim, true);
	if(engine::Animator *a = anim()) {
		a->setEnabled(true);
		a->play("Meal");
	}
}

void KhordnQaza::Beshinan()
{
	show(Btns, false);
	if(engine::GameObject *player = Player.get()) {
		player->setWorldPosition(PosP);
		// The frozen body and the disabled capsules hold the player on the seat, free of pushes
		// from the table or the others, until AfterMiz restores both.
		if(engine::Rigidbody *body = plyrRig.get())
			body->frozen = true;
		setSpeedOf(player, 0);
		for(engine::CapsuleCollider *capsule : player->getAll<engine::CapsuleCollider>())
			capsule->setEnabled(false);
		player->localScale = {-Ps, Ps};
	}
	// Before the wedding there is no wife to seat.
	if(wifeAwake()) {
		RaftarZanesh &r = *RftrZan.get();
		r.object().setWorldPosition(PosZn);
		collidersOn(&r.object(), false);
		r.Bshin();
		// With the walker still enabled, its tick would lead her away from the seat towards her
		// next spot.
		r.setEnabled(false);
	}
	if(kidAwake()) {
		RaftarZanesh &r = *RftarKid.get();
		r.object().setWorldPosition(PosKid);
		collidersOn(&r.object(), false);
		r.Bshin();
		r.setEnabled(false);
	}
}

// Equal positive scales turn those seated to the unmirrored side, whichever way they were walking
// before.
void KhordnQaza::SetZ()
{
	if(wifeAwake())
		RftrZan.get()->object().localScale = {Zs, Zs};
	if(kidAwake())
		RftarKid.get()->object().localScale = {Ks, Ks};
}

void KhordnQaza::SedaQaza()
{
	if(engine::AudioSource *sound = Qza.get()) {
		// A slightly different pitch each time keeps repeated bites from sounding identical.
		sound->pitch = pitchBetween(rng(), 0.8f, 1.2f);
		sound->play();
	}
}

void KhordnQaza::SedaAb()
{
	if(engine::AudioSource *sound = Ab.get()) {
		sound->pitch = pitchBetween(rng(), 0.8f, 1.2f);
		sound->play();
	}
}

// Each gain stops at its maximum: food at 90 plus 30 with a maximum of 100 ends at 100. The plates
// are cleared even if the player's stats were not found.
void KhordnQaza::Eat()
{
	if(PlayerHealthStafs *m = HealStafs.get()) {
		m->CurFood = std::min(m->CurFood + static_cast<float>(food), m->MaxFood);
		m->CurWater = std::min(m->CurWater + static_cast<float>(water), m->MaxWater);
		m->Curenrgy = std::min(m->Curenrgy + static_cast<float>(energy), m->MaxEnrgy);
		m->CurHealth = std::min(m->CurHealth + static_cast<float>(heal), m->MaxHealth);
	}
	showAll(QazaHa, false);
	if(kid == 1)
		showAll(QazaBache, false);
}

void KhordnQaza::AfterMiz()
{
	if(engine::GameObject *player = Player.get())
		for(engine::CapsuleCollider *capsule : player->getAll<engine::CapsuleCollider>())
			capsule->setEnabled(true);
	if(engine::Rigidbody *body = plyrRig.get()) {
		body->frozen = false;
		body->freezeRotation = true;
	}
	if(wifeAwake()) {
		RaftarZanesh &r = *RftrZan.get();
		collidersOn(&r.object(), true);
		r.setEnabled(true);
		// Resumes the circuit from spot 4; a circuit with four spots or fewer is sent back to 0 by
		// the walker's next tick.
		r.SpotNum = 4;
	}
	if(kidAwake()) {
		RaftarZanesh &r = *RftarKid.get();
		collidersOn(&r.object(), true);
		// Unlike the wife's, the boy's walker is not enabled again here; KidAfterFood is switched
		// on in its place.
		r.SpotNum = 4;
		if(KidAfterFood *walk = AfterFoodKidCode.get())
			walk->setEnabled(true);
	}
}

void KhordnQaza::OffBlack()
{
	show(Btns, true);
	if(engine::Animator *a = anim())
		a->setEnabled(false);
	show(BlackAnim, false);
}

} // namespace game
