/*
 * Ties the player components' C++ types to string names in the registry it is given. One function
 * does it in a single pass, with one add call per type, grouped by vitals, damage, actions,
 * movement, levels and looks. It creates no component and keeps no state of its own; the registry
 * holds the result. A new player component needs its header included above and its own add call in
 * the function.
 */
#include "game/player/register.h"

#include "engine/scene/fields.h"
#include "game/player/ablit_point.h"
#include "game/player/activate_shild.h"
#include "game/player/animation_float.h"
#include "game/player/bazo_band_buy.h"
#include "game/player/bazo_band_slct.h"
#include "game/player/boost_activate.h"
#include "game/player/check_btn_tbr_mabr.h"
#include "game/player/death_btns.h"
#include "game/player/double.h"
#include "game/player/give_money.h"
#include "game/player/joy_stick.h"
#include "game/player/joy_stick2.h"
#include "game/player/level_up.h"
#include "game/player/limit_kolbe.h"
#include "game/player/looks.h"
#include "game/player/make_bullet.h"
#include "game/player/manage_tabr_mabar.h"
#include "game/player/player.h"
#include "game/player/player_health_stafs.h"
#include "game/player/roh_death.h"
#include "game/player/show_energy.h"
#include "game/player/skill.h"
#include "game/player/soot_horse.h"
#include "game/player/soul.h"
#include "game/player/soul_inven.h"
#include "game/player/svar_shodn_asb.h"
#include "game/player/tir.h"

namespace game {

void registerPlayerComponents(engine::ComponentRegistry &registry)
{
	// Player vitals.
	registry.add<PlayerHealthStafs>("PlayerHealthStafs");
	// Names repeat the type's exact spelling, lower-case first letters included, so renaming a
	// class leaves its string behind unless both are changed. Data that refers to a component by
	// name would still need the old string.
	registry.add<showEnergy>("showEnergy");

	// Damage, death and revival.
	registry.add<DeathBtns>("DeathBtns");

	// Actions, tools and weapons.
	registry.add<Player>("Player");
	registry.add<CheckBtnTbrMabr>("CheckBtnTbrMabr");
	registry.add<Tir>("Tir");
	registry.add<MakeBullet>("MakeBullet");
	registry.add<ManageTabrMabar>("ManageTabrMabar");
	registry.add<BazoBandSlct>("BazoBandSlct");
	registry.add<BazoBandBuy>("BazoBandBuy");

	// Movement, joystick and riding.
	registry.add<JoyStick2>("JoyStick2");
	registry.add<SvarShodnAsb>("SvarShodnAsb");
	registry.add<SootHorse>("SootHorse");
	registry.add<LimitKolbe>("LimitKolbe");
	registry.add<animationFloat>("animationFloat");
	registry.add<JoyStick>("JoyStick");

	// Levels, experience, skills and boosts.
	registry.add<LevelUp>("LevelUp");
	registry.add<Skill>("Skill");
	registry.add<AblitPoint>("AblitPoint");
	registry.add<BoostActivate>("BoostActivate");
	registry.add<ActivateShild>("ActivateShild");
	registry.add<Double>("Double");
	registry.add<Soul>("Soul");
	registry.add<SoulInven>("SoulInven");
	registry.add<RohDeath>("RohDeath");
	registry.add<GiveMoney>("GiveMoney");

	// Character looks and eyes.
	registry.add<ChangeThings>("ChangeThings");
	// These two differ from their neighbours in case style, and pelk and PelkMona below are
	// separate types with separate names; keep each string paired with its own type.
	registry.add<changeColor>("changeColor");
	registry.add<colorEquls>("colorEquls");
	registry.add<ZakhmSelect>("ZakhmSelect");
	registry.add<pelk>("pelk");
	registry.add<PelkMona>("PelkMona");
	registry.add<OffManage>("OffManage");
}

} // namespace game
