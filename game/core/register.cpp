/*
 * Enters the core component classes in the registry, each under a text name. Lookups go by that
 * text, not by the C++ class name, so renaming a class is harmless while changing its string
 * breaks whatever refers to it. A new core component needs its header included above and a line
 * below.
 */
#include "game/core/register.h"

#include "engine/scene/fields.h"
#include "game/core/check_head.h"
#include "game/core/check_save_true.h"
#include "game/core/choose_lan.h"
#include "game/core/clock.h"
#include "game/core/english_txt.h"
#include "game/core/exit.h"
#include "game/core/hint.h"
#include "game/core/if_english.h"
#include "game/core/load_scene.h"
#include "game/core/message.h"
#include "game/core/mini_gam_clock.h"
#include "game/core/new_game_gifts.h"
#include "game/core/ono_off.h"
#include "game/core/random_light.h"
#include "game/core/save_position.h"
#include "game/core/sleep.h"
#include "game/core/snow_man_color.h"
#include "game/core/window_day_night.h"

namespace game {

void registerCoreComponents(engine::ComponentRegistry &registry)
{
	// Game clock and day cycle.
	registry.add<Clock>("Clock");
	registry.add<MiniGamClock>("MiniGamClock");
	registry.add<windowDayNight>("windowDayNight");
	registry.add<RandomLight>("RandomLight");
	// OnoOff searches this same registry for the type it pulses, and warns at begin when the name
	// is not registered.
	registry.add<OnoOff>("OnoOff");

	// Scenes, language and saved values.
	registry.add<LoadScene>("LoadScene");
	registry.add<SavePosition>("SavePosition");
	registry.add<Sleep>("Sleep");
	registry.add<ChooseLan>("ChooseLan");
	registry.add<IfEnglish>("IfEnglish");
	registry.add<EnglishTxt>("EnglishTxt");
	registry.add<SayMessage>("SayMessage");
	registry.add<CheckSaveTrue>("CheckSaveTrue");
	registry.add<CheckHead>("CheckHead");
	// Registered in lower case, unlike the class Hint; exit below is the same.
	registry.add<Hint>("hint");
	registry.add<SnowManColor>("SnowManColor");
	registry.add<Exit>("exit");
	registry.add<NewGameGifts>("NewGameGifts");
}

} // namespace game
