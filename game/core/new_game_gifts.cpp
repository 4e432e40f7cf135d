/*
 * Pairs keys with amounts by index and adds them to the save once, guarded by the flag named in
 * given.
 */
#include "game/core/new_game_gifts.h"

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/store/save_store.h"

#include <algorithm>

namespace game {

void NewGameGifts::describe(engine::Fields<NewGameGifts> &fields)
{
	fields.add("keys", &NewGameGifts::keys);
	fields.add("amounts", &NewGameGifts::amounts);
	fields.add("given", &NewGameGifts::given);
}

void NewGameGifts::onBegin()
{
	engine::SaveStore &s = store();
	if(s.getInt(given) != 0)
		return;
	if(keys.size() != amounts.size())
		warn(std::to_string(keys.size()) + " keys but " + std::to_string(amounts.size()) +
		     " amounts; only the pairs are given");
	// With 3 keys and 2 amounts, n is 2 and the third key gets nothing.
	const std::size_t n = std::min(keys.size(), amounts.size());
	// Adding keeps what a key already holds, and a key listed twice receives both amounts.
	for(std::size_t i = 0; i < n; ++i)
		s.addInt(keys[i], amounts[i]);
	s.setInt(given, 1);
}

} // namespace game
