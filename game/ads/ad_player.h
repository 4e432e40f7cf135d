#pragma once
// AdPlayer: the stand-in network's full-screen ad (the `ad_player` template): a countdown of real frame
// time, a skip button that earns nothing, and a close button once the ad has played to its end.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"

#include <functional>

namespace game {

// On the template's Panel, beside the Screen whose close operation is Back; it ticks only while the panel shows.
class AdPlayer final : public engine::Component {
public:
	engine::ObjectRef Panel;              // the full-screen panel, shown while an ad plays
	engine::Ref<engine::Label> Countdown; // the seconds left, whole and rounded up
	engine::ObjectRef Timer;              // the countdown with its caption, hidden once it has played
	engine::ObjectRef Skip;               // ends the ad at once, unrewarded; hidden once it has played
	engine::ObjectRef Close;              // shown once it has played: closes it, rewarded
	engine::ObjectRef Earned;             // shown once it has played: says the reward is earned
	float secondsLeft = 0;                // state: real seconds until the reward is earned
	bool watched = false;                 // state: it has played to its end
	bool playing = false;                 // state: an ad is on the panel

	// How the stand-in hears the end: played to the end (true) or skipped (false).
	std::function<void(bool watched)> onEnd;

	void onTick() override; // counts down in real time, so it runs while the game is paused

	// Opens the panel for an ad of `seconds`; `backSkips` lets the back action skip or close it.
	void play(float seconds, bool backSkips);
	void SkipAd();  // the skip button: over, nothing earned
	void CloseAd(); // the close button, after the ad has played
	void Back();    // the back action: skips while it plays, closes after
	// Hides the panel without telling anyone (the stand-in ended the ad itself).
	void hide();

	static void describe(engine::Fields<AdPlayer> &fields);

private:
	void end(bool watchedToEnd);
	void showCountdown();
};

} // namespace game
