#pragma once
// The slime pen: its water bowls shown by the count owned, the slime pets that wander in it and the slime
// meat they leave at the first load of the pen on a new day.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/scene/template_ref.h"

#include <string>
#include <vector>

namespace game {

// Shows the first objects of a list, as many as the count under a key (never more than the list has).
class AbdooniCheck final : public engine::Component {
public:
	std::string esm;                        // the count key
	std::vector<engine::ObjectRef> Abdooni; // the objects, in order
	int AbdooniNum = 0;                     // state: how many are shown

	void onBegin() override;

	static void describe(engine::Fields<AbdooniCheck> &fields);
};

// The pen: one pet per slime owned, and pets × (bowls + 2) slime meat once on a new day. Positions are
// offsets in the pen object's own space, so its scale sizes the pen.
class SlimeManager final : public engine::Component {
public:
	// Most pets the pen holds, whatever a save says: the meat made in one load stays bounded.
	static constexpr int kMaxSlimes = 30;

	engine::TemplateRef Slime;              // the slime pet
	engine::TemplateRef SlimeMeat;          // the slime meat pick-up
	std::vector<engine::ObjectRef> Abdooni; // the pen's bowls, in order
	int tedadSlime = 0;                     // state: pets in the pen
	int slimeDay = 0;                       // state: the day meat was last made
	int curDay = 0;                         // state: today
	int AbdooniNum = 0;                     // state: bowls in use

	void onBegin() override;

	static void describe(engine::Fields<SlimeManager> &fields);
};

// The first `count` of `objects` are shown; returns how many that is (0 to the list's size).
int showFirst(const std::vector<engine::ObjectRef> &objects, int count);

} // namespace game
