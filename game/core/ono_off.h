#pragma once
// OnoOff: pulses a component of its own object, on for 0.5 s and off for 0.1 s, over and over.

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

#include <string>

namespace game {

// Lets the camera follower run 0.5 s out of every 0.6 s.
class OnoOff final : public engine::Component {
public:
	std::string component = "NewCamFollow"; // registered type name of the component on this object to pulse

	// Game seconds the pulsed component stays enabled, then disabled.
	static constexpr float kOnSeconds = 0.5f;
	static constexpr float kOffSeconds = 0.1f;

	void onBegin() override; // starts the pulse; warns when the type name is unknown

	static void describe(engine::Fields<OnoOff> &fields);

private:
	void setPulsed(bool enabled); // enables or disables the first such component on this object
	engine::Routine OnOff();      // the endless on/off pulse
};

} // namespace game
