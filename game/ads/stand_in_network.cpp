/*
 * Simulates a rewarded-ad network on the engine's unscaled clock. A request waits in pending_
 * until frameEnd answers it; a successful answer puts an ad in ready_, and show moves that ad into
 * playing_ and starts the panel. The end of play goes through finishPlaying, which reports the
 * result and then the close. Answers and expiries happen only in frameEnd, so it must run for
 * requests to progress.
 */
#include "game/ads/stand_in_network.h"

#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/template_ref.h"
#include "game/ads/ad_player.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace game {

bool isAdAppKey(const std::string &key)
{
	return key.size() == 70 &&
	       std::all_of(key.begin(), key.end(), [](unsigned char c) { return c >= 'a' && c <= 'z'; });
}

bool isAdZone(const std::string &zone)
{
	// Capital hexadecimal digits pass too. The unsigned char parameter matters because isxdigit is
	// undefined for negative values.
	return zone.size() == 24 &&
	       std::all_of(zone.begin(), zone.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

namespace {

// Takes out of `from`, in order, the entries whose time is up by `t`.
template <class T>
std::vector<T> takeUntil(std::vector<T> &from, double t, double T::*when)
{
	// Due entries leave the list before the caller runs any handler, so a handler that adds to the
	// list cannot disturb the loop over them. The small tolerance absorbs rounding: an entry due
	// at 11.0 is taken at 10.9999999995.
	std::vector<T> taken;
	for(auto it = from.begin(); it != from.end();) {
		if((*it).*when <= t + 1e-9) {
			taken.push_back(std::move(*it));
			it = from.erase(it);
		} else
			++it;
	}
	return taken;
}

} // namespace

StandInAdNetwork::StandInAdNetwork(engine::Engine &engine) : engine_(&engine)
{}

double StandInAdNetwork::now() const
{
	return engine_->time().unscaledTime;
}

void StandInAdNetwork::initialise(const std::string &appKey)
{
	// A real client refuses a key it does not know; this one knows every key of the right form.
	initialised_ = isAdAppKey(appKey);
}

void StandInAdNetwork::setFinishedReceiver(std::function<void(const AdResult &)> receiver)
{
	receiver_ = std::move(receiver);
}

// Never answers from inside the call, not even for a bad zone or before initialise. The due time
// is fixed here, so changing loadSeconds later affects only new requests.
void StandInAdNetwork::request(const std::string &zone, AdRequestHandlers handlers)
{
	++requests;
	pending_.push_back({zone, std::move(handlers), now() + loadSeconds});
}

bool StandInAdNetwork::ready(const Ad &ad) const
{
	return std::any_of(ready_.begin(), ready_.end(), [&](const Held &h) { return h.ad.id == ad.id; });
}

void StandInAdNetwork::setSupply(Supply supply, std::string message)
{
	supply_ = supply;
	errorMessage = std::move(message);
}

// Only moves the deadlines; the ads stay ready and showable until the next frameEnd removes them
// and calls their expiring handlers.
void StandInAdNetwork::expireAll()
{
	for(Held &h : ready_)
		h.expires = now();
}

void StandInAdNetwork::frameEnd()
{
	// The playing ad's panel went with its scene: the ad was cut off.
	if(playing_.active && !playing_.panel.get())
		finishPlaying(false, false);
	const double t = now();
	// Answered in request order; a handler may request again, which joins the list for later.
	for(Pending &p : takeUntil(pending_, t, &Pending::due)) {
		const AdRequestHandlers &h = p.handlers;
		// The order of the checks decides which failure is told: a malformed zone while Offline
		// reports no network, not an unknown zone.
		if(!initialised_) {
			if(h.error)
				h.error("the ad network is not initialised");
		} else if(supply_ == Supply::Offline) {
			if(h.noNetwork)
				h.noNetwork(p.zone);
		} else if(!isAdZone(p.zone)) {
			if(h.error)
				h.error("unknown zone");
		} else if(supply_ == Supply::Error) {
			if(h.error)
				h.error(errorMessage.empty() ? "the request failed" : errorMessage);
		} else if(supply_ == Supply::NoAds) {
			if(h.notAvailable)
				h.notAvailable(p.zone);
		} else {
			Held held{{"stand-in-" + std::to_string(nextAd_++), p.zone}, p.handlers, t + lifeSeconds};
			// Stored before the available handler runs, so that handler can show the ad at once.
			// The local copy stays valid even if show takes the stored one out.
			ready_.push_back(held);
			if(held.handlers.available)
				held.handlers.available(held.ad);
		}
	}
	for(const Held &h : takeUntil(ready_, t, &Held::expires))
		if(h.handlers.expiring)
			h.handlers.expiring(h.ad);
}

AdPlayer *StandInAdNetwork::playerPanel()
{
	engine::Scene *scene = engine_->scene();
	if(!scene)
		return nullptr;
	// An AdPlayer already in the scene is reused; the template is instantiated only when none is
	// found.
	if(AdPlayer *player = scene->findComponent<AdPlayer>(true))
		return player;
	engine::TemplateRef tmpl;
	tmpl.name = playerTemplate;
	tmpl.asset = engine_->content().findTemplate(playerTemplate);
	AdPlayer *player =
	    scene->instantiate(tmpl, engine::Vec3{}) ? scene->findComponent<AdPlayer>(true) : nullptr;
	if(!player)
		engine::log::error("the stand-in ad network cannot play an ad: the \"" + playerTemplate +
		                   "\" template did not give an AdPlayer");
	return player;
}

// Each refusal returns before the ad leaves ready_, so a failed show does not use it up.
bool StandInAdNetwork::show(const Ad &ad, const AdShowOptions &options)
{
	if(playing_.active)
		return false; // one full-screen ad at a time
	auto it = std::find_if(ready_.begin(), ready_.end(), [&](const Held &h) { return h.ad.id == ad.id; });
	if(it == ready_.end())
		return false;
	AdPlayer *player = playerPanel();
	if(!player)
		return false;
	playing_.active = true;
	playing_.held = std::move(*it);
	ready_.erase(it);
	playing_.panel = engine::refTo(&player->object());
	++shows;
	player->onEnd = [this](bool watched) { finishPlaying(watched); };
	player->play(static_cast<float>(playSeconds), options.backButton);
	if(playing_.held.handlers.opened)
		playing_.held.handlers.opened(playing_.held.ad);
	return true;
}

bool StandInAdNetwork::finishPlaying(bool watched)
{
	return finishPlaying(watched, watched);
}

bool StandInAdNetwork::finishPlaying(bool completed, bool rewarded)
{
	if(!playing_.active)
		return false;
	// Moved out and playing_ reset before any callback, so a receiver or closed handler already
	// sees no ad playing and may show the next one.
	Held held = std::move(playing_.held);
	if(engine::GameObject *panel = playing_.panel.get())
		if(AdPlayer *player = panel->get<AdPlayer>()) {
			// Detached before hiding, so the panel cannot report this ad's end a second time.
			player->onEnd = nullptr;
			player->hide();
		}
	playing_ = Playing{};
	// The result first, through the one receiver, then the close.
	if(receiver_)
		receiver_(AdResult{held.ad.id, held.ad.zone, completed, rewarded});
	if(held.handlers.closed)
		held.handlers.closed(held.ad);
	return true;
}

} // namespace game
