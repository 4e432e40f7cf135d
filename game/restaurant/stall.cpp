/*
 * Runs the food stall from the open button to the payout. Open checks stock, hour and day stamp,
 * then swaps the map view for the counter and shows the stall, where Moshtari brings in the first
 * customer. Routines then pace the sale: orders are drawn from stock, SellFood serves them, and
 * the customer makes way for the next. Stock drops at each serving, while coins and experience
 * gather in totals that are paid in CloseFinish. Tamom ends the line and Pardakht marks the
 * payout, and both are checked because routines and buttons can act in different orders.
 */
#include "game/restaurant/stall.h"

#include "engine/anim/animator.h"
#include "engine/core/bounded.h"
#include "engine/core/rng.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "game/core/clock.h"
#include "game/core/experience.h"
#include "game/core/ono_off.h"
#include "game/player/activate_shild.h"
#include "game/player/boost_activate.h"
#include "game/player/looks.h"
#include "game/presentation/camera_follow.h"
#include "game/restaurant/keys.h"

namespace game {

namespace {

void show(const engine::ObjectRef &ref, bool on)
{
	if(engine::GameObject *o = ref.get())
		o->setActive(on);
}

// The keys of `foods` the player has at least one of, in list order.
std::vector<std::string> inStock(const engine::SaveStore &store, const std::vector<std::string> &foods)
{
	std::vector<std::string> out;
	for(const std::string &food : foods)
		if(store.getInt(food) > 0)
			out.push_back(food);
	return out;
}

// The camera follows the player and takes the pinch again (true), or stays where it is put (false).
void cameraFollows(engine::Camera *camera, bool on)
{
	if(!camera)
		return;
	engine::GameObject &o = camera->object();
	// The follower's pulse is held off too, or it would turn the follower back on.
	if(auto *pulse = o.get<OnoOff>())
		pulse->setEnabled(on);
	if(auto *follow = o.get<NewCamFollow>())
		follow->setEnabled(on);
	if(auto *pinch = o.get<panZoom>())
		pinch->setEnabled(on);
}

// The first object named `name` in the tree under `root`.
engine::GameObject *below(engine::GameObject &root, std::string_view name)
{
	for(engine::GameObject *child : root.children()) {
		// Depth first: a child's whole tree is searched before its next sibling is looked at. The
		// root's own name is not tested.
		if(child->name == name)
			return child;
		if(engine::GameObject *found = below(*child, name))
			return found;
	}
	return nullptr;
}

// The blinking eyes on `o` or under it.
pelk *eyesOf(engine::GameObject &o)
{
	if(pelk *eyes = o.get<pelk>())
		return eyes;
	for(engine::GameObject *child : o.children())
		if(pelk *eyes = eyesOf(*child))
			return eyes;
	return nullptr;
}

// A null customer or one without an Animator is passed over, so an empty entry in MoshtariHa still
// takes its turn and its waits.
void setBool(engine::GameObject *customer, const char *name, bool value)
{
	if(customer)
		if(auto *anim = customer->get<engine::Animator>())
			anim->setBool(name, value);
}

} // namespace

void OpenQorfe::describe(engine::Fields<OpenQorfe> &fields)
{
	fields.add("FoodName", &OpenQorfe::FoodName);
	fields.add("Player", &OpenQorfe::Player).required();
	fields.add("Ui", &OpenQorfe::Ui);
	fields.add("Qorfe", &OpenQorfe::Qorfe).required();
	fields.add("MainCam", &OpenQorfe::MainCam).required();
	fields.add("Btn", &OpenQorfe::Btn);
	fields.add("NoFood", &OpenQorfe::NoFood);
	fields.add("NoTime", &OpenQorfe::NoTime);
	fields.add("boost", &OpenQorfe::boost);
	fields.add("Shild", &OpenQorfe::Shild);
	fields.state("saat", &OpenQorfe::saat);
	fields.state("FoodMojod", &OpenQorfe::FoodMojod);
	fields.action("Open", &OpenQorfe::Open);
}

void OpenQorfe::onBegin()
{
	saat = engine::refTo<Clock>(scene().findComponent<Clock>(true));
	FoodMojod = inStock(store(), FoodName);
}

void OpenQorfe::Open()
{
	// Food cooked since the scene loaded counts too.
	FoodMojod = inStock(store(), FoodName);
	// Stock is tested before the time, so with nothing to sell outside the hours the NoFood
	// message is the one shown.
	if(FoodMojod.empty()) {
		if(NoFood)
			scene().instantiate(NoFood, engine::Vec3{});
		return;
	}
	engine::SaveStore &s = store();
	const Clock *clock = saat.get();
	// Without a clock in the scene the saved hour stands in for it.
	const int hour = clock ? clock->hours : s.getInt(core_keys::kHours);
	const int day = s.getInt(restaurant_keys::kDay);
	// A stall never opened has no stamp: it opens on the first day of a new game too.
	const bool openedToday =
	    s.hasKey(restaurant_keys::kQorfeDay) && s.getInt(restaurant_keys::kQorfeDay) >= day;
	// Both end hours count as open: 7 and 20 pass, 6 and 21 do not. A stamp of day 5 refuses the
	// rest of day 5 and lets day 6 through.
	if(hour < kStallOpens || hour > kStallCloses || openedToday) {
		if(NoTime)
			scene().instantiate(NoTime, engine::Vec3{});
		return;
	}
	show(Btn, false);
	show(Player, false);
	show(Ui, false);
	show(Qorfe, true);
	if(engine::Camera *camera = MainCam.get()) {
		// The follower and the pinch go off before the view is set, so that they do not move the
		// camera away from the counter again.
		cameraFollows(camera, false);
		camera->orthoSize = kZoom;
		camera->object().setWorldPosition(kView);
	}
	// Stamped on opening and not on payout, so the day is used up even if nothing gets sold.
	s.setInt(restaurant_keys::kQorfeDay, day);
	if(BoostActivate *b = boost.get())
		b->reset();
	if(ActivateShild *shield = Shild.get())
		shield->resetShild();
}

void Moshtari::describe(engine::Fields<Moshtari> &fields)
{
	fields.add("FoodName", &Moshtari::FoodName);
	fields.add("PolForosh", &Moshtari::PolForosh);
	fields.add("AxSefarshat", &Moshtari::AxSefarshat);
	fields.add("AxSefarsh", &Moshtari::AxSefarsh);
	fields.add("AxSefarsh2", &Moshtari::AxSefarsh2);
	fields.add("Tik", &Moshtari::Tik);
	fields.add("MoshtariHa", &Moshtari::MoshtariHa);
	fields.add("List", &Moshtari::List);
	fields.add("Finish", &Moshtari::Finish);
	fields.add("Player", &Moshtari::Player);
	fields.add("Ui", &Moshtari::Ui);
	fields.add("Qorfe", &Moshtari::Qorfe);
	fields.add("cam", &Moshtari::cam);
	fields.state("FoodMojod", &Moshtari::FoodMojod);
	fields.state("QeimatMojod", &Moshtari::QeimatMojod);
	fields.state("AxMojod", &Moshtari::AxMojod);
	fields.state("Ran", &Moshtari::Ran);
	fields.state("Ran2", &Moshtari::Ran2);
	fields.state("sefarsh1", &Moshtari::sefarsh1);
	fields.state("sefarsh2", &Moshtari::sefarsh2);
	fields.state("AdadMoshtari", &Moshtari::AdadMoshtari);
	fields.state("KolDaramad", &Moshtari::KolDaramad);
	fields.state("KolXp", &Moshtari::KolXp);
	fields.state("Tamom", &Moshtari::Tamom);
	fields.state("Pardakht", &Moshtari::Pardakht);
	fields.state("Seda", &Moshtari::Seda);
	fields.action("SellFood", &Moshtari::SellFood);
	fields.action("TamamBtn", &Moshtari::TamamBtn);
	fields.action("CloseFinish", &Moshtari::CloseFinish);
}

void Moshtari::onBegin()
{
	Seda = engine::refTo<engine::AudioSource>(get<engine::AudioSource>());
	routines().start("moshtriAvl", moshtriAvl());
}

engine::Routine Moshtari::moshtriAvl()
{
	co_await engine::WaitSeconds{2};
	if(MoshtariHa.empty()) {
		end();
		co_return;
	}
	engine::GameObject *first = MoshtariHa.front().get();
	if(first)
		first->setActive(true);
	// GoIn is a short pulse: set for 0.1 seconds, then cleared while the customer is still walking
	// in. The food buttons wait 2 more seconds.
	setBool(first, "GoIn", true);
	co_await engine::WaitSeconds{0.1};
	setBool(first, "GoIn", false);
	co_await engine::WaitSeconds{2};
	show(List, true);
	Sefaresh();
}

void Moshtari::Sefaresh()
{
	const engine::SaveStore &s = store();
	// The three lists are rebuilt together and share one index, which is not the index into
	// FoodName. If the stock of three foods is 2, 0 and 1, the third food sits at index 1 here but
	// takes its price and picture from index 2 of the full lists.
	FoodMojod.clear();
	QeimatMojod.clear();
	AxMojod.clear();
	for(std::size_t i = 0; i < FoodName.size(); ++i)
		if(s.getInt(FoodName[i]) > 0) {
			FoodMojod.push_back(FoodName[i]);
			QeimatMojod.push_back(engine::statAt(PolForosh, static_cast<long long>(i)));
			const std::string *picture = engine::entryAt(AxSefarshat, static_cast<long long>(i));
			AxMojod.push_back(picture ? *picture : std::string());
		}
	if(FoodMojod.empty()) {
		sefarsh1 = sefarsh2 = kNoOrder;
		end();
		return;
	}
	const int last = static_cast<int>(FoodMojod.size()) - 1;
	engine::Sprite *bubble = AxSefarsh.get();
	engine::Sprite *bubble2 = AxSefarsh2.get();
	Ran = rng().range(0, last);
	if(bubble)
		bubble->sprite = AxMojod[static_cast<std::size_t>(Ran)];
	sefarsh1 = FoodMojod[static_cast<std::size_t>(Ran)];
	Ran2 = rng().range(0, last);
	// A single redraw makes a double order rarer but does not rule it out; with one food in stock
	// it is certain.
	if(Ran2 == Ran)
		Ran2 = rng().range(0, last);
	if(bubble2)
		bubble2->sprite = AxMojod[static_cast<std::size_t>(Ran2)];
	sefarsh2 = FoodMojod[static_cast<std::size_t>(Ran2)];
	// The same food twice only when there are two of it.
	if(Ran2 == Ran && s.getInt(sefarsh1) <= 1) {
		// With one portion left the second order could not be filled and the customer would never
		// leave, so it is dropped. With two portions both orders stand.
		sefarsh2 = kNoOrder;
		if(bubble2)
			bubble2->sprite.clear();
	}
}

// Serves one portion per press and tries the first order before the second. When both are for the
// same food, the first press clears sefarsh1 and the next one falls through to sefarsh2. The
// kNoOrder text is refused at the start because it would match an order already served.
void Moshtari::SellFood(std::string esm)
{
	// Once the sale is over nothing more is served or paid.
	if(Tamom || Pardakht || esm == kNoOrder)
		return;
	engine::SaveStore &s = store();
	auto serve = [&](int index, engine::Sprite *bubble, float pitch) {
		s.addInt(esm, -1);
		// The price comes from the list built when the order was placed. That list is not rebuilt
		// on a sale, so the index still fits after the food's stock has dropped to 0.
		const int price = engine::statAt(QeimatMojod, index);
		KolDaramad += price;
		// Whole-number division for each food: a price of 50 gives 5 experience and a price of 8
		// gives 0, so two foods at 8 give 0 although their sum would give 1.
		KolXp += price / kXpShare;
		if(bubble)
			bubble->sprite = Tik;
		if(engine::AudioSource *sound = Seda.get())
			sound->playOneShot({}, pitch);
	};
	if(esm == sefarsh1 && s.getInt(esm) > 0) {
		serve(Ran, AxSefarsh.get(), 1);
		sefarsh1 = kNoOrder;
	} else if(esm == sefarsh2 && s.getInt(esm) > 0) {
		serve(Ran2, AxSefarsh2.get(), rng().range(0.8f, 1.2f));
		sefarsh2 = kNoOrder;
	} else {
		return; // not ordered, or out of stock: nothing is served, so the customer does not leave twice
	}
	// An order that was never placed already equals kNoOrder, so a customer with one order leaves
	// after one serving.
	if(sefarsh1 == kNoOrder && sefarsh2 == kNoOrder)
		routines().start("SefareshMojadad", SefareshMojadad());
}

engine::Routine Moshtari::SefareshMojadad()
{
	co_await engine::WaitSeconds{1.2};
	engine::GameObject *leaving = nullptr;
	if(const engine::ObjectRef *ref = engine::entryAt(MoshtariHa, AdadMoshtari))
		leaving = ref->get();
	setBool(leaving, "GoOut", true);
	show(List, false);
	co_await engine::WaitSeconds{2};
	if(leaving)
		leaving->setActive(false);
	// The next orders are drawn before the next customer is shown, because this is also the test
	// for remaining food: with none left it calls end, which sets Tamom.
	Sefaresh();
	if(Tamom)
		co_return; // the food ran out: no one else is brought in
	// With 3 customers the last index is 2, and 2 + 1 reaches the size, so the line ends. The
	// orders just drawn cannot be served, since Tamom now stops SellFood.
	if(AdadMoshtari + 1 >= static_cast<int>(MoshtariHa.size())) {
		end();
		co_return;
	}
	++AdadMoshtari;
	engine::GameObject *next = MoshtariHa[static_cast<std::size_t>(AdadMoshtari)].get();
	if(next)
		next->setActive(true);
	setBool(next, "GoIn", true);
	co_await engine::WaitSeconds{0.1};
	setBool(next, "GoIn", false);
	co_await engine::WaitSeconds{2};
	show(List, true);
}

void Moshtari::end()
{
	// Running out of food and reaching the end of the line both lead here, and the flag lets one
	// summary routine start. After CloseFinish it is already set, so a late call starts nothing.
	if(Tamom)
		return;
	Tamom = true;
	routines().start("Tamam", Tamam());
}

engine::Routine Moshtari::Tamam()
{
	co_await engine::WaitSeconds{1};
	// If the sale was paid during the wait, showSummary returns without bringing the panel back.
	showSummary();
}

// Skips the wait and leaves Tamom alone, so looking at the totals does not by itself end the sale.
void Moshtari::TamamBtn()
{
	showSummary();
}

void Moshtari::showSummary()
{
	engine::GameObject *panel = Finish.get();
	if(!panel || Pardakht)
		return;
	panel->setActive(true);
	if(engine::GameObject *coin = below(*panel, "Coin"))
		if(auto *label = coin->get<engine::Label>())
			label->text = std::to_string(KolDaramad);
	if(engine::GameObject *xp = below(*panel, "Xp"))
		if(auto *label = xp->get<engine::Label>())
			label->text = std::to_string(KolXp);
}

void Moshtari::CloseFinish()
{
	// The close button and the back action may both come: the sale is paid once.
	if(Pardakht)
		return;
	// Both flags are set before the payout. Tamom also stops a SefareshMojadad still waiting from
	// bringing in another customer.
	Pardakht = true;
	Tamom = true;
	store().addInt(restaurant_keys::kCoin, KolDaramad);
	addExperience(scene(), KolXp);
	show(Finish, false);
	show(List, false);
	if(engine::GameObject *player = Player.get()) {
		player->setActive(true);
		if(pelk *eyes = eyesOf(*player))
			eyes->Shoro();
	}
	show(Ui, true);
	if(engine::Camera *camera = cam.get()) {
		cameraFollows(camera, true);
		// Only the zoom is set here; the position is left to the follower that was just switched
		// on again.
		camera->orthoSize = kPayoutZoom;
	}
	show(Qorfe, false);
}

void CheckQorfeQaza::describe(engine::Fields<CheckQorfeQaza> &fields)
{
	fields.add("txt", &CheckQorfeQaza::txt);
	fields.state("esmesh", &CheckQorfeQaza::esmesh);
}

void CheckQorfeQaza::onCreate()
{
	// The name doubles as the save key, so renaming the button's object changes which stock it
	// shows.
	esmesh = object().name;
}

void CheckQorfeQaza::onLateTick()
{
	const int count = store().getInt(esmesh);
	if(engine::Label *label = txt.get())
		label->text = std::to_string(count);
	// Nothing in this class shows the button again once it is hidden.
	if(count <= 0)
		object().setActive(false);
}

} // namespace game
