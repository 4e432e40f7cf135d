#pragma once
// NoticeLabel: shows the engine's messages for the player (a recovered save) on its label for a while.

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace engine {

class NoticeLabel final : public Component {
public:
	float seconds = 8; // real seconds a message stays up

	std::string shown; // state: the message on screen, "" when none

	void onBegin() override;

	static void describe(Fields<NoticeLabel> &fields);

private:
	Routine hideLater();
};

} // namespace engine
