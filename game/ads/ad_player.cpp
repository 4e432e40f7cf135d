/*
 * Plays one ad at a time on a panel as a small state machine. play() resets the state and opens
 * the panel, onTick() runs the clock down and swaps the skip control for the close control, and
 * the skip, close and back actions all finish through end(). That hides the panel and reports the
 * outcome through onEnd, which is used up by each report and so has to be set again for the next
 * ad.
 */
#include "game/ads/ad_player.h"

#include "engine/ui/screen.h"

#include <cmath>
#include <string>

namespace game {

void AdPlayer::describe(engine::Fields<AdPlayer> &fields)
{
	fields.add("Panel", &AdPlayer::Panel).required();
	fields.add("Countdown", &AdPlayer::Countdown);
	fields.add("Timer", &AdPlayer::Timer);
	fields.add("Skip", &AdPlayer::Skip);
	fields.add("Close", &AdPlayer::Close);
	fields.add("Earned", &AdPlayer::Earned);
	fields.state("secondsLeft", &AdPlayer::secondsLeft);
	fields.state("watched", &AdPlayer::watched);
	fields.state("playing", &AdPlayer::playing);
	fields.action("SkipAd", &AdPlayer::SkipAd);
	fields.action("CloseAd", &AdPlayer::CloseAd);
	fields.action("Back", &AdPlayer::Back);
}

void AdPlayer::play(float seconds, bool backSkips)
{
	secondsLeft = seconds;
	watched = false;
	playing = true;
	engine::setActive(Timer, true);
	engine::setActive(Skip, true);
	engine::setActive(Close, false);
	engine::setActive(Earned, false);
	showCountdown();
	if(engine::GameObject *panel = Panel.get()) {
		if(engine::Screen *screen = panel->get<engine::Screen>())
			screen->back = backSkips;
		panel->setActive(true);
	}
}

void AdPlayer::onTick()
{
	if(!playing || watched)
		return;
	secondsLeft -= time().unscaledDt;
	// A long frame can overshoot, so the time is clamped: 0.1 s left minus a 1.5 s frame would
	// otherwise leave -1.4 and the label would read -1.
	if(secondsLeft <= 0) {
		secondsLeft = 0;
		watched = true;
		engine::setActive(Timer, false);
		engine::setActive(Skip, false);
		engine::setActive(Close, true);
		engine::setActive(Earned, true);
	}
	showCountdown();
}

void AdPlayer::showCountdown()
{
	// Rounded up, so 4.2 s reads 5 and 0 appears only when the ad is over.
	if(engine::Label *label = Countdown.get())
		label->text = std::to_string(static_cast<int>(std::ceil(secondsLeft)));
}

void AdPlayer::SkipAd()
{
	if(playing)
		end(false);
}

void AdPlayer::CloseAd()
{
	if(playing && watched)
		end(true);
}

void AdPlayer::Back()
{
	if(playing)
		end(watched);
}

void AdPlayer::hide()
{
	playing = false;
	engine::setActive(Panel, false);
}

void AdPlayer::end(bool watchedToEnd)
{
	hide();
	// Taken first: the receiver may start the next ad on this same panel.
	std::function<void(bool)> told = std::move(onEnd);
	// A moved-from std::function has an unspecified value, so it is cleared explicitly, and before
	// the call, so that a receiver set during the call is kept.
	onEnd = nullptr;
	if(told)
		told(watchedToEnd);
}

} // namespace game
