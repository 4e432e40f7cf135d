/*
 * Copies the saved skill point count into the label every frame, so a change made elsewhere shows
 * without a call. The debug key is read first, so its point appears in the same frame.
 */
#include "game/player/ablit_point.h"

#include "engine/runtime/engine.h"
#include "engine/scene/object.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui.h"
#include "game/core/keys.h"
#include "game/player/give_money.h"

#include <string>

namespace game {

void AblitPoint::describe(engine::Fields<AblitPoint> &fields)
{
	fields.state("debugOn", &AblitPoint::debugOn);
}

void AblitPoint::onCreate()
{
	debugOn = debugAidsOn();
}

void AblitPoint::onTick()
{
	if(debugOn && engine().input.keyPressed("q"))
		store().addInt(core_keys::kPoint, 1);
	if(engine::Label *label = get<engine::Label>())
		label->text = std::to_string(store().getInt(core_keys::kPoint));
}

} // namespace game
