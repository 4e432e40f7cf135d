/*
 * Carries the barns' saved state into the scene and runs feeding, milking and shearing during
 * play. At load the onBegin methods read counts and day stamps from the save store and set up
 * animals, troughs and wool to match. In play the reach components remember the trough or animal
 * in contact, and their button calls put, doshidan or PashmZani on it, which save what a later
 * load reads. Cows and sheep judge the day only in onBegin, so a new day reaches them with the
 * next load.
 */
#include "game/ranch/barn.h"

#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui.h"
#include "game/core/experience.h"
#include "game/core/wander.h"
#include "game/ranch/keys.h"

namespace game {

namespace {

// Experience for a filled trough, a milking and a shearing.
constexpr int kFeedXp = 2;
constexpr int kMilkXp = 8;
constexpr int kShearXp = 8;
// The udder of a cow without milk.
constexpr engine::Vec2 kEmptyUdder{1, 0.35f};
// Wander speed of an animal walking again after milking or shearing.
constexpr float kWalkAgain = 3;
// Days counted after shearing beyond which the wool is back.
constexpr int kWoolDays = 3;

void setWander(engine::GameObject &animal, float speed)
{
	if(auto *w = animal.get<Wandering>())
		w->setWanderSpeed(speed);
}

// The day stamp of an animal's trough (0 without one).
int troughDay(engine::SaveStore &store, const engine::ObjectRef &trough)
{
	const engine::GameObject *t = trough.get();
	return t ? store.getInt(ranch_keys::feedDayKey(t->name)) : 0;
}

template <class T>
T *componentOf(engine::Scene &scene, const engine::Contact &contact)
{
	engine::GameObject *o = scene.resolve(contact.other);
	return o ? o->get<T>() : nullptr;
}

} // namespace

void BarnManager::describe(engine::Fields<BarnManager> &fields)
{
	fields.add("Gav", &BarnManager::Gav);
	fields.add("adad", &BarnManager::adad);
}

void BarnManager::onBegin()
{
	// Only switches the cow on, never off, so the scene has to keep the cow of a slot not yet
	// owned inactive.
	if(store().getInt(ranch_keys::kGav) >= adad)
		engine::setActive(Gav, true);
}

void ManageBarn2::describe(engine::Fields<ManageBarn2> &fields)
{
	fields.add("Heyvon", &ManageBarn2::Heyvon).required();
	fields.add("HeyvonOYonjash", &ManageBarn2::HeyvonOYonjash);
}

void ManageBarn2::onBegin()
{
	// The index is compared with the count itself because element 0 belongs to the barn: with 2
	// owned, elements 0, 1 and 2 come on; with none owned, just element 0.
	const long long owned = store().getInt(Heyvon);
	for(std::size_t i = 0; i < HeyvonOYonjash.size(); ++i)
		if(owned >= static_cast<long long>(i))
			engine::setActive(HeyvonOYonjash[i], true);
}

void PutFeeder::describe(engine::Fields<PutFeeder> &fields)
{
	fields.namesSavedKeys();
	fields.add("yonje", &PutFeeder::yonje);
	fields.add("YonjeObjct", &PutFeeder::YonjeObjct);
	fields.add("Empty", &PutFeeder::Empty);
	fields.action("put", &PutFeeder::put);
}

bool PutFeeder::filled() const
{
	// The feed object's own active flag decides when there is one, so the scene must start with
	// the feed inactive or put would refuse the trough.
	if(const engine::GameObject *feed = YonjeObjct.get())
		return feed->activeSelf();
	// With no feed to show, the day stamp tells.
	return store().getInt(ranch_keys::feedDayKey(object().name)) == store().getInt(ranch_keys::kDay);
}

void PutFeeder::showFed()
{
	engine::setActive(YonjeObjct, true);
	if(auto *box = get<engine::BoxCollider>())
		box->setEnabled(false);
}

void PutFeeder::onBegin()
{
	if(store().getInt(ranch_keys::feedDayKey(object().name)) == store().getInt(ranch_keys::kDay))
		showFed();
}

void PutFeeder::put()
{
	if(filled())
		return; // once a day
	engine::SaveStore &s = store();
	const char *feed = yonje ? ranch_keys::kYonje : ranch_keys::kDon;
	// Nothing has changed before this test, so a trough without stock stays unfilled and can be
	// tried again once there is feed.
	if(s.getInt(feed) <= 0) {
		if(Empty)
			scene().instantiate(Empty, engine::Vec3{});
		return;
	}
	showFed();
	// Keeps the trough full on a reload today, and is the day the animal's onBegin looks at later.
	// On day 5 with 3 portions in stock, this leaves stamp 5 and stock 2.
	s.setInt(ranch_keys::feedDayKey(object().name), s.getInt(ranch_keys::kDay));
	s.addInt(feed, -1);
	addExperience(scene(), kFeedXp);
}

void FeederBtn::describe(engine::Fields<FeederBtn> &fields)
{
	fields.add("btn", &FeederBtn::btn);
	fields.state("YonjeCod", &FeederBtn::YonjeCod);
	fields.action("QazaBzar", &FeederBtn::QazaBzar);
}

void FeederBtn::onAreaStay(const engine::Contact &contact)
{
	if(contact.otherTag != "Feeder")
		return;
	PutFeeder *trough = componentOf<PutFeeder>(scene(), contact);
	if(!trough)
		return;
	YonjeCod = engine::refTo<PutFeeder>(trough);
	engine::setActive(btn, true);
}

void FeederBtn::onAreaExit(const engine::Contact &contact)
{
	if(contact.otherTag != "Feeder")
		return;
	YonjeCod = {};
	engine::setActive(btn, false);
}

void FeederBtn::QazaBzar()
{
	if(PutFeeder *trough = YonjeCod.get())
		trough->put();
}

void AoutoFeeder::describe(engine::Fields<AoutoFeeder> &fields)
{
	fields.add("putCode", &AoutoFeeder::putCode);
	fields.action("Aoutmat", &AoutoFeeder::Aoutmat);
}

void AoutoFeeder::Aoutmat()
{
	for(const engine::Ref<PutFeeder> &ref : putCode) {
		PutFeeder *trough = ref.get();
		if(!trough)
			continue;
		// A barn stands when the trough's parent is active in the scene; the trough's own state
		// counts only without a parent. put still makes its own checks: with 2 portions left for
		// three unfilled troughs of one feed, the first two in the list are filled and the third
		// brings up its Empty template.
		const engine::GameObject *parent = trough->object().parent();
		if(parent ? parent->activeInHierarchy() : trough->object().activeInHierarchy())
			trough->put();
	}
}

void GetMilk::describe(engine::Fields<GetMilk> &fields)
{
	fields.namesSavedKeys();
	fields.add("yonje", &GetMilk::yonje);
	fields.add("Mame", &GetMilk::Mame);
	fields.add("shir", &GetMilk::shir);
	fields.add("pos", &GetMilk::pos);
	fields.state("Milked", &GetMilk::Milked);
	fields.state("shirObjct", &GetMilk::shirObjct);
	fields.state("milkbtnCod", &GetMilk::milkbtnCod);
	fields.action("doshidan", &GetMilk::doshidan);
}

void GetMilk::emptyUdder()
{
	if(engine::GameObject *udder = Mame.get())
		udder->localScale = kEmptyUdder;
}

void GetMilk::onBegin()
{
	milkbtnCod = engine::refTo<MilkBtn>(scene().findComponent<MilkBtn>(true));
	engine::SaveStore &s = store();
	const int day = s.getInt(ranch_keys::kDay);
	const std::string &name = object().name;
	// A trough filled today also passes, so feeding again does not cost the cow milk it already
	// has. On day 5 a trough stamp of 4 passes (4 + 1 >= 5) and 3 fails. The dry stamp keeps a
	// late feeding from counting at once: a cow found dry on day 5 and fed that day would pass on
	// a reload, but its dry day is already 5. The sum is widened so a stamp at the int limit does
	// not wrap.
	const bool hasMilk = s.getInt(ranch_keys::milkedDayKey(name)) != day &&
	                     static_cast<long long>(troughDay(s, yonje)) + 1 >= day &&
	                     s.getInt(ranch_keys::dryDayKey(name)) != day;
	if(hasMilk)
		return;
	Milked = true;
	emptyUdder();
	s.setInt(ranch_keys::dryDayKey(name), day);
}

void GetMilk::doshidan()
{
	if(Milked)
		return;
	// The routine reads shirObjct only after its first one-second wait, so it can be started
	// before the milk is made below.
	routines().start("timetowait", timetowait());
	if(MilkBtn *b = milkbtnCod.get())
		b->hide();
	const engine::GameObject *at = pos.get() ? pos.get() : &object();
	if(shir)
		shirObjct = engine::refTo(scene().instantiate(shir, at->worldPosition()));
	Milked = true;
	emptyUdder();
	store().setInt(ranch_keys::milkedDayKey(object().name), store().getInt(ranch_keys::kDay));
	addExperience(scene(), kMilkXp);
}

// Holds the animal for 2 seconds in all, with the milk's collider switched on halfway if the milk
// still exists. Afterwards the speed is set to kWalkAgain, whatever it was before.
engine::Routine GetMilk::timetowait()
{
	setWander(object(), 0);
	co_await engine::WaitSeconds{1};
	if(engine::GameObject *milk = shirObjct.get())
		if(auto *box = milk->get<engine::BoxCollider>())
			box->setEnabled(true); // it can be picked up now
	co_await engine::WaitSeconds{1};
	setWander(object(), kWalkAgain);
}

void SheepHarvst::describe(engine::Fields<SheepHarvst> &fields)
{
	fields.namesSavedKeys();
	fields.add("yonje", &SheepHarvst::yonje);
	fields.add("Pashm", &SheepHarvst::Pashm);
	fields.add("PashmPrfb", &SheepHarvst::PashmPrfb);
	fields.state("Pashmed", &SheepHarvst::Pashmed);
	fields.state("milkbtnCod", &SheepHarvst::milkbtnCod);
	fields.action("PashmZani", &SheepHarvst::PashmZani);
}

void SheepHarvst::onBegin()
{
	milkbtnCod = engine::refTo<MilkBtn>(scene().findComponent<MilkBtn>(true));
	engine::SaveStore &s = store();
	const int day = s.getInt(ranch_keys::kDay);
	const std::string &name = object().name;
	const std::string shorn = ranch_keys::shornKey(name);
	const std::string days = ranch_keys::woolDaysKey(name);
	const std::string counted = ranch_keys::countedDayKey(name);
	if(s.getInt(shorn) == 1 &&
	   (static_cast<long long>(troughDay(s, yonje)) + 1 == day || s.getInt(counted) < day)) {
		s.setInt(counted, day);
		s.addInt(days, 1);
	}
	// Counting comes first, so the load that brings the count to 4 also brings the wool back: 3 >
	// 3 is false, 4 > 3 is true. Clearing the shorn flag here makes the test below leave the wool
	// showing and Pashmed false.
	if(s.getInt(days) > kWoolDays) {
		s.setInt(shorn, 0);
		s.setInt(days, 0);
	}
	if(s.getInt(shorn) == 1) {
		engine::setActive(Pashm, false);
		Pashmed = true;
	}
}

void SheepHarvst::PashmZani()
{
	if(Pashmed)
		return;
	routines().start("timetowait", timetowait());
	if(MilkBtn *b = milkbtnCod.get())
		b->hide();
	if(PashmPrfb)
		scene().instantiate(PashmPrfb, object().worldPosition());
	Pashmed = true;
	engine::setActive(Pashm, false);
	store().setInt(ranch_keys::shornKey(object().name), 1);
	addExperience(scene(), kShearXp);
}

engine::Routine SheepHarvst::timetowait()
{
	setWander(object(), 0);
	co_await engine::WaitSeconds{2};
	setWander(object(), kWalkAgain);
}

void MilkBtn::describe(engine::Fields<MilkBtn> &fields)
{
	fields.add("btn", &MilkBtn::btn);
	fields.state("MilkCode", &MilkBtn::MilkCode);
	fields.state("ShepCode", &MilkBtn::ShepCode);
	fields.state("Gav", &MilkBtn::Gav);
	fields.state("Gos", &MilkBtn::Gos);
	fields.action("Bedosh", &MilkBtn::Bedosh);
}

void MilkBtn::hide()
{
	engine::setActive(btn, false);
}

void MilkBtn::onAreaStay(const engine::Contact &contact)
{
	if(contact.otherTag == "Cow") {
		GetMilk *cow = componentOf<GetMilk>(scene(), contact);
		if(!cow)
			return;
		MilkCode = engine::refTo<GetMilk>(cow);
		if(cow->Milked) {
			hide();
		} else {
			engine::setActive(btn, true);
			// Stays set after the milking until a cow leaves reach; a further press then ends at
			// doshidan's own check of Milked.
			Gav = true;
		}
	} else if(contact.otherTag == "Sheep") {
		SheepHarvst *sheep = componentOf<SheepHarvst>(scene(), contact);
		if(!sheep)
			return;
		ShepCode = engine::refTo<SheepHarvst>(sheep);
		if(sheep->Pashmed) {
			hide();
		} else {
			engine::setActive(btn, true);
			Gos = true;
		}
	}
}

void MilkBtn::onAreaExit(const engine::Contact &contact)
{
	if(contact.otherTag == "Cow") {
		MilkCode = {};
		Gav = false;
		hide();
	} else if(contact.otherTag == "Sheep") {
		ShepCode = {};
		Gos = false;
		hide();
	}
}

void MilkBtn::Bedosh()
{
	// The two tests are independent, so with an unmilked cow and an unshorn sheep both in reach
	// one press milks and shears.
	if(Gav)
		if(GetMilk *cow = MilkCode.get())
			cow->doshidan();
	if(Gos)
		if(SheepHarvst *sheep = ShepCode.get())
			sheep->PashmZani();
}

void SaqfBarn::describe(engine::Fields<SaqfBarn> &fields)
{
	fields.state("roof", &SaqfBarn::roof);
}

void SaqfBarn::onCreate()
{
	roof = engine::refTo<engine::Sprite>(get<engine::Sprite>());
}

void SaqfBarn::onAreaEnter(const engine::Contact &contact)
{
	// Only the sprite goes off; the object stays active, so it can still be told of the player
	// leaving and show the roof again.
	if(contact.otherTag == "Player")
		if(engine::Sprite *s = roof.get())
			s->setEnabled(false);
}

void SaqfBarn::onAreaExit(const engine::Contact &contact)
{
	if(contact.otherTag == "Player")
		if(engine::Sprite *s = roof.get())
			s->setEnabled(true);
}

} // namespace game
