/*
 * Chooses the attack button's sprite from the player's tool flags and keeps the ammunition text in
 * step with the store. CheckSpriteBtn runs at the start and as an action, and calls CheckTir when
 * the gun is in hand. CheckTir reads the bullets afresh but takes the capacity from the rank kept
 * in SkillTir.
 */
#include "game/player/check_btn_tbr_mabr.h"

#include "engine/core/bounded.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui.h"
#include "game/player/keys.h"
#include "game/player/player.h"

#include <string>

namespace game {

namespace {

const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kRed{1, 0, 0, 1};

} // namespace

void CheckBtnTbrMabr::describe(engine::Fields<CheckBtnTbrMabr> &fields)
{
	fields.add("Tabr", &CheckBtnTbrMabr::Tabr);
	fields.add("Kolang", &CheckBtnTbrMabr::Kolang);
	fields.add("Shmshir", &CheckBtnTbrMabr::Shmshir);
	fields.add("fist", &CheckBtnTbrMabr::fist);
	fields.add("Gun", &CheckBtnTbrMabr::Gun);
	fields.add("TxtGun", &CheckBtnTbrMabr::TxtGun);
	fields.add("MaxTir", &CheckBtnTbrMabr::MaxTir);
	fields.state("SkillTir", &CheckBtnTbrMabr::SkillTir);
	fields.action("CheckSpriteBtn", &CheckBtnTbrMabr::CheckSpriteBtn);
	fields.action("CheckTir", &CheckBtnTbrMabr::CheckTir);
}

void CheckBtnTbrMabr::onBegin()
{
	CheckSpriteBtn();
}

void CheckBtnTbrMabr::CheckSpriteBtn()
{
	const Player *player = scene().findComponent<Player>(true);
	// Bare hands are the default, which also covers a scene without a player.
	const std::string *picture = &fist;
	bool gun = false;
	if(player) {
		// The first flag set wins, so the gun's picture needs the other three to be off.
		if(player->Tabar)
			picture = &Tabr;
		else if(player->Kolang)
			picture = &Kolang;
		else if(player->Selah)
			picture = &Shmshir;
		else if(player->Gun) {
			picture = &Gun;
			gun = true;
		}
	}
	if(engine::Image *image = get<engine::Image>())
		image->sprite = *picture;
	if(engine::GameObject *label = TxtGun.get())
		label->setActive(gun);
	if(gun) {
		// Must come before CheckTir, which looks the capacity up by this rank.
		SkillTir = store().getInt(player_keys::kTirSkill);
		CheckTir();
	}
}

void CheckBtnTbrMabr::CheckTir()
{
	engine::GameObject *o = TxtGun.get();
	engine::Label *label = o ? o->get<engine::Label>() : nullptr;
	if(!label)
		return;
	const int bullets = store().getInt(player_keys::kBullet);
	// With 3 bullets and a capacity of 10 the label reads "3/10" in white; with none it reads
	// "0/10" in red.
	label->text = std::to_string(bullets) + "/" + std::to_string(engine::statAt(MaxTir, SkillTir, 0));
	label->color = bullets > 0 ? kWhite : kRed;
}

} // namespace game
