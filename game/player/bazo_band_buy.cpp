/*
 * Sells the offer whose prices, keys and level BazoBandSlct::entkhab has copied into the state
 * fields. Buy checks all five counts before it takes anything, then saves the level and the bought
 * mark and clears the selection, so a second press does nothing. MatName and CurMat share their
 * indexes, and the price list must keep the same order.
 */
#include "game/player/bazo_band_buy.h"

#include "engine/scene/object.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui.h"
#include "game/player/bazo_band_slct.h"
#include "game/player/manage_tabr_mabar.h"

#include <algorithm>
#include <array>

namespace game {

void BazoBandBuy::describe(engine::Fields<BazoBandBuy> &fields)
{
	fields.state("Ahn", &BazoBandBuy::Ahn);
	fields.state("Tala", &BazoBandBuy::Tala);
	fields.state("Almas", &BazoBandBuy::Almas);
	fields.state("Iradium", &BazoBandBuy::Iradium);
	fields.state("Pol", &BazoBandBuy::Pol);
	fields.state("Adad", &BazoBandBuy::Adad);
	fields.state("Esm", &BazoBandBuy::Esm);
	fields.state("EsmItem", &BazoBandBuy::EsmItem);
	fields.state("Selected", &BazoBandBuy::Selected);
	fields.state("CurMat", &BazoBandBuy::CurMat);
	fields.state("offer", &BazoBandBuy::offer);
	fields.add("MatName", &BazoBandBuy::MatName);
	fields.add("manage", &BazoBandBuy::manage);
	fields.add("sound", &BazoBandBuy::sound);
	fields.add("Doresh", &BazoBandBuy::Doresh);
	fields.action("Buy", &BazoBandBuy::Buy);
}

void BazoBandBuy::onCreate()
{
	CurMat.assign(MatName.size(), 0);
}

void BazoBandBuy::onTick()
{
	readCounts();
}

void BazoBandBuy::readCounts()
{
	const engine::SaveStore &s = store();
	CurMat.resize(MatName.size());
	for(std::size_t i = 0; i < MatName.size(); ++i)
		CurMat[i] = s.getInt(MatName[i]);
}

void BazoBandBuy::Buy()
{
	// The loops below index MatName and CurMat from 0 to 4, so fewer than five names would read
	// past the end.
	if(!Selected || Esm.empty() || MatName.size() < 5)
		return;
	readCounts(); // the counts now, not as they were at the start of the frame
	// In MatName's order: iron, gold, diamond, coins, iridium.
	const std::array<int, 5> price{Ahn, Tala, Almas, Pol, Iradium};
	for(std::size_t i = 0; i < price.size(); ++i)
		if(CurMat[i] < price[i])
			return;
	engine::SaveStore &s = store();
	// With 10 held, a price of 3 leaves 7; a negative price is clamped to 0, so it cannot add
	// materials.
	for(std::size_t i = 0; i < price.size(); ++i)
		CurMat[i] = s.addInt(MatName[i], -std::max(price[i], 0));
	s.setInt(Esm, Adad);
	s.setInt(EsmItem, 1);
	// Must follow the saving of the bought mark, which checkBought reads back from the store.
	if(BazoBandSlct *o = offer.get())
		o->checkBought();
	if(engine::GameObject *frame = Doresh.get()) {
		if(auto *rect = frame->get<engine::RectTransform>())
			rect->pos = kFrameAway;
		else
			frame->setWorldPosition(kFrameAway);
	}
	Selected = false;
	offer.reset();
	if(engine::AudioSource *a = sound.get())
		a->play();
	if(ManageTabrMabar *m = manage.get())
		m->CheckTabarMabarCustom();
}

} // namespace game
