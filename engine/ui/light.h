#pragma once
// Night and lamps: the scene's ambient darkness, eased toward the level of its light animator's state,
// and the light sources that the drawing layer cuts out of that darkness.

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

#include <string>
#include <vector>

namespace engine {

class Scene;

// On the scene's light object (the one with the light Animator): how dark each light state is.
class AmbientLight final : public Component {
public:
	Color tint{0.12f, 0.16f, 0.38f, 1}; // colour the world takes at full darkness
	std::vector<std::string> states;    // animator state names ("Day", "Dusk", ...)
	std::vector<float> levels;          // darkness 0..1 for each of `states`, in the same order
	float level = 0;                    // darkness 0..1 when there is no Animator or its state is not listed
	float fadeSeconds = 2;              // game seconds a change of level takes

	float darkness = 0; // state: darkness now, 0 (day) .. 1 (full tint)

	void onCreate() override;
	void onLateTick() override;

	// The darkness the current animator state (or `level`) asks for.
	float targetLevel() const;
	// What multiplies the world's colours now: white by day, toward `tint` as darkness grows.
	Color shade() const;

	static void describe(Fields<AmbientLight> &fields);

private:
	bool settled_ = false; // the first late tick has taken its level at once
	float from_ = 0;       // darkness when the current fade began
	float to_ = 0;         // darkness the current fade goes to
	float fadeTime_ = 0;   // game seconds into the current fade
};

// A lamp, a lit window or a campfire: a soft round glow that lifts the darkness around it.
class LightSource final : public Component {
public:
	float radius = 2;               // reach of the glow, world units
	Color color{1, 0.85f, 0.6f, 1}; // colour of the glow
	float intensity = 1;            // brightness multiplier, 0..2

	static void describe(Fields<LightSource> &fields);
};

namespace light {

// The scene's live ambient light, or nullptr (then nothing is darkened).
const AmbientLight *ambientOf(const Scene &scene);

} // namespace light

} // namespace engine
