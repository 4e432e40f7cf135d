/*
 * Carries an ad from request to reward for all placement types. Request() asks the network and its
 * handlers report back through heard(), which records the outcome, updates the show control and
 * may ask again. showAd() displays the ad held for this kind and registers the placement with the
 * router, which later calls finished(). The kind is the component's type name, so placements of
 * one type share a single held ad.
 */
#include "game/ads/placement.h"

#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/runtime/engine.h"
#include "engine/scene/object.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui.h"
#include "game/ads/ads.h"
#include "game/ads/stand_in_network.h"
#include "game/core/keys.h"

namespace game {

namespace {

constexpr const char *kReadyEnglish = "AD Is Ready to Show";
constexpr const char *kReadyTextId = "ad_ready"; // its Persian in content/strings

} // namespace

std::string checkAdAppKey(const std::string &key)
{
	// An empty key is accepted because initialise() then uses the game's setting.
	return key.empty() || isAdAppKey(key) ? std::string() : "an application key is 70 lowercase letters";
}

std::string checkAdZone(const std::string &zone)
{
	return zone.empty() || isAdZone(zone) ? std::string() : "a zone is 24 hexadecimal digits";
}

void setInteractable(const engine::ObjectRef &button, bool on)
{
	if(engine::GameObject *o = button.get())
		if(engine::Button *b = o->get<engine::Button>())
			b->interactable = on;
}

std::uint64_t Placement::serial()
{
	// Numbered on first use; 0 marks a placement without a number, since the router counts from 1.
	if(serial_ == 0)
		serial_ = adsOf(engine()).nextSerial();
	return serial_;
}

PlacementHandle Placement::handle()
{
	return PlacementHandle{engine::refTo(&object()), serial()};
}

bool Placement::english() const
{
	return store().getString(core_keys::kLanguage) == core_keys::kEnglish;
}

std::string Placement::readyText() const
{
	if(english())
		return kReadyEnglish;
	const std::string *persian = engine().content().text("fa", kReadyTextId);
	// A content set without the Persian entry falls back to the English text.
	return persian ? *persian : kReadyEnglish;
}

const std::string &Placement::zone() const
{
	return ZONE_ID.empty() ? adsOf(engine()).zone() : ZONE_ID;
}

bool Placement::initialise()
{
	Ads &ads = adsOf(engine());
	const std::string &key = appKey.empty() ? ads.appKey() : appKey;
	if(!isAdAppKey(key)) {
		// The key itself is never written to the log.
		if(!warnedKey_)
			warn("the ad network's application key (game.json's settings \"adAppKey\", or appKey) is not 70 "
			     "lowercase letters");
		warnedKey_ = true;
		return false;
	}
	// The network is shared, so the first placement with a well-formed key initialises it and
	// later keys have no effect.
	if(!ads.network().initialised())
		ads.network().initialise(key);
	return true;
}

void Placement::onBegin()
{
	initialise();
}

void Placement::onShown()
{
	if(!requestOnShow)
		return;
	Ads &ads = adsOf(engine());
	const Ad *held = ads.held(type().name);
	// A held ad can stop being showable, so the network is asked again before the control is lit.
	if(held && ads.network().ready(*held))
		adState(AdState::Ready, readyText());
	else
		Request();
}

void Placement::Request()
{
	if(waiting)
		return;
	initialise();
	// Set before the request goes out: if a network answers from inside request(), heard() clears
	// the flag, and setting it afterwards would block every later request.
	waiting = true;
	// The handlers keep a handle rather than this, because the scene may destroy the placement
	// before the network answers.
	const PlacementHandle who = handle();
	const std::string kind = type().name;
	AdRequestHandlers h;
	h.available = [who, kind](const Ad &ad) {
		engine::log::info("on Ad Available");
		if(Placement *p = who.get()) {
			// Held before heard() runs, so the ad is in place by the time the control says it is
			// ready.
			adsOf(p->engine()).hold(kind, ad);
			p->heard(AdState::Ready, p->readyText(), false);
		}
	};
	h.notAvailable = [who](const std::string &) {
		engine::log::info("no Ad Available");
		if(Placement *p = who.get())
			p->heard(AdState::NoAd, "no Ad Available", true);
	};
	h.error = [who](const std::string &message) {
		engine::log::info(message);
		if(Placement *p = who.get())
			p->heard(AdState::Error, message, true);
	};
	h.noNetwork = [who](const std::string &) {
		engine::log::info("no Network");
		if(Placement *p = who.get())
			p->heard(AdState::NoNetwork, "no Network", false);
	};
	h.expiring = [who, kind](const Ad &ad) {
		engine::log::info("expiring");
		Placement *p = who.get();
		if(!p)
			return;
		// Only the ad the kind holds matters; an older one that was replaced expires unseen.
		Ads &ads = adsOf(p->engine());
		const Ad *held = ads.held(kind);
		if(!held || held->id != ad.id)
			return;
		ads.release(kind, ad.id);
		p->heard(AdState::Expiring, "expiring", true);
	};
	h.opened = [](const Ad &) { engine::log::info("open"); };
	h.closed = [who](const Ad &) {
		engine::log::info("close");
		// A close skips heard(), so waiting keeps its value and Request() does nothing if another
		// request is already out.
		if(Placement *p = who.get()) {
			p->status = "close";
			p->Request();
		}
	};
	adsOf(engine()).network().request(zone(), std::move(h));
}

void Placement::heard(AdState state, const std::string &text, bool again)
{
	// Cleared first, because the Request() below returns at once while waiting is set.
	waiting = false;
	status = text;
	adState(state, text);
	if(again)
		Request();
}

bool Placement::showAd(const std::function<void()> &beforeShow)
{
	Ads &ads = adsOf(engine());
	const std::string kind = type().name;
	const Ad *held = ads.held(kind);
	if(!held || !ads.network().ready(*held)) {
		// Nothing to show: never an empty ad, and a fresh one is asked for.
		if(held)
			ads.release(kind, held->id);
		adState(AdState::Spent, {});
		Request();
		return false;
	}
	// A copy, because release() erases the map entry that held points to while the id is still
	// needed for shownBy().
	const Ad ad = *held;
	if(beforeShow)
		beforeShow();
	// When the network refuses the show, the ad stays held and the control keeps its state.
	if(!ads.network().show(ad, AdShowOptions{}))
		return false;
	ads.release(kind, ad.id);
	// The owner is registered after show() returns, so a result must arrive later than that to be
	// credited.
	ads.shownBy(ad.id, handle());
	adState(AdState::Spent, {});
	return true;
}

void Placement::finished(bool completed, bool rewarded)
{
	// Both flags are needed: an ad closed early, or completed without a reward, pays nothing.
	if(completed && rewarded)
		reward();
}

void ButtonPlacement::adState(AdState state, const std::string &)
{
	setInteractable(btn, state == AdState::Ready);
}

} // namespace game
