/*
 * Plays one-shot sounds at random pitches, sets a random pitch at start, and picks footsteps by
 * floor. PlaySound and WalkSound both end in playAt, each with its own pitch range. WalkSound's
 * area contacts maintain two floor flags, which the later step calls read.
 */
#include "game/presentation/sounds.h"

#include "engine/core/rng.h"

namespace game {

namespace {

// Floor tags the feet area meets.
constexpr const char *kWoodTag = "wood";
constexpr const char *kBotonTag = "boton";
constexpr const char *kGrassTag = "grass";

// Plays a sound once through the AudioSource on a component's object at a random pitch from lo to hi.
void playAt(engine::Component &self, const engine::SoundRef &sound, float lo, float hi)
{
	// An unset sound or an object without an AudioSource means silence, not an error.
	if(sound.empty())
		return;
	engine::AudioSource *source = self.get<engine::AudioSource>();
	if(!source)
		return;
	source->playOneShot(sound.name, self.rng().range(lo, hi));
}

} // namespace

void PlaySound::describe(engine::Fields<PlaySound> &fields)
{
	fields.add("Seda", &PlaySound::Seda);
	fields.add("Seda2", &PlaySound::Seda2);
	fields.add("Seda3", &PlaySound::Seda3);
	fields.add("Seda4", &PlaySound::Seda4);
	fields.action("PlaySeda", &PlaySound::PlaySeda);
	fields.action("PlaySeda2", &PlaySound::PlaySeda2);
	fields.action("PlaySeda3", &PlaySound::PlaySeda3);
	fields.action("PlaySeda4", &PlaySound::PlaySeda4);
	fields.action("RandomPlaye1", &PlaySound::RandomPlaye1);
}

void PlaySound::PlaySeda()
{
	play(Seda);
}

void PlaySound::PlaySeda2()
{
	play(Seda2);
}

void PlaySound::PlaySeda3()
{
	play(Seda3);
}

void PlaySound::PlaySeda4()
{
	play(Seda4);
}

void PlaySound::RandomPlaye1()
{
	// The draw is 0, 1 or 2, so each call has a one in three chance; it is not every third call
	// that plays.
	if(rng().range(0, 2) == 1)
		play(Seda);
}

void PlaySound::play(const engine::SoundRef &sound)
{
	playAt(*this, sound, kLowPitch, kHighPitch);
}

void randomPitchStart::describe(engine::Fields<randomPitchStart> &)
{}

void randomPitchStart::onBegin()
{
	if(engine::AudioSource *source = get<engine::AudioSource>())
		source->pitch = rng().range(kLowPitch, kHighPitch);
}

void WalkSound::describe(engine::Fields<WalkSound> &fields)
{
	fields.add("wood", &WalkSound::wood);
	fields.add("wood2", &WalkSound::wood2);
	fields.add("boton", &WalkSound::boton);
	fields.add("boton2", &WalkSound::boton2);
	fields.add("grass", &WalkSound::grass);
	fields.add("grass2", &WalkSound::grass2);
	fields.add("Kolbelvl1", &WalkSound::Kolbelvl1);
	fields.add("kolbeLvl2", &WalkSound::kolbeLvl2);
	fields.state("Wood", &WalkSound::Wood);
	fields.state("Boton", &WalkSound::Boton);
	fields.action("Play", &WalkSound::Play);
	fields.action("Play2", &WalkSound::Play2);
}

void WalkSound::onAreaEnter(const engine::Contact &contact)
{
	// The floor entered last wins, so entering one clears the other's flag.
	if(contact.otherTag == kWoodTag) {
		Wood = true;
		Boton = false;
	} else if(contact.otherTag == kBotonTag) {
		Boton = true;
		Wood = false;
	} else if(contact.otherTag == kGrassTag) {
		Wood = false;
		Boton = false;
	}
}

void WalkSound::onAreaExit(const engine::Contact &contact)
{
	// An exit from wood or boton clears only its own flag. If he enters boton before leaving wood,
	// Boton is set first and this later exit leaves it set.
	if(contact.otherTag == kWoodTag) {
		Wood = false;
	} else if(contact.otherTag == kBotonTag) {
		Boton = false;
	} else if(contact.otherTag == kGrassTag) {
		// Off the grass a hut's own floor is under him again.
		if(Kolbelvl1)
			Wood = true;
		// Not an else: with both hut flags on, both floor flags become true and step stays silent.
		if(kolbeLvl2)
			Boton = true;
	}
}

void WalkSound::Play()
{
	step(wood, boton, grass);
}

void WalkSound::Play2()
{
	step(wood2, boton2, grass2);
}

void WalkSound::step(const engine::SoundRef &onWood, const engine::SoundRef &onBoton,
                     const engine::SoundRef &onGrass)
{
	// Entering a floor leaves at most one flag set, but leaving grass can add a second, as when
	// Boton is set and Kolbelvl1 adds Wood.
	if(Wood && Boton)
		return; // between two floors: no clear step
	// Grass needs no flag of its own: it is what remains when neither is set.
	const engine::SoundRef &sound = Wood ? onWood : Boton ? onBoton : onGrass;
	playAt(*this, sound, kLowPitch, kHighPitch);
}

} // namespace game
