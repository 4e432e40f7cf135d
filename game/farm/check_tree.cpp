#include "game/farm/check_tree.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/physics.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"
#include "game/farm/tree_health.h"
#include "game/presentation/timed.h"

#include <cmath>

namespace game {

namespace {

// Seconds after the start before trees out of view are switched off.
constexpr float kFirstPass = 0.5f;

Visible *visibleOf(engine::Scene &scene, const engine::Contact &contact)
{
	engine::GameObject *o = scene.resolve(contact.other);
	return o ? o->get<Visible>() : nullptr;
}

} // namespace

void CheckTree::describe(engine::Fields<CheckTree> &)
{}

void CheckTree::onAreaEnter(const engine::Contact &contact)
{
	if(Visible *v = visibleOf(scene(), contact))
		v->Nshon();
}

void CheckTree::onAreaExit(const engine::Contact &contact)
{
	if(Visible *v = visibleOf(scene(), contact))
		v->Qeyb();
}

void CheckShowObjct::describe(engine::Fields<CheckShowObjct> &fields)
{
	fields.add("root", &CheckShowObjct::root).required();
	fields.add("margin", &CheckShowObjct::margin).atLeast(0);
	fields.state("seen", &CheckShowObjct::seen);
	fields.state("checking", &CheckShowObjct::checking);
}

void CheckShowObjct::onBegin()
{
	routines().start("FrstFals", FrstFals());
}

engine::Routine CheckShowObjct::FrstFals()
{
	co_await engine::WaitSeconds{kFirstPass};
	// A tree already in view stays on: only the unseen ones start switched off.
	if(!inView())
		setParts(false);
	checking = true;
}

void CheckShowObjct::onLateTick()
{
	if(!checking)
		return;
	const bool now = inView();
	if(now != seen)
		setParts(now);
}

bool CheckShowObjct::inView() const
{
	const engine::Camera *cam = engine::ui::mainCamera(scene());
	if(!cam)
		return true; // no camera to be out of view of
	const engine::Vec2 size = engine().screenSize;
	const float halfH = cam->orthoSize + margin;
	const float halfW = cam->orthoSize * (size.y > 0 ? size.x / size.y : 1) + margin;
	const engine::Vec3 c = cam->object().worldPosition();
	const engine::Vec3 p = object().worldPosition();
	return std::fabs(p.x - c.x) <= halfW && std::fabs(p.y - c.y) <= halfH;
}

void CheckShowObjct::setParts(bool on)
{
	seen = on;
	engine::GameObject *tree = root.get();
	if(!tree)
		return;
	TreeHealth *health = tree->get<TreeHealth>();
	if(health)
		health->setEnabled(on);
	if(engine::Animator *a = tree->get<engine::Animator>())
		a->setEnabled(on);
	if(engine::AudioSource *s = tree->get<engine::AudioSource>())
		s->setEnabled(on);
	// A broken stump keeps its collider off, so it cannot be chopped again.
	const bool collide = on && !(health && health->KoleshShode);
	for(engine::BoxCollider *box : tree->getAll<engine::BoxCollider>())
		box->setEnabled(collide);
}

} // namespace game
