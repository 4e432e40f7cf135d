#include "game/core/load_scene.h"

#include "engine/data/content.h"
#include "engine/runtime/engine.h"
#include "engine/scene/object.h"
#include "engine/store/save_store.h"
#include "game/core/keys.h"

namespace game {

void LoadScene::describe(engine::Fields<LoadScene> &fields)
{
	fields.add("loadingscene", &LoadScene::loadingscene);
	fields.add("lvlName", &LoadScene::lvlName);
	fields.add("txt", &LoadScene::txt);
	fields.add("txtEn", &LoadScene::txtEn);
	fields.add("load", &LoadScene::load);
	fields.add("charctr", &LoadScene::charctr);
	fields.action("Load", &LoadScene::Load);
	fields.action("LoadMenu", &LoadScene::LoadMenu);
}

void LoadScene::onBegin()
{
	if(!load)
		return;
	const std::string &saved = store().getString(core_keys::kLevelName);
	if(!saved.empty())
		lvlName = saved; // continue where the player last was
	else
		lvlName = charctr ? "map" : "Character";
}

void LoadScene::Load()
{
	routines().start("LevelCo", LevelCo());
}

void LoadScene::LoadMenu()
{
	routines().start("LevelCoMenu", LevelCoMenu());
}

engine::Routine LoadScene::LevelCo()
{
	engine().setTimeScale(1);
	if(engine::GameObject *screen = loadingscene.get())
		screen->setActive(true);
	// A named awaiter: g++ 12 frees a temporary one twice when the scene change destroys this frame.
	engine::WaitLoad loaded{engine().loadSceneAsync(lvlName)};
	co_await loaded;
}

engine::Routine LoadScene::LevelCoMenu()
{
	if(store().getString(core_keys::kLanguage) == core_keys::kEnglish) {
		if(engine::Label *label = txtEn.get())
			label->text = "Loading...";
	} else if(engine::Label *label = txt.get()) {
		const std::string *persian = engine().content().text("fa", "loading");
		label->text = persian ? *persian : kLoadingPersian;
	}
	// A named awaiter: g++ 12 frees a temporary one twice when the scene change destroys this frame.
	engine::WaitLoad loaded{engine().loadSceneAsync(lvlName)};
	co_await loaded;
}

} // namespace game
