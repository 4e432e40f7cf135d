/*
 * Shows one offer's prices, coloured by whether enough of each material is held, and hands the
 * offer to BazoBandBuy when it is selected. The object's name is also its saved bought key, so
 * offers need distinct names and renaming one loses its purchase. checkBought runs at the start
 * and again after a purchase.
 */
#include "game/player/bazo_band_slct.h"

#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui.h"
#include "game/player/bazo_band_buy.h"

#include <string>

namespace game {

namespace {

const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kRed{1, 0, 0, 1};

} // namespace

void BazoBandSlct::describe(engine::Fields<BazoBandSlct> &fields)
{
	fields.add("ahn", &BazoBandSlct::ahn).atLeast(0);
	fields.add("tla", &BazoBandSlct::tla).atLeast(0);
	fields.add("alms", &BazoBandSlct::alms).atLeast(0);
	fields.add("Irad", &BazoBandSlct::Irad).atLeast(0);
	fields.add("pol", &BazoBandSlct::pol).atLeast(0);
	fields.add("adad", &BazoBandSlct::adad).atLeast(0).atMost(7);
	fields.add("esmesh", &BazoBandSlct::esmesh).required();
	fields.add("txts", &BazoBandSlct::txts);
	fields.add("tedad", &BazoBandSlct::tedad);
	fields.add("Esma", &BazoBandSlct::Esma);
	fields.add("Lock", &BazoBandSlct::Lock);
	fields.add("lvlNeed", &BazoBandSlct::lvlNeed);
	fields.add("Qofl", &BazoBandSlct::Qofl);
	fields.add("ChizMiza", &BazoBandSlct::ChizMiza);
	fields.add("Doresh", &BazoBandSlct::Doresh);
	fields.add("buyer", &BazoBandSlct::buyer);
	fields.action("entkhab", &BazoBandSlct::entkhab);
	fields.action("checkBought", &BazoBandSlct::checkBought);
	fields.namesSavedKeys();
}

void BazoBandSlct::onBegin()
{
	for(std::size_t i = 0; i < txts.size() && i < tedad.size(); ++i)
		if(engine::Label *label = txts[i].get())
			label->text = std::to_string(tedad[i]);
	checkBought();
}

void BazoBandSlct::checkBought()
{
	if(store().getInt(object().name) != 1)
		return;
	if(engine::Button *button = get<engine::Button>())
		button->interactable = false;
	if(engine::GameObject *o = ChizMiza.get())
		o->setActive(false);
	if(Lock)
		if(engine::GameObject *o = Qofl.get())
			o->setActive(false);
	// Stops onTick, which would otherwise make a bought offer's button pressable again when Lock
	// is set and the level is high enough.
	setEnabled(false);
}

void BazoBandSlct::onTick()
{
	engine::SaveStore &s = store();
	// The lists are matched by index and the shortest sets the count: with five labels and amounts
	// but four keys, the fifth label keeps its colour.
	for(std::size_t i = 0; i < txts.size() && i < tedad.size() && i < Esma.size(); ++i)
		if(engine::Label *label = txts[i].get())
			label->color = s.getInt(Esma[i]) >= tedad[i] ? kWhite : kRed;
	if(!Lock)
		return;
	// Buy writes the level under this same key, so one purchase can open the next offer: with
	// lvlNeed 2, a saved 1 keeps the button off and 2 opens it.
	const bool open = s.getInt(esmesh) >= lvlNeed;
	if(engine::Button *button = get<engine::Button>())
		button->interactable = open;
	if(open)
		if(engine::GameObject *o = Qofl.get())
			o->setActive(false);
}

// Only selects: whether the player can pay is tested in Buy. Without a buyer in the scene nothing
// changes, and a later selection overwrites this one.
void BazoBandSlct::entkhab()
{
	BazoBandBuy *b = buyer.get();
	if(!b)
		b = scene().findComponent<BazoBandBuy>(true);
	if(!b)
		return;
	engine::GameObject *frame = Doresh.get();
	if(!frame)
		frame = b->Doresh.get();
	if(frame)
		engine::ui::moveOnto(*frame, object());
	b->Ahn = ahn;
	b->Tala = tla;
	b->Almas = alms;
	b->Iradium = Irad;
	b->Pol = pol;
	b->Adad = adad;
	b->Esm = esmesh;
	b->EsmItem = object().name;
	b->offer = engine::refTo<BazoBandSlct>(this);
	b->Selected = true;
}

} // namespace game
