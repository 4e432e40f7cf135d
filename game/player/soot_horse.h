#pragma once
// SootHorse: the whistle that calls the horse to the player's side.

#include "engine/audio/audio_source.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/ref.h"
#include "game/core/keys.h"

#include <string>

namespace game {

// Shows the whistle button once the horse is owned; a whistle darkens the screen a moment, brings the
// horse to the player and lets it neigh.
class SootHorse final : public engine::Component {
public:
	// Seconds from the whistle to the horse's arrival.
	static constexpr float kArriveDelay = 0.35f;
	// Seconds from the arrival to the neigh.
	static constexpr float kNeighDelay = 0.3f;
	// Seconds from the neigh until the screen clears.
	static constexpr float kClearDelay = 0.45f;
	// Lowest and highest pitch of the whistle and the neigh.
	static constexpr float kPitchLow = 0.9f;
	static constexpr float kPitchHigh = 1.1f;

	std::string Esm = core_keys::kHorse;  // saved flag of owning the horse
	engine::ObjectRef Btn;                // the whistle button
	engine::ObjectRef Horse;              // the horse
	engine::ObjectRef Plyr;               // the player
	engine::ObjectRef Black;              // the dark overlay
	engine::Ref<engine::AudioSource> Sot; // the whistle sound
	engine::Ref<engine::AudioSource> Asb; // the horse's neigh

	// Shows the whistle button when the horse is owned.
	void onBegin() override;
	// The whistle button: whistle, darken, then bring the horse.
	void Soot();

	static void describe(engine::Fields<SootHorse> &fields);

private:
	engine::Routine Wait();
	void playAtRandomPitch(engine::AudioSource *source);
};

} // namespace game
