#pragma once
// ManageTabrMabar: the sprites the character wears by tool, clothes, shoe, gun and arm-band level,
// and which tool buttons show. Also on character previews (carried tools only, or clothes only).

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/ui/ui.h"

#include <string>
#include <vector>

namespace game {

class ManageTabrMabar final : public engine::Component {
public:
	// Highest arm-band level.
	static constexpr int kMaxBazoBand = 7;
	// What a negative stored arm-band level is written back as.
	static constexpr int kNegativeBazoBand = 6;

	engine::Ref<engine::Sprite> Tabar;    // the axe in hand
	engine::Ref<engine::Sprite> JaTabar;  // the axe on the back
	engine::Ref<engine::Sprite> Kolang;   // the pickaxe in hand
	engine::Ref<engine::Sprite> JaKolang; // the pickaxe on the back
	engine::Ref<engine::Sprite> selah;    // the sword in hand
	engine::Ref<engine::Sprite> jaselah;  // the sword on the back
	engine::Ref<engine::Sprite> Lebas;    // the shirt
	engine::Ref<engine::Sprite> daman;    // the shirt's skirt
	engine::Ref<engine::Sprite> dsbnd;    // the cuffs
	engine::Ref<engine::Sprite> Pashm1;   // the first shoulder pad
	engine::Ref<engine::Sprite> Pashm2;   // the second shoulder pad
	engine::Ref<engine::Sprite> parast;   // the right shoe
	engine::Ref<engine::Sprite> pachap;   // the left shoe
	engine::Ref<engine::Sprite> Gun;      // the gun in hand
	engine::Ref<engine::Sprite> JaGun;    // the gun on the back
	engine::Ref<engine::Sprite> BazoBand; // the arm band

	std::vector<std::string> TabrUp;     // axe sprite per "tabar" level
	std::vector<std::string> KolangUp;   // pickaxe sprite per "kolang" level
	std::vector<std::string> selahUp;    // sword sprite per "selah" level
	std::vector<std::string> lebasUp;    // shirt sprite per "lebas" level
	std::vector<std::string> damanUp;    // skirt sprite per "lebas" level
	std::vector<std::string> dsbndUp;    // cuff sprite per "lebas" level
	std::vector<std::string> PashmUp;    // shoulder-pad sprite per "lebas" level
	std::vector<std::string> parasUp;    // right-shoe sprite per "kafsh" level
	std::vector<std::string> pachapUp;   // left-shoe sprite per "kafsh" level
	std::vector<std::string> GunUp;      // gun sprite per "Gun" level
	std::vector<std::string> BazoBandUp; // arm-band sprite per "BazoBand" level

	engine::ObjectRef tabrBtn;  // the axe button, shown once an axe is owned
	engine::ObjectRef KolngBtn; // the pickaxe button
	engine::ObjectRef SelahBtn; // the sword button
	engine::ObjectRef GunBtn;   // the gun button (may be empty)

	bool Display = false; // a preview of the carried tools only
	bool Custom = false;  // a preview of clothes, shoes and arm band only (wins over Display)

	void onBegin() override;
	// Everything: tool buttons, tools, clothes, shoes, gun and arm band. Called after crafting.
	void CheckTabarMabar();
	// Clothes, shoes and arm band. Called after an arm band is bought.
	void CheckTabarMabarCustom();
	// The three carried tools.
	void CheckTabarMabarDisplay();
	// Reads "BazoBand", writes an out-of-range value back within 0..7 and returns what was written.
	int bazoBandLevel();

	static void describe(engine::Fields<ManageTabrMabar> &fields);
};

} // namespace game
