#pragma once
// Small pieces around the creatures: props that the player pushes away (Pusback), poison areas
// (poisnActive), characters dressed in one of several looks (randomSkin) and a boss's health bar
// (BossHealBarr).

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"

#include <string>
#include <vector>

namespace game {

class AnimalHealth;
class PlayerHealthStafs;

// Pushed away from the player when he walks into its area.
class Pusback final : public engine::Component {
public:
	float speed = 1; // size of the push, mass units x units per second

	void onAreaEnter(const engine::Contact &contact) override;

	static void describe(engine::Fields<Pusback> &fields);
};

// Poisons the player who walks into its area.
class poisnActive final : public engine::Component {
public:
	engine::Ref<PlayerHealthStafs> plyrHeal; // state: the player's meters

	void onBegin() override;
	void onAreaEnter(const engine::Contact &contact) override;

	static void describe(engine::Fields<poisnActive> &fields);
};

// Dresses a character in the look numbered `adad`; an index a list does not have leaves that part as it is.
class randomSkin final : public engine::Component {
public:
	engine::Ref<engine::Sprite> sar;  // the head
	engine::Ref<engine::Sprite> badn; // the body
	engine::Ref<engine::Sprite> das1; // the hands
	engine::Ref<engine::Sprite> das2;
	engine::Ref<engine::Sprite> pa1; // the feet
	engine::Ref<engine::Sprite> pa2;
	engine::Ref<engine::Sprite> Pelk; // the eyelids
	std::vector<std::string> SarS;    // head sprites by look
	std::vector<std::string> badnS;   // body sprites by look
	std::vector<std::string> das1S;   // hand sprites by look
	std::vector<std::string> pa1S;    // foot sprites by look
	std::vector<std::string> pelka;   // eyelid sprites by look
	std::vector<engine::Color> Rangs; // eyelid tints by look
	int adad = 0;                     // the look to use
	bool Chshm = false;               // tint the eyelids
	bool pelk = false;                // swap the eyelid sprite

	void onBegin() override;

	static void describe(engine::Fields<randomSkin> &fields);
};

// A boss's health as a fill bar.
class BossHealBarr final : public engine::Component {
public:
	engine::Ref<engine::Image> heal; // the fill image
	engine::Ref<AnimalHealth> Boss;  // the boss's health

	void onTick() override;

	static void describe(engine::Fields<BossHealBarr> &fields);
};

} // namespace game
