/*
 * Makes animals call at random intervals. Both components remember the volume each source was set
 * to, mute it, then loop: wait, restore the volume, play at a random pitch, wait for kCall seconds
 * and mute again. SedayGav picks among several sources, while sedaHeyvonat uses the one on its
 * object and can be silenced and restarted.
 */
#include "game/ranch/animal_sounds.h"

#include "engine/audio/audio_source.h"
#include "engine/core/rng.h"

namespace game {

void SedayGav::describe(engine::Fields<SedayGav> &fields)
{
	fields.add("seda", &SedayGav::seda);
	fields.state("volumes", &SedayGav::volumes);
}

void SedayGav::onBegin()
{
	volumes.clear();
	for(const auto &ref : seda) {
		engine::AudioSource *source = ref.get();
		// An empty reference still gets an entry, because playseda uses one index for both lists.
		volumes.push_back(source ? source->volume : 1);
		if(source)
			source->volume = 0;
	}
	routines().start("playseda", playseda());
}

engine::Routine SedayGav::playseda()
{
	for(;;) {
		co_await engine::WaitSeconds{static_cast<float>(rng().range(kMinPause, kMaxPause))};
		// The check follows the wait, so an empty list cannot make the loop spin without pausing.
		if(seda.empty())
			continue;
		const std::size_t pick = static_cast<std::size_t>(rng().range(0, static_cast<int>(seda.size()) - 1));
		engine::AudioSource *source = seda[pick].get();
		if(!source)
			continue;
		source->volume = volumes[pick];
		source->pitch = rng().range(kPitchLow, kPitchHigh);
		source->play();
		co_await engine::WaitSeconds{kCall};
		// Looked up again because the source may have gone during the wait.
		if((source = seda[pick].get()))
			source->volume = 0;
	}
}

void sedaHeyvonat::describe(engine::Fields<sedaHeyvonat> &fields)
{
	fields.add("dead", &sedaHeyvonat::dead);
	fields.state("Seda", &sedaHeyvonat::Seda);
	fields.state("volume", &sedaHeyvonat::volume);
	fields.action("StopCor", &sedaHeyvonat::StopCor);
}

void sedaHeyvonat::onBegin()
{
	engine::AudioSource *source = get<engine::AudioSource>();
	Seda = engine::refTo<engine::AudioSource>(source);
	if(source) {
		volume = source->volume;
		source->volume = 0;
	}
	if(!routines().running("randomPlay"))
		routines().start("randomPlay", randomPlay());
}

engine::Routine sedaHeyvonat::randomPlay()
{
	for(;;) {
		if(dead)
			co_return;
		co_await engine::WaitSeconds{rng().range(kMinPause, kMaxPause)};
		engine::AudioSource *source = Seda.get();
		// dead may have changed during the pause; continue returns to the check at the top, which
		// ends the routine.
		if(!source || dead)
			continue;
		source->volume = volume;
		source->pitch = rng().range(kPitchLow, kPitchHigh);
		source->play();
		co_await engine::WaitSeconds{kCall};
		if((source = Seda.get()))
			source->volume = 0;
	}
}

void sedaHeyvonat::StopCor()
{
	routines().stop("randomPlay");
}

void sedaHeyvonat::knockedOut()
{
	dead = true;
	StopCor();
}

void sedaHeyvonat::cameRound()
{
	dead = false;
	// Stopping first keeps a single loop running even if he was never knocked out.
	routines().stop("randomPlay");
	routines().start("randomPlay", randomPlay());
}

} // namespace game
