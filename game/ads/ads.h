#pragma once
// Ads: the game's one ad network for the whole run (the stand-in unless a phone build installs its
// client), the ad each placement kind holds ready, and the crediting of finished ads: the network has one
// receiver, so each result is handed to the placement whose show displayed that ad, once.

#include "engine/data/load_error.h"
#include "engine/runtime/engine.h"
#include "engine/scene/ref.h"
#include "game/ads/ad_network.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game {

class Placement;
class StandInAdNetwork;

// A placement as the router remembers it: its object and its number, so it reads null once it is gone.
struct PlacementHandle {
	engine::ObjectRef object; // the object it lives on
	std::uint64_t serial = 0; // its number among the run's placements
	Placement *get() const;
};

class Ads final : public engine::EngineService {
public:
	explicit Ads(engine::Engine &engine);
	~Ads() override;

	AdNetwork &network() { return *network_; }
	// The stand-in, or nullptr while another network is installed.
	StandInAdNetwork *standIn() { return standIn_; }
	// Puts a network client in place of the stand-in (before the first placement starts).
	void install(std::unique_ptr<AdNetwork> network);

	// The game's application key and zone from the content's settings ("" when missing).
	const std::string &appKey() const { return appKey_; }
	const std::string &zone() const { return zone_; }

	// The ad a placement kind holds ready (ad1), or nullptr.
	const Ad *held(const std::string &kind) const;
	void hold(const std::string &kind, const Ad &ad) { held_[kind] = ad; }
	// Forgets the kind's ad if it is this one (shown, or expired).
	void release(const std::string &kind, const std::string &adId);

	// The ad `adId` was shown by this placement: its finished result is credited to it.
	void shownBy(const std::string &adId, PlacementHandle who) { shownBy_[adId] = who; }
	// A number for a new placement.
	std::uint64_t nextSerial() { return ++serials_; }

	void frameEnd() override;

private:
	void finished(const AdResult &result); // the network's one receiver

	engine::Engine *engine_;                         // the run's engine
	std::unique_ptr<AdNetwork> network_;             // the client in use
	StandInAdNetwork *standIn_ = nullptr;            // network_ when it is the stand-in
	std::string appKey_;                             // the content's "adAppKey"
	std::string zone_;                               // the content's "adZone"
	std::map<std::string, Ad> held_;                 // placement kind -> its ready ad
	std::map<std::string, PlacementHandle> shownBy_; // ad id -> the placement that showed it
	std::uint64_t serials_ = 0;                      // placements numbered so far
};

// The engine's ads, made with the stand-in on first use.
Ads &adsOf(engine::Engine &engine);

// What is wrong with the content's ad settings (game.json's "adAppKey" and "adZone"), each located; the key
// itself is never repeated.
std::vector<engine::LoadError> checkAdSettings(const engine::Content &content);

// The finished-ad log line: "adId:ID, zoneId:ZONE, completed:True, rewarded:False".
std::string finishedLine(const AdResult &result);

} // namespace game
