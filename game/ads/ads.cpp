/*
 * Owns the network client and routes its results back to placements. Ads waiting to be shown are
 * kept by placement kind, while ads already shown are kept by ad id with a handle to the placement
 * that showed them. When the network reports a finished ad, finished() looks up that handle,
 * forgets it and passes the outcome on if the placement still exists. Settings are read once at
 * construction and can be checked separately for their form.
 */
#include "game/ads/ads.h"

#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/scene/object.h"
#include "game/ads/placement.h"
#include "game/ads/stand_in_network.h"

namespace game {

namespace {

constexpr const char *kAppKeySetting = "adAppKey"; // game.json's settings: the application key
constexpr const char *kZoneSetting = "adZone";     // game.json's settings: the zone

std::string settingOf(const engine::Content &content, const char *name)
{
	const std::string *value = content.setting(name);
	return value ? *value : std::string();
}

} // namespace

// Looks through the object's components for a live placement with the remembered number. Numbers
// start at 1, so a default handle with serial 0 matches nothing, and a new placement on the same
// object gets a higher number than an old handle holds.
Placement *PlacementHandle::get() const
{
	if(engine::GameObject *o = object.get())
		for(const auto &c : o->components())
			if(auto *p = dynamic_cast<Placement *>(c.get()); p && !c->destroyed() && p->serial() == serial)
				return p;
	return nullptr;
}

Ads::Ads(engine::Engine &engine)
    : engine_(&engine), appKey_(settingOf(engine.content(), kAppKeySetting)),
      zone_(settingOf(engine.content(), kZoneSetting))
{
	install(std::make_unique<StandInAdNetwork>(engine));
	// Has to follow install(), which resets standIn_ to null for whatever client it is given.
	standIn_ = static_cast<StandInAdNetwork *>(network_.get());
}

Ads::~Ads() = default;

void Ads::install(std::unique_ptr<AdNetwork> network)
{
	network_ = std::move(network);
	standIn_ = nullptr;
	network_->setFinishedReceiver([this](const AdResult &result) { finished(result); });
}

const Ad *Ads::held(const std::string &kind) const
{
	auto it = held_.find(kind);
	return it == held_.end() ? nullptr : &it->second;
}

// The id must match, so a late call about an older ad leaves its replacement in place.
void Ads::release(const std::string &kind, const std::string &adId)
{
	auto it = held_.find(kind);
	if(it != held_.end() && it->second.id == adId)
		held_.erase(it);
}

void Ads::frameEnd()
{
	if(standIn_)
		standIn_->frameEnd();
}

std::string finishedLine(const AdResult &result)
{
	return "adId:" + result.adId + ", zoneId:" + result.zoneId +
	       ", completed:" + (result.completed ? "True" : "False") +
	       ", rewarded:" + (result.rewarded ? "True" : "False");
}

void Ads::finished(const AdResult &result)
{
	engine::log::info(finishedLine(result));
	// Each show is credited once, to the placement that showed it; a repeated result finds no one.
	auto it = shownBy_.find(result.adId);
	if(it == shownBy_.end())
		return;
	// Copied because erasing the entry invalidates the iterator. The entry is used up even when
	// the ad was not completed or the placement is gone.
	const PlacementHandle who = it->second;
	shownBy_.erase(it);
	if(Placement *placement = who.get())
		placement->finished(result.completed, result.rewarded);
}

std::vector<engine::LoadError> checkAdSettings(const engine::Content &content)
{
	std::vector<engine::LoadError> errors;
	// Missing settings leave the placements without a network (they say so when they start); content
	// without ads needs none.
	const std::string *key = content.setting(kAppKeySetting);
	if(key && !isAdAppKey(*key))
		errors.push_back({"game.json", std::string("/settings/") + kAppKeySetting, "",
		                  "the ad network's application key is 70 lowercase letters"});
	const std::string *zone = content.setting(kZoneSetting);
	if(zone && !isAdZone(*zone))
		errors.push_back({"game.json", std::string("/settings/") + kZoneSetting, "",
		                  "the ad network's zone is 24 hexadecimal digits"});
	return errors;
}

Ads &adsOf(engine::Engine &engine)
{
	return engine.service<Ads>();
}

} // namespace game
