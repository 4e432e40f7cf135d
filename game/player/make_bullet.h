#pragma once
// MakeBullet: the bullet workshop. A batch takes its materials in full and adds 5 bullets up to the
// capacity of the "TirSkill" rank.

#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/ui/ui.h"
#include "game/player/keys.h"

#include <string>
#include <vector>

namespace game {

class MakeBullet final : public engine::Component {
public:
	// Bullets one batch makes.
	static constexpr int kBatch = 5;

	std::vector<std::string> material;               // material keys a batch takes
	std::vector<int> tedadNiaz;                      // amount of each material per batch
	std::vector<engine::Ref<engine::Label>> txtAdad; // labels of those amounts
	std::string EsmDasga = player_keys::kBullet;     // the key the bullets are saved under
	std::vector<int> MaxTir;                         // capacity per "TirSkill" rank
	engine::Ref<engine::Label> TedadTxt;             // the label "bullets/capacity"
	std::string esmkhone;                            // key of the unlock condition ("" for always open)
	int Addkhone = 0;                                // the count under esmkhone that opens the workshop
	int lvlNeed = 0;                                 // the "level" that opens the workshop
	engine::ObjectRef Axkhone;                       // the cover hiding a locked workshop
	engine::Ref<engine::AudioSource> Seda;           // the sound of a batch
	int AddMax = 0;                                  // state: "TirSkill"
	int TedadTir = 0;                                // state: "Bullet"
	bool Nakhar = false;                             // state: a material was short at the last try

	void onBegin() override;
	void onLateTick() override;
	// The make button.
	void Kharid();
	// The capacity for the current rank.
	int capacity() const;

	static void describe(engine::Fields<MakeBullet> &fields);

private:
	void refreshLabel();
};

} // namespace game
