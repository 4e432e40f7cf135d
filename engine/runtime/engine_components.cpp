/*
 * Fills a component registry with the engine's built-in types, pairing each class with a name
 * string. The includes supply the class definitions that the template calls are given.
 */
#include "engine/runtime/engine_components.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/fx/particle_emitter.h"
#include "engine/physics/physics.h"
#include "engine/scene/fields.h"
#include "engine/ui/drag_area.h"
#include "engine/ui/light.h"
#include "engine/ui/navigator.h"
#include "engine/ui/notice.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui.h"

namespace engine {

void registerEngineComponents(ComponentRegistry &registry)
{
	// The string is separate from the class name: renaming a class leaves its registered name
	// unchanged, and code or data that uses the name must match the string here. A new built-in
	// component needs its own line in this list.
	registry.add<Canvas>("Canvas");
	registry.add<RectTransform>("RectTransform");
	registry.add<Image>("Image");
	registry.add<Label>("Label");
	registry.add<Button>("Button");
	registry.add<Sprite>("Sprite");
	registry.add<Camera>("Camera");
	registry.add<Animator>("Animator");
	registry.add<AudioSource>("AudioSource");
	registry.add<ParticleEmitter>("ParticleEmitter");
	registry.add<NoticeLabel>("NoticeLabel");
	registry.add<DragArea>("DragArea");
	registry.add<ButtonNavigator>("ButtonNavigator");
	registry.add<Screen>("Screen");
	registry.add<AmbientLight>("AmbientLight");
	registry.add<LightSource>("LightSource");
	registry.add<Rigidbody>("Rigidbody");
	registry.add<BoxCollider>("BoxCollider");
	registry.add<CircleCollider>("CircleCollider");
	registry.add<PolygonCollider>("PolygonCollider");
	registry.add<CapsuleCollider>("CapsuleCollider");
}

} // namespace engine
