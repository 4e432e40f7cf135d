#pragma once
// GiveMoney: a debug button that adds 30000 coins, and the debug switch it and the point key obey.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace game {

// Whether debug aids work in this run: on when the environment variable SUNFIELD_DEBUG is "1" at the
// first call, or after setDebugAids(true). Shipped play leaves it off.
bool debugAidsOn();
void setDebugAids(bool on);

// On a debug button. With debug aids off the button hides itself and pressing does nothing.
class GiveMoney final : public engine::Component {
public:
	bool debugOn = false; // state: the button works; taken from the debug switch at creation

	void onCreate() override;
	void onBegin() override; // hides the button unless debugging

	void GiveMeYourMoney(); // adds 30000 to "Coin" when debugging

	static void describe(engine::Fields<GiveMoney> &fields);
};

} // namespace game
