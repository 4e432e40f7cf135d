/*
 * Fills the slime pen when it begins, from counts and a day stamp in the save store: pets first,
 * then the meat that is due, then the bowls. AbdooniCheck does the plain version for a list of
 * objects and a key of its own, and both use showFirst to switch objects on.
 */
#include "game/ranch/slime.h"

#include "engine/core/rng.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "game/ranch/keys.h"

#include <algorithm>

namespace game {

int showFirst(const std::vector<engine::ObjectRef> &objects, int count)
{
	// A negative count becomes 0, and a count of 9 for 4 objects becomes 4, which keeps the index
	// in range. Objects past the count are left as they are, not hidden.
	const int shown = std::clamp(count, 0, static_cast<int>(objects.size()));
	for(int i = 0; i < shown; ++i)
		engine::setActive(objects[static_cast<std::size_t>(i)], true);
	return shown;
}

void AbdooniCheck::describe(engine::Fields<AbdooniCheck> &fields)
{
	fields.add("esm", &AbdooniCheck::esm).required();
	fields.add("Abdooni", &AbdooniCheck::Abdooni);
	fields.state("AbdooniNum", &AbdooniCheck::AbdooniNum);
}

void AbdooniCheck::onBegin()
{
	AbdooniNum = showFirst(Abdooni, store().getInt(esm));
}

void SlimeManager::describe(engine::Fields<SlimeManager> &fields)
{
	fields.add("Slime", &SlimeManager::Slime);
	fields.add("SlimeMeat", &SlimeManager::SlimeMeat);
	fields.add("Abdooni", &SlimeManager::Abdooni);
	fields.state("tedadSlime", &SlimeManager::tedadSlime);
	fields.state("slimeDay", &SlimeManager::slimeDay);
	fields.state("curDay", &SlimeManager::curDay);
	fields.state("AbdooniNum", &SlimeManager::AbdooniNum);
}

void SlimeManager::onBegin()
{
	engine::SaveStore &s = store();
	tedadSlime = std::clamp(s.getInt(ranch_keys::kSlimePet), 0, kMaxSlimes);
	slimeDay = s.getInt(ranch_keys::kSlimePetDay);
	curDay = s.getInt(ranch_keys::kDay);
	// A bowl count beyond the pen's bowls counts the bowls there are.
	AbdooniNum = std::clamp(s.getInt(ranch_keys::kAbdooniSlime), 0, static_cast<int>(Abdooni.size()));
	if(tedadSlime > 0 && Slime) {
		engine::GameObject &pen = object();
		for(int i = 0; i < tedadSlime; ++i) {
			const engine::Vec2 at = pen.localToWorld({rng().range(-11.0f, 12.0f), rng().range(0.0f, 25.0f)});
			scene().instantiate(Slime, engine::Vec3{at.x, at.y, -1.5f});
		}
		if(slimeDay < curDay && SlimeMeat) {
			// With 3 pets and 2 bowls this is 3 * (2 + 2) = 12; without bowls each pet still gives
			// 2.
			const int meat = tedadSlime * (AbdooniNum + 2);
			for(int i = 0; i < meat; ++i) {
				const engine::Vec2 at =
				    pen.localToWorld({rng().range(-12.0f, 13.0f), rng().range(0.0f, 25.2f)});
				scene().instantiate(SlimeMeat, engine::Vec3{at.x, at.y, 2});
			}
			// Stamped only where meat was made, so loading the pen without pets does not use up
			// the day.
			s.setInt(ranch_keys::kSlimePetDay, curDay);
		}
	}
	showFirst(Abdooni, AbdooniNum);
}

} // namespace game
