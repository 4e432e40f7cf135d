/*
 * Holds one debug switch for the whole process and a coin button that obeys it. The button copies
 * the switch at creation, so a later setDebugAids does not change a button that already exists.
 */
#include "game/player/give_money.h"

#include "engine/scene/object.h"
#include "engine/store/save_store.h"
#include "game/core/keys.h"

#include <cstdlib>
#include <cstring>
#include <optional>

namespace game {

namespace {

std::optional<bool> &debugSwitch()
{
	static std::optional<bool> on; // unset until first asked
	return on;
}

} // namespace

bool debugAidsOn()
{
	std::optional<bool> &on = debugSwitch();
	// The environment is read once at most; if setDebugAids ran earlier, it is not read at all.
	if(!on) {
		const char *env = std::getenv("SUNFIELD_DEBUG");
		on = env && std::strcmp(env, "1") == 0;
	}
	return *on;
}

void setDebugAids(bool on)
{
	debugSwitch() = on;
}

void GiveMoney::describe(engine::Fields<GiveMoney> &fields)
{
	fields.state("debugOn", &GiveMoney::debugOn);
	fields.action("GiveMeYourMoney", &GiveMoney::GiveMeYourMoney);
}

void GiveMoney::onCreate()
{
	debugOn = debugAidsOn();
}

void GiveMoney::onBegin()
{
	if(!debugOn)
		object().setActive(false);
}

void GiveMoney::GiveMeYourMoney()
{
	if(debugOn)
		store().addInt(core_keys::kCoin, 30000);
}

} // namespace game
