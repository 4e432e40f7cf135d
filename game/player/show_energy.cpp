/*
 * Polls the saved energy each tick rather than the live meter, so it needs no player object but
 * trails the meter until the next save.
 */
#include "game/player/show_energy.h"

#include "engine/store/save_store.h"
#include "game/core/keys.h"
#include "game/player/player_health_stafs.h"

namespace game {

void showEnergy::describe(engine::Fields<showEnergy> &fields)
{
	fields.add("txt", &showEnergy::txt).required();
	fields.add("img", &showEnergy::img);
}

void showEnergy::onTick()
{
	const float energy = store().getFloat(core_keys::kCurEnergy);
	// One colour serves both label and icon; 0.5 shows red, 1 white.
	const engine::Color color = energy >= 1 ? PlayerHealthStafs::kWhite : PlayerHealthStafs::kRed;
	if(engine::Label *label = txt.get()) {
		label->text = meterText(energy);
		label->color = color;
	}
	if(engine::Image *image = img.get())
		image->color = color;
}

} // namespace game
