/*
 * Sells one tier of a device for materials, with the save store holding both the tier and the
 * stock. At start the saved level and tier decide whether the lock, the buy button or the tick
 * shows, and the late tick recolours the amounts from the current stock. Kharid reads the tier
 * afresh, because Lvl and AddQolab are only snapshots from the start.
 */
#include "game/fishing/rod_upgrade.h"

#include "engine/core/rng.h"
#include "engine/store/save_store.h"
#include "game/fishing/keys.h"

#include <algorithm>

namespace game {

namespace {

constexpr engine::Color kEnough{1, 1, 1, 1};
constexpr engine::Color kShort{1, 0, 0, 1};

} // namespace

void QolabSell::describe(engine::Fields<QolabSell> &fields)
{
	fields.add("EsmDasga", &QolabSell::EsmDasga).required();
	fields.add("Add", &QolabSell::Add).atLeast(1);
	fields.add("material", &QolabSell::material);
	fields.add("tedadNiaz", &QolabSell::tedadNiaz);
	fields.add("txtAdad", &QolabSell::txtAdad);
	fields.add("LVlNeed", &QolabSell::LVlNeed);
	fields.add("Seda", &QolabSell::Seda);
	fields.add("BtnoTxt", &QolabSell::BtnoTxt);
	fields.add("tik", &QolabSell::tik);
	fields.add("Lock", &QolabSell::Lock);
	fields.state("Lvl", &QolabSell::Lvl);
	fields.state("AddQolab", &QolabSell::AddQolab);
	fields.state("Nakhar", &QolabSell::Nakhar);
	fields.action("Kharid", &QolabSell::Kharid);
}

void QolabSell::onBegin()
{
	Lvl = store().getInt(fishing_keys::kLevel);
	AddQolab = store().getInt(EsmDasga);
	// An offer for tier 2 opens from tier 1 on, so a device already past this tier passes here
	// too.
	if(Lvl >= LVlNeed && AddQolab >= Add - 1) {
		engine::setActive(Lock, false);
		engine::setActive(BtnoTxt, true);
	}
	for(std::size_t i = 0; i < txtAdad.size() && i < tedadNiaz.size(); ++i)
		if(engine::Label *label = txtAdad[i].get())
			label->text = std::to_string(tedadNiaz[i]);
	// Has to come after the unlock above: with tier 3 saved and Add 2 both blocks run, and this
	// one hides the button again.
	if(AddQolab >= Add) {
		engine::setActive(BtnoTxt, false);
		engine::setActive(tik, true);
	}
}

void QolabSell::onLateTick()
{
	const engine::SaveStore &s = store();
	for(std::size_t i = 0; i < txtAdad.size() && i < tedadNiaz.size() && i < material.size(); ++i)
		if(engine::Label *label = txtAdad[i].get())
			label->color = s.getInt(material[i]) >= tedadNiaz[i] ? kEnough : kShort;
}

void QolabSell::Kharid()
{
	Nakhar = false;
	engine::SaveStore &s = store();
	const std::size_t count = std::min(material.size(), tedadNiaz.size());
	// A second press (or a press after the tier came some other way) must not take the materials again.
	if(count == 0 || s.getInt(EsmDasga) >= Add)
		return;
	// Checks the whole price before anything is taken, so a shortage of the last material leaves
	// the earlier ones untouched.
	for(std::size_t i = 0; i < count; ++i)
		if(s.getInt(material[i]) < tedadNiaz[i]) {
			Nakhar = true;
			return;
		}
	for(std::size_t i = 0; i < count; ++i)
		s.addInt(material[i], -tedadNiaz[i]);
	s.setInt(EsmDasga, Add);
	if(engine::AudioSource *sound = Seda.get())
		sound->playOneShot({}, rng().range(0.9f, 1.1f));
	engine::setActive(BtnoTxt, false);
	engine::setActive(tik, true);
}

} // namespace game
