#include "game/register_components.h"

#include "engine/scene/engine_components.h"
#include "engine/scene/fields.h"

// Game clock and day cycle.
#include "game/core/clock.h"
#include "game/core/mini_gam_clock.h"
#include "game/core/ono_off.h"
#include "game/core/random_light.h"
#include "game/core/window_day_night.h"

// Scenes, language and saved values.
#include "game/core/check_head.h"
#include "game/core/check_save_true.h"
#include "game/core/choose_lan.h"
#include "game/core/english_txt.h"
#include "game/core/exit.h"
#include "game/core/hint.h"
#include "game/core/if_english.h"
#include "game/core/load_scene.h"
#include "game/core/save_position.h"
#include "game/core/snow_man_color.h"

// Screens.
#include "game/presentation/settings_screen.h"

namespace game {

void registerComponents(engine::ComponentRegistry &registry)
{
	engine::registerEngineComponents(registry);

	// Game clock and day cycle.
	registry.add<game::Clock>("Clock");
	registry.add<game::MiniGamClock>("MiniGamClock");
	registry.add<game::windowDayNight>("windowDayNight");
	registry.add<game::RandomLight>("RandomLight");
	registry.add<game::OnoOff>("OnoOff");

	// Scenes, language and saved values.
	registry.add<game::LoadScene>("LoadScene");
	registry.add<game::SavePosition>("SavePosition");
	registry.add<game::ChooseLan>("ChooseLan");
	registry.add<game::IfEnglish>("IfEnglish");
	registry.add<game::EnglishTxt>("EnglishTxt");
	registry.add<game::CheckSaveTrue>("CheckSaveTrue");
	registry.add<game::CheckHead>("CheckHead");
	registry.add<game::Hint>("hint");
	registry.add<game::SnowManColor>("SnowManColor");
	registry.add<game::Exit>("exit");

	// Screens.
	registry.add<game::SettingsScreen>("SettingsScreen");
}

} // namespace game
