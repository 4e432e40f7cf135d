// Trees and rocks: the tree's day cycle at loads, felling in two steps with drops and experience, palms'
// coconuts, rocks breaking and standing again, and the switches that show trees and turn them off.

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/physics.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui.h"
#include "game/farm/check_tree.h"
#include "game/farm/coco_fall.h"
#include "game/farm/sang_health.h"
#include "game/farm/tree_health.h"
#include "game/inventory/pick_up.h"
#include "game/player/joy_stick2.h"
#include "sfx/synth.h"
#include "support/files.h"
#include "support/scene_fixture.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The game's own tree, palm and rock templates with their effects and drops.
class TreesTest : public test::SceneFixture {
protected:
	// Prepares what the templates need before a test loads its scene, and leaves the saved day at
	// 10, the baseline for the day arithmetic in the tests below.
	void SetUp() override
	{
		// The clips are 800 zero samples at 8000 per second, a tenth of a second of silence. The
		// stream is a temporary, so each file is flushed and closed at the end of its statement,
		// before anything can load it.
		for(const char *clip : {"tree_fall", "axe", "rock_break"}) {
			const fs::path file = content().root() / "audio" / (std::string(clip) + ".wav");
			fs::create_directories(file.parent_path());
			std::ofstream(file, std::ios::binary) << sfx::wavBytes(std::vector<std::int16_t>(800), 8000);
		}
		addAnim("tree_fall", test::readSource("content/anims/tree_fall.json"));
		for(const char *t : {"tree", "palm", "rock", "tree_hit", "stump_break", "rock_hit",
		                     "rock_break_stone", "item_choob", "item_coco", "item_sang"})
			addTemplate(t, test::readSource(std::string("content/templates/") + t + ".json"));
		addTemplate("golem", R"({"name": "Golem", "tag": "Enemy"})");
		store().setInt("Day", 10);
	}

	// A camera at the origin, the player's joystick and the given objects.
	void loadWith(const std::string &objects, float cameraX = 0)
	{
		// The given objects are spliced in after a trailing comma and close the list, so they must
		// be non-empty, separated by commas and without a leading one.
		load(R"({"name": "Forest", "objects": [
			{"name": "Camera", "position": [)" +
		     std::to_string(cameraX) + R"(, 0, -10], "components": [{"Camera": {"orthoSize": 5}}]},
			{"name": "PLAYER", "tag": "Player", "components": [{"Rigidbody": {}}]},
			{"name": "Joystick", "components": [{"RectTransform": {}}, {"JoyStick2": {"JoystickImage": "Joystick/Knob"}}],
				"children": [{"name": "Knob", "components": [{"RectTransform": {}}]}]},)" +
		     objects + "]}");
	}
	// Builds one object entry for loadWith. The settings land inside the TreeHealth block right
	// after GrowDays, so they must start with a comma. A key given there again, as the regrowth
	// test does with GrowDays, has to win over the default for that test's five-day rows to hold.
	static std::string tree(const std::string &name, const std::string &settings = "", float x = 0,
	                        const std::string &kind = "tree")
	{
		return R"({"template": ")" + kind + R"(", "name": ")" + name + R"(", "position": [)" +
		       std::to_string(x) +
		       R"(, 0], "components": [{"TreeHealth": {"MaxHealth": 40, "MaxTaneHeal": 20, "treeXp": 6,
		       "taneXp": 3, "GrowDays": 6)" +
		       settings + "}}]}";
	}
	game::TreeHealth *health(const std::string &name) { return component<game::TreeHealth>(name); }
	// Counts the drops lying free in the scene. An ItemMove that still has a parent, such as a
	// coconut hanging on its palm, is left out, and so is one already destroyed.
	int items(const std::string &key)
	{
		int n = 0;
		for(game::ItemMove *m : scene().findComponents<game::ItemMove>(true))
			if(m->SaveName == key && !m->object().destroyed() && m->object().parent() == nullptr)
				++n;
		return n;
	}
};

// Every row runs against the same store, and a load may itself rewrite the saved state, so each
// pass sets the state, the break day and the current day again before loading.
TEST_F(TreesTest, ATreeRegrowsByTheDayItsStumpBroke)
{
	struct Load {
		int growDays, day;
		const char *before, *after; // saved state before and after the load
		float scale;                // 0: the tree is absent
		int crown, stump;           // health at that load
	};
	// Stump broken on day 10. GrowDays 6: half size only on a load on day 13, full size from 16.
	const Load loads[] = {
	    {6, 10, "KoleshQate", "KoleshQate", 0, 0, 0},
	    {6, 12, "KoleshQate", "KoleshQate", 0, 0, 0},
	    {6, 13, "KoleshQate", "NimRise", 0.5f, 20, 10},
	    {6, 15, "NimRise", "NimRise", 0.5f, 20, 10},
	    {6, 16, "NimRise", "", 1, 40, 20},
	    {6, 14, "KoleshQate", "KoleshQate", 0, 0, 0},
	    {6, 16, "KoleshQate", "KoleshQate", 1, 40, 20},
	    {6, 30, "KoleshQate", "KoleshQate", 1, 40, 20},
	    {5, 12, "KoleshQate", "NimRise", 0.5f, 20, 10},
	    {5, 15, "NimRise", "", 1, 40, 20},
	    {6, 30, "QatShode", "QatShode", 1, 40, 20},
	    {6, 30, "NimQatShode", "NimQatShode", 0.5f, 40, 20},
	};
	for(const Load &l : loads) {
		store().setString("Tree 1", l.before);
		store().setInt("numTree 1", 10);
		store().setInt("Day", l.day);
		loadWith(tree("Tree 1", ", \"GrowDays\": " + std::to_string(l.growDays)));
		step(2);
		const std::string at = std::string(l.before) + " on day " + std::to_string(l.day);
		EXPECT_EQ(store().getString("Tree 1"), l.after) << at;
		game::TreeHealth *t = health("Tree 1");
		// A scale of 0 in the table stands for a tree that must be gone. The assertion ties the
		// two together, so the skip below can only happen for those rows.
		ASSERT_EQ(t != nullptr, l.scale > 0) << at;
		if(!t)
			continue;
		EXPECT_FLOAT_EQ(t->object().localScale.y, l.scale) << at;
		// Integer division: 6 gives 3 and 5 gives 2. With a break on day 10 the five-day tree is
		// therefore half grown on day 12 and full on day 15.
		EXPECT_EQ(t->HalfGrow, l.growDays / 2) << at;
		const bool felled = std::string(l.before) == "QatShode" || std::string(l.before) == "NimQatShode";
		EXPECT_EQ(t->tane, felled) << at;
		// The crown must be missing exactly when the tree was saved as felled, and the stump's
		// picture must show in just the same cases.
		EXPECT_EQ(object("Tree 1/Crown") == nullptr, felled) << at;
		EXPECT_EQ(object("Tree 1/Stump/Picture")->activeSelf(), felled) << at;
		// Felled rows skip the health checks, so the crown and stump numbers in the last two rows
		// of the table are never compared.
		if(!felled) {
			EXPECT_EQ(t->currentHealth, l.crown) << at;
			EXPECT_EQ(t->HealthTane, l.stump) << at;
		}
	}
}

// Follows one tree from the first blow to the broken stump. Crown health goes 40, 15, -10 and
// stump health 20, 10, 0, while experience goes from 50 to 56 for the crown and to 59 for the
// stump.
TEST_F(TreesTest, ATreeFallsInTwoStepsWithItsDropsAndExperience)
{
	store().setInt("xp", 50);
	loadWith(tree("Tree 1"));
	step(2);
	// Set before the felling blow, because the animator's own "rast" flag is expected to match it
	// as soon as the tree starts to fall.
	component<game::JoyStick2>("Joystick")->rast = true;
	game::TreeHealth &t = *health("Tree 1");
	t.TakeDamage(25);
	EXPECT_EQ(t.currentHealth, 15);
	EXPECT_FALSE(t.tane);
	t.TakeDamage(25);
	EXPECT_EQ(t.currentHealth, -10) << "the blow is taken in full";
	EXPECT_TRUE(t.tane);
	EXPECT_EQ(store().getInt("xp"), 56);
	engine::Animator &anim = *component<engine::Animator>("Tree 1");
	EXPECT_TRUE(anim.getBool("fall"));
	EXPECT_TRUE(anim.getBool("rast"));
	EXPECT_TRUE(object("Tree 1/Leaf Burst")->activeSelf());
	EXPECT_EQ(store().getString("Tree 1"), "") << "recorded only when the crown lands";

	seconds(1.3); // the fall animation lands the crown
	EXPECT_EQ(object("Tree 1/Trunk"), nullptr);
	EXPECT_TRUE(object("Tree 1/Full Drop")->activeSelf());
	EXPECT_FALSE(object("Tree 1/Half Drop")->activeSelf());
	EXPECT_EQ(store().getString("Tree 1"), "QatShode");
	EXPECT_EQ(items("choob"), 3);
	// The fallen crown fades after landing, and its shadow is looked for only one step after the
	// fade has ended.
	seconds(2);
	EXPECT_LT(object("Tree 1/Crown/Fallen")->get<engine::Sprite>()->color.a, 0.01f) << "faded out";
	step(1);
	EXPECT_EQ(object("Tree 1/Shadow"), nullptr) << "the crown's shadow went with it";
	EXPECT_NE(object("Tree 1/Stump Shadow"), nullptr) << "the stump keeps its own";

	t.TakeDamage(10);
	EXPECT_EQ(t.currentHealth, -10) << "blows now go to the stump";
	EXPECT_EQ(t.HealthTane, 10);
	// The day moves on between felling and breaking the stump, so the 12 saved below proves that
	// regrowth counts from the stump's break and not from the felling on day 10.
	store().setInt("Day", 12);
	t.TakeDamage(10);
	EXPECT_EQ(store().getString("Tree 1"), "KoleshQate");
	EXPECT_EQ(store().getInt("numTree 1"), 12);
	EXPECT_EQ(store().getInt("xp"), 59);
	EXPECT_FALSE(object("Tree 1")->get<engine::BoxCollider>()->enabled());
	EXPECT_FALSE(object("Tree 1/Stump")->activeSelf());
	EXPECT_EQ(object("Tree 1/Stump Shadow"), nullptr);
	// The stump's drop is counted a step after the break: 3 pieces from the crown and 2 more make
	// 5.
	step(1);
	EXPECT_EQ(items("choob"), 5) << "the stump's own drop";
	t.TakeDamage(50);
	EXPECT_EQ(store().getInt("xp"), 59) << "a broken stump gives nothing more";
}

TEST_F(TreesTest, AStumpBrokenBeforeTheCrownLandsStillDropsForTheTreesSize)
{
	struct Case {
		const char *state; // saved before the load (day 20: a full-size or a half-size tree)
		const char *drop;  // the crown's drop that shows
	};
	for(const Case c : {Case{"", "Full Drop"}, Case{"NimRise", "Half Drop"}}) {
		// Broken on day 17 with GrowDays 6, a half-size tree becomes full only on day 23, so on
		// day 20 the "NimRise" case is still half size. The empty state loads a full-size tree.
		store().setString("Tree 1", c.state);
		store().setInt("numTree 1", 17);
		store().setInt("Day", 20);
		loadWith(tree("Tree 1"));
		step(2);
		game::TreeHealth &t = *health("Tree 1");
		t.TakeDamage(100);
		t.TakeDamage(100); // straight on to the stump while the crown still falls
		EXPECT_EQ(store().getString("Tree 1"), "KoleshQate") << c.state;
		seconds(1.3);
		EXPECT_TRUE(object(std::string("Tree 1/") + c.drop)->activeSelf()) << c.state;
		// A landing crown normally records "QatShode", as in the test above. Here it lands after
		// the stump has gone, and overwriting the record would bring back a stump that was already
		// broken.
		EXPECT_EQ(store().getString("Tree 1"), "KoleshQate") << "the break stays recorded";
	}
}

// Day 16 is 10 + 6, so the tree stands at full size while "KoleshQate" is still saved. The
// previous test's full-size case also has that word saved when its crown lands, yet shows the full
// drop, so the word at landing alone does not decide the drop.
TEST_F(TreesTest, ATreeBackAtFullSizeWithoutItsHalfStageDropsTheSmallDropAndRecordsNothing)
{
	store().setString("Tree 1", "KoleshQate");
	store().setInt("numTree 1", 10);
	store().setInt("Day", 16);
	loadWith(tree("Tree 1"));
	step(2);
	// The blow equals the full health, so this also covers the edge where reaching exactly 0 fells
	// the tree.
	health("Tree 1")->TakeDamage(40);
	seconds(1.3);
	EXPECT_TRUE(object("Tree 1/Half Drop")->activeSelf());
	EXPECT_FALSE(object("Tree 1/Full Drop")->activeSelf());
	EXPECT_EQ(store().getString("Tree 1"), "KoleshQate");
}

TEST_F(TreesTest, APalmsCoconutsHangUntilItFallsAndARegrowingPalmHasNone)
{
	loadWith(tree("Palm 1", ", \"Pulm\": true", 0, "palm"));
	step(2);
	// Looks the coconut up by its path on each call, so the checks after the felling blow also
	// require it to be still a child of the palm at that moment.
	auto moving = [&](int i) {
		return object("Palm 1/Coco " + std::to_string(i))->get<game::ItemMove>()->enabled();
	};
	for(int i = 1; i <= 3; ++i) {
		EXPECT_FALSE(moving(i));
		EXPECT_FALSE(object("Palm 1/Coco " + std::to_string(i))->get<engine::CircleCollider>()->enabled());
	}
	health("Palm 1")->TakeDamage(40);
	for(int i = 1; i <= 3; ++i)
		EXPECT_TRUE(moving(i));
	EXPECT_EQ(component<game::CocoFall>("Palm 1"), nullptr) << "used once";

	store().setString("Palm 1", "NimRise");
	// Broken on day 8, the palm is full size again only on day 14, so on day 10 it loads at half
	// size.
	store().setInt("numPalm 1", 8);
	loadWith(tree("Palm 1", ", \"Pulm\": true", 0, "palm"));
	step(2);
	EXPECT_EQ(object("Palm 1/Coco 1"), nullptr);
	EXPECT_EQ(object("Palm 1/Coco 3"), nullptr);
}

TEST_F(TreesTest, TreesOutOfViewAreSwitchedOffAfterHalfASecondAndBackOnWhenSeen)
{
	// Camera at x 0 sees x -10.9 ... 10.9 with the margin (5 * 16 / 9 + 2).
	loadWith(tree("Near", "", 3) + "," + tree("Far", "", 30));
	step(2);
	EXPECT_TRUE(health("Far")->enabled()) << "nothing is switched before the first pass";
	seconds(0.5);
	EXPECT_TRUE(health("Near")->enabled()) << "a tree in view at the start stays on";
	EXPECT_TRUE(object("Near")->get<engine::BoxCollider>()->enabled());
	game::TreeHealth &far = *health("Far");
	EXPECT_FALSE(far.enabled());
	EXPECT_FALSE(object("Far")->get<engine::Animator>()->enabled());
	EXPECT_FALSE(object("Far")->get<engine::AudioSource>()->enabled());
	EXPECT_FALSE(object("Far")->get<engine::BoxCollider>()->enabled());
	far.TakeDamage(100);
	EXPECT_EQ(far.currentHealth, 40) << "an unseen tree takes no blows";

	// The view moves to about 17.1 ... 38.9, which takes in the tree at 30 and leaves out the one
	// at 3. After the first pass a single step is enough to switch both.
	object("Camera")->localPosition.x = 28;
	step(1);
	EXPECT_TRUE(far.enabled());
	EXPECT_TRUE(object("Far")->get<engine::BoxCollider>()->enabled());
	EXPECT_FALSE(health("Near")->enabled());

	// Fell it and break the stump; leaving and coming back must not make the stump choppable again.
	far.TakeDamage(100);
	// The first blow takes the crown's 40 and the second the stump's 20, without waiting for the
	// crown to land. Experience is then zeroed so that any later award would show.
	far.TakeDamage(100);
	store().setInt("xp", 0);
	// The component sits on the stump but switches the parts of the whole tree. Calling it
	// directly replaces moving the camera away and back.
	game::CheckShowObjct &view = *component<game::CheckShowObjct>("Far/Stump");
	view.setParts(false);
	view.setParts(true);
	EXPECT_TRUE(far.enabled());
	EXPECT_FALSE(object("Far")->get<engine::BoxCollider>()->enabled());
	far.TakeDamage(100);
	EXPECT_EQ(store().getInt("xp"), 0);
}

TEST_F(TreesTest, CheckTreeShowsAndHidesTheVisibleObjectOfWhatPassesThrough)
{
	loadWith(tree("Tree 1") + R"(, {"name": "Sense", "components": [{"CheckTree": {}}]},
		{"name": "Fence"})");
	step(1);
	EXPECT_FALSE(object("Tree 1/Rustle")->activeSelf()) << "hidden at the start";
	game::CheckTree &sense = *component<game::CheckTree>("Sense");
	// The contact is filled by hand with only the other object's id, so the handlers run without
	// colliders or a physics step.
	engine::Contact c;
	c.other = object("Tree 1")->id();
	sense.onAreaEnter(c);
	EXPECT_TRUE(object("Tree 1/Rustle")->activeSelf());
	sense.onAreaExit(c);
	EXPECT_FALSE(object("Tree 1/Rustle")->activeSelf());
	c.other = object("Fence")->id();
	// The fence has no child to show; the test only requires that both calls get through it.
	sense.onAreaEnter(c); // nothing to show
	sense.onAreaExit(c);
}

TEST_F(TreesTest, DeleteTreeRemovesItsObjectOnceItsCounterIsSet)
{
	// Only a count above zero removes the object; a negative one leaves it standing just as zero
	// does.
	for(int count : {0, 1, -3}) {
		store().setInt("house built", count);
		loadWith(R"({"name": "Tree 9", "components": [{"DeleteTree": {"esm": "house built"}}]})");
		step(1);
		EXPECT_EQ(object("Tree 9") == nullptr, count > 0) << count;
	}
}

TEST_F(TreesTest, ARockBreaksDropsItsItemAndStandsAgainAfterItsDays)
{
	const std::string rock = R"({"template": "rock", "name": "Rock 1", "components": [{"SangHealth": {
		"MaxHealth": 30, "Xp": 4, "GrowDays": 3}}]})";
	store().setInt("xp", 7);
	loadWith(rock);
	step(1);
	EXPECT_EQ(store().getString("StringRock 1"), "Salem") << "never broken: day 10 is past 0 + 3";
	game::SangHealth &r = *component<game::SangHealth>("Rock 1");
	r.TakeDamage(20);
	EXPECT_EQ(r.currentHealth, 10);
	EXPECT_NE(object("Rock 1"), nullptr);
	// Health goes from 10 to -10 and the rock breaks, but the object stays until the next step, so
	// the third blow still reaches it. Experience must rise once, from 7 to 11, and only one item
	// may drop.
	r.TakeDamage(20);
	r.TakeDamage(20); // the same frame: it breaks only once
	EXPECT_EQ(store().getInt("xp"), 11);
	EXPECT_EQ(store().getInt("Rock 1"), 10);
	EXPECT_EQ(store().getString("StringRock 1"), "DesShode");
	EXPECT_EQ(items("sang"), 1);
	step(1);
	EXPECT_EQ(object("Rock 1"), nullptr);
	EXPECT_NE(scene().findByName("Stone Rock Break"), nullptr) << "the rubble is left";

	struct Day {
		int day;
		bool stands;
		const char *state;
	};
	// The break was saved on day 10, so with GrowDays 3 the rock is back from day 13. The day 14
	// pass starts from the "Salem" that the day 13 load saved.
	for(const Day d : {Day{12, false, "DesShode"}, Day{13, true, "Salem"}, Day{14, true, "Salem"}}) {
		store().setInt("Day", d.day);
		loadWith(rock);
		step(1);
		EXPECT_EQ(object("Rock 1") != nullptr, d.stands) << d.day;
		EXPECT_EQ(store().getString("StringRock 1"), d.state) << d.day;
	}
}

TEST_F(TreesTest, OnlySnowyRocksReleaseTheirCreatureInAboutOneBreakOfThree)
{
	std::string rocks;
	// Rocks 0 to 59 are snowy and the other 30 are not, though all of them name the creature. One
	// point of health lets a single blow break each.
	for(int i = 0; i < 90; ++i)
		rocks += (i ? "," : "") + std::string(R"({"template": "rock", "name": "Rock )") + std::to_string(i) +
		         R"(", "components": [{"SangHealth": {"MaxHealth": 1, "golem": "golem", "snow": )" +
		         (i < 60 ? "true" : "false") + "}}]}";
	loadWith(rocks);
	step(1);
	for(game::SangHealth *r : scene().findComponents<game::SangHealth>(true))
		r->TakeDamage(1);
	step(1);
	const std::size_t golems = scene().findAllByTag("Enemy").size();
	// One in three of 60 snowy rocks averages 20 creatures with a standard deviation of about 3.7,
	// so limits of 8 and 34 lie more than three deviations away on either side and a random run
	// rarely crosses them.
	EXPECT_GE(golems, 8u);
	EXPECT_LE(golems, 34u);
	for(engine::GameObject *g : scene().findAllByTag("Enemy"))
		EXPECT_FLOAT_EQ(g->worldPosition().z, -2.7f);
}

} // namespace
