/*
 * Ties the courtship, wife, child and son components to the names they are registered under, in
 * one call that fills the registry it is given and keeps no state of its own.
 */
#include "game/family/register.h"

#include "engine/scene/fields.h"
#include "game/family/children.h"
#include "game/family/gifts.h"
#include "game/family/son.h"
#include "game/family/wife.h"

namespace game {

void registerFamilyComponents(engine::ComponentRegistry &registry)
{
	// Each string repeats the spelling of its class, but the compiler does not tie the two:
	// renaming a class leaves its registered name as it was, and a mistyped string still compiles.
	registry.add<GiftSelect>("GiftSelect");
	registry.add<GiveGift>("GiveGift");
	registry.add<GiftDialog>("GiftDialog");
	registry.add<HeartBar>("HeartBar");
	registry.add<Qlab>("Qlab");
	registry.add<checkQlade>("checkQlade");
	registry.add<IfEzdevaj>("IfEzdevaj");
	registry.add<AfterEzdKhone>("AfterEzdKhone");

	// The wife's day and the family meal.
	registry.add<RaftarZanesh>("RaftarZanesh");
	registry.add<DialogZanesh>("DialogZanesh");
	registry.add<KhordnQaza>("KhordnQaza");

	// Children.
	registry.add<BabyCutMan>("BabyCutMan");
	registry.add<bachebaql>("bachebaql");
	registry.add<KhabBaby>("KhabBaby");
	registry.add<KidEyes>("KidEyes");
	registry.add<KidGrow>("KidGrow");
	registry.add<KidSize>("KidSize");
	registry.add<KidAfterFood>("KidAfterFood");
	registry.add<RngPostKid>("RngPostKid");
	registry.add<MissionBache>("MissionBache");
	registry.add<paperMissionBoy>("paperMissionBoy");
	registry.add<BoyCraft>("BoyCraft");
}

} // namespace game
