#pragma once
// Placement: what every rewarded-ad placement shares. It initialises the network with the application key,
// requests an ad for its zone and hears the outcome (logged, its show control switched, a new request after
// no ad, an error, an expiry and a close; none after no network), shows the ad its kind holds ready, and
// pays its reward only when the ad it showed finished completed and rewarded.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "game/ads/ad_network.h"
#include "game/core/rewarded_ad.h"

#include <cstdint>
#include <functional>
#include <string>

namespace game {

struct PlacementHandle;

class Placement : public engine::Component, public AdLoader {
public:
	std::string appKey;  // the network's application key (70 lowercase letters); "": the game's setting
	std::string ZONE_ID; // the zone (24 hexadecimal digits); "": the game's setting
	bool requestOnShow = false; // asks for an ad each time its object is shown (a panel's own request)
	bool waiting = false;       // state: a request is out and not yet answered
	std::string status;         // state: the last outcome ("on Ad Available", "no Network", ...)

	void onShown() override; // with requestOnShow: an ad held ready lights the control, else a request
	void onBegin() override; // initialises the network

	// Asks for an ad for the zone; one request at a time.
	void Request() override;
	// The ad this placement showed is over: the reward when it was completed and rewarded.
	void finished(bool completed, bool rewarded);
	// Its number among the run's placements, for crediting its results.
	std::uint64_t serial();

protected:
	// What the show control shows.
	enum class AdState {
		Ready,     // an ad is ready to show
		NoAd,      // the network has none
		Error,     // the request failed (text: the message)
		NoNetwork, // no connection; no new request until Request runs again
		Expiring,  // the ready ad expired
		Spent,     // the ready ad was shown
	};
	// Switches the show control; `text` is what a status label shows.
	virtual void adState(AdState state, const std::string &text) {}
	// Pays the reward of a completed, rewarded ad.
	virtual void reward() = 0;

	// Shows the ad this kind holds ready; `beforeShow` runs just before it goes on screen (the reward
	// selector is stored there). With no ad ready nothing is shown and a new ad is requested.
	bool showAd(const std::function<void()> &beforeShow = {});

	bool english() const;
	// "AD Is Ready to Show", or its Persian in a Persian game.
	std::string readyText() const;

	template <class T>
	static void describePlacement(engine::Fields<T> &fields);

private:
	bool initialise();        // with the key; false when the key is not of the network's form
	PlacementHandle handle(); // this placement as handlers and the router keep it
	const std::string &zone() const;
	void heard(AdState state, const std::string &text, bool again); // one outcome, after its log line

	std::uint64_t serial_ = 0; // 0 until numbered
	bool warnedKey_ = false;   // a malformed key was reported
};

// A key or zone given in scene data must have the network's form.
std::string checkAdAppKey(const std::string &key);
std::string checkAdZone(const std::string &zone);

template <class T>
void Placement::describePlacement(engine::Fields<T> &fields)
{
	fields.template add<std::string>("appKey", &T::appKey)
	    .check([](engine::Component &c, engine::SetContext &) {
		    return checkAdAppKey(static_cast<T &>(c).appKey);
	    });
	fields.template add<std::string>("ZONE_ID", &T::ZONE_ID)
	    .check([](engine::Component &c, engine::SetContext &) {
		    return checkAdZone(static_cast<T &>(c).ZONE_ID);
	    });
	fields.template add<bool>("requestOnShow", &T::requestOnShow);
	fields.template state<bool>("waiting", &T::waiting);
	fields.template state<std::string>("status", &T::status);
	fields.action("Request", static_cast<void (T::*)()>(&T::Request));
}

// A placement whose show control is one button, interactable while an ad is ready.
class ButtonPlacement : public Placement {
public:
	engine::ObjectRef btn; // the show button

protected:
	void adState(AdState state, const std::string &text) override;

	template <class T>
	static void describeButton(engine::Fields<T> &fields)
	{
		describePlacement(fields);
		fields.template add<engine::ObjectRef>("btn", &T::btn);
	}
};

// Makes the button on an object take presses or not.
void setInteractable(const engine::ObjectRef &button, bool on);

} // namespace game
