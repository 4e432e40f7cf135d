#pragma once
// CheckBtnTbrMabr: the attack button's picture (the tool in hand, or a fist) and the ammunition label.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"

#include <string>
#include <vector>

namespace game {

class Player;

// On the attack button; its Image shows the tool in hand.
class CheckBtnTbrMabr final : public engine::Component {
public:
	std::string Tabr;         // sprite for the axe
	std::string Kolang;       // sprite for the pickaxe
	std::string Shmshir;      // sprite for the sword
	std::string fist;         // sprite for bare hands
	std::string Gun;          // sprite for the gun
	engine::ObjectRef TxtGun; // the ammunition label object: bullets / capacity
	std::vector<int> MaxTir;  // bullet capacity per "TirSkill" rank
	int SkillTir = 0;         // state: the "TirSkill" rank last read

	void onBegin() override;
	// Shows the picture of the tool in hand; bound to the tool buttons.
	void CheckSpriteBtn();
	// Writes "Bullet/capacity", white while bullets remain and red at 0; called after each shot.
	void CheckTir();

	static void describe(engine::Fields<CheckBtnTbrMabr> &fields);
};

} // namespace game
