#pragma once
// The ad network of the desktop and the tests: no connection, no real ads. A request "loads" after a
// second of real time; a shown ad "plays" as a full-screen panel on the screen stack (the `ad_player`
// template, AdPlayer) with a 5-second countdown of real frame time, so it runs while the game is paused
// and is the same in every scenario run. Skipping it (its button or the back action) earns nothing. What
// it answers (ads, none, an error, no network) is set by tests and the scenario runner.

#include "engine/scene/ref.h"
#include "game/ads/ad_network.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

class AdPlayer;

class StandInAdNetwork final : public AdNetwork {
public:
	// What requests come back with.
	enum class Supply {
		Ads,     // an ad for every request
		NoAds,   // "no ad available"
		Error,   // an error with errorMessage
		Offline, // no network
	};

	explicit StandInAdNetwork(engine::Engine &engine);

	void initialise(const std::string &appKey) override;
	bool initialised() const override { return initialised_; }
	void setFinishedReceiver(std::function<void(const AdResult &)> receiver) override;
	void request(const std::string &zone, AdRequestHandlers handlers) override;
	bool ready(const Ad &ad) const override;
	bool show(const Ad &ad, const AdShowOptions &options) override;

	// Driving it from tests and the scenario runner.
	void setSupply(Supply supply, std::string errorMessage = {});
	Supply supply() const { return supply_; }
	// Every ready ad expires now.
	void expireAll();
	// Whether an ad is playing now.
	bool playing() const { return playing_.active; }
	// Ends the playing ad now as if it was watched to its end and closed (true) or skipped (false);
	// false when none plays.
	bool finishPlaying(bool watched);
	// Ends the playing ad with these flags (a network that reports a completed ad unrewarded).
	bool finishPlaying(bool completed, bool rewarded);

	// Requests that are due and ads that expire, at each frame's end.
	void frameEnd();

	double loadSeconds = 1;                   // real seconds a request takes to answer
	double lifeSeconds = 600;                 // real seconds a ready ad stays showable
	double playSeconds = 5;                   // real seconds an ad plays before it has earned its reward
	std::string errorMessage;                 // what an Error supply reports
	int requests = 0;                         // requests made since the start, for tests
	int shows = 0;                            // ads shown since the start, for tests
	std::string playerTemplate = "ad_player"; // the template of the panel an ad plays on

private:
	struct Pending {
		std::string zone;           // what it asks for
		AdRequestHandlers handlers; // whom to tell
		double due = 0;             // when it answers, real seconds
	};
	struct Held {
		Ad ad;                      // the ready ad
		AdRequestHandlers handlers; // its request's handlers (expiring, opened, closed)
		double expires = 0;         // when it can no longer be shown, real seconds
	};
	struct Playing {
		bool active = false;     // an ad plays
		Held held;               // which, with its handlers
		engine::ObjectRef panel; // the panel it plays on
	};

	double now() const;
	AdPlayer *playerPanel(); // the open scene's panel, copied from its template when missing

	engine::Engine *engine_;                         // whose scenes the panel plays in, and the time
	bool initialised_ = false;                       // initialise had a key of the right form
	std::function<void(const AdResult &)> receiver_; // the one finished-result receiver
	Supply supply_ = Supply::Ads;                    // what requests come back with
	std::vector<Pending> pending_;                   // requests not answered yet
	std::vector<Held> ready_;                        // ads loaded and not yet shown
	Playing playing_;                                // the ad on screen
	std::uint64_t nextAd_ = 1;                       // the next ad's number
};

// Whether a text is an application key of the network's form: 70 lowercase letters.
bool isAdAppKey(const std::string &key);
// Whether a text is a zone of the network's form: 24 hexadecimal digits.
bool isAdZone(const std::string &zone);

} // namespace game
