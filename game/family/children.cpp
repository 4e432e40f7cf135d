/*
 * Takes the child from counted days to birth, crib and boy, mostly at scene start, where each
 * onBegin reads the save and shows, hides, scales or tints objects. BabyCutMan stores kKidBorn
 * during the birth, and bachebaql and KidGrow read it at their own start, so they react from the
 * next start on. Both day counters store the last day they counted, which keeps a day from
 * counting twice. KhabBaby and KidAfterFood work by the tick instead, one following the clock, the
 * other walking the boy until his routine takes over.
 */
#include "game/family/children.h"

#include "engine/anim/animator.h"
#include "engine/core/bounded.h"
#include "engine/core/rng.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "game/core/clock.h"
#include "game/family/keys.h"
#include "game/family/wife.h"
#include "game/player/animation_float.h"
#include "game/player/looks.h"

#include <cmath>

namespace game {

namespace fk = family_keys;

namespace {

void show(const engine::ObjectRef &ref, bool on = true)
{
	engine::setActive(ref, on);
}

bool married(const engine::SaveStore &s)
{
	return s.getInt(fk::marriedKey(fk::kAngela)) == 1 || s.getInt(fk::marriedKey(fk::kAnna)) == 1;
}

} // namespace

// --- BabyCutMan ---

void BabyCutMan::describe(engine::Fields<BabyCutMan> &fields)
{
	fields.add("DefCam", &BabyCutMan::DefCam);
	fields.add("Ui", &BabyCutMan::Ui);
	fields.add("CutScene", &BabyCutMan::CutScene);
	fields.state("BabyDays", &BabyCutMan::BabyDays);
	fields.state("BabyCurDay", &BabyCutMan::BabyCurDay);
	fields.state("Day", &BabyCutMan::Day);
	fields.state("Home", &BabyCutMan::Home);
	fields.state("saat", &BabyCutMan::saat);
}

void BabyCutMan::onBegin()
{
	engine::SaveStore &s = store();
	BabyDays = s.getInt(fk::kBabyDayCount);
	Day = s.getInt(fk::kDay);
	BabyCurDay = s.getInt(fk::kCurBabyDay);
	Home = s.getInt(fk::kHome);
	saat = s.getInt(fk::kHours);
	// With Day 5 and BabyCurDay 5 nothing happens, so coming back on the same day adds nothing. It
	// also delays the birth: the start that raises the count from 6 to 7 stores today, and only a
	// later day gets past this test.
	if(BabyCurDay >= Day || Home < fk::kBirthStage)
		return;
	if(BabyDays < kDaysToBirth) {
		// An unmarried day is not stored as counted, so a start later that day, after a wedding,
		// can still count it.
		if(married(s)) {
			s.addInt(fk::kBabyDayCount, 1);
			s.setInt(fk::kCurBabyDay, Day);
		}
		destroy();
		return;
	}
	if(s.getInt(fk::kKidBorn) == 1) {
		destroy();
		return;
	}
	// Outside these hours nothing is written, so another start inside them gets a new chance. The
	// hour is a whole number, so 15 covers everything up to 15:59.
	if(saat >= kFirstHour && saat <= kLastHour)
		routines().start("StartCut", StartCut());
}

engine::Routine BabyCutMan::StartCut()
{
	co_await engine::WaitSeconds{kStartDelay};
	show(DefCam, false);
	show(Ui, false);
	show(CutScene, true);
	// The flag is stored as the cut-scene starts, not when it ends, so leaving halfway does not
	// bring the birth a second time.
	store().setInt(fk::kKidBorn, 1);
	routines().start("EndCut", EndCut());
}

engine::Routine BabyCutMan::EndCut()
{
	co_await engine::WaitSeconds{kCutSeconds};
	// The cut-scene has a camera of its own: it goes before the normal one comes back.
	show(CutScene, false);
	show(DefCam, true);
	show(Ui, true);
	destroy();
}

// --- bachebaql ---

void bachebaql::describe(engine::Fields<bachebaql> &fields)
{
	fields.add("bachetkht", &bachebaql::bachetkht);
	fields.state("kid", &bachebaql::kid);
}

void bachebaql::onBegin()
{
	kid = store().getInt(fk::kKidBorn);
	if(kid == 1)
		show(bachetkht);
}

// --- KhabBaby ---

void KhabBaby::describe(engine::Fields<KhabBaby> &fields)
{
	fields.add("qalb", &KhabBaby::qalb);
	fields.add("Seda", &KhabBaby::Seda);
	fields.state("saat", &KhabBaby::saat);
	fields.state("pelk", &KhabBaby::pelk);
	fields.state("Khabe", &KhabBaby::Khabe);
}

void KhabBaby::onBegin()
{
	saat = engine::refTo<Clock>(scene().findComponent<Clock>(true));
	game::pelk *eyes = get<game::pelk>();
	// Eyes on the baby's own object win; otherwise the first child that has them is taken and
	// later children are passed over.
	for(engine::GameObject *child : object().children())
		if(!eyes)
			eyes = child->get<game::pelk>();
	pelk = engine::refTo<game::pelk>(eyes);
}

void KhabBaby::onTick()
{
	const int h = hourNow(saat, store());
	// Both limits count as awake: at 18 the baby is still up, at 19 and at 7 he sleeps.
	const bool asleep = h < 8 || h > 18;
	game::pelk *eyes = pelk.get();
	// Khabe holds the state of the last tick, so the eyes are touched only when it changes. It
	// starts false, so a scene begun at night shuts them on the first tick.
	if(asleep && !Khabe) {
		if(eyes)
			eyes->shutForGood();
		Khabe = true;
	} else if(!asleep && Khabe) {
		if(eyes) {
			eyes->Dead = false;
			eyes->Shoro();
		}
		Khabe = false;
	}
}

void KhabBaby::onAreaEnter(const engine::Contact &contact)
{
	if(contact.otherTag != "Player" || Khabe)
		return;
	engine::GameObject *heart = qalb.get();
	// While the heart is still showing, a new entry neither restarts the sound nor changes its
	// pitch; the heart has to be switched off before it can appear again.
	if(!heart || heart->activeSelf())
		return;
	heart->setActive(true);
	if(engine::AudioSource *sound = Seda.get()) {
		sound->pitch = rng().range(0.9f, 1.1f);
		sound->play();
	}
}

// --- KidEyes ---

void KidEyes::describe(engine::Fields<KidEyes> &fields)
{
	fields.add("BaseEye", &KidEyes::BaseEye);
	fields.add("AnglaEye", &KidEyes::AnglaEye);
	fields.add("AnnaEye", &KidEyes::AnnaEye);
}

void KidEyes::onBegin()
{
	engine::Sprite *eyes = BaseEye.get();
	if(!eyes)
		return;
	const engine::SaveStore &s = store();
	// Angela's flag is tested first and decides if both are set; with neither set the renderer
	// keeps its sprite.
	if(s.getInt(fk::marriedKey(fk::kAngela)) == 1)
		eyes->sprite = AnglaEye;
	else if(s.getInt(fk::marriedKey(fk::kAnna)) == 1)
		eyes->sprite = AnnaEye;
}

// --- KidGrow ---

void KidGrow::describe(engine::Fields<KidGrow> &fields)
{
	fields.add("Takht", &KidGrow::Takht);
	fields.add("BabyTkht", &KidGrow::BabyTkht);
	fields.add("Baby", &KidGrow::Baby);
	fields.add("Kid", &KidGrow::Kid);
	fields.state("KidDays", &KidGrow::KidDays);
	fields.state("day", &KidGrow::day);
	fields.state("curDay", &KidGrow::curDay);
}

void KidGrow::onBegin()
{
	engine::SaveStore &s = store();
	KidDays = s.getInt(fk::kKidDayCount);
	day = s.getInt(fk::kDay);
	curDay = s.getInt(fk::kCurKidGrowDay);
	// Once six days are reached the counting is skipped and every start goes straight to the swap
	// below, which sets the same flag and objects again.
	if(KidDays < kDaysToGrow) {
		if(curDay >= day)
			return;
		if(s.getInt(fk::kKidBorn) == 1) {
			// The new count is used at once: 5 becomes 6, passes the next test, and the boy
			// appears in this same start rather than a day later.
			KidDays = s.addInt(fk::kKidDayCount, 1);
			s.setInt(fk::kCurKidGrowDay, day);
		}
		if(KidDays < kDaysToGrow)
			return;
	}
	s.setInt(fk::kKidGrow, 1);
	show(Takht);
	show(Kid);
	show(BabyTkht, false);
	show(Baby, false);
}

// --- KidSize ---

void KidSize::describe(engine::Fields<KidSize> &fields)
{
	fields.add("kid", &KidSize::kid);
	fields.state("newZ", &KidSize::newZ);
	fields.state("lvl", &KidSize::lvl);
	fields.state("codeCharkhesh", &KidSize::codeCharkhesh);
}

void KidSize::onBegin()
{
	lvl = store().getInt(fk::kBoyLevel);
	if(lvl > 2)
		newZ = kTall;
	// The negative x mirrors the picture: above level 2 the scale is -0.2 by 0.2, otherwise -0.19
	// by 0.19.
	object().localScale = {-newZ, newZ};
	codeCharkhesh = engine::refTo<animationFloat>(get<animationFloat>());
	if(kid)
		routines().start("setSize", setSize());
}

engine::Routine KidSize::setSize()
{
	// The facing component gets the size half a second after the start, and is looked up after the
	// wait because it may be gone by then.
	co_await engine::WaitSeconds{0.5};
	if(animationFloat *facing = codeCharkhesh.get())
		facing->z = newZ;
}

// --- KidAfterFood ---

void KidAfterFood::describe(engine::Fields<KidAfterFood> &fields)
{
	fields.add("MoveSpots", &KidAfterFood::MoveSpots);
	fields.add("Speed", &KidAfterFood::Speed).atLeast(0);
	fields.state("SpotNum", &KidAfterFood::SpotNum);
	fields.state("MoveCode", &KidAfterFood::MoveCode);
}

void KidAfterFood::onBegin()
{
	MoveCode = engine::refTo<RaftarZanesh>(get<RaftarZanesh>());
}

void KidAfterFood::onTick()
{
	// Ends the walk: the index goes back to the first spot for the next time, the routine is
	// switched on and this component switches itself off.
	auto handBack = [this] {
		SpotNum = 0;
		if(RaftarZanesh *routine = MoveCode.get())
			routine->setEnabled(true);
		setEnabled(false);
	};
	// An empty list ends here on the first tick, before anything is indexed.
	if(SpotNum < 0 || static_cast<std::size_t>(SpotNum) >= MoveSpots.size()) {
		handBack();
		return;
	}
	const engine::Vec2 to = MoveSpots[static_cast<std::size_t>(SpotNum)];
	const engine::Vec3 at = object().worldPosition();
	const float dx = to.x - at.x, dy = to.y - at.y;
	const float dist = std::sqrt(dx * dx + dy * dy);
	const float step = Speed * time().dt;
	// A step that covers the remaining distance lands exactly on the spot instead of overshooting.
	// It also keeps the division below from a zero distance. Otherwise the step is split by
	// direction: 3 across and 4 up with a step of 0.1 moves 0.06 and 0.08.
	if(dist <= step)
		object().setWorldPosition(to);
	else
		object().setWorldPosition(engine::Vec2{at.x + dx / dist * step, at.y + dy / dist * step});
	if(auto *a = get<engine::Animator>())
		a->setFloat("speed", 1);
	const engine::Vec3 now = object().worldPosition();
	// Arrival is judged on each axis separately, so the tolerance is a square around the spot.
	// Walking to the next spot begins on the next tick.
	if(std::abs(now.x - to.x) <= RaftarZanesh::kNear && std::abs(now.y - to.y) <= RaftarZanesh::kNear) {
		SpotNum += 1;
		if(static_cast<std::size_t>(SpotNum) >= MoveSpots.size())
			handBack();
	}
}

// --- RngPostKid ---

void RngPostKid::describe(engine::Fields<RngPostKid> &fields)
{
	fields.add("Parts", &RngPostKid::Parts);
	fields.add("colors", &RngPostKid::colors);
	fields.add("save", &RngPostKid::save).required();
	fields.state("index", &RngPostKid::index);
}

void RngPostKid::onBegin()
{
	index = store().getInt(save);
	// A saved index outside the list (a damaged save) leaves the renderers as they are.
	const engine::Color *color = engine::entryAt(colors, index);
	if(!color)
		return;
	// One index colours all the parts alike; a part whose renderer is missing is passed over
	// without stopping the rest.
	for(const engine::Ref<engine::Sprite> &part : Parts)
		if(engine::Sprite *sprite = part.get())
			sprite->color = *color;
}

} // namespace game
