#pragma once
// LimitKolbe: puts the player back at the scene's origin when he starts outside its allowed rectangle.

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"

namespace game {

// Half a second after the start, a player outside chap..rast (x) or pain..bala (y) goes to (0, 0).
class LimitKolbe final : public engine::Component {
public:
	// Seconds after the start before the check.
	static constexpr float kCheckDelay = 0.5f;

	engine::ObjectRef Plyr; // the player
	float chap = -100;      // left bound, world x
	float rast = 100;       // right bound, world x
	float pain = -100;      // bottom bound, world y
	float bala = 100;       // top bound, world y

	void onBegin() override;

	static void describe(engine::Fields<LimitKolbe> &fields);

private:
	engine::Routine sabr();
};

} // namespace game
