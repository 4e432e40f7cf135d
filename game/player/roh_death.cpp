/*
 * Redraws the label on its own object in every late tick from the saved souls and level, so a
 * change in either shows without any notification.
 */
#include "game/player/roh_death.h"

#include "engine/scene/object.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui.h"
#include "game/core/keys.h"

#include <algorithm>
#include <limits>
#include <string>

namespace game {

std::int32_t revivalPrice(std::int32_t level)
{
	// Added in 64 bits so a level near the int maximum cannot overflow before the clamp; level 10
	// gives 25.
	const std::int64_t price = static_cast<std::int64_t>(level) + 15;
	return static_cast<std::int32_t>(std::min<std::int64_t>(price, std::numeric_limits<std::int32_t>::max()));
}

void RohDeath::describe(engine::Fields<RohDeath> &)
{}

void RohDeath::onLateTick()
{
	engine::Label *label = get<engine::Label>();
	if(!label)
		return;
	const std::int32_t souls = store().getInt(core_keys::kRoh);
	const std::int32_t price = revivalPrice(store().getInt(core_keys::kLevel));
	label->text = std::to_string(souls) + "/" + std::to_string(price);
	// Exactly enough counts as affordable: 25/25 is white, 24/25 red.
	label->color = souls >= price ? engine::Color{1, 1, 1, 1} : engine::Color{1, 0, 0, 1};
}

} // namespace game
