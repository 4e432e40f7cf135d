/*
 * Switches the scene between normal play and a fixed view of the farm. Opening remembers the
 * player's position and the camera's zoom, parks the player, holds off the camera scripts and
 * enables the plots; closing puts these back from the remembered values. The two must therefore
 * alternate, which FarmActivate enforces. A separate button component remembers the farm area that
 * was entered and passes its press on to that farm.
 */
#include "game/farm/open_farm.h"

#include "engine/anim/animator.h"
#include "engine/physics/physics.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui.h"
#include "game/core/keys.h"
#include "game/core/ono_off.h"
#include "game/farm/farm_things.h"
#include "game/player/activate_shild.h"
#include "game/player/boost_activate.h"
#include "game/player/joy_stick2.h"
#include "game/presentation/camera_follow.h"

namespace game {

void OpenFarm::describe(engine::Fields<OpenFarm> &fields)
{
	fields.add("Player", &OpenFarm::Player).required();
	fields.add("Cam", &OpenFarm::Cam).required();
	fields.add("btns", &OpenFarm::btns);
	fields.add("farmBtns", &OpenFarm::farmBtns);
	fields.add("Pos", &OpenFarm::Pos).required();
	fields.add("plyrPos", &OpenFarm::plyrPos).required();
	fields.add("zoom", &OpenFarm::zoom).atLeast(0.1);
	fields.add("Horse", &OpenFarm::Horse);
	fields.add("shild", &OpenFarm::shild);
	fields.state("DefPlyrPos", &OpenFarm::DefPlyrPos);
	fields.state("DefZoom", &OpenFarm::DefZoom);
	fields.state("FarmActivate", &OpenFarm::FarmActivate);
	fields.state("joy", &OpenFarm::joy);
	fields.action("OpenFarms", &OpenFarm::OpenFarms);
	fields.action("CloseFarms", &OpenFarm::CloseFarms);
}

void OpenFarm::onBegin()
{
	joy = engine::refTo<JoyStick2>(scene().findComponent<JoyStick2>(true));
	routines().start("FarmFalseFrst", FarmFalseFrst());
}

engine::Routine OpenFarm::FarmFalseFrst()
{
	// FarmActivate is tested after the wait, not before, because the view can be opened while this
	// routine sleeps.
	co_await engine::WaitSeconds{kStartUpSeconds};
	// A view opened in the first seconds keeps its plots working.
	if(!FarmActivate)
		plots(false);
}

void OpenFarm::plots(bool on)
{
	// Reaches every tagged plot in the scene, not only those near this farm. Colliders are
	// switched along with the component, even on a tagged object that has no FarmThings.
	for(engine::GameObject *plot : scene().findAllByTag("FarmG")) {
		if(FarmThings *things = plot->get<FarmThings>())
			things->setEnabled(on);
		for(engine::Collider *collider : plot->getAll<engine::Collider>())
			collider->setEnabled(on);
	}
}

void OpenFarm::OpenFarms()
{
	engine::GameObject *player = Player.get();
	engine::GameObject *cam = Cam.get();
	// A second opening would overwrite the remembered position with the parking spot and the
	// remembered zoom with the farm's, so closing could no longer restore them.
	if(FarmActivate || !player || !cam)
		return;
	JoyStick2 *stick = joy.get();
	const bool riding = stick && stick->Riding;

	// Must be read before the player is moved to plyrPos below.
	DefPlyrPos = player->worldPosition();
	if(store().getInt(core_keys::kHorse) == 1) {
		// The rider is detached before the horse is hidden, since a child of an inactive object
		// goes inactive with it.
		if(riding)
			player->setParent(nullptr);
		if(engine::GameObject *horse = Horse.get())
			horse->setActive(false);
	}
	engine::Rigidbody *body = player->get<engine::Rigidbody>();
	if(body) {
		body->frozen = true;
		body->freezeRotation = true;
	}

	engine::Camera *camera = cam->get<engine::Camera>();
	DefZoom = camera ? camera->orthoSize : 0;
	if(engine::GameObject *spot = Pos.get()) {
		const engine::Vec3 at = spot->worldPosition();
		// Only x and y come from the spot; the camera keeps its own z and so its depth.
		cam->setWorldPosition(engine::Vec3{at.x, at.y, cam->worldPosition().z});
	}
	if(engine::GameObject *stand = plyrPos.get())
		player->setWorldPosition(stand->worldPosition().xy());
	// The follower's pulse is held off too, or it would turn the follower back on.
	if(auto *pulse = cam->get<OnoOff>())
		pulse->setEnabled(false);
	if(auto *follow = cam->get<NewCamFollow>())
		follow->setEnabled(false);
	if(auto *pinch = cam->get<panZoom>())
		pinch->setEnabled(false);
	if(camera)
		camera->orthoSize = zoom;

	if(stick) {
		stick->Release();
		stick->speed = 0;
	}
	// Drops whatever motion the body had when the view opened. The stick's speed stays 0 until
	// CloseFarms sets it again.
	if(body)
		body->setVelocity(engine::Vec2{});
	if(engine::Animator *anim = player->get<engine::Animator>())
		anim->setFloat("speed", 0);

	if(engine::GameObject *normal = btns.get())
		normal->setActive(false);
	if(engine::GameObject *farm = farmBtns.get())
		farm->setActive(true);
	FarmActivate = true;
	plots(true);
}

void OpenFarm::CloseFarms()
{
	engine::GameObject *player = Player.get();
	// Unlike opening, closing does not need the camera: without one, the player, buttons and plots
	// are still restored.
	if(!FarmActivate || !player)
		return;
	JoyStick2 *stick = joy.get();
	const bool riding = stick && stick->Riding;

	// The player returns before being attached to the horse, which opening hid but did not move,
	// so the two rejoin where they parted.
	player->setWorldPosition(DefPlyrPos);
	if(engine::Rigidbody *body = player->get<engine::Rigidbody>()) {
		body->frozen = false;
		// Rotation stays locked after closing; only the frozen flag is lifted.
		body->freezeRotation = true;
	}
	if(store().getInt(core_keys::kHorse) == 1) {
		if(engine::GameObject *horse = Horse.get()) {
			horse->setActive(true);
			if(riding)
				player->setParent(horse);
		}
	}
	if(engine::GameObject *cam = Cam.get()) {
		if(auto *follow = cam->get<NewCamFollow>())
			follow->setEnabled(true);
		if(auto *pulse = cam->get<OnoOff>())
			pulse->setEnabled(true);
		if(auto *pinch = cam->get<panZoom>())
			pinch->setEnabled(true);
		if(auto *camera = cam->get<engine::Camera>())
			camera->orthoSize = DefZoom;
	}

	if(engine::GameObject *normal = btns.get())
		normal->setActive(true);
	if(engine::GameObject *farm = farmBtns.get())
		farm->setActive(false);
	FarmActivate = false;
	// Speed is taken from speedAsli, not from its value at opening, so a temporary change in force
	// then does not come back.
	if(stick)
		stick->speed = stick->speedAsli;
	if(engine::GameObject *button = shild.get())
		if(auto *shield = button->get<ActivateShild>())
			shield->resetShild();
	plots(false);
}

void OneBtnFarm::describe(engine::Fields<OneBtnFarm> &fields)
{
	fields.add("btn", &OneBtnFarm::btn);
	fields.add("Barfi", &OneBtnFarm::Barfi);
	fields.state("OpnFarmcod", &OneBtnFarm::OpnFarmcod);
	fields.state("BarfiFarmCod", &OneBtnFarm::BarfiFarmCod);
	fields.state("bost", &OneBtnFarm::bost);
	fields.action("OpenFarmBtn", &OneBtnFarm::OpenFarmBtn);
}

void OneBtnFarm::onBegin()
{
	bost = engine::refTo<BoostActivate>(scene().findComponent<BoostActivate>(true));
}

void OneBtnFarm::onAreaEnter(const engine::Contact &contact)
{
	if(contact.otherTag != "Farm")
		return;
	// Barfi decides which reference is filled, and OpenFarmBtn tests the same flag to pick the one
	// it reads.
	if(Barfi)
		BarfiFarmCod = engine::ObjectRef(contact.other);
	else
		OpnFarmcod = engine::Ref<OpenFarm>(contact.other);
	if(engine::GameObject *button = btn.get())
		button->setActive(true);
}

void OneBtnFarm::onAreaExit(const engine::Contact &contact)
{
	if(contact.otherTag == "Farm")
		forget();
}

void OneBtnFarm::onHidden()
{
	// Hiding this object counts as leaving, so the button does not stay up for a remembered farm.
	forget();
}

void OneBtnFarm::forget()
{
	OpnFarmcod = {};
	BarfiFarmCod = {};
	if(engine::GameObject *button = btn.get())
		button->setActive(false);
}

void OneBtnFarm::OpenFarmBtn()
{
	if(Barfi) {
		engine::GameObject *farm = BarfiFarmCod.get();
		if(!farm || !farm->activeInHierarchy())
			return;
		// Called by its registered name, so this mode needs only the object and not the OpenFarm
		// type. Renaming the action in a describe would break the link.
		engine::callOperation(*farm, "OpenFarms");
	} else {
		OpenFarm *farm = OpnFarmcod.get();
		if(!farm || !farm->live())
			return;
		farm->OpenFarms();
	}
	// A press that finds no usable farm returns earlier and leaves the boost alone. A press while
	// the view is already open still resets it, because OpenFarms reports nothing back.
	if(BoostActivate *boost = bost.get())
		boost->reset();
}

} // namespace game
