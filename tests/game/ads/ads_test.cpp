// The rewarded-ad placements on the stand-in network: requests and their outcomes, the full-screen ad in
// real time, rewards only for ads watched to the end, and each finished ad credited once to the placement
// that showed it.

#include "engine/ui/ui.h"
#include "game/ads/ad_death.h"
#include "game/ads/ad_panel.h"
#include "game/ads/ad_player.h"
#include "game/ads/ads.h"
#include "game/ads/placements.h"
#include "game/ads/stand_in_network.h"
#include "game/core/keys.h"
#include "game/core/vitals.h"
#include "game/creatures/dog.h"
#include "game/player/player_health_stafs.h"
#include "game/restaurant/stall.h"
#include "support/log_capture.h"
#include "support/scene_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Supply = game::StandInAdNetwork::Supply;

// Seventy lowercase letters (26 + 26 + 18), the form the last test's error message names. The
// whole string is searched for in the log at the end of the five-second test, so it must stay
// unlike anything a log line would hold by chance.
constexpr const char *kKey = "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqr";
// Twenty-four hexadecimal digits (16 + 8). Expected log lines contain it, and ScriptedNetwork puts
// it in each result it sends.
constexpr const char *kZone = "0123456789abcdef01234567";

// A player's meters without the rest of the player.
class Meters final : public engine::Component, public game::Vitals {
public:
	// Not read from the scene: a test sets energy on the component after loading. The panel test
	// starts from 950, so its reward has to end at exactly maxEnergy.
	float energy = 0, maxEnergy = 1000;
	float meter(game::Meter which) const override { return which == game::Meter::Energy ? energy : 0; }
	void setMeter(game::Meter which, float value) override
	{
		// Writes to other meters are dropped, so a reward sent to the wrong meter leaves energy at
		// its old value and the panel test fails.
		if(which == game::Meter::Energy)
			energy = value;
	}
	float maximum(game::Meter which) const override { return which == game::Meter::Energy ? maxEnergy : 0; }
	void saveMeters() override {}
	static void describe(engine::Fields<Meters> &) {}
};

// Counts the calls a placement makes through its bound operations.
class Poke final : public engine::Component {
public:
	// Starts at 0 with each loaded scene, so a count covers one case only.
	int hits = 0;
	void Hit() { ++hits; }
	// The name given here is what lets scene JSON call "Poke.Hit" on the object.
	static void describe(engine::Fields<Poke> &fields) { fields.action("Hit", &Poke::Hit); }
};

// The panel starts inactive. Skip and Close share one position, with Close inactive at first, so
// the same spot on the screen skips during the ad and closes after it. Paths in AdPlayer start
// below the template's root, while the tests look the objects up with "Ad Player/" in front.
constexpr const char *kPlayerTemplate = R"({"name": "Ad Player", "components": [{"Canvas": {"order": 100}}],
	"children": [{"name": "Panel", "active": false, "components": [
		{"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}}, {"Image": {}},
		{"Screen": {"close": [{"call": "AdPlayer.Back"}], "pauses": true}},
		{"AdPlayer": {"Panel": "Panel", "Countdown": "Panel/Seconds", "Skip": "Panel/Skip", "Close": "Panel/Close"}}],
		"children": [
			{"name": "Seconds", "components": [{"RectTransform": {"pos": [0, 100]}}, {"Label": {}}]},
			{"name": "Skip", "components": [{"RectTransform": {"pos": [200, -200]}}, {"Image": {}},
				{"Button": {"onClick": [{"target": "Panel", "call": "AdPlayer.SkipAd"}]}}]},
			{"name": "Close", "active": false, "components": [{"RectTransform": {"pos": [200, -200]}}, {"Image": {}},
				{"Button": {"onClick": [{"target": "Panel", "call": "AdPlayer.CloseAd"}]}}]}]}]})";

class AdsTest : public test::SceneFixture {
protected:
	// The component types and the template have to be known before a scene that uses them is
	// loaded. GoogleTest builds a new fixture for each test, so this runs before every one.
	AdsTest()
	{
		registry().add<Meters>("Meters");
		registry().add<Poke>("Poke");
		addTemplate("ad_player", kPlayerTemplate);
	}

	// A scene of placements (their JSON objects under the canvas); each gets the test's key and zone.
	void loadPlacements(const std::string &objects, const std::string &world = "")
	{
		// World objects come before the canvas, and the comma is added only when there are some.
		// An empty world would otherwise leave a leading comma and the JSON would not parse.
		load(R"({"name": "Map", "objects": [)" + world + (world.empty() ? "" : ",") +
		     R"({"name": "Canvas", "components": [{"Canvas": {}}], "children": [)" + objects + "]}]}");
		// One frame runs before the test looks at anything, so checks see the scene after its
		// components have had a first update.
		step();
	}
	static std::string placement(const std::string &type, const std::string &settings)
	{
		// The extra settings are a bare list of JSON members without braces, joined after the key
		// and the zone. When empty, no comma is written: placement("AdDeath", "") gives
		// {"AdDeath": {"appKey": "...", "ZONE_ID": "..."}}.
		return "{\"" + type + "\": {\"appKey\": \"" + kKey + "\", \"ZONE_ID\": \"" + kZone + "\"" +
		       (settings.empty() ? "" : ", " + settings) + "}}";
	}
	// A button object with its placement; its click shows the ad.
	static std::string buttonWith(const std::string &name, const std::string &type,
	                              const std::string &extra = "")
	{
		// The button starts disabled, so a later enabled state can only come from the placement,
		// whose "btn" names this same object. The click target is "Canvas/" plus the name, so the
		// object must be a direct child of the canvas.
		return R"({"name": ")" + name +
		       R"(", "components": [{"RectTransform": {"pos": [0, -300], "size": [100, 50]}},
			{"Image": {}}, {"Button": {"interactable": false, "onClick": [{"target": "Canvas/)" +
		       name + "\", \"call\": \"" + type + ".Show\"}]}}, " +
		       placement(type, "\"btn\": \"Canvas/" + name + "\"" + (extra.empty() ? "" : ", " + extra)) +
		       "]}";
	}

	game::StandInAdNetwork &network() { return *game::adsOf(engine()).standIn(); }
	bool interactable(const std::string &path) { return component<engine::Button>(path)->interactable; }
	bool shown(const std::string &path) { return object(path)->activeInHierarchy(); }
	bool playing() { return network().playing(); }
	// Loads an ad for a placement: its request and the second it takes.
	template <class T>
	void loadAd(const std::string &path)
	{
		component<T>(path)->Request();
		seconds(1);
	}
};

TEST_F(AdsTest, EachRequestOutcomeSwitchesTheShowControlAndAsksAgainExceptWithoutNetwork)
{
	struct Case {
		Supply supply;
		const char *status; // what the placement heard
		bool asksAgain;     // a new request follows at once
	};
	const Case cases[] = {
	    {Supply::Ads, "on Ad Available", false},
	    {Supply::NoAds, "no Ad Available", true},
	    {Supply::Error, "the server is down", true},
	    {Supply::Offline, "no Network", false},
	};
	// The request count is compared with its value just before the request, so what earlier cases
	// sent does not matter.
	for(const Case &c : cases) {
		SCOPED_TRACE(c.status);
		loadPlacements(buttonWith("Cell", "AdPowerCell"));
		network().setSupply(c.supply, "the server is down");
		const int before = network().requests;
		game::AdPowerCell &cell = *component<game::AdPowerCell>("Canvas/Cell");
		cell.Request();
		// Ignored because the first request is still unanswered: the count rises by one, not two.
		cell.Request(); // one request at a time
		EXPECT_EQ(network().requests, before + 1);
		// Brackets the one-second answer: at 0.9 s the placement still waits, at 1.1 s it has
		// heard.
		seconds(0.9);
		EXPECT_TRUE(cell.waiting);
		seconds(0.2);
		// With an ad the text has already moved on to the ready message, so the table's "on Ad
		// Available" only labels the case in a failure.
		const std::string expected = c.supply == Supply::Ads ? "AD Is Ready to Show" : c.status;
		EXPECT_EQ(cell.status, expected);
		EXPECT_EQ(interactable("Canvas/Cell"), c.supply == Supply::Ads);
		// Where the placement asks again, the new request goes out with the answer itself: the
		// count is before + 2 and waiting is true again.
		EXPECT_EQ(network().requests, before + 1 + (c.asksAgain ? 1 : 0));
		EXPECT_EQ(cell.waiting, c.asksAgain);
	}
	// After no network only Request asks again; with the network back an ad comes.
	component<game::AdPowerCell>("Canvas/Cell")->Request();
	network().setSupply(Supply::Ads);
	seconds(1.1);
	EXPECT_TRUE(interactable("Canvas/Cell"));
}

TEST_F(AdsTest, AnExpiredAdDisablesTheControlAndARequestReplacesIt)
{
	loadPlacements(buttonWith("Cell", "AdPowerCell"));
	loadAd<game::AdPowerCell>("Canvas/Cell");
	ASSERT_TRUE(interactable("Canvas/Cell"));
	const int before = network().requests;
	// The frame after this lets the placement hear of the expiry.
	network().expireAll();
	step();
	EXPECT_EQ(component<game::AdPowerCell>("Canvas/Cell")->status, "expiring");
	EXPECT_FALSE(interactable("Canvas/Cell"));
	// Nobody called Request: the expiry itself sent this one, and its ad enables the button about
	// a second later.
	EXPECT_EQ(network().requests, before + 1);
	seconds(1.1);
	EXPECT_TRUE(interactable("Canvas/Cell"));
}

// Follows four ads of one placement: watched to the end, skipped by button, left with the back
// key, and completed without a reward. Only the first pays, so PowerCell ends at 1.
TEST_F(AdsTest, TheAdPlaysFiveRealSecondsWhilePausedAndPaysOnlyWhenWatchedToItsEnd)
{
	store().setInt("level", 10);
	loadPlacements(buttonWith("Cell", "AdPowerCell"));
	// Showing with nothing loaded shows nothing and asks for an ad.
	component<game::AdPowerCell>("Canvas/Cell")->Show();
	EXPECT_FALSE(playing());
	// The failed Show sent the first request, so one second later its ad is ready without a call
	// to Request.
	EXPECT_EQ(network().requests, 1);
	seconds(1);
	ASSERT_TRUE(interactable("Canvas/Cell"));

	// Capturing starts before the tap so that the "open" line is caught too.
	test::LogCapture log(engine::log::Level::Info);
	tap("Canvas/Cell");
	ASSERT_TRUE(playing());
	EXPECT_FALSE(interactable("Canvas/Cell")); // the ready ad is spent
	EXPECT_TRUE(shown("Ad Player/Panel"));
	EXPECT_EQ(engine().timeScale(), 0); // the game stands still; the ad runs on real time
	// With 0.1 s of the five left the label still reads 1, so the remaining time is rounded up.
	// The next 0.2 s passes the end and brings up the close button.
	seconds(4.9);
	EXPECT_EQ(component<engine::Label>("Ad Player/Panel/Seconds")->text, "1");
	EXPECT_FALSE(shown("Ad Player/Panel/Close"));
	seconds(0.2);
	EXPECT_TRUE(shown("Ad Player/Panel/Close"));
	// Reaching the end pays nothing yet; the power cell is credited when the ad is closed.
	EXPECT_EQ(store().getInt("PowerCell"), 0);
	tap("Ad Player/Panel/Close");
	EXPECT_FALSE(playing());
	EXPECT_EQ(store().getInt("PowerCell"), 1);
	EXPECT_EQ(engine().timeScale(), 1);
	EXPECT_TRUE(
	    log.mentions("adId:stand-in-1, zoneId:" + std::string(kZone) + ", completed:True, rewarded:True"));
	EXPECT_TRUE(log.mentions("open"));
	EXPECT_TRUE(log.mentions("close"));
	seconds(1); // the close asked for the next ad

	// Skipped with its button, and with the back action: nothing, but logged.
	tap("Canvas/Cell");
	// Two of the five seconds, so the ad is skipped well before its end.
	seconds(2);
	tap("Ad Player/Panel/Skip");
	EXPECT_TRUE(
	    log.mentions("adId:stand-in-2, zoneId:" + std::string(kZone) + ", completed:False, rewarded:False"));
	seconds(1);
	tap("Canvas/Cell");
	// The key has to be down across a frame to be seen; pressing and releasing it without a step
	// between would show the game nothing.
	engine().input.keyDown("escape");
	step();
	engine().input.keyUp("escape");
	EXPECT_FALSE(playing());
	seconds(1);
	// Completed but not rewarded: logged, nothing paid.
	tap("Canvas/Cell");
	network().finishPlaying(true, false);
	EXPECT_TRUE(log.mentions("stand-in-4", "completed:True, rewarded:False"));
	EXPECT_EQ(store().getInt("PowerCell"), 1);
	// The key never reaches the log.
	EXPECT_FALSE(log.mentions(kKey));
}

TEST_F(AdsTest, TheGeneralPanelPaysTheChosenReward)
{
	struct Case {
		const char *item;
		bool meters;             // the scene has the player's meters
		int coin, roh, xp;       // after the ad, from 0
		float energy;            // after the ad, from 950 of 1000
		const char *shownResult; // the result object shown, or ""
	};
	// At level 10 the coin reward is 190, the amount the label test below shows for a base of 150.
	// Energy without meters, and an item the panel does not know, pay nothing and show no result.
	const Case cases[] = {
	    {"coin", true, 190, 0, 0, 950, "CoinRes"}, {"roh", true, 0, 10, 0, 950, "RohRes"},
	    {"xp", true, 0, 0, 160, 950, "XpRes"},     {"energy", true, 0, 0, 0, 1000, "EnRes"},
	    {"energy", false, 0, 0, 0, 950, ""},       {"fish", true, 0, 0, 0, 950, ""},
	};
	for(const Case &c : cases) {
		SCOPED_TRACE(std::string(c.item) + (c.meters ? "" : " without meters"));
		// Loading a new scene does not clear the store, so without these resets the coins of the
		// first case would be counted in the later ones.
		store().setInt("Coin", 0);
		store().setInt("roh", 0);
		store().setInt("xp", 0);
		store().setInt("level", 10);
		std::string results;
		for(const char *r : {"CoinRes", "RohRes", "XpRes", "EnRes"})
			results += R"(, {"name": ")" + std::string(r) + R"(", "active": false})";
		loadPlacements(R"({"name": "Panel", "components": [)" +
		                   placement("ad", R"("showBTN": "Canvas/Panel/Show", "falseBtn": "Canvas/Panel/None",
		                       "txt": "Canvas/Panel/Status", "CoinRes": "Canvas/Panel/CoinRes", "RohRes": "Canvas/Panel/RohRes",
		                       "XpRes": "Canvas/Panel/XpRes", "EnRes": "Canvas/Panel/EnRes")") +
		                   R"(], "children": [{"name": "Show", "active": false}, {"name": "None"},
		                       {"name": "Status", "components": [{"RectTransform": {}}, {"Label": {}}]})" +
		                   results + "]}",
		               c.meters ? R"({"name": "PLAYER", "components": [{"Meters": {}}]})" : "");
		// Set after loading, because Meters reads no fields from the scene.
		if(c.meters)
			component<Meters>("PLAYER")->energy = 950;
		game::ad &panel = *component<game::ad>("Canvas/Panel");
		loadAd<game::ad>("Canvas/Panel");
		EXPECT_TRUE(shown("Canvas/Panel/Show"));
		EXPECT_FALSE(shown("Canvas/Panel/None"));
		panel.Show(c.item);
		// The choice is kept in the store while the ad runs. The two buttons swap as soon as the
		// ad is shown, before any result.
		EXPECT_EQ(store().getString("AdItem"), c.item);
		EXPECT_FALSE(shown("Canvas/Panel/Show"));
		EXPECT_TRUE(shown("Canvas/Panel/None"));
		test::LogCapture log(engine::log::Level::Info);
		ASSERT_TRUE(network().finishPlaying(true));
		EXPECT_TRUE(log.mentions("completed:True, rewarded:True"));
		EXPECT_EQ(store().getInt("Coin"), c.coin);
		EXPECT_EQ(store().getInt("roh"), c.roh);
		EXPECT_EQ(store().getInt("xp"), c.xp);
		if(c.meters) {
			EXPECT_EQ(component<Meters>("PLAYER")->energy, c.energy);
		}
		// One check for both directions: the expected result must be shown and the other three
		// hidden. With "" no name matches, so all four must stay hidden.
		for(const char *r : {"CoinRes", "RohRes", "XpRes", "EnRes"})
			EXPECT_EQ(shown(std::string("Canvas/Panel/") + r), std::string(r) == c.shownResult) << r;
	}
}

TEST_F(AdsTest, TheRewardLabelShowsTheAmountAtTheLevel)
{
	store().setInt("level", 10);
	loadPlacements(
	    R"({"name": "Coins", "components": [{"RectTransform": {}}, {"Label": {}}, {"LvlCoinShow": {"Adad": 150}}]})");
	EXPECT_EQ(component<engine::Label>("Canvas/Coins")->text, "+190");
	// One frame is enough for the label to follow the store: +190 at level 10 falls back to the
	// bare base of 150.
	store().setInt("level", -4); // a damaged level counts as 0
	step();
	EXPECT_EQ(component<engine::Label>("Canvas/Coins")->text, "+150");
}

// A network that answers only when the test says so, and can send any finished result.
class ScriptedNetwork final : public game::AdNetwork {
public:
	void initialise(const std::string &) override { ready_ = true; }
	bool initialised() const override { return ready_; }
	void setFinishedReceiver(std::function<void(const game::AdResult &)> r) override
	{
		receiver = std::move(r);
	}
	void request(const std::string &zone, game::AdRequestHandlers h) override
	{
		// Keeps the handlers instead of answering, so a test can answer requests later and in any
		// order it likes.
		requests.push_back({zone, std::move(h)});
	}
	// The id "gone" stands for an ad the network has dropped since it announced it; all other ids
	// count as ready.
	bool ready(const game::Ad &ad) const override { return ad.id != "gone"; }
	bool show(const game::Ad &ad, const game::AdShowOptions &) override
	{
		// Only records the id. Nothing plays, and the result comes when the test calls finish().
		shown.push_back(ad.id);
		return true;
	}
	void finish(const std::string &id, bool completed = true, bool rewarded = true)
	{
		// A receiver must have been set before: calling an empty std::function throws
		// std::bad_function_call.
		receiver(game::AdResult{id, kZone, completed, rewarded});
	}

	struct Request {
		std::string zone;
		game::AdRequestHandlers handlers;
	};
	std::function<void(const game::AdResult &)> receiver;
	std::vector<Request> requests;
	std::vector<std::string> shown;

private:
	bool ready_ = false;
};

TEST_F(AdsTest, AFinishedAdIsCreditedOnceToThePlacementThatShowedIt)
{
	// Ownership passes to the game's ads at install(), so the test keeps a plain reference to go
	// on driving the network.
	auto owned = std::make_unique<ScriptedNetwork>();
	ScriptedNetwork &net = *owned;
	loadPlacements(buttonWith("Cell", "AdPowerCell") + "," + buttonWith("Coin", "ADMive"));
	game::adsOf(engine()).install(std::move(owned));
	component<game::AdPowerCell>("Canvas/Cell")->Request();
	component<game::ADMive>("Canvas/Coin")->Request();
	// Both placements are asked in turn, so requests[0] is the power cell's and requests[1] the
	// coin's; the answers below rely on that order.
	ASSERT_EQ(net.requests.size(), 2u);
	EXPECT_EQ(net.requests[0].zone, kZone);
	net.requests[0].handlers.available(game::Ad{"cell-ad", kZone});
	net.requests[1].handlers.available(game::Ad{"coin-ad", kZone});
	component<game::AdPowerCell>("Canvas/Cell")->Show();
	// The mini-game coin's placement started last; the ad is still the power cell's.
	net.finish("cell-ad");
	net.finish("cell-ad"); // a repeated result pays nothing
	net.finish("coin-ad"); // never shown
	// Three results arrived, but only the first belonged to an ad that had been shown and not yet
	// credited.
	EXPECT_EQ(store().getInt("PowerCell"), 1);
	EXPECT_EQ(store().getInt("Game Coin"), 0);
	component<game::ADMive>("Canvas/Coin")->Show();
	// The unrewarded result uses up the ad, so the rewarded repeat on the next line pays nothing
	// either.
	net.finish("coin-ad", true, false);
	net.finish("coin-ad");
	EXPECT_EQ(store().getInt("Game Coin"), 0);
	EXPECT_EQ(net.shown, (std::vector<std::string>{"cell-ad", "coin-ad"}));

	// An ad the network no longer has is never shown; a new one is asked for.
	net.requests.back().handlers.available(game::Ad{"gone", kZone});
	// Counted after the ad is announced, so the one extra request below comes from the Show that
	// found the ad gone.
	const std::size_t asked = net.requests.size();
	component<game::ADMive>("Canvas/Coin")->Show();
	EXPECT_EQ(net.shown.size(), 2u);
	EXPECT_EQ(net.requests.size(), asked + 1);
}

TEST_F(AdsTest, AnAdThatIsNotTheKindsReadyOneExpiresUnseen)
{
	auto owned = std::make_unique<ScriptedNetwork>();
	ScriptedNetwork &net = *owned;
	loadPlacements(buttonWith("Cell", "AdPowerCell"));
	game::adsOf(engine()).install(std::move(owned));
	game::AdPowerCell &cell = *component<game::AdPowerCell>("Canvas/Cell");
	cell.Request();
	net.requests[0].handlers.available(game::Ad{"first", kZone});
	// Allowed, because the first request has been answered. Its ad then takes the place of "first"
	// as the ready one.
	cell.Request();
	net.requests[1].handlers.available(game::Ad{"second", kZone});
	// "first" is no longer the ready ad, so its expiry neither disables the button nor sends a
	// request. The expiry of "second" does both, taking the count from 2 to 3.
	net.requests[0].handlers.expiring(game::Ad{"first", kZone});
	EXPECT_TRUE(interactable("Canvas/Cell"));
	EXPECT_EQ(net.requests.size(), 2u);
	net.requests[1].handlers.expiring(game::Ad{"second", kZone});
	EXPECT_FALSE(interactable("Canvas/Cell"));
	EXPECT_EQ(net.requests.size(), 3u);
}

TEST_F(AdsTest, TheDeathAdRevivesThroughTheDeathScreen)
{
	store().setString("Zabane Bazi", "English");
	// No health left at load, so the player dies without further help from the test.
	store().setFloat("CurHealth", 0);
	store().setInt("Day", 3);
	load(std::string(R"({"name": "Map", "objects": [
		{"name": "PLAYER", "tag": "Player", "components": [{"Rigidbody": {}}, {"CircleCollider": {"radius": 0.3}},
			{"PlayerHealthStafs": {"DeathScreen": "Canvas/Death"}}]},
		{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
			{"name": "Death", "active": false, "components": [{"DeathBtns": {}}, )") +
	     placement("AdDeath",
	               R"("btn": "Canvas/Death/Ad", "txt": "Canvas/Death/Status", "requestOnShow": true)") +
	     R"(], "children": [
				{"name": "Ad", "components": [{"RectTransform": {}}, {"Image": {}}, {"Button": {"interactable": false}}]},
				{"name": "Status", "components": [{"RectTransform": {}}, {"Label": {}}]}]}]}]})");
	auto &vitals = *component<game::PlayerHealthStafs>("PLAYER");
	// Long enough for the death screen to appear, but less than a second after it did: the request
	// sent on showing is still unanswered, so the button is off. The next second brings the ad.
	seconds(2.1);
	ASSERT_TRUE(vitals.dead);
	ASSERT_TRUE(shown("Canvas/Death"));
	EXPECT_FALSE(interactable("Canvas/Death/Ad"));
	seconds(1);
	EXPECT_TRUE(interactable("Canvas/Death/Ad"));
	EXPECT_EQ(component<engine::Label>("Canvas/Death/Status")->text, "AD Is Ready to Show");

	// No ad: the text says so and the button is left as it was.
	network().setSupply(Supply::NoAds);
	component<game::AdDeath>("Canvas/Death")->Request();
	seconds(1);
	EXPECT_EQ(component<engine::Label>("Canvas/Death/Status")->text, "no Ad Available");
	// Unlike the power cell's button, this one is not switched off when a request finds no ad.
	EXPECT_TRUE(interactable("Canvas/Death/Ad"));
	// The refused request was repeated at once, so with ads back the next second delivers one for
	// Show below.
	network().setSupply(Supply::Ads);
	seconds(1);

	component<game::AdDeath>("Canvas/Death")->Show("revive");
	EXPECT_EQ(store().getString("AdItem2"), "revive");
	network().finishPlaying(true);
	EXPECT_FALSE(vitals.dead);
	EXPECT_FALSE(shown("Canvas/Death"));
	// Paying out also resets the stored choice, so "revive" does not remain for a later ad.
	EXPECT_EQ(store().getString("AdItem2"), "khali");
}

TEST_F(AdsTest, TheDoubleCollectionAdStartsSeventyTwoSeconds)
{
	loadPlacements(buttonWith("Double", "AdDouble", R"("safe": "Canvas/Offer")") + R"(, {"name": "Offer"})",
	               R"({"name": "PLAYER", "components": [{"Double": {"GetItem": "PLAYER/Collector"}}],
	                   "children": [{"name": "Collector", "active": false}]})");
	loadAd<game::AdDouble>("Canvas/Double");
	tap("Canvas/Double");
	network().finishPlaying(true);
	EXPECT_EQ(store().getInt("DoubleSecends"), 72);
	EXPECT_TRUE(shown("PLAYER/Collector"));
	EXPECT_FALSE(shown("Canvas/Offer"));
	seconds(2.05);
	// The count falls by one for each full second: 72 becomes 70 after 2.05 s, the extra 0.05 s
	// keeping the check clear of the boundary.
	EXPECT_EQ(store().getInt("DoubleSecends"), 70);
}

// The two lists in the settings run in parallel: entry 1 is Anna's picture and "Anna Gift", the
// key that Show(1) sets.
TEST_F(AdsTest, TheAffectionAdSetsTheChosenKeyAndItsPicturesShowWhetherAnAdIsReady)
{
	loadPlacements(
	    R"({"name": "Hearts", "components": [)" +
	    placement("AdQlade", R"("btn": ["Canvas/Hearts/Angela", "Canvas/Hearts/Anna"],
	                   "qladeName": ["Angela Gift", "Anna Gift"])") +
	    R"(], "children": [{"name": "Angela", "components": [{"RectTransform": {}}, {"Image": {}}]},
	                   {"name": "Anna", "components": [{"RectTransform": {}}, {"Image": {}}]}]})");
	game::AdQlade &hearts = *component<game::AdQlade>("Canvas/Hearts");
	network().setSupply(Supply::Offline);
	loadAd<game::AdQlade>("Canvas/Hearts");
	// Without an ad the picture is dimmed to half brightness; a ready ad brings it back to full.
	EXPECT_EQ(component<engine::Image>("Canvas/Hearts/Anna")->color.r, 0.5f);
	network().setSupply(Supply::Ads);
	loadAd<game::AdQlade>("Canvas/Hearts");
	EXPECT_EQ(component<engine::Image>("Canvas/Hearts/Anna")->color.r, 1.0f);
	hearts.Show(5); // no such entry: nothing shown
	EXPECT_FALSE(playing());
	hearts.Show(1);
	network().finishPlaying(true);
	EXPECT_EQ(store().getFloat("Anna Gift"), 1.0f);
	// The key that was not chosen stays unset and reads as 0.
	EXPECT_EQ(store().getFloat("Angela Gift"), 0.0f);
}

TEST_F(AdsTest, TheChestPaysOneOfItsPrizesAndOpens)
{
	store().setString("Zabane Bazi", "English");
	loadPlacements(
	    buttonWith("Open", "AdChest", R"("Btns": "Canvas/Buttons", "Jaiize": [50], "txt": "Canvas/Won",
	                   "opnChst": "Canvas/Opened", "CloseChst": "Canvas/Closed", "opnBtn": "Canvas/Buttons")") +
	    R"(, {"name": "Buttons"}, {"name": "Opened", "active": false}, {"name": "Closed"},
	                   {"name": "Won", "components": [{"RectTransform": {}}, {"Label": {}}]})");
	loadAd<game::AdChest>("Canvas/Open");
	tap("Canvas/Open");
	network().finishPlaying(true);
	// The prize list has the single entry 50, so whichever way a prize is picked, the amount is
	// known.
	EXPECT_EQ(store().getInt("Coin"), 50);
	EXPECT_EQ(component<engine::Label>("Canvas/Won")->text, "You Recieved50Coins");
	EXPECT_TRUE(shown("Canvas/Opened"));
	EXPECT_FALSE(shown("Canvas/Closed"));
	EXPECT_FALSE(shown("Canvas/Buttons"));
}

TEST_F(AdsTest, TheMiniGameRevivalFollowsItsFlags)
{
	struct Case {
		bool morche, unicorn;
		int fruit, uni, ants; // calls made
	};
	// Neither flag revives the fruit game, unicorn alone the unicorn game, morche alone the ants
	// game, and both together call nothing.
	const Case cases[] = {
	    {false, false, 1, 0, 0}, {false, true, 0, 1, 0}, {true, false, 0, 0, 1}, {true, true, 0, 0, 0}};
	for(const Case &c : cases) {
		SCOPED_TRACE(std::to_string(c.morche) + std::to_string(c.unicorn));
		const std::string flags = std::string(R"("morche": )") + (c.morche ? "true" : "false") +
		                          R"(, "unicorn": )" + (c.unicorn ? "true" : "false") +
		                          R"(, "fruitRevive": [{"target": "Fruit", "call": "Poke.Hit"}],
		                          "unicornRevive": [{"target": "Unicorn", "call": "Poke.Hit"}],
		                          "antsRevive": [{"target": "Ants", "call": "Poke.Hit"}])";
		loadPlacements(buttonWith("Revive", "AdMivekhor", flags),
		               R"({"name": "Fruit", "components": [{"Poke": {}}]},
		                   {"name": "Unicorn", "components": [{"Poke": {}}]}, {"name": "Ants", "components": [{"Poke": {}}]})");
		loadAd<game::AdMivekhor>("Canvas/Revive");
		tap("Canvas/Revive");
		network().finishPlaying(true);
		EXPECT_EQ(component<Poke>("Fruit")->hits, c.fruit);
		EXPECT_EQ(component<Poke>("Unicorn")->hits, c.uni);
		EXPECT_EQ(component<Poke>("Ants")->hits, c.ants);
	}
}

TEST_F(AdsTest, TheStallAdDoublesOneTotalBeforeTheSummaryPaysIt)
{
	loadPlacements(R"({"name": "Summary", "active": false, "components": [)" +
	                   placement("ADQorfe", R"("btn": "Canvas/Summary/Coins", "btnXp": "Canvas/Summary/Xps",
	                   "MoshtriCode": "Counter", "requestOnShow": true)") +
	                   R"(], "children": [
	                   {"name": "Coin", "components": [{"Label": {}}]}, {"name": "Xp", "components": [{"Label": {}}]},
	                   {"name": "Coins", "components": [{"RectTransform": {"pos": [0, -300], "size": [100, 50]}},
	                       {"Image": {}}, {"Button": {"interactable": false,
	                       "onClick": [{"target": "Canvas/Summary", "call": "ADQorfe.Show", "args": ["coin"]}]}}]},
	                   {"name": "Xps", "components": [{"RectTransform": {"pos": [0, 300], "size": [100, 50]}},
	                       {"Image": {}}, {"Button": {"interactable": false,
	                       "onClick": [{"target": "Canvas/Summary", "call": "ADQorfe.Show", "args": ["xp"]}]}}]}]})",
	               R"({"name": "Counter", "components": [{"Moshtari": {"Finish": "Canvas/Summary"}}]})");
	// The totals are set by hand in place of real customers, and before the summary appears, so
	// they are what the ad has to double.
	game::Moshtari &sale = *component<game::Moshtari>("Counter");
	sale.KolDaramad = 40;
	sale.KolXp = 4;
	seconds(4.2); // no customers: the summary comes up after 3 s and asks for its ad
	ASSERT_TRUE(shown("Canvas/Summary"));
	EXPECT_TRUE(interactable("Canvas/Summary/Coins"));
	EXPECT_TRUE(interactable("Canvas/Summary/Xps"));

	// A skipped ad doubles nothing.
	tap("Canvas/Summary/Coins");
	// The skipped ad leaves the total at 40. Another ad is requested afterwards, so the button can
	// be tapped again 1.1 s later.
	network().finishPlaying(false);
	EXPECT_EQ(sale.KolDaramad, 40);
	seconds(1.1);
	tap("Canvas/Summary/Coins");
	network().finishPlaying(true);
	EXPECT_EQ(sale.KolDaramad, 80);
	// Only the total chosen by the button's argument doubles; the experience waits for its own ad.
	EXPECT_EQ(sale.KolXp, 4);
	EXPECT_EQ(component<engine::Label>("Canvas/Summary/Coin")->text, "80");
	// The button goes away once its total is doubled, so 80 cannot be turned into 160.
	EXPECT_FALSE(shown("Canvas/Summary/Coins"));
	seconds(1.1);
	tap("Canvas/Summary/Xps");
	network().finishPlaying(true);
	EXPECT_EQ(sale.KolXp, 8);
	EXPECT_EQ(component<engine::Label>("Canvas/Summary/Xp")->text, "8");
	sale.CloseFinish();
	// Closing the summary pays the total as it stands then, so the doubling has to come before it:
	// 80 and not 40.
	EXPECT_EQ(store().getInt("Coin"), 80);
}

TEST_F(AdsTest, TheDogAdRevivesTheDeadDog)
{
	// Stored before the scene loads, because the dog takes its state from the store when it starts
	// and then shows the revive button.
	store().setInt(game::core_keys::kDogDead, 1);
	loadPlacements(
	    R"({"name": "Down", "active": false, "components": [)" +
	        placement("AdHapo", R"("btn": "Canvas/Down/Ad", "hapo": "Hapo", "requestOnShow": true)") +
	        R"(], "children": [{"name": "Ad", "components": [{"RectTransform": {"size": [100, 50]}},
	                       {"Image": {}}, {"Button": {"interactable": false,
	                       "onClick": [{"target": "Canvas/Down", "call": "AdHapo.Show"}]}}]}]})",
	    R"({"name": "Hapo", "components": [{"HapoFollow": {"ReviveBtn": "Canvas/Down"}}]})");
	game::HapoFollow &dog = *component<game::HapoFollow>("Hapo");
	ASSERT_TRUE(dog.DownShod);
	ASSERT_TRUE(shown("Canvas/Down"));
	seconds(1.1);
	tap("Canvas/Down/Ad");
	network().finishPlaying(true, false); // completed but not rewarded
	EXPECT_TRUE(dog.DownShod);
	seconds(1.1);
	tap("Canvas/Down/Ad");
	network().finishPlaying(true);
	EXPECT_FALSE(dog.DownShod);
	// The stored flag is cleared along with the dog's own state; otherwise the dog would be down
	// again at the next load.
	EXPECT_EQ(store().getInt(game::core_keys::kDogDead), 0);
	EXPECT_FALSE(shown("Canvas/Down"));
}

TEST_F(AdsTest, AKeyOrZoneOfTheWrongFormIsRefused)
{
	// The zone of B has the right length, 24 characters, but ends in z, so the check has to look
	// at the characters and not only count them.
	const std::vector<std::string> errors = loadErrors(R"({"name": "Map", "objects": [
		{"name": "A", "components": [{"AdPowerCell": {"appKey": "short"}}]},
		{"name": "B", "components": [{"AdPowerCell": {"ZONE_ID": "0123456789abcdef0123456z"}}]}]})");
	ASSERT_EQ(errors.size(), 2u);
	EXPECT_NE(errors[0].find("70 lowercase letters"), std::string::npos);
	// The message names the expected form but must not repeat the refused key.
	EXPECT_EQ(errors[0].find("short"), std::string::npos);
	EXPECT_NE(errors[1].find("24 hexadecimal digits"), std::string::npos);

	// The shipped content's settings have the network's forms.
	engine::Content shipped(SUNFIELD_TEST_CONTENT);
	std::vector<engine::LoadError> indexErrors;
	shipped.index(indexErrors);
	// Both settings must exist first, since the check below also finds nothing wrong when there
	// are none, as the last line shows.
	ASSERT_NE(shipped.setting("adAppKey"), nullptr);
	ASSERT_NE(shipped.setting("adZone"), nullptr);
	EXPECT_TRUE(game::checkAdSettings(shipped).empty());
	EXPECT_EQ(game::checkAdSettings(content()).size(), 0u); // none at all: nothing to check
}

} // namespace
