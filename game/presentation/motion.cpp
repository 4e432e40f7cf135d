/*
 * Moves, spins and varies scene objects, and runs the cycle that shows and hides clouds. The
 * steady motions scale by the tick's time, so their pace does not depend on the frame rate. Random
 * choices come from the component's own generator.
 */
#include "game/presentation/motion.h"

#include "engine/anim/animator.h"
#include "engine/core/rng.h"

namespace game {

void RotMOve::describe(engine::Fields<RotMOve> &fields)
{
	fields.add("speed", &RotMOve::speed);
}

void RotMOve::onTick()
{
	object().localRotation += speed * time().dt;
}

void RandomStartAnim::describe(engine::Fields<RandomStartAnim> &)
{}

void RandomStartAnim::onBegin()
{
	if(engine::Animator *anim = get<engine::Animator>())
		anim->speed = rng().range(kLowSpeed, kHighSpeed);
}

void MoveAbr::describe(engine::Fields<MoveAbr> &fields)
{
	fields.add("speed", &MoveAbr::speed);
	fields.state("look", &MoveAbr::look);
}

void MoveAbr::onBegin()
{
	look = rng().range(0, 2);
	engine::Vec2 &scale = object().localScale;
	// Flipping the sign mirrors the cloud and keeps the size it was given; a draw of 2 leaves it
	// alone.
	if(look == 0)
		scale.x = -scale.x;
	else if(look == 1)
		scale.y = -scale.y;
}

void MoveAbr::onTick()
{
	engine::Vec3 &p = object().localPosition;
	p.x += speed * time().dt;
	p.z = 0;
}

void SpawnAbr::describe(engine::Fields<SpawnAbr> &fields)
{
	fields.add("Abrs", &SpawnAbr::Abrs);
	fields.add("pos", &SpawnAbr::pos);
	fields.state("Add", &SpawnAbr::Add);
	fields.state("FaAdd", &SpawnAbr::FaAdd);
	fields.state("Shomarsh", &SpawnAbr::Shomarsh);
}

void SpawnAbr::onBegin()
{
	// An empty list must not start the routine, which takes remainders by the list's size.
	if(!Abrs.empty())
		routines().start("timeSpawn", timeSpawn());
}

engine::Routine SpawnAbr::timeSpawn()
{
	const int count = static_cast<int>(Abrs.size());
	while(true) {
		// The indices are state a scenario may set; keep them on the list.
		Add = (Add % count + count) % count;
		// The double remainder also brings negatives into range: with 5 clouds, -1 becomes 4.
		FaAdd = (FaAdd % count + count) % count;
		if(engine::GameObject *cloud = Abrs[static_cast<std::size_t>(Add)].get())
			cloud->setActive(true);
		Add = (Add + 1) % count;
		// The next cloud is placed a whole wait before its turn to be shown.
		const int place = rng().range(0, kPlaces - 1);
		engine::GameObject *next = Abrs[static_cast<std::size_t>(Add)].get();
		if(next && place < static_cast<int>(pos.size()))
			if(engine::GameObject *at = pos[static_cast<std::size_t>(place)].get())
				next->setWorldPosition(at->worldPosition());
		co_await engine::WaitSeconds{kCycleSeconds};
		++Shomarsh;
		// From zeroed counters and with twelve clouds, cloud 0 goes after nine waits (135 s), just
		// before cloud 9 appears.
		if(Shomarsh > kKeepCycles) {
			if(engine::GameObject *old = Abrs[static_cast<std::size_t>(FaAdd)].get())
				old->setActive(false);
			FaAdd = (FaAdd + 1) % count;
		}
	}
}

} // namespace game
