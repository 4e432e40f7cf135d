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
#include "game/core/new_game_gifts.h"
#include "game/core/save_position.h"
#include "game/core/sleep.h"
#include "game/core/snow_man_color.h"

// Screens.
#include "game/presentation/settings_screen.h"

// Player vitals.
#include "game/player/player_health_stafs.h"
#include "game/player/show_energy.h"

// Damage, death and revival.
#include "game/ads/ad_death.h"
#include "game/player/death_btns.h"

// Camera control.
#include "game/presentation/camera_follow.h"

// Transient effects.
#include "game/presentation/destroy_after_sec.h"
#include "game/presentation/floating_number.h"
#include "game/presentation/frame_rate.h"
#include "game/presentation/highlights.h"
#include "game/presentation/motion.h"
#include "game/presentation/sounds.h"
#include "game/presentation/timed.h"

// Actions, tools and weapons.
#include "game/player/bazo_band_buy.h"
#include "game/player/bazo_band_slct.h"
#include "game/player/check_btn_tbr_mabr.h"
#include "game/player/make_bullet.h"
#include "game/player/manage_tabr_mabar.h"
#include "game/player/player.h"
#include "game/player/tir.h"

// Movement, joystick and riding.
#include "game/player/animation_float.h"
#include "game/player/joy_stick.h"
#include "game/player/joy_stick2.h"
#include "game/player/limit_kolbe.h"
#include "game/player/soot_horse.h"
#include "game/player/svar_shodn_asb.h"

// Levels, experience, skills and boosts.
#include "game/player/ablit_point.h"
#include "game/player/activate_shild.h"
#include "game/player/boost_activate.h"
#include "game/player/double.h"
#include "game/player/give_money.h"
#include "game/player/level_up.h"
#include "game/player/roh_death.h"
#include "game/player/skill.h"
#include "game/player/soul.h"
#include "game/player/soul_inven.h"

// Character looks and eyes.
#include "game/player/looks.h"

// Blow targets (their own subsystems complete them).
#include "game/creatures/animal_health.h"
#include "game/creatures/pirate_health.h"
#include "game/farm/check_tree.h"
#include "game/farm/coco_fall.h"
#include "game/farm/delete_tree.h"
#include "game/farm/sang_health.h"
#include "game/farm/tree_health.h"

// Farm plots.
#include "game/farm/farm_cursor.h"
#include "game/farm/farm_things.h"
#include "game/farm/may_rain.h"
#include "game/farm/open_farm.h"

// Forge, crafting and the kitchen.
#include "game/crafting/register.h"

// Inventory, eating and storage.
#include "game/inventory/inventory.h"
#include "game/inventory/pick_up.h"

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
	registry.add<game::Sleep>("Sleep");
	registry.add<game::ChooseLan>("ChooseLan");
	registry.add<game::IfEnglish>("IfEnglish");
	registry.add<game::EnglishTxt>("EnglishTxt");
	registry.add<game::CheckSaveTrue>("CheckSaveTrue");
	registry.add<game::CheckHead>("CheckHead");
	registry.add<game::Hint>("hint");
	registry.add<game::SnowManColor>("SnowManColor");
	registry.add<game::Exit>("exit");
	registry.add<game::NewGameGifts>("NewGameGifts");

	// Screens.
	registry.add<game::SettingsScreen>("SettingsScreen");

	// Player vitals.
	registry.add<game::PlayerHealthStafs>("PlayerHealthStafs");
	registry.add<game::showEnergy>("showEnergy");

	// Damage, death and revival.
	registry.add<game::DeathBtns>("DeathBtns");
	registry.add<game::AdDeath>("AdDeath");

	// Camera control.
	registry.add<game::NewCamFollow>("NewCamFollow");
	registry.add<game::panZoom>("panZoom");
	registry.add<game::ClamCam>("ClamCam");
	registry.add<game::FixZoom>("FixZoom");
	registry.add<game::CamWalk>("CamWalk");

	// Transient effects.
	registry.add<game::FloatingNumber>("FloatingNumber");
	registry.add<game::DestroyAfterSec>("DestroyAfterSec");
	registry.add<game::OffAfterSec>("OffAfterSec");
	registry.add<game::disAfterSec>("disAfterSec");
	registry.add<game::selfDestroy>("selfDestroy");
	registry.add<game::DesFade>("DesFade");
	registry.add<game::Visible>("Visible");
	registry.add<game::HalfOpacity>("HalfOpacity");
	registry.add<game::BTNfade>("BTNfade");
	registry.add<game::PlayParticle>("PlayParticle");
	registry.add<game::PlaySound>("PlaySound");
	registry.add<game::randomPitchStart>("randomPitchStart");
	registry.add<game::WalkSound>("WalkSound");
	registry.add<game::RotMOve>("RotMOve");
	registry.add<game::RandomStartAnim>("RandomStartAnim");
	registry.add<game::MoveAbr>("MoveAbr");
	registry.add<game::SpawnAbr>("SpawnAbr");
	registry.add<game::FPS>("FPS");
	registry.add<game::ShowFps>("ShowFps");
	registry.add<game::res>("res");

	// Actions, tools and weapons.
	registry.add<game::Player>("Player");
	registry.add<game::CheckBtnTbrMabr>("CheckBtnTbrMabr");
	registry.add<game::Tir>("Tir");
	registry.add<game::MakeBullet>("MakeBullet");
	registry.add<game::ManageTabrMabar>("ManageTabrMabar");
	registry.add<game::BazoBandSlct>("BazoBandSlct");
	registry.add<game::BazoBandBuy>("BazoBandBuy");

	// Movement, joystick and riding.
	registry.add<game::JoyStick2>("JoyStick2");
	registry.add<game::SvarShodnAsb>("SvarShodnAsb");
	registry.add<game::SootHorse>("SootHorse");
	registry.add<game::LimitKolbe>("LimitKolbe");
	registry.add<game::animationFloat>("animationFloat");
	registry.add<game::JoyStick>("JoyStick");

	// Levels, experience, skills and boosts.
	registry.add<game::LevelUp>("LevelUp");
	registry.add<game::Skill>("Skill");
	registry.add<game::AblitPoint>("AblitPoint");
	registry.add<game::BoostActivate>("BoostActivate");
	registry.add<game::ActivateShild>("ActivateShild");
	registry.add<game::Double>("Double");
	registry.add<game::Soul>("Soul");
	registry.add<game::SoulInven>("SoulInven");
	registry.add<game::RohDeath>("RohDeath");
	registry.add<game::GiveMoney>("GiveMoney");

	// Character looks and eyes.
	registry.add<game::ChangeThings>("ChangeThings");
	registry.add<game::changeColor>("changeColor");
	registry.add<game::colorEquls>("colorEquls");
	registry.add<game::ZakhmSelect>("ZakhmSelect");
	registry.add<game::pelk>("pelk");
	registry.add<game::PelkMona>("PelkMona");
	registry.add<game::OffManage>("OffManage");

	// Blow targets.
	registry.add<game::TreeHealth>("TreeHealth");
	registry.add<game::SangHealth>("SangHealth");
	registry.add<game::AnimalHealth>("AnimalHealth");
	registry.add<game::PirateHealth>("PirateHealth");

	// Trees and rocks.
	registry.add<game::CocoFall>("CocoFall");
	registry.add<game::CheckTree>("CheckTree");
	registry.add<game::CheckShowObjct>("CheckShowObjct");
	registry.add<game::DeleteTree>("DeleteTree");

	// Farm plots.
	registry.add<game::FarmThings>("FarmThings");
	registry.add<game::CheckSeeds>("CheckSeeds");
	registry.add<game::BazrSelect>("BazrSelect");
	registry.add<game::spinkler>("spinkler");
	registry.add<game::OpenFarm>("OpenFarm");
	registry.add<game::FarmCursor>("FarmCursor");
	registry.add<game::OneBtnFarm>("OneBtnFarm");
	registry.add<game::MayRain>("MayRain");
	registry.add<game::Unpack>("Unpack");

	// Inventory, eating and storage.
	registry.add<game::ItemMove>("ItemMove");
	registry.add<game::GetItems>("GetItems");
	registry.add<game::dropItem>("dropItem");
	registry.add<game::selectItems>("selectItems");
	registry.add<game::DeleteAnEat>("DeleteAnEat");
	registry.add<game::InventorySlots>("InventorySlots");
	registry.add<game::OpenAnClose>("OpenAnClose");
	registry.add<game::foodInAndMatIN>("foodInAndMatIN");
	registry.add<game::changeInInvent>("changeInInvent");
	registry.add<game::CheckFoodChiz>("CheckFoodChiz");
	registry.add<game::WaterCan>("WaterCan");
	registry.add<game::StorageBox>("StorageBox");
	registry.add<game::SoundEat>("SoundEat");
	registry.add<game::ShowMoney>("ShowMoney");

	// Forge, crafting and the kitchen.
	registerCrafting(registry);
}

} // namespace game
