/*
 * Runs a catching game out of falling objects, saved counters and one steered body. Spawner
 * routines copy templates in at the top of the screen, and each copy works out its own effect when
 * it touches something tagged "Player" or "tree". A catch adds to the saved score or calls into
 * MiveKhorMovement, which holds the speed and double-score state. Whether the run is over is read
 * from the game-over panel, so Dead() and RevivePlyr() switch the run by switching that panel.
 */
#include "game/minigames/fruit_catcher.h"

#include "engine/anim/animator.h"
#include "engine/core/rng.h"
#include "engine/fx/particle_emitter.h"
#include "engine/physics/physics.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "engine/ui/screen.h"
#include "game/core/experience.h"
#include "game/minigames/keys.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kRed{1, 0, 0, 1};
// A push of the stick or the move keys past this counts as holding that button.
constexpr float kStickHold = 0.5f;

// A copy of one of `list`'s templates, drawn uniformly, at the top of the screen at a random x.
void dropOne(engine::Component &from, const std::vector<engine::TemplateRef> &list)
{
	if(list.empty())
		return;
	const engine::TemplateRef &pick =
	    list[static_cast<std::size_t>(from.rng().range(0, static_cast<int>(list.size()) - 1))];
	if(!pick)
		return;
	const float x = from.rng().range(kFallLeft, kFallRight);
	from.scene().instantiate(pick, engine::Vec3{x, kFallTop, 0});
}

// The burst `tmpl` where `o` is, and `o` gone.
void burstAndGo(engine::Component &c, const engine::TemplateRef &tmpl)
{
	engine::GameObject &o = c.object();
	if(tmpl)
		c.scene().instantiate(tmpl, o.worldPosition());
	o.destroy();
}

// The fruit-eater a contact touched, else the one found at start.
MiveKhorMovement *touched(const engine::Contact &contact, const engine::Ref<MiveKhorMovement> &found)
{
	// The touched object comes first; `found` covers a contact without the component. Both can
	// fail, so callers test for null.
	if(engine::GameObject *o = engine::resolveObject(contact.other))
		if(auto *m = o->get<MiveKhorMovement>())
			return m;
	return found.get();
}

// Starts a routine under `name` in place of any running under it, so one runs however often it starts.
void runAlone(engine::Component &c, const char *name, engine::Routine routine)
{
	c.routines().stop(name);
	c.routines().start(name, std::move(routine));
}

engine::Ref<MiveKhorMovement> findMover(const engine::Scene &scene)
{
	return engine::refTo<MiveKhorMovement>(scene.findComponent<MiveKhorMovement>(true));
}

} // namespace

void MiveKhorMovement::describe(engine::Fields<MiveKhorMovement> &fields)
{
	fields.add("speed", &MiveKhorMovement::speed).atLeast(0);
	fields.add("GameOver", &MiveKhorMovement::GameOver).required();
	fields.add("Spawner", &MiveKhorMovement::Spawner).required();
	fields.add("mivespawner", &MiveKhorMovement::mivespawner);
	fields.add("spelspawn", &MiveKhorMovement::spelspawn);
	fields.add("chobspawner", &MiveKhorMovement::chobspawner);
	fields.add("Ad", &MiveKhorMovement::Ad);
	fields.add("req", &MiveKhorMovement::req);
	fields.add("SpeedPartcl", &MiveKhorMovement::SpeedPartcl);
	fields.add("yopspartcle", &MiveKhorMovement::yopspartcle);
	fields.add("doublepartcl", &MiveKhorMovement::doublepartcl);
	fields.state("speedAsli", &MiveKhorMovement::speedAsli);
	fields.state("DownBtnLft", &MiveKhorMovement::DownBtnLft);
	fields.state("DownBtnRight", &MiveKhorMovement::DownBtnRight);
	fields.state("doubleScorebool", &MiveKhorMovement::doubleScorebool);
	fields.state("ReviveInt", &MiveKhorMovement::ReviveInt);
	fields.action("MoveLftDown", &MiveKhorMovement::MoveLftDown);
	fields.action("MoveLftUp", &MiveKhorMovement::MoveLftUp);
	fields.action("MoveRightDown", &MiveKhorMovement::MoveRightDown);
	fields.action("MoveRightUp", &MiveKhorMovement::MoveRightUp);
	fields.action("speedUp", &MiveKhorMovement::speedUp);
	fields.action("speedDown", &MiveKhorMovement::speedDown);
	fields.action("doubleScoree", &MiveKhorMovement::doubleScoree);
	fields.action("Dead", &MiveKhorMovement::Dead);
	fields.action("RevivePlyr", &MiveKhorMovement::RevivePlyr);
}

engine::Animator *MiveKhorMovement::anim() const
{
	return get<engine::Animator>();
}
engine::Rigidbody *MiveKhorMovement::body() const
{
	return get<engine::Rigidbody>();
}

// A missing panel reads as a run still going. Steering, scoring, Dead() and RevivePlyr() all ask
// this, so there is no second flag to keep in step.
bool MiveKhorMovement::ended() const
{
	const engine::GameObject *panel = GameOver.get();
	return panel && panel->activeInHierarchy();
}

void MiveKhorMovement::onBegin()
{
	engine().setTimeScale(1);
	// Must be taken before a spell changes `speed`, because SpeedUpTime() and SpeedDownTime()
	// write this value back.
	speedAsli = speed;
	engine().targetFrameRate = 60;
	setS(1);
}

void MiveKhorMovement::onTick()
{
	bool right = DownBtnRight;
	bool left = DownBtnLft;
	// The move keys and the stick hold the buttons too, while no panel is open over the game.
	const engine::ScreenStack *screens = engine::ui::screensOf(scene());
	if(!screens || !screens->top()) {
		const float push = engine().input.move().x;
		right = right || push > kStickHold;
		left = left || push < -kStickHold;
	}
	if(ended())
		right = left = false;
	const float x = object().worldPosition().x;
	// Set afresh each tick: speed 600 with a dt of 1/60 gives 10 to the right or -10 to the left.
	// At x 11.8 right is refused while left still works, so the body can leave an edge.
	float vx = 0;
	// The right button wins when both are held.
	if(right && x < kRightEdge)
		vx = speed * time().dt;
	else if(left && x > kLeftEdge)
		vx = -speed * time().dt;
	if(engine::Rigidbody *rb = body())
		rb->setVelocity({vx, rb->velocity().y});
	// copysign takes the size from the old scale and the sign from vx, so -0.8 moving right
	// becomes 0.8. At vx 0 the scale is left alone and the last facing stays.
	if(vx != 0)
		object().localScale.x = std::copysign(std::abs(object().localScale.x), vx);
	if(engine::Animator *a = anim())
		a->setFloat("speed", std::abs(vx));
}

void MiveKhorMovement::setS(float s)
{
	if(engine::Animator *a = anim())
		a->setFloat("S", s);
}

void MiveKhorMovement::spell(const engine::ObjectRef &particles)
{
	engine::GameObject *o = particles.get();
	if(!o)
		return;
	o->setActive(true);
	if(auto *fx = o->get<engine::ParticleEmitter>())
		fx->play();
}

void MiveKhorMovement::endSpell(const engine::ObjectRef &particles)
{
	if(engine::GameObject *o = particles.get())
		if(auto *fx = o->get<engine::ParticleEmitter>())
			fx->stop();
}

void MiveKhorMovement::speedUp()
{
	// Multiplies the current speed, so spells stack: from a base of 600, a speed-up gives 1200 and
	// a slow-down caught during it brings 600.
	speed *= 2;
	setS(2);
	spell(SpeedPartcl);
	routines().start("SpeedUpTime", SpeedUpTime());
}

void MiveKhorMovement::speedDown()
{
	speed *= 0.5f;
	setS(0.5f);
	spell(yopspartcle);
	// This timer has its own name, apart from the speed-up's, so both can run at once. The first
	// to finish puts the base speed back for both.
	routines().start("SpeedDownTime", SpeedDownTime());
}

void MiveKhorMovement::doubleScoree()
{
	doubleScorebool = true;
	spell(doublepartcl);
	routines().start("DouleTime", DouleTime());
}

engine::Routine MiveKhorMovement::SpeedUpTime()
{
	co_await engine::WaitSeconds{kSpeedSpellSeconds};
	setS(1);
	// Assigns the base instead of halving, which clears stacked factors in one step.
	speed = speedAsli;
	endSpell(SpeedPartcl);
}

engine::Routine MiveKhorMovement::SpeedDownTime()
{
	co_await engine::WaitSeconds{kSpeedSpellSeconds};
	setS(1);
	speed = speedAsli;
	endSpell(yopspartcle);
}

engine::Routine MiveKhorMovement::DouleTime()
{
	co_await engine::WaitSeconds{kDoubleSpellSeconds};
	doubleScorebool = false;
	endSpell(doublepartcl);
}

void MiveKhorMovement::Dead()
{
	// What is still falling after the run ended changes nothing.
	if(ended())
		return;
	// If every death is revived, ReviveInt is 0 at the first and 6 at the seventh, so the panel
	// comes up six times with the revive offer and then without it.
	if(ReviveInt >= kMaxRevives) {
		if(engine::GameObject *o = Ad.get())
			o->destroy();
		if(engine::GameObject *o = req.get())
			o->destroy();
	}
	engine::setActive(GameOver, true);
	engine::setActive(Spawner, false);
}

void MiveKhorMovement::RevivePlyr()
{
	// Only an ended run is revived, and only six times; a stray reward mid-run would start a second set
	// of spawners.
	if(!ended() || ReviveInt >= kMaxRevives)
		return;
	ReviveInt += 1;
	engine::setActive(GameOver, false);
	engine::setActive(Spawner, true);
	// Each restart replaces a loop of the same name. The drop interval and NumChoob are fields,
	// not locals of the routines, so the pace and the wood count carry on from before the death.
	if(SpawnMivePive *s = mivespawner.get())
		s->restart();
	if(SpellSpawner *s = spelspawn.get())
		s->restart();
	if(SpawnChoob *s = chobspawner.get())
		s->restart();
}

void MiveComeDown::describe(engine::Fields<MiveComeDown> &fields)
{
	fields.add("food", &MiveComeDown::food);
	fields.add("Score", &MiveComeDown::Score);
	fields.add("partcl", &MiveComeDown::partcl);
	fields.add("pchide", &MiveComeDown::pchide);
	fields.state("mover", &MiveComeDown::mover);
}

void MiveComeDown::onBegin()
{
	mover = findMover(scene());
}

void MiveComeDown::onAreaEnter(const engine::Contact &contact)
{
	engine::SaveStore &s = store();
	if(contact.otherTag == "Player") {
		MiveKhorMovement *m = touched(contact, mover);
		// Once the run is over a touch still bursts the object but changes no score. Before that,
		// a fruit with Score 5 adds 5, or 10 during double score.
		if(m && !m->ended()) {
			if(food) {
				s.addInt(minigames_keys::kMiveKhorScore, m->doubleScorebool ? Score * 2 : Score);
			} else {
				// The best score is saved when a hazard is caught, before Dead() raises the panel.
				// The run's score isn't reset, so a hazard after a revival compares the grown
				// total.
				const std::int32_t score = s.getInt(minigames_keys::kMiveKhorScore);
				if(score > s.getInt(minigames_keys::kHighScoreMive))
					s.setInt(minigames_keys::kHighScoreMive, score);
				m->Dead();
			}
		}
		burstAndGo(*this, partcl);
	} else if(contact.otherTag == "tree") {
		// The contact here is the ground, so the fruit-eater has to come from the reference found
		// at start. Only hazards earn the bonus; fruit that lands gives nothing.
		const MiveKhorMovement *m = mover.get();
		if(!food && m && m->doubleScorebool && !m->ended())
			s.addInt(minigames_keys::kMiveKhorScore, kGroundBonus);
		const engine::Vec3 at = object().worldPosition();
		if(pchide)
			scene().instantiate(pchide, engine::Vec3{at.x, at.y - 0.5f, 0});
		burstAndGo(*this, partcl);
	}
}

void XpMiveKhor::describe(engine::Fields<XpMiveKhor> &fields)
{
	fields.add("Adad", &XpMiveKhor::Adad);
	fields.add("partcl", &XpMiveKhor::partcl);
}

void XpMiveKhor::onAreaEnter(const engine::Contact &contact)
{
	if(contact.otherTag == "Player") {
		// No fallback is kept here, so `m` can be null. The experience is then still granted; it
		// is withheld only when a fruit-eater is found whose run has ended.
		const MiveKhorMovement *m = touched(contact, {});
		if(!m || !m->ended())
			addExperience(scene(), Adad);
		burstAndGo(*this, partcl);
	} else if(contact.otherTag == "tree") {
		burstAndGo(*this, partcl);
	}
}

void SpellsMivekhor::describe(engine::Fields<SpellsMivekhor> &fields)
{
	fields.add("speedUp", &SpellsMivekhor::speedUp);
	fields.add("SpeedDown", &SpellsMivekhor::SpeedDown);
	fields.add("Double", &SpellsMivekhor::Double);
	fields.add("partcl", &SpellsMivekhor::partcl);
	fields.state("mover", &SpellsMivekhor::mover);
}

void SpellsMivekhor::onBegin()
{
	mover = findMover(scene());
}

void SpellsMivekhor::onAreaEnter(const engine::Contact &contact)
{
	if(contact.otherTag == "Player") {
		// The three flags are tested separately, so one spell can carry several effects. With both
		// speed flags set the factors cancel, 2 x 0.5, and the animation float ends at 0.5.
		if(MiveKhorMovement *m = touched(contact, mover); m && !m->ended()) {
			if(speedUp)
				m->speedUp();
			if(SpeedDown)
				m->speedDown();
			if(Double)
				m->doubleScoree();
		}
		burstAndGo(*this, partcl);
	} else if(contact.otherTag == "tree") {
		burstAndGo(*this, partcl);
	}
}

void SpawnMivePive::describe(engine::Fields<SpawnMivePive> &fields)
{
	fields.add("MivePive", &SpawnMivePive::MivePive);
	fields.add("SpawnTime", &SpawnMivePive::SpawnTime).atLeast(0);
	fields.action("restart", &SpawnMivePive::restart);
}

void SpawnMivePive::onBegin()
{
	restart();
}

void SpawnMivePive::restart()
{
	runAlone(*this, "Spawnkon", Spawnkon());
}

// Drops first and waits after, so a start or a revival brings something down at once. From 2 s the
// gaps run 2, 1.95, 1.9 and reach 0.2 after 36 steps, where max() holds them.
engine::Routine SpawnMivePive::Spawnkon()
{
	for(;;) {
		dropOne(*this, MivePive);
		co_await engine::WaitSeconds{SpawnTime};
		SpawnTime = std::max(SpawnTime - kStep, kShortest);
	}
}

void SpellSpawner::describe(engine::Fields<SpellSpawner> &fields)
{
	fields.add("spells", &SpellSpawner::spells);
	fields.add("Adad", &SpellSpawner::Adad).atLeast(1);
	fields.action("restart", &SpellSpawner::restart);
}

void SpellSpawner::onBegin()
{
	restart();
}

void SpellSpawner::restart()
{
	runAlone(*this, "spawnkonn", spawnkonn());
}

engine::Routine SpellSpawner::spawnkonn()
{
	for(;;) {
		// Waits before dropping, unlike Spawnkon(): with 10 the first spell falls ten seconds
		// after the start, and a restart begins the wait anew.
		co_await engine::WaitSeconds{static_cast<double>(Adad)};
		dropOne(*this, spells);
	}
}

void SpawnChoob::describe(engine::Fields<SpawnChoob> &fields)
{
	fields.add("Choob", &SpawnChoob::Choob);
	fields.state("NumChoob", &SpawnChoob::NumChoob);
	fields.action("restart", &SpawnChoob::restart);
}

void SpawnChoob::onBegin()
{
	restart();
}

void SpawnChoob::restart()
{
	runAlone(*this, "SpawnerChoob", SpawnerChoob());
}

engine::Routine SpawnChoob::SpawnerChoob()
{
	// Three hazards come loose at 15, 30 and 45 s. The index moves on only after a wait is over,
	// so a restart during one gives the same hazard a full 15 s again.
	while(NumChoob >= 0 && static_cast<std::size_t>(NumChoob) < Choob.size()) {
		co_await engine::WaitSeconds{kEverySeconds};
		engine::setActive(Choob[static_cast<std::size_t>(NumChoob)], true);
		NumChoob += 1;
	}
}

void PlayMiveKhor::describe(engine::Fields<PlayMiveKhor> &fields)
{
	fields.add("PolLazm", &PlayMiveKhor::PolLazm).atLeast(0);
	fields.add("Menu", &PlayMiveKhor::Menu);
	fields.add("Spawns", &PlayMiveKhor::Spawns).required();
	fields.add("txt", &PlayMiveKhor::txt);
	fields.state("seke", &PlayMiveKhor::seke);
	fields.action("PlayGame", &PlayMiveKhor::PlayGame);
}

void PlayMiveKhor::onLateTick()
{
	// With 30 coins and a fee of 50 the label reads "30/50" in red. At exactly 50 it turns white,
	// matching the test in PlayGame().
	seke = store().getInt(minigames_keys::kCoin);
	if(engine::Label *label = txt.get()) {
		label->text = std::to_string(seke) + "/" + std::to_string(PolLazm);
		label->color = seke >= PolLazm ? kWhite : kRed;
	}
}

void PlayMiveKhor::PlayGame()
{
	engine::SaveStore &s = store();
	// Reads the store again, as `seke` is only as fresh as the last late tick. Passing this test
	// means the subtraction can't take the coins below 0.
	if(s.getInt(minigames_keys::kCoin) < PolLazm)
		return;
	s.addInt(minigames_keys::kCoin, -PolLazm);
	engine::setActive(Menu, false);
	engine::setActive(Spawns, true);
}

} // namespace game
