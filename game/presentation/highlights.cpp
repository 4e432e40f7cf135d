/*
 * Changes sprites, buttons and effects when the player touches a trigger area or an event calls
 * in. The targets are references resolved at each use, and an empty one is skipped. Both area
 * components ignore contacts that lack the player's tag, and their exit handlers undo what
 * entering did.
 */
#include "game/presentation/highlights.h"

#include "engine/fx/particle_emitter.h"
#include "engine/scene/scene.h"
#include "game/core/contract_ref.h"
#include "game/core/player_state.h"

namespace game {

namespace {

// The tag of the player's colliders.
constexpr const char *kPlayerTag = "Player";

} // namespace

void HalfOpacity::describe(engine::Fields<HalfOpacity> &fields)
{
	fields.add("Tree", &HalfOpacity::Tree);
	fields.add("Half", &HalfOpacity::Half);
	fields.add("full", &HalfOpacity::full);
}

void HalfOpacity::onAreaEnter(const engine::Contact &contact)
{
	engine::Sprite *top = Tree.get();
	// Only entry asks whether the sprite is enabled; the exit restores full regardless, so a top
	// disabled meanwhile does not keep the Half colour.
	if(contact.otherTag == kPlayerTag && top && top->enabled())
		top->color = Half;
}

void HalfOpacity::onAreaExit(const engine::Contact &contact)
{
	if(engine::Sprite *top = Tree.get(); top && contact.otherTag == kPlayerTag)
		top->color = full;
}

void BTNfade::describe(engine::Fields<BTNfade> &fields)
{
	fields.add("btnn", &BTNfade::btnn);
	fields.add("Anim", &BTNfade::Anim);
	fields.state("joy", &BTNfade::joy);
}

void BTNfade::onCreate()
{
	joy = contractRef(scene().findComponent<RidingState>(true));
	if(engine::GameObject *button = btnn.get())
		button->setActive(false);
}

void BTNfade::onAreaEnter(const engine::Contact &contact)
{
	if(contact.otherTag != kPlayerTag)
		return;
	const RidingState *stick = joy.get();
	// Riding is read only at the moment of entry, and a missing joystick counts as walking.
	if(stick && stick->riding())
		return;
	if(engine::GameObject *button = btnn.get())
		button->setActive(true);
	if(engine::Animator *anim = Anim.get())
		anim->setBool("fade", true);
}

void BTNfade::onAreaExit(const engine::Contact &contact)
{
	if(contact.otherTag != kPlayerTag)
		return;
	// No riding check here: the button must go even if he mounted inside the area.
	if(engine::GameObject *button = btnn.get())
		button->setActive(false);
	if(engine::Animator *anim = Anim.get())
		anim->setBool("fade", false);
}

void PlayParticle::describe(engine::Fields<PlayParticle> &fields)
{
	fields.add("Partcle", &PlayParticle::Partcle);
	fields.action("Play", &PlayParticle::Play);
}

void PlayParticle::Play()
{
	engine::GameObject *effect = Partcle.get();
	if(!effect)
		return;
	effect->setActive(true);
	if(engine::ParticleEmitter *emitter = effect->get<engine::ParticleEmitter>())
		emitter->play();
}

} // namespace game
