#include "game/core/sleep.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/physics.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "game/core/clock.h"
#include "game/core/contract_ref.h"
#include "game/core/keys.h"
#include "game/core/player_state.h"
#include "game/core/save_position.h"
#include "game/core/vitals.h"

#include <algorithm>

namespace game {

namespace {

// The hour sleeping starts being allowed, and the hour it stops.
constexpr int kBedtimeHour = 18;
constexpr int kMorningHour = 6;
// At this energy or less the player may sleep at any hour.
constexpr float kExhaustedEnergy = 10;
// Health a night heals, when the player is hurt by more than that.
constexpr float kNightHealing = 20;
// Food and water a night costs; a meter left below 1 is emptied.
constexpr float kNightCost = 15;

// The player's eyes: on him or on a part of his looks, or nullptr.
Eyes *findEyes(engine::GameObject &root)
{
	if(Eyes *eyes = root.get<Eyes>())
		return eyes;
	for(engine::GameObject *child : root.children())
		if(Eyes *eyes = findEyes(*child))
			return eyes;
	return nullptr;
}

} // namespace

void Sleep::describe(engine::Fields<Sleep> &fields)
{
	fields.add("lvlName", &Sleep::lvlName).required();
	fields.add("loadingscene", &Sleep::loadingscene);
	fields.add("ShowTxt", &Sleep::ShowTxt);
	fields.add("Home", &Sleep::Home);
	fields.add("btn", &Sleep::btn);
	fields.add("Pos", &Sleep::Pos);
	fields.add("plyr", &Sleep::plyr);
	fields.add("shock", &Sleep::shock);
	fields.add("horseMorning", &Sleep::horseMorning);
	fields.add("dogMorning", &Sleep::dogMorning);
	fields.state("CurentDay", &Sleep::CurentDay);
	fields.state("sleeping", &Sleep::sleeping);
	fields.state("clock", &Sleep::clock);
	fields.state("vitals", &Sleep::vitals);
	fields.state("positionKeeper", &Sleep::positionKeeper);
	fields.action("SleepBTN", &Sleep::SleepBTN);
}

void Sleep::onBegin()
{
	clock = engine::refTo<Clock>(scene().findComponent<Clock>(true));
	vitals = contractRef(findVitals(scene(), player()));
	positionKeeper = engine::refTo<SavePosition>(scene().findComponent<SavePosition>(true));
}

void Sleep::SleepBTN()
{
	if(sleeping)
		return; // one night per sleep, however often the button is pressed
	const engine::SaveStore &s = store();
	const int hours = s.getInt(core_keys::kHours);
	const bool night = hours >= kBedtimeHour || hours < kMorningHour;
	if(!night && s.getFloat(core_keys::kCurEnergy) > kExhaustedEnergy) {
		if(ShowTxt)
			scene().instantiate(ShowTxt, engine::Vec3{0, 0, 0});
		return;
	}
	sleeping = true;
	// The day that is ending. After the clock's own 05:59 change that day is already over.
	CurentDay = s.getInt(core_keys::kDay);
	if(Clock *c = clock.get()) {
		if(c->loadshode)
			--CurentDay;
		// This sleep is tonight's day change: the clock must not add its own while the player lies down.
		c->loadshode = true;
	}
	routines().start("LevelCo", LevelCo());
}

engine::Routine Sleep::LevelCo()
{
	if(Home) {
		lieDown();
		co_await engine::WaitSeconds{kLieDownSeconds};
		dayChange();
	} else {
		dayChange();
		co_await engine::WaitSeconds{kAwayBedSeconds};
	}
	sceneChange();
	// A named awaiter: g++ 12 frees a temporary one twice when the scene change destroys this frame.
	engine::WaitLoad loaded{engine().loadSceneAsync(lvlName)};
	co_await loaded;
}

void Sleep::lieDown()
{
	if(engine::GameObject *button = btn.get())
		button->setActive(false);
	if(engine::GameObject *p = player()) {
		if(engine::GameObject *bed = Pos.get())
			p->setWorldPosition(bed->worldPosition().xy());
		if(Eyes *eyes = findEyes(*p))
			eyes->shutForGood();
		if(engine::Rigidbody *body = p->get<engine::Rigidbody>()) {
			body->setVelocity(engine::Vec2{});
			body->frozen = true;
			body->freezeRotation = true;
		}
		if(engine::Animator *anim = p->get<engine::Animator>())
			anim->setFloat("speed", 0);
	}
	if(engine::GameObject *hidden = shock.get())
		hidden->setActive(false);
	if(engine::AudioSource *sound = get<engine::AudioSource>(); sound && !sound->clip.empty())
		sound->play();
}

void Sleep::dayChange()
{
	if(engine::GameObject *screen = loadingscene.get())
		screen->setActive(true);
	if(Clock *c = clock.get()) {
		c->hours = kMorningHour;
		c->mins = 0;
	}
	engine::SaveStore &s = store();
	s.setInt(core_keys::kDay, CurentDay + 1);
	s.requestBackup(); // each new day keeps a copy of the save
	s.setInt(core_keys::kHours, kMorningHour);
	s.setInt(core_keys::kMins, 0);

	Vitals *m = vitals.get();
	if(!m)
		return;
	m->setMeter(Meter::Energy, m->maximum(Meter::Energy));
	if(m->meter(Meter::Health) < m->maximum(Meter::Health) - kNightHealing)
		m->setMeter(Meter::Health, m->meter(Meter::Health) + kNightHealing);
	auto spend = [m](Meter which) {
		float left = m->meter(which) - kNightCost;
		if(left < 1)
			left = 0;
		m->setMeter(which, left);
	};
	spend(Meter::Food);
	spend(Meter::Water);
	m->saveMeters();
}

void Sleep::sceneChange()
{
	engine::SaveStore &s = store();
	SavePosition *keeper = positionKeeper.get();
	if(s.getInt(core_keys::kHorse) == 1) {
		if(keeper)
			keeper->setEnabled(false);
		s.setFloat(core_keys::kHorseX, horseMorning.x);
		s.setFloat(core_keys::kHorseY, horseMorning.y);
	}
	if(s.getInt(core_keys::kDog) == 1) {
		if(keeper)
			keeper->setEnabled(false);
		s.setFloat(core_keys::kDogX, dogMorning.x);
		s.setFloat(core_keys::kDogY, dogMorning.y);
		s.setInt(core_keys::kDogDead, 0);
	}
}

engine::GameObject *Sleep::player() const
{
	if(engine::GameObject *p = plyr.get())
		return p;
	return scene().findByTag("Player");
}

} // namespace game
