#pragma once
// SavePosition: the position keeper of a playable scene, on its camera.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"

#include <string>

namespace game {

// Restores the player, the horse, the dog and the ice-land ride from the save, and saves them every interval.
class SavePosition final : public engine::Component {
public:
	engine::ObjectRef Player;    // the player object
	engine::ObjectRef Horse;     // the horse, or in the ice land the ice-land ride
	engine::ObjectRef feed;      // the horse's trough
	engine::ObjectRef Hapo;      // the dog
	engine::ObjectRef KhoneHapo; // the dog house
	std::string posX;            // saved key of the player's x in this scene ("PosXMap")
	std::string posY;            // saved key of the player's y in this scene ("PosYMap")
	bool Asb = false;            // this scene keeps the horse and the dog
	bool LoadNakon = false;      // this scene neither restores nor saves the player's position
	bool Barfi = false;          // the ice-land scene with its ride
	float interval = 2;          // game-time seconds between two saves
	std::string SceneName;       // state: the active scene's name, written to "LevelName"
	float nextTime = 0;          // state: game time (seconds since the scene started) of the next save

	// Makes this scene the one to continue in and puts everyone where they were saved.
	void onBegin() override;
	// Saves the positions when the game time reaches nextTime.
	void onTick() override;
	// Binds the settings and the state.
	static void describe(engine::Fields<SavePosition> &fields);

private:
	// Writes the positions of the player, the horse, the dog and the ride that this scene keeps.
	void save();
};

} // namespace game
