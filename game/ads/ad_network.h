#pragma once
// The rewarded-video ad network as the placements use it: initialise with the application key, request an
// ad for a zone with result handlers, show a ready ad, and one receiver for finished results. A phone
// build puts its network's client behind this; the desktop and the tests use the stand-in
// (stand_in_network.h).

#include <functional>
#include <string>

namespace game {

// An ad the network has ready to show.
struct Ad {
	std::string id;   // the network's identifier of this ad
	std::string zone; // the zone it was requested for
};

// What the network reports once a shown ad is over.
struct AdResult {
	std::string adId;       // the ad that played
	std::string zoneId;     // its zone
	bool completed = false; // it played to its end
	bool rewarded = false;  // the viewer earned the reward
};

// The outcomes of one request, each called at most once except `expiring`, `opened` and `closed`, which
// follow an `available` ad.
struct AdRequestHandlers {
	std::function<void(const Ad &)> available;                 // an ad is ready to show
	std::function<void(const std::string &zone)> notAvailable; // the network has no ad for the zone
	std::function<void(const std::string &message)> error;     // the request failed
	std::function<void(const std::string &zone)> noNetwork;    // there is no connection
	std::function<void(const Ad &)> expiring;                  // a ready ad can no longer be shown
	std::function<void(const Ad &)> opened;                    // the ad went full screen
	std::function<void(const Ad &)> closed;                    // the ad's screen closed
};

// How a shown ad behaves.
struct AdShowOptions {
	bool backButton = true;    // the device's back button stays enabled (it skips the ad)
	bool immersive = false;    // hide the system bars
	bool confirmation = true;  // the network asks before a skip loses the reward
	bool landscapeOnly = true; // screen rotation locked to landscape
};

class AdNetwork {
public:
	virtual ~AdNetwork() = default;
	// Starts the client with the game's application key (never logged).
	virtual void initialise(const std::string &appKey) = 0;
	virtual bool initialised() const = 0;
	// The single receiver of finished results; a new one replaces the last.
	virtual void setFinishedReceiver(std::function<void(const AdResult &)> receiver) = 0;
	// Asks for a cached ad for a zone; the handlers report what came of it, later.
	virtual void request(const std::string &zone, AdRequestHandlers handlers) = 0;
	// Whether an ad that became available can still be shown (not expired, not shown yet).
	virtual bool ready(const Ad &ad) const = 0;
	// Shows a ready ad; false (and nothing shown) when it is not ready.
	virtual bool show(const Ad &ad, const AdShowOptions &options) = 0;
};

} // namespace game
