#pragma once
// LoadScene: a button that opens another scene, with an optional loading screen.

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/ui/ui.h"

#include <string>

namespace game {

// Opens the scene named by lvlName; the start menu's and the character scene's buttons choose it themselves.
class LoadScene final : public engine::Component {
public:
	engine::ObjectRef loadingscene;   // loading screen shown while the next scene loads; may be empty
	std::string lvlName;              // the scene to open, by name in any letter case
	engine::Ref<engine::Label> txt;   // the loading screen's Persian label; may be empty
	engine::Ref<engine::Label> txtEn; // the loading screen's English label; may be empty
	bool load = false;                // this is the start menu's play button: choose lvlName from the save
	bool charctr = false;             // this button is in the character scene (a new game goes to the map)

	// The play button picks lvlName from the save: the last scene played, else the character scene or the map.
	void onBegin() override;
	// Unpauses, shows the loading screen and opens lvlName.
	void Load();
	// Writes "loading" in the chosen language and opens lvlName, without the loading screen.
	void LoadMenu();
	// Binds the settings and the two button operations.
	static void describe(engine::Fields<LoadScene> &fields);

private:
	// Time scale 1, loading screen on, then the asynchronous load of lvlName.
	engine::Routine LevelCo();
	// Loading text in the chosen language, then the asynchronous load of lvlName.
	engine::Routine LevelCoMenu();
};

// The Persian "loading ..." text as stored (display order), used when the string table lacks it.
inline constexpr const char *kLoadingPersian = "... ﯼﺭﺍﺬﮔﺭﺎﺑ ﻝﺎﺣ ﺭﺩ";

} // namespace game
