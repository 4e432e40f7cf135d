/*
 * Pairs each presentation component type with a string name in the engine's registry, all in one
 * function that keeps no state of its own.
 */
#include "game/presentation/register.h"

#include "engine/scene/fields.h"
#include "game/presentation/camera_follow.h"
#include "game/presentation/destroy_after_sec.h"
#include "game/presentation/floating_number.h"
#include "game/presentation/frame_rate.h"
#include "game/presentation/highlights.h"
#include "game/presentation/motion.h"
#include "game/presentation/settings_screen.h"
#include "game/presentation/sounds.h"
#include "game/presentation/timed.h"

namespace game {

// A new component needs its header included above and a line here. Each string repeats its class
// name exactly, odd capitals included, and the compiler does not check that the two agree.
void registerPresentationComponents(engine::ComponentRegistry &registry)
{
	// Screens.
	registry.add<SettingsScreen>("SettingsScreen");

	// Camera control.
	registry.add<NewCamFollow>("NewCamFollow");
	registry.add<panZoom>("panZoom");
	registry.add<ClamCam>("ClamCam");
	registry.add<FixZoom>("FixZoom");
	registry.add<CamWalk>("CamWalk");

	// Transient effects.
	registry.add<FloatingNumber>("FloatingNumber");
	registry.add<DestroyAfterSec>("DestroyAfterSec");
	// From here to Visible the types come from timed.h.
	registry.add<OffAfterSec>("OffAfterSec");
	registry.add<disAfterSec>("disAfterSec");
	registry.add<selfDestroy>("selfDestroy");
	registry.add<DesFade>("DesFade");
	registry.add<Visible>("Visible");
	registry.add<HalfOpacity>("HalfOpacity");
	registry.add<BTNfade>("BTNfade");
	registry.add<PlayParticle>("PlayParticle");
	// The three sound players share sounds.h.
	registry.add<PlaySound>("PlaySound");
	registry.add<randomPitchStart>("randomPitchStart");
	registry.add<WalkSound>("WalkSound");
	// These four, up to SpawnAbr, are declared in motion.h.
	registry.add<RotMOve>("RotMOve");
	registry.add<RandomStartAnim>("RandomStartAnim");
	registry.add<MoveAbr>("MoveAbr");
	registry.add<SpawnAbr>("SpawnAbr");
	registry.add<FPS>("FPS");
	registry.add<ShowFps>("ShowFps");
	registry.add<res>("res");
}

} // namespace game
