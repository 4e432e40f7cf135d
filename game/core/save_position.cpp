/*
 * Carries the positions of the player, the animals and the ride between the scene and the save
 * store. onBegin reads the store and places the objects, then onTick writes them back through
 * save() whenever nextTime is reached. That order matters: a save before the restore would replace
 * the stored places with the scene's starting ones. Both directions use the same keys, and Asb and
 * Barfi choose which objects take part. The Horse reference serves both the horse and the ride,
 * told apart only by the key pair used.
 */
#include "game/core/save_position.h"

#include "engine/core/log.h"
#include "engine/core/world_limits.h"
#include "engine/runtime/engine.h"
#include "engine/scene/object.h"
#include "engine/store/save_store.h"
#include "game/core/keys.h"

namespace game {

namespace {

// Depth of the camera in front of the scene.
constexpr float kCameraDepth = -10;
// Game seconds of slack when comparing with nextTime, which is kept as a float.
constexpr double kTimeSlack = 1e-4;

// A saved x, y; a damaged pair (not finite, or outside the world) is logged and read as missing, the origin.
engine::Vec2 savedAt(const engine::SaveStore &store, std::string_view xKey, std::string_view yKey)
{
	const engine::Vec2 at{store.getFloat(xKey), store.getFloat(yKey)};
	// One bad coordinate discards the pair: x = 5 with y = NaN gives the origin, not (5, 0).
	if(engine::inWorld(at.x) && engine::inWorld(at.y))
		return at;
	engine::log::warn("saved position \"" + std::string(xKey) + "\", \"" + std::string(yKey) + "\" (" +
	                  std::to_string(at.x) + ", " + std::to_string(at.y) +
	                  ") is outside the world; it is read as missing");
	return {};
}

// Moves an object to a saved x, y, keeping its depth.
void moveTo(engine::GameObject &o, const engine::SaveStore &store, std::string_view xKey,
            std::string_view yKey)
{
	o.setWorldPosition(savedAt(store, xKey, yKey));
}

// Saves an object's x, y under two keys.
void keep(const engine::GameObject &o, engine::SaveStore &store, std::string_view xKey, std::string_view yKey)
{
	const engine::Vec3 p = o.worldPosition();
	store.setFloat(xKey, p.x);
	store.setFloat(yKey, p.y);
}

} // namespace

void SavePosition::describe(engine::Fields<SavePosition> &fields)
{
	fields.add("Player", &SavePosition::Player);
	fields.add("Horse", &SavePosition::Horse);
	fields.add("feed", &SavePosition::feed);
	fields.add("Hapo", &SavePosition::Hapo);
	fields.add("KhoneHapo", &SavePosition::KhoneHapo);
	fields.add("posX", &SavePosition::posX);
	fields.add("posY", &SavePosition::posY);
	fields.add("Asb", &SavePosition::Asb);
	fields.add("LoadNakon", &SavePosition::LoadNakon);
	fields.add("Barfi", &SavePosition::Barfi);
	fields.add("interval", &SavePosition::interval).atLeast(0);
	fields.state("SceneName", &SavePosition::SceneName);
	fields.state("nextTime", &SavePosition::nextTime);
}

void SavePosition::onBegin()
{
	engine::SaveStore &s = store();
	SceneName = std::string(engine().sceneName());
	s.setString(core_keys::kLevelName, SceneName);

	if(!LoadNakon) {
		const engine::Vec2 at = savedAt(s, posX, posY);
		if(engine::GameObject *player = Player.get())
			player->setWorldPosition(at);
		// The camera takes the same x, y as the player, even when no player object is set.
		object().setWorldPosition(engine::Vec3{at.x, at.y, kCameraDepth});
	}
	if(s.getInt(core_keys::kHorse) == 1 && Asb) {
		if(engine::GameObject *trough = feed.get())
			trough->setActive(true);
		if(engine::GameObject *horse = Horse.get()) {
			horse->setActive(true);
			moveTo(*horse, s, core_keys::kHorseX, core_keys::kHorseY);
		}
	}
	if(s.getInt(core_keys::kDog) == 1 && Asb) {
		if(engine::GameObject *house = KhoneHapo.get())
			house->setActive(true);
		if(engine::GameObject *dog = Hapo.get()) {
			dog->setActive(true);
			moveTo(*dog, s, core_keys::kDogX, core_keys::kDogY);
		}
	}
	// Runs after the horse block and moves the same object, so the ride's place wins if both
	// blocks apply.
	if(s.getInt(core_keys::kSnowRide) == 1 && Barfi) {
		if(engine::GameObject *ride = Horse.get()) {
			ride->setActive(true);
			moveTo(*ride, s, core_keys::kSnowRideX, core_keys::kSnowRideY);
		}
	}
	nextTime = static_cast<float>(time().gameTime); // the first save happens this frame
}

void SavePosition::onTick()
{
	// LoadNakon stops the whole save, the animals' places included, although onBegin still
	// restores those.
	if(LoadNakon || time().gameTime + kTimeSlack < nextTime)
		return;
	save();
	// Counted from the due time, not from now, so late frames do not add up: due at 2 and saved at
	// 2.03, the next is still due at 4. An interval of 0 saves on every tick.
	nextTime += interval;
}

void SavePosition::save()
{
	engine::SaveStore &s = store();
	if(engine::GameObject *player = Player.get())
		keep(*player, s, posX, posY);
	engine::GameObject *horse = Horse.get();
	// A hidden horse is not written, so its last saved place stays in the store.
	const bool horseShown = horse && horse->activeInHierarchy();
	if(Asb) {
		if(horseShown)
			keep(*horse, s, core_keys::kHorseX, core_keys::kHorseY);
		if(engine::GameObject *dog = Hapo.get(); dog && dog->activeInHierarchy())
			keep(*dog, s, core_keys::kDogX, core_keys::kDogY);
	}
	if(Barfi && horseShown)
		keep(*horse, s, core_keys::kSnowRideX, core_keys::kSnowRideY);
}

} // namespace game
