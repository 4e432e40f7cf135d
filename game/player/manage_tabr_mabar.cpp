/*
 * Dresses the character from saved levels: a level read from the save store picks a sprite name
 * out of a list, and that name goes on a body part. On begin one of three passes runs, chosen by
 * the Custom and Display flags; the full pass calls the other two and adds the tool buttons and
 * the gun. No level is kept between passes, so a pass has to run again after a saved level
 * changes. The one value written back is the arm-band level, when it is out of range.
 */
#include "game/player/manage_tabr_mabar.h"

#include "engine/core/bounded.h"
#include "engine/scene/object.h"
#include "engine/store/save_store.h"
#include "game/core/keys.h"
#include "game/player/keys.h"

namespace game {

namespace {

// Puts the level's sprite on the part; a level with no entry leaves the part as it is.
void wear(const engine::Ref<engine::Sprite> &part, const std::vector<std::string> &list, int level)
{
	// An empty reference ends here, so a preview object may leave parts unassigned.
	engine::Sprite *sprite = part.get();
	if(!sprite)
		return;
	if(const std::string *name = engine::entryAt(list, level))
		sprite->sprite = *name;
}

} // namespace

void ManageTabrMabar::describe(engine::Fields<ManageTabrMabar> &fields)
{
	fields.add("Tabar", &ManageTabrMabar::Tabar);
	fields.add("JaTabar", &ManageTabrMabar::JaTabar);
	fields.add("Kolang", &ManageTabrMabar::Kolang);
	fields.add("JaKolang", &ManageTabrMabar::JaKolang);
	fields.add("selah", &ManageTabrMabar::selah);
	fields.add("jaselah", &ManageTabrMabar::jaselah);
	fields.add("Lebas", &ManageTabrMabar::Lebas);
	fields.add("daman", &ManageTabrMabar::daman);
	fields.add("dsbnd", &ManageTabrMabar::dsbnd);
	fields.add("Pashm1", &ManageTabrMabar::Pashm1);
	fields.add("Pashm2", &ManageTabrMabar::Pashm2);
	fields.add("parast", &ManageTabrMabar::parast);
	fields.add("pachap", &ManageTabrMabar::pachap);
	fields.add("Gun", &ManageTabrMabar::Gun);
	fields.add("JaGun", &ManageTabrMabar::JaGun);
	fields.add("BazoBand", &ManageTabrMabar::BazoBand);
	fields.add("TabrUp", &ManageTabrMabar::TabrUp);
	fields.add("KolangUp", &ManageTabrMabar::KolangUp);
	fields.add("selahUp", &ManageTabrMabar::selahUp);
	fields.add("lebasUp", &ManageTabrMabar::lebasUp);
	fields.add("damanUp", &ManageTabrMabar::damanUp);
	fields.add("dsbndUp", &ManageTabrMabar::dsbndUp);
	fields.add("PashmUp", &ManageTabrMabar::PashmUp);
	fields.add("parasUp", &ManageTabrMabar::parasUp);
	fields.add("pachapUp", &ManageTabrMabar::pachapUp);
	fields.add("GunUp", &ManageTabrMabar::GunUp);
	fields.add("BazoBandUp", &ManageTabrMabar::BazoBandUp);
	fields.add("tabrBtn", &ManageTabrMabar::tabrBtn);
	fields.add("KolngBtn", &ManageTabrMabar::KolngBtn);
	fields.add("SelahBtn", &ManageTabrMabar::SelahBtn);
	fields.add("GunBtn", &ManageTabrMabar::GunBtn);
	fields.add("Display", &ManageTabrMabar::Display);
	fields.add("Custom", &ManageTabrMabar::Custom);
	fields.action("CheckTabarMabar", &ManageTabrMabar::CheckTabarMabar);
	fields.action("CheckTabarMabarCustom", &ManageTabrMabar::CheckTabarMabarCustom);
	fields.action("CheckTabarMabarDisplay", &ManageTabrMabar::CheckTabarMabarDisplay);
}

void ManageTabrMabar::onBegin()
{
	if(Custom) {
		CheckTabarMabarCustom();
	} else if(Display) {
		// CheckTabarMabarDisplay changes sprites only, so the preview's three tool buttons have to
		// be hidden here.
		engine::setActive(tabrBtn, false);
		engine::setActive(KolngBtn, false);
		engine::setActive(SelahBtn, false);
		CheckTabarMabarDisplay();
	} else {
		CheckTabarMabar();
	}
}

int ManageTabrMabar::bazoBandLevel()
{
	engine::SaveStore &s = store();
	// A stored 9 becomes 7 and a stored -2 becomes 6, and both are saved. A value from 0 to 7
	// returns early, so an ordinary read writes nothing.
	int level = s.getInt(player_keys::kBazoBand);
	if(level > kMaxBazoBand)
		level = kMaxBazoBand;
	else if(level < 0)
		level = kNegativeBazoBand;
	else
		return level;
	s.setInt(player_keys::kBazoBand, level);
	return level;
}

void ManageTabrMabar::CheckTabarMabar()
{
	engine::SaveStore &s = store();
	// Level 0 counts as not owned. The buttons are set both ways, so one left visible in the scene
	// is hidden too.
	engine::setActive(tabrBtn, s.getInt(core_keys::kTabar) > 0);
	engine::setActive(KolngBtn, s.getInt(core_keys::kKolang) > 0);
	engine::setActive(SelahBtn, s.getInt(core_keys::kSelah) > 0);
	engine::setActive(GunBtn, s.getInt(player_keys::kGun) > 0);
	CheckTabarMabarDisplay();
	CheckTabarMabarCustom();
	// Neither partial pass touches the gun, so it is dressed here; hand and back share one list
	// and match.
	const int gun = s.getInt(player_keys::kGun);
	wear(Gun, GunUp, gun);
	wear(JaGun, GunUp, gun);
}

void ManageTabrMabar::CheckTabarMabarCustom()
{
	engine::SaveStore &s = store();
	// Read through bazoBandLevel, not straight from the store, so an out-of-range value is
	// corrected before it picks a sprite.
	const int band = bazoBandLevel();
	// One clothes level drives five parts: with level 2 the shirt, skirt, cuffs and both pads look
	// up 2 in their lists, and a list without that entry leaves only its own part unchanged.
	const int lebas = s.getInt(core_keys::kLebas);
	const int kafsh = s.getInt(core_keys::kKafsh);
	wear(Lebas, lebasUp, lebas);
	wear(daman, damanUp, lebas);
	wear(dsbnd, dsbndUp, lebas);
	wear(Pashm1, PashmUp, lebas);
	wear(Pashm2, PashmUp, lebas);
	wear(parast, parasUp, kafsh);
	wear(pachap, pachapUp, kafsh);
	wear(BazoBand, BazoBandUp, band);
}

void ManageTabrMabar::CheckTabarMabarDisplay()
{
	engine::SaveStore &s = store();
	const int tabar = s.getInt(core_keys::kTabar);
	const int kolang = s.getInt(core_keys::kKolang);
	const int selahLevel = s.getInt(core_keys::kSelah);
	// Hand and back sprites are both set, whichever is showing, so taking a tool in hand needs no
	// new dressing.
	wear(Tabar, TabrUp, tabar);
	wear(JaTabar, TabrUp, tabar);
	wear(Kolang, KolangUp, kolang);
	wear(JaKolang, KolangUp, kolang);
	wear(selah, selahUp, selahLevel);
	wear(jaselah, selahUp, selahLevel);
}

} // namespace game
