// Tools and weapons: swings and their cadence, blows by tool, the gun and its bullets, the workshop,
// the worn sprites, the arm-band shop, lamps and sickness.

#include "engine/anim/animator.h"
#include "engine/audio/recording_audio.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui.h"
#include "game/core/hurt.h"
#include "game/creatures/animal_health.h"
#include "game/creatures/pirate_health.h"
#include "game/farm/sang_health.h"
#include "game/farm/tree_health.h"
#include "game/player/bazo_band_buy.h"
#include "game/player/bazo_band_slct.h"
#include "game/player/check_btn_tbr_mabr.h"
#include "game/player/joy_stick2.h"
#include "game/player/make_bullet.h"
#include "game/player/manage_tabr_mabar.h"
#include "game/player/player.h"
#include "game/player/player_health_stafs.h"
#include "game/player/tir.h"
#include "game/presentation/floating_number.h"
#include "sfx/synth.h"
#include "support/files.h"
#include "support/scene_fixture.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Makes a playable clip without shipping one: zero samples at 8000 per second, so 0.1 s is 800 of
// them. The sounds only have to exist to be recorded.
void writeSilence(const fs::path &file, double seconds)
{
	// Opening a file for writing does not create its folder, so the folder has to come first.
	fs::create_directories(file.parent_path());
	const std::string bytes =
	    sfx::wavBytes(std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 8000)), 8000);
	std::ofstream(file, std::ios::binary) << bytes;
}

// A kind of target the game does not have, defined here and nowhere in game/player: swords and
// bullets hurt it, nothing else does.
class StoneGuard final : public engine::Component, public game::Hurtable {
public:
	std::vector<std::pair<game::Blow, int>> taken; // every blow it took, with its damage

	bool hurtBy(game::Blow blow) const override
	{
		return blow == game::Blow::Sword || blow == game::Blow::Bullet;
	}
	// Keeps a record and never dies, so a test can check the number of blows, their kind and their
	// damage without health getting in the way.
	void hurt(game::Blow blow, int damage) override { taken.emplace_back(blow, damage); }

	static void describe(engine::Fields<StoneGuard> &) {}
};

// A player with every tool, known damage tables and one hit point, placed next to whatever targets
// a test adds. AttackBTN() lands a blow at once, whereas attackDown() goes through the animated
// swing; tests choose one or the other depending on whether timing matters.
class ActionsTest : public test::SceneFixture {
protected:
	ActionsTest()
	{
		// The game's own physics settings and player animations are used, not simplified ones, so
		// layer rules and swing lengths here are those of the game. Changing either file can
		// change the results of these tests.
		std::ofstream(content().root() / "physics.json") << test::readSource("content/physics.json");
		// The three names match the AudioSource clips in loadPlayer, where the swing sound sits on
		// "Swipe" and the other two on the tools in the hand.
		writeSilence(content().root() / "audio" / "swing.wav", 0.1);
		writeSilence(content().root() / "audio" / "axe.wav", 0.1);
		writeSilence(content().root() / "audio" / "pickaxe.wav", 0.1);
		addAnim("player", test::readSource("content/anims/player.json"));
		// Level and skill index these two tables: with Gun 2 and GunSkill 2 a bullet does 30 plus
		// 50 percent, 45.
		addTemplate("bullet", R"({"name": "Bullet", "components": [
			{"Rigidbody": {"bodyType": "kinematic"}}, {"CircleCollider": {"radius": 0.1, "isTrigger": true}},
			{"Tir": {"moveSpeed": 10, "Damages": [0, 20, 30], "drsadDmage": [0, 10, 50]}}]})");
		addTemplate("float", R"({"name": "Float", "components": [{"RectTransform": {}}, {"Label": {}},
			{"FloatingNumber": {}}]})");
	}

	// The player at the origin facing left, his attack button and whatever target objects are given.
	void loadPlayer(const std::string &targets, const std::string &playerSettings = "")
	{
		// Levels index the damage tables, and entry 0 means not owned. "Hit" lies one unit to the
		// left, which is why close targets have a negative x. Extra player settings are spliced in
		// after the last one and must begin with a comma; for the targets the comma is added here.
		load(R"({"name": "Yard", "objects": [
			{"name": "PLAYER", "tag": "Player", "layer": "Player", "components": [
				{"Sprite": {"sprite": "player/idle_right"}}, {"Animator": {"controller": "player"}},
				{"PlayerHealthStafs": {}}, {"WalkSound": {}},
				{"Player": {"attckPoint": "PLAYER/Hit", "layer": "Default", "layer2": "Default", "layer3": "animal",
					"layer4": "Enemy", "LayerPirate": "Pirate", "AttackSpeed": [0.8, 0.6, 0.2],
					"TabarDamage": [0, 10, 20, 30], "SelahDamage": [0, 40, 7], "drsadDmage": [0, 25, 10],
					"FloatNum": "float", "TabarG": "PLAYER/Hand/Axe", "KolangG": "PLAYER/Hand/Pickaxe",
					"SelahG": "PLAYER/Hand/Sword", "GunG": "PLAYER/Hand/Gun", "JaTabar": "PLAYER/Back/Axe",
					"JaKolang": "PLAYER/Back/Pickaxe", "JaSelah": "PLAYER/Back/Sword", "JaGun": "PLAYER/Back/Gun",
					"SwipeHand": "PLAYER/Swipe", "Lamp": "PLAYER/Lamp", "Lamp2": "PLAYER/Lamp2",
					"CronaIcon": "Canvas/Crona", "CronaPArtcle": "PLAYER/Sick", "TirObj": "bullet",
					"Tofng": "PLAYER/Hand/Gun", "PosTir": "PLAYER/Hand/Gun/Muzzle")" +
		     playerSettings + R"(}}],
				"children": [
					{"name": "Hit", "position": [-1, 0]},
					{"name": "Swipe", "components": [{"AudioSource": {"clip": "swing"}}]},
					{"name": "Hand", "children": [
						{"name": "Axe", "components": [{"AudioSource": {"clip": "axe"}}]},
						{"name": "Pickaxe", "components": [{"AudioSource": {"clip": "pickaxe"}}]},
						{"name": "Sword"},
						{"name": "Gun", "children": [{"name": "Muzzle", "position": [0.5, 0]}]}]},
					{"name": "Back", "children": [{"name": "Axe"}, {"name": "Pickaxe"}, {"name": "Sword"},
						{"name": "Gun"}]},
					{"name": "Lamp", "active": false}, {"name": "Lamp2", "active": false},
					{"name": "Sick", "active": false}]},
			{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
				{"name": "Crona", "active": false},
				{"name": "Attack", "components": [{"RectTransform": {}}, {"Image": {}},
					{"CheckBtnTbrMabr": {"Tabr": "axe", "Kolang": "pick", "Shmshir": "sword", "fist": "fist",
						"Gun": "gun", "TxtGun": "Canvas/Attack/Ammo", "MaxTir": [10, 20, 30]}}],
					"children": [{"name": "Ammo", "active": false, "components": [{"Label": {}}]}]}]})" +
		     (targets.empty() ? "" : ",") + targets + "]}");
	}

	// A target on a layer with a tag, a collider and a health component (or none), at x on the left.
	static std::string target(const std::string &name, const std::string &layer, const std::string &tag,
	                          const std::string &health, float x, float y = 0)
	{
		// An empty health name gives an object that has a collider but cannot be hurt, for
		// checking that such things are skipped. Otherwise the target starts with 100 health, so
		// the damage is easy to read off.
		const std::string comp = health.empty() ? "" : R"(, {")" + health + R"(": {"MaxHealth": 100}})";
		return R"({"name": ")" + name + R"(", "layer": ")" + layer + R"(", "tag": ")" + tag +
		       R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
		       R"(], "components": [{"CircleCollider": {"radius": 0.3}})" + comp + "]}";
	}

	game::Player &player() { return *component<game::Player>("PLAYER"); }
	game::PlayerHealthStafs &meters() { return *component<game::PlayerHealthStafs>("PLAYER"); }
	engine::Animator &animator() { return *component<engine::Animator>("PLAYER"); }
	bool active(const std::string &path) { return object(path)->activeInHierarchy(); }
	template <class T>
	int health(const std::string &path)
	{
		// Cuts off the fraction, so the same helper serves health stored as a whole number or as a
		// float.
		return static_cast<int>(component<T>(path)->currentHealth);
	}
	// Counts over everything recorded so far, not just the last frame. The pitch is that of the
	// latest match and stays untouched when there is none, so callers should start it at a value
	// that would fail.
	int sounds(const std::string &clip, float *pitch = nullptr)
	{
		int n = 0;
		for(const engine::RecordedSound &s : engine().recordedAudio().sounds())
			if(s.clip == clip) {
				++n;
				if(pitch)
					*pitch = s.pitch;
			}
		return n;
	}
};

TEST(SwordDamage, BonusTruncatesAndSicknessHalves)
{
	struct Case {
		int base, bonus;
		bool sick;
		int expected;
	};
	// 7 plus 10 percent is 7.7, cut to 7, and 3 when halved. The two extreme rows would overflow
	// an int if the bonus were added carelessly; the result has to stop at the limits of the type.
	const Case cases[] = {{40, 25, false, 50},
	                      {40, 25, true, 25},
	                      {7, 10, false, 7},
	                      {7, 10, true, 3},
	                      {0, 25, false, 0},
	                      {INT_MAX, 100, false, INT_MAX},
	                      {INT_MIN, 100, false, INT_MIN}};
	for(const Case &c : cases)
		EXPECT_EQ(game::Player::swordDamage(c.base, c.bonus, c.sick), c.expected)
		    << c.base << " + " << c.bonus << "%" << (c.sick ? " sick" : "");
}

TEST_F(ActionsTest, SwordHitsCreaturesAndPiratesInReachWithTheRankedDamage)
{
	// Reach is measured from the hit point at x = -1, not from the player. The wolf at -2 is one
	// unit away, while the far one at -4 is three away and stays outside even with its radius of
	// 0.3.
	loadPlayer(target("Wolf", "Enemy", "Enemy", "AnimalHealth", -2) + "," +
	           target("Cow", "animal", "animal", "AnimalHealth", -1, 1) + "," +
	           target("Pirate", "Pirate", "Pirate", "PirateHealth", -1, -1) + "," +
	           target("Far Wolf", "Enemy", "Enemy", "AnimalHealth", -4) + "," +
	           target("Statue", "Pirate", "Untagged", "", -1));
	// Rank 1 picks 40 from SelahDamage, and AdSkill 1 picks 25 percent from drsadDmage.
	store().setInt("selah", 1);
	store().setInt("AdSkill", 1);
	step(1);
	player().selahBTN();
	const float energy = meters().Curenrgy;

	player().AttackBTN();
	EXPECT_EQ(player().lastDamage, 50) << "40 + 25 %";
	EXPECT_EQ(player().lastHits, 3) << "the statue on the pirate layer has no health and is skipped";
	EXPECT_EQ(health<game::AnimalHealth>("Wolf"), 50);
	EXPECT_EQ(health<game::AnimalHealth>("Cow"), 50);
	EXPECT_EQ(health<game::PirateHealth>("Pirate"), 50);
	EXPECT_EQ(health<game::AnimalHealth>("Far Wolf"), 100) << "beyond 2.2 units";
	// The swing costs one energy, however many targets it strikes; here there were three.
	EXPECT_FLOAT_EQ(meters().Curenrgy, energy - 1);
	EXPECT_EQ(scene().findComponents<game::FloatingNumber>().size(), 3u) << "one floating number per hit";

	player().crona = true;
	player().AttackBTN();
	EXPECT_EQ(player().lastDamage, 25) << "halved while sick";

	// The player is still sick, so the results are halved. Rank 2 with skill 2 is 7 + 10 percent =
	// 7, then 3; 9 and 9 clamp to the same entries; -4 clamps to the 0 entry; and 40 with skill -1
	// gets no bonus and gives 20. The blows of this test add up to 101, more than the targets'
	// health, so only lastDamage is compared.
	struct Rank {
		int selah, adSkill, expected;
	};
	// Saved ranks beyond the tables take their last entries; below zero the first.
	for(const Rank r : {Rank{2, 2, 3}, Rank{9, 9, 3}, Rank{-4, 1, 0}, Rank{1, -1, 20}}) {
		store().setInt("selah", r.selah);
		store().setInt("AdSkill", r.adSkill);
		player().AttackBTN();
		EXPECT_EQ(player().lastDamage, r.expected)
		    << "selah " << r.selah << ", AdSkill " << r.adSkill << " (sick)";
	}
}

TEST_F(ActionsTest, APunchDoesFiveToCreaturesAndPiratesAndLeavesTreesAlone)
{
	loadPlayer(target("Pirate", "Pirate", "Pirate", "PirateHealth", -1.5f) + "," +
	           target("Cow", "animal", "animal", "AnimalHealth", -1) + "," +
	           target("Wolf", "Enemy", "Enemy", "AnimalHealth", -1, 0.5f) + "," +
	           target("Tree", "Default", "Tree", "TreeHealth", -1, -0.5f));
	step(1);
	meters().Curenrgy = 0; // no check beyond the swing's start: the blow itself still lands
	// With the gun in hand a close blow is still a punch, so both rounds do 5 and take the cow and
	// the pirate from 100 to 90.
	for(bool gun : {false, true}) {
		player().ToggleWeapon(false, false, false, gun);
		player().AttackBTN();
		EXPECT_EQ(player().lastDamage, 5);
		EXPECT_EQ(player().lastHits, 2) << "the cow and the pirate; the wolf's layer is the sword's only";
	}
	EXPECT_EQ(health<game::PirateHealth>("Pirate"), 90);
	EXPECT_EQ(health<game::AnimalHealth>("Cow"), 90);
	EXPECT_EQ(health<game::AnimalHealth>("Wolf"), 100);
	EXPECT_EQ(health<game::TreeHealth>("Tree"), 100);
	// Energy started at 0 and each of the two blows took one. Whether there is enough energy is
	// asked when a swing starts, not when it lands.
	EXPECT_FLOAT_EQ(meters().Curenrgy, -2) << "a blow may drive energy below 0";
}

// The axe works on trees and rocks, the pickaxe on rocks alone. Both levels index TabarDamage: axe
// level 2 does 20 to each, then the pickaxe takes 30 more from the rock, leaving 50.
TEST_F(ActionsTest, AxeAndPickaxeHitByTheirLevelsWithARandomPitch)
{
	loadPlayer(target("Tree", "Default", "Tree", "TreeHealth", -1) + "," +
	           target("Rock", "Default", "Rock", "SangHealth", -1, 0.5f) + "," +
	           target("Fence", "Default", "Untagged", "", -1, -0.5f) + "," +
	           target("Cow", "animal", "animal", "AnimalHealth", -1, 1));
	store().setInt("tabar", 2);
	store().setInt("kolang", 9);
	step(1);

	player().tabarBTN();
	player().AttackBTN();
	EXPECT_EQ(player().lastHits, 2) << "the fence has no health and is skipped";
	EXPECT_EQ(health<game::TreeHealth>("Tree"), 80);
	EXPECT_EQ(health<game::SangHealth>("Rock"), 80);
	EXPECT_EQ(health<game::AnimalHealth>("Cow"), 100);
	// Starts below the allowed range, so the check fails if no chop was recorded at all.
	float pitch = 0;
	EXPECT_EQ(sounds("axe", &pitch), 2) << "one chop per hit";
	EXPECT_GE(pitch, 0.8f);
	EXPECT_LE(pitch, 1.3f);

	player().kolangBTN();
	player().AttackBTN();
	EXPECT_EQ(player().lastDamage, 30) << "level 9 clamps to the last entry";
	EXPECT_EQ(health<game::TreeHealth>("Tree"), 80) << "the pickaxe breaks rocks only";
	EXPECT_EQ(health<game::SangHealth>("Rock"), 50);
	EXPECT_EQ(sounds("pickaxe"), 1);
}

TEST_F(ActionsTest, ANewKindOfTargetTakesExactlyTheBlowsItAccepts)
{
	// Registered in the test alone, before the scene that names it. The point is that the player's
	// code reaches targets through Hurtable and needs no change for a new kind.
	registry().add<StoneGuard>("StoneGuard");
	store().setInt("selah", 1);
	store().setInt("tabar", 1);
	store().setInt("kolang", 1);
	store().setInt("Gun", 1);
	store().setInt("Bullet", 1);
	// All guards carry the same tag and differ in layer and place, so what separates them is
	// whether a tool searches their layer and reaches their position.
	auto guard = [](const std::string &name, const std::string &layer, float x, float y) {
		return R"({"name": ")" + name + R"(", "layer": ")" + layer + R"(", "tag": "animal", "position": [)" +
		       std::to_string(x) + ", " + std::to_string(y) +
		       R"(], "components": [{"CircleCollider": {"radius": 0.3}}, {"StoneGuard": {}}]})";
	};
	// In reach on the creatures' layer, in reach on the trees' layer, and out of reach ahead.
	loadPlayer(guard("Guard", "animal", -1, 0) + "," + guard("Statue", "Default", -1, 0.5f) + "," +
	           guard("Runner", "Enemy", 4, 0));
	step(1);
	StoneGuard &near = *component<StoneGuard>("Guard");
	StoneGuard &statue = *component<StoneGuard>("Statue");
	StoneGuard &ahead = *component<StoneGuard>("Runner");

	struct Swing {
		void (game::Player::*tool)();
		int hits;
	};
	// The sword reaches "Guard" but not "Statue", which accepts swords but stands on the Default
	// layer that the sword does not search. "Runner" at x = 4 is five units from the hit point,
	// out of reach for every tool.
	for(const Swing &s : {Swing{&game::Player::selahBTN, 1}, Swing{&game::Player::tabarBTN, 0},
	                      Swing{&game::Player::kolangBTN, 0}, Swing{&game::Player::AllGHalaf, 0}}) {
		(player().*s.tool)();
		player().AttackBTN();
		EXPECT_EQ(player().lastHits, s.hits) << "sword, axe, pickaxe, punch";
	}
	ASSERT_EQ(near.taken.size(), 1u) << "the sword only; the punch reaches it and is refused";
	EXPECT_EQ(near.taken[0], std::make_pair(game::Blow::Sword, 40));
	EXPECT_TRUE(statue.taken.empty()) << "the axe and the pickaxe reach it and are refused";

	player().GunBtn();
	// Fired directly, without a swing. The unflipped player shoots to the right, at 10 units a
	// second, so the guard at x = 4 is hit well within the 60 frames. The damage is the plain 20
	// of level 1.
	player().BulletFire();
	step(60);
	ASSERT_EQ(ahead.taken.size(), 1u);
	EXPECT_EQ(ahead.taken[0], std::make_pair(game::Blow::Bullet, 20));
}

// Two rules of the search for targets: trigger colliders count, and an object found through two of
// its colliders is struck once. Without the second rule "Twin" would take double damage.
TEST_F(ActionsTest, ASwingStrikesACorpseWhoseColliderIsATriggerAndEachTargetOnce)
{
	registry().add<StoneGuard>("StoneGuard");
	store().setInt("selah", 1);
	// A fallen creature whose collider turned into a trigger, and one with a second collider in reach.
	loadPlayer(R"({"name": "Corpse", "layer": "animal", "position": [-1, 0], "components": [
		{"CircleCollider": {"radius": 0.3, "isTrigger": true}}, {"StoneGuard": {}}]},
		{"name": "Twin", "layer": "animal", "position": [-1, 0.3], "components": [
		{"CircleCollider": {"radius": 0.3}}, {"BoxCollider": {"size": [0.5, 0.2]}}, {"StoneGuard": {}}]})");
	step(1);
	player().selahBTN();
	player().AttackBTN();
	EXPECT_EQ(component<StoneGuard>("Corpse")->taken.size(), 1u) << "a trigger still takes the blow";
	EXPECT_EQ(component<StoneGuard>("Twin")->taken.size(), 1u) << "two colliders, one blow";
	EXPECT_EQ(player().lastHits, 2);
}

TEST_F(ActionsTest, ToolButtonsToggleOneToolIntoTheHandAndTheAttackButtonFollows)
{
	loadPlayer("");
	step(1);
	engine::Image &picture = *component<engine::Image>("Canvas/Attack");
	auto &button = *component<game::CheckBtnTbrMabr>("Canvas/Attack");
	EXPECT_EQ(picture.sprite, "fist");
	EXPECT_TRUE(active("PLAYER/Back/Axe"));
	EXPECT_FALSE(active("PLAYER/Hand/Axe"));

	// Pointers to the button operations let one table drive a sequence of presses. The order
	// matters, since each press starts from the tool the one before it left in the hand.
	struct Press {
		void (game::Player::*button)();
		const char *tool;    // the in-hand object shown, "" for none
		const char *picture; // the attack button's sprite
	};
	// Another tool's button swaps directly, the same button pressed again puts the tool away, and
	// AllGHalaf empties the hand whatever it holds.
	const Press presses[] = {
	    {&game::Player::tabarBTN, "Axe", "axe"}, {&game::Player::kolangBTN, "Pickaxe", "pick"},
	    {&game::Player::kolangBTN, "", "fist"},  {&game::Player::selahBTN, "Sword", "sword"},
	    {&game::Player::GunBtn, "Gun", "gun"},   {&game::Player::AllGHalaf, "", "fist"}};
	for(const Press &p : presses) {
		(player().*p.button)();
		// Refreshes the attack button at once instead of waiting for it to notice the change.
		button.CheckSpriteBtn();
		for(const char *tool : {"Axe", "Pickaxe", "Sword", "Gun"}) {
			// A tool is in exactly one of two places, hand or back, so the second check is the
			// opposite of the first.
			const bool inHand = std::string(tool) == p.tool;
			EXPECT_EQ(active(std::string("PLAYER/Hand/") + tool), inHand) << p.picture << ": " << tool;
			EXPECT_EQ(active(std::string("PLAYER/Back/") + tool), !inHand) << p.picture << ": " << tool;
		}
		EXPECT_EQ(picture.sprite, p.picture);
		EXPECT_EQ(active("Canvas/Attack/Ammo"), std::string(p.picture) == "gun");
	}
	EXPECT_FALSE(player().Tabar || player().Kolang || player().Selah || player().Gun);
}

// Holding the attack button: swing starts are recorded frame by frame.
class SwingCadence : public ActionsTest, public ::testing::WithParamInterface<int> {};

// Holds the button for four seconds and notes the frames in which Attacking turns on. The gap
// between two starts is the rank's AttackSpeed or the length of the swing, whichever is longer.
TEST_P(SwingCadence, SwingsStartEveryAttackSpeedEntryOrWhenThePreviousEnds)
{
	loadPlayer(target("Tree", "Default", "Tree", "TreeHealth", -1));
	store().setInt("attack speed", GetParam());
	// Axe level 1 does 10 damage. The fastest rank fits about nine swings into four seconds, so
	// the tree's 100 health lasts and the damage can be turned back into a number of blows.
	store().setInt("tabar", 1);
	step(1);
	player().tabarBTN();
	player().attackDown();
	std::vector<double> starts;
	bool was = false;
	int overlaps = 0;
	for(int f = 0; f < 60 * 4; ++f) {
		step(1);
		const bool now = player().Attacking;
		// Counts the change from off to on; a swing that lasts many frames is recorded once.
		if(now && !was)
			starts.push_back(f / 60.0);
		// Attacking must not outlast the animation: a frame that still claims a swing after the
		// animator has left "Attack" is counted as a fault in the cadence.
		if(now && was && animator().state != "Attack")
			++overlaps;
		was = now;
	}
	player().attackUp();
	step(60); // the last swing lands its blow
	// Rank 0: 0.8 s; rank 1: 0.6 s; rank 2: 0.2 s, shorter than the 0.45 s the swing takes to end.
	const double expected[] = {0.8, 0.6, 0.45};
	// At the slowest rank, 0.8 s, starts fall near 0, 0.8, 1.6, 2.4 and 3.2 s, so four is a safe
	// minimum, and the loop below cannot pass for lack of swings.
	ASSERT_GE(starts.size(), 4u);
	for(std::size_t i = 1; i < starts.size(); ++i)
		EXPECT_NEAR(starts[i] - starts[i - 1], expected[GetParam()], 0.04) << "swing " << i;
	EXPECT_EQ(overlaps, 0);
	EXPECT_EQ(100 - health<game::TreeHealth>("Tree"), 10 * static_cast<int>(starts.size()))
	    << "one blow per swing";
	EXPECT_GE(sounds("swing"), static_cast<int>(starts.size()));
}

// The parameters are the saved "attack speed" ranks and index both the player's AttackSpeed list
// and the expected gaps in the test. A new rank needs an entry in each.
INSTANTIATE_TEST_SUITE_P(Ranks, SwingCadence, ::testing::Values(0, 1, 2));

TEST_F(ActionsTest, NoSwingStartsWithoutEnergyOrWithAnEmptyGun)
{
	loadPlayer("");
	step(1);
	// The button is pressed once and stays held through all three parts of the test; only the
	// energy and the tool change.
	meters().Curenrgy = 0;
	player().attackDown();
	step(30);
	EXPECT_FALSE(player().Attacking);
	EXPECT_EQ(animator().state, "Idle");

	meters().Curenrgy = 5;
	player().GunBtn();
	step(30);
	EXPECT_FALSE(player().Attacking) << "no bullets";
	// A second press puts the gun away. Fists need no bullets, and the button is still held, so a
	// swing starts in the very next frame.
	player().GunBtn();
	step(1);
	EXPECT_TRUE(player().Attacking);
}

// A swing normally ends with its animation. If it is cut off by another state or by hiding the
// player, Attacking must be cleared as well, or no later attack could start.
TEST_F(ActionsTest, ASwingCutOffBeforeItsEndDoesNotLeaveThePlayerLocked)
{
	loadPlayer("");
	step(1);
	player().attackDown();
	// Two frames, so that the flag is set and the animator has really entered the attack before it
	// is interrupted.
	step(2);
	ASSERT_TRUE(player().Attacking);
	ASSERT_EQ(animator().state, "Attack");
	animator().setTrigger("Die");
	step(1);
	EXPECT_EQ(animator().state, "Dead");
	EXPECT_FALSE(player().Attacking) << "leaving the swing ends it";
	player().attackUp();

	// A screen that hides the player mid-swing.
	animator().setTrigger("Revive");
	// A second for the revived player to come back to a state from which a swing can start.
	step(60);
	player().attackDown();
	step(2);
	ASSERT_TRUE(player().Attacking);
	// Off and on again without a step between, so the clearing has to happen in the switch itself
	// and not in a later frame.
	object("PLAYER")->setActive(false);
	object("PLAYER")->setActive(true);
	EXPECT_FALSE(player().Attacking);
	EXPECT_FALSE(player().AttackBool) << "the finger that held the button is gone with the screen";
}

TEST_F(ActionsTest, TheGunFiresTheWaitingBulletAndLoadsTheNext)
{
	// Two bullets cover both outcomes: a shot with another bullet to load, and the last shot.
	// TirSkill 1 picks 20 from MaxTir, the second number in "2/20".
	store().setInt("Bullet", 2);
	store().setInt("TirSkill", 1);
	loadPlayer("");
	step(1);
	// The next bullet is a real object held at the muzzle with its flight component switched off.
	// Firing detaches and enables it, and a new one takes its place.
	engine::GameObject *first = player().waitingBullet.get();
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(first->parent(), object("PLAYER/Hand/Gun"));
	EXPECT_FALSE(first->get<game::Tir>()->enabled()) << "it waits";
	EXPECT_NEAR(first->worldPosition().x, 0.5f, 1e-4);

	player().GunBtn();
	component<game::CheckBtnTbrMabr>("Canvas/Attack")->CheckSpriteBtn();
	EXPECT_EQ(component<engine::Label>("Canvas/Attack/Ammo")->text, "2/20");
	player().attackDown();
	step(1);
	// Pressed for a single frame, so exactly one shot is fired; the 30 frames after it let the
	// shot run to its end.
	player().attackUp();
	EXPECT_EQ(animator().state, "Shoot");
	step(30);
	EXPECT_FALSE(player().Attacking);
	EXPECT_EQ(store().getInt("Bullet"), 1);
	EXPECT_EQ(player().BulletNum, 1);
	EXPECT_EQ(first->parent(), nullptr) << "the fired bullet left the gun";
	// The plain pointer is still good here: a bullet that hits nothing lives for three seconds,
	// and half a second has passed.
	EXPECT_TRUE(first->get<game::Tir>()->enabled());
	engine::GameObject *second = player().waitingBullet.get();
	ASSERT_NE(second, nullptr);
	EXPECT_NE(second, first);
	const engine::Label &ammo = *component<engine::Label>("Canvas/Attack/Ammo");
	// The ammo text follows the shot without CheckSpriteBtn being called again.
	EXPECT_EQ(ammo.text, "1/20");
	EXPECT_EQ(ammo.color.g, 1);

	player().attackDown();
	step(31);
	player().attackUp();
	EXPECT_EQ(store().getInt("Bullet"), 0);
	EXPECT_EQ(player().waitingBullet.get(), nullptr) << "no bullet left to load";
	EXPECT_EQ(ammo.text, "0/20");
	EXPECT_EQ(ammo.color.g, 0) << "red at 0";
}

// The scene starts without bullets, so nothing waits at the muzzle. Bullets that reach the store
// later must be noticed when the player shoots, and the first of them is loaded and fired in the
// same press: 5 becomes 4.
TEST_F(ActionsTest, BulletsMadeWhileInTheSceneCanBeFiredAtOnce)
{
	loadPlayer("");
	step(1);
	EXPECT_EQ(player().waitingBullet.get(), nullptr);
	player().GunBtn();
	store().setInt("Bullet", 5); // the workshop, meanwhile
	player().attackDown();
	step(1);
	player().attackUp();
	EXPECT_TRUE(player().Attacking);
	step(30);
	EXPECT_EQ(store().getInt("Bullet"), 4) << "fired without a reload";
	EXPECT_NE(player().waitingBullet.get(), nullptr);

	// The last shot used the store's count, not a copy from the start of the scene.
	store().setInt("Bullet", 0);
	player().BulletFire();
	EXPECT_EQ(store().getInt("Bullet"), 0) << "never below zero";
}

TEST_F(ActionsTest, ABulletFliesTheFacingWayForThreeSecondsThroughNonTargets)
{
	// Gun 2 and GunSkill 2 pick 30 and 50 percent. The wolf stands at 25 because that is close to,
	// but still inside, the 30 units a bullet covers in its three seconds.
	store().setInt("Bullet", 3);
	store().setInt("Gun", 2);
	store().setInt("GunSkill", 2);
	// Facing right: a pirate and a tagged creature without health are passed, the wolf is hit.
	loadPlayer(target("Pirate", "Pirate", "Pirate", "PirateHealth", 3) + "," +
	           target("Ghost", "Enemy", "Enemy", "", 6) + "," +
	           target("Wolf", "Enemy", "Enemy", "AnimalHealth", 25));
	step(1);
	engine::GameObject *bullet = player().waitingBullet.get();
	ASSERT_NE(bullet, nullptr);
	player().BulletFire();
	// Read right after the shot, as the starting point for measuring the flight.
	const float x0 = bullet->worldPosition().x;
	step(1);
	game::Tir &tir = *bullet->get<game::Tir>();
	EXPECT_TRUE(tir.ras);
	EXPECT_FALSE(tir.chap);
	EXPECT_EQ(tir.Damage, 45) << "30 + 50 %";
	// Two seconds at 10 units a second are 20 units. The bullet has passed the pirate at 3 and the
	// tagged object without health at 6, and is still short of the wolf.
	step(60 * 2);
	EXPECT_GT(bullet->worldPosition().x, x0 + 19) << "10 units a second to the right";
	EXPECT_EQ(health<game::PirateHealth>("Pirate"), 100);
	EXPECT_EQ(health<game::AnimalHealth>("Wolf"), 100);
	// The hit destroys the bullet, so from here on it is watched through a Ref, which turns null,
	// and not through the plain pointer, which would dangle.
	engine::Ref<engine::GameObject> flying = engine::refTo(bullet);
	// Another 0.75 s makes about 2.77 s in the air. That is less than the three-second lifetime,
	// so the bullet's end must come from the hit.
	step(60 * 3 / 4);
	EXPECT_EQ(health<game::AnimalHealth>("Wolf"), 55) << "hit after about 2.5 s";
	EXPECT_EQ(flying.get(), nullptr) << "destroyed by the hit";

	// Facing left, with nothing in the way: gone after 3 s.
	object("PLAYER")->localScale = {-1, 1};
	// Puts a fresh bullet at the muzzle now that the player is mirrored, so the second flight
	// starts from the flipped side.
	player().ReloadGun();
	bullet = player().waitingBullet.get();
	ASSERT_NE(bullet, nullptr);
	player().BulletFire();
	flying = engine::refTo(bullet);
	const float x1 = bullet->worldPosition().x;
	step(1);
	EXPECT_TRUE(bullet->get<game::Tir>()->chap);
	// 178 frames in the air, 2.97 s or about 29.7 units: the bullet must still exist. Four frames
	// later it is past three seconds and gone.
	step(60 * 3 - 3);
	ASSERT_NE(flying.get(), nullptr);
	EXPECT_LT(flying.get()->worldPosition().x, x1 - 29);
	step(4);
	EXPECT_EQ(flying.get(), nullptr);
}

TEST_F(ActionsTest, SicknessFromTheSavedDayShowsTheIconAndTheEffectAndLampsLight)
{
	struct Case {
		int day, cronaDay, vaxan;
		bool sick;
	};
	// Two days after the bite the player is sick, after three no longer. A bite day later than
	// today counts as sick, even at INT_MAX. A saved day of 1 does not count even one day later,
	// and Vaxan prevents the sickness altogether.
	const Case cases[] = {
	    {5, 3, 0, true}, {3, INT_MAX, 0, true}, {6, 3, 0, false}, {2, 1, 0, false}, {5, 3, 1, false}};
	for(const Case &c : cases) {
		store().setInt("Day", c.day);
		store().setInt("CronaDay", c.cronaDay);
		store().setInt("Vaxan", c.vaxan);
		store().setInt("Lamp", 2);
		// Loaded anew for each row, after the store is set, because the sickness is worked out
		// from the saved days when the player starts.
		loadPlayer("");
		step(1);
		EXPECT_EQ(player().crona, c.sick) << "day " << c.day << ", bitten " << c.cronaDay;
		EXPECT_EQ(active("Canvas/Crona"), c.sick);
		EXPECT_EQ(active("PLAYER/Sick"), c.sick);
		EXPECT_TRUE(active("PLAYER/Lamp") && active("PLAYER/Lamp2"));
	}
	// A bite sets the flag; the effect shows within a second.
	ASSERT_FALSE(active("PLAYER/Sick"));
	// The last row left the player healthy, so the effect seen below comes from this flag and not
	// from the saved day.
	player().crona = true;
	seconds(1.05);
	EXPECT_TRUE(active("PLAYER/Sick"));
}

class WorkshopTest : public ActionsTest {
protected:
	// A batch takes 2 iron and 3 wood, paired by position in the two lists. The cover goes away
	// when "Tir House" has reached 1 and the level 3. TirSkill picks the cap, 20 or 30.
	void loadWorkshop()
	{
		load(R"({"name": "Workshop", "objects": [
			{"name": "Cover"},
			{"name": "Bench", "components": [{"MakeBullet": {"material": ["shmsh-ahn", "choob"], "tedadNiaz": [2, 3],
				"txtAdad": ["Iron", "Wood"], "EsmDasga": "Bullet", "MaxTir": [20, 30], "TedadTxt": "Count",
				"esmkhone": "Tir House", "Addkhone": 1, "lvlNeed": 3, "Axkhone": "Cover"}}]},
			{"name": "Iron", "components": [{"Label": {}}]}, {"name": "Wood", "components": [{"Label": {}}]},
			{"name": "Count", "components": [{"Label": {}}]}]})");
		step(1);
	}
	game::MakeBullet &bench() { return *component<game::MakeBullet>("Bench"); }
	std::string label(const std::string &path) { return component<engine::Label>(path)->text; }
};

// A batch is five bullets, cut off at the cap, and costs the full materials either way: 18 becomes
// 20, not 23, while 2 iron and 3 wood are gone.
TEST_F(WorkshopTest, ABatchFillsToTheCapAndTakesAllItsMaterials)
{
	store().setInt("Bullet", 18);
	store().setInt("shmsh-ahn", 2);
	store().setInt("choob", 7);
	store().setInt("Tir House", 1);
	store().setInt("level", 3);
	loadWorkshop();
	EXPECT_FALSE(active("Cover"));
	EXPECT_EQ(label("Iron"), "2");
	EXPECT_EQ(label("Wood"), "3");
	EXPECT_EQ(label("Count"), "18/20");

	bench().Kharid();
	EXPECT_EQ(store().getInt("Bullet"), 20);
	EXPECT_EQ(store().getInt("shmsh-ahn"), 0);
	EXPECT_EQ(store().getInt("choob"), 4);
	EXPECT_EQ(label("Count"), "20/20");
	// The count changes with the purchase itself, but the colours of the materials follow a frame
	// later.
	step(1);
	EXPECT_EQ(component<engine::Label>("Iron")->color.g, 0) << "iron is short now";
	EXPECT_EQ(component<engine::Label>("Wood")->color.g, 1);

	// Short of iron: nothing happens.
	bench().Kharid();
	// Nakhar reports a lack of materials. A full store of bullets is a different refusal and
	// leaves it false, as the next part shows.
	EXPECT_TRUE(bench().Nakhar);
	EXPECT_EQ(store().getInt("choob"), 4);

	// Full: nothing is taken.
	store().setInt("shmsh-ahn", 5);
	bench().Kharid();
	EXPECT_FALSE(bench().Nakhar);
	EXPECT_EQ(store().getInt("shmsh-ahn"), 5);
	EXPECT_EQ(store().getInt("Bullet"), 20);

	// A higher rank raises the cap; the label follows the store every frame.
	store().setInt("TirSkill", 1);
	step(1);
	EXPECT_EQ(label("Count"), "20/30");
	// Room for ten more under the new cap, so this batch is complete: 20 + 5 = 25. The 5 iron and
	// 4 wood left are enough for it.
	bench().Kharid();
	EXPECT_EQ(store().getInt("Bullet"), 25);
}

// The building and the level are both required: first each level without the building, then the
// building with a level one too low.
TEST_F(WorkshopTest, ALockedWorkshopStaysCovered)
{
	for(int level : {2, 3}) {
		store().setInt("level", level);
		store().setInt("Tir House", 0);
		loadWorkshop();
		EXPECT_TRUE(active("Cover")) << "level " << level << " without the building";
	}
	store().setInt("Tir House", 1);
	store().setInt("level", 2);
	loadWorkshop();
	EXPECT_TRUE(active("Cover"));
}

class GearTest : public ActionsTest {
protected:
	// The flags are pasted in after the last setting of the component, so a non-empty text has to
	// begin with a comma.
	void loadGear(const std::string &flags = "")
	{
		// Every part starts with the sprite "old", which is in none of the lists below. A part
		// that still shows it was left alone.
		std::string parts;
		for(const char *p :
		    {"Tabar", "JaTabar", "Kolang", "selah", "Lebas", "Pashm2", "parast", "Gun", "JaGun", "BazoBand"})
			parts += std::string(parts.empty() ? "" : ",") + R"({"name": ")" + p +
			         R"(", "components": [{"Sprite": {"sprite": "old"}}]})";
		load(R"({"name": "Gear", "objects": [)" + parts + R"(,
			{"name": "Axe Button"}, {"name": "Pick Button"}, {"name": "Sword Button"}, {"name": "Gun Button"},
			{"name": "Look", "components": [{"ManageTabrMabar": {"Tabar": "Tabar", "JaTabar": "JaTabar",
				"Kolang": "Kolang", "selah": "selah", "Lebas": "Lebas", "Pashm2": "Pashm2", "parast": "parast",
				"Gun": "Gun", "JaGun": "JaGun", "BazoBand": "BazoBand",
				"TabrUp": ["none", "axe_1", "axe_2"], "KolangUp": ["none", "pick_1"], "selahUp": ["none", "sword_1"],
				"lebasUp": ["shirt_0", "shirt_1"], "PashmUp": ["pad_0", "pad_1"], "parasUp": ["shoe_0", "shoe_1"],
				"GunUp": ["none", "gun_1"],
				"BazoBandUp": ["band_0", "band_1", "band_2", "band_3", "band_4", "band_5", "band_6", "band_7"],
				"tabrBtn": "Axe Button", "KolngBtn": "Pick Button", "SelahBtn": "Sword Button",
				"GunBtn": "Gun Button")" +
		     flags + "}}]}]}");
		step(1);
	}
	std::string sprite(const std::string &path) { return component<engine::Sprite>(path)->sprite; }
};

// The saved level is the index into the part's sprite list; outside the list the part keeps its
// picture. One level can dress two parts: tabar sets the axe in the hand and on the back, and
// lebas the shirt and the pad.
TEST_F(GearTest, LevelsPickTheWornSpritesAndABadLevelLeavesThePart)
{
	store().setInt("tabar", 2);
	store().setInt("kolang", 0);
	store().setInt("selah", 5);
	store().setInt("lebas", 1);
	store().setInt("kafsh", -1);
	store().setInt("Gun", 1);
	store().setInt("BazoBand", 3);
	loadGear();
	EXPECT_EQ(sprite("Tabar"), "axe_2");
	EXPECT_EQ(sprite("JaTabar"), "axe_2");
	EXPECT_EQ(sprite("Kolang"), "none");
	EXPECT_EQ(sprite("selah"), "old") << "no sprite for level 5: unchanged";
	EXPECT_EQ(sprite("Lebas"), "shirt_1");
	EXPECT_EQ(sprite("Pashm2"), "pad_1");
	EXPECT_EQ(sprite("parast"), "old") << "a negative level: unchanged";
	EXPECT_EQ(sprite("Gun"), "gun_1");
	EXPECT_EQ(sprite("JaGun"), "gun_1");
	EXPECT_EQ(sprite("BazoBand"), "band_3");
	EXPECT_TRUE(active("Axe Button"));
	// Buttons go by owning the tool, not by having a picture: level 0 hides the pickaxe button,
	// while the sword at level 5 has no sprite but keeps its button.
	EXPECT_FALSE(active("Pick Button"));
	EXPECT_TRUE(active("Sword Button"));
	EXPECT_TRUE(active("Gun Button"));
}

TEST_F(GearTest, AnArmBandLevelOutOfRangeIsWrittenBackAndShown)
{
	struct Case {
		int stored, written;
	};
	// Unlike the other parts, an arm-band level outside its eight sprites is corrected in the
	// store too. 9 and INT_MAX become the last index 7, -1 becomes 6, and the valid ends 0 and 7
	// stay.
	for(const Case c : {Case{9, 7}, Case{INT_MAX, 7}, Case{-1, 6}, Case{7, 7}, Case{0, 0}}) {
		store().setInt("BazoBand", c.stored);
		loadGear();
		EXPECT_EQ(store().getInt("BazoBand"), c.written) << c.stored;
		EXPECT_EQ(sprite("BazoBand"), "band_" + std::to_string(c.written)) << c.stored;
	}
}

TEST_F(GearTest, PreviewsShowOnlyTheirParts)
{
	store().setInt("tabar", 1);
	store().setInt("lebas", 1);
	store().setInt("Gun", 1);
	loadGear(R"(, "Display": true)");
	EXPECT_EQ(sprite("Tabar"), "axe_1");
	EXPECT_EQ(sprite("Lebas"), "old") << "a tool preview leaves the clothes";
	EXPECT_EQ(sprite("Gun"), "old");
	// The axe is owned, so outside a preview this button would be shown.
	EXPECT_FALSE(active("Axe Button"));
	EXPECT_FALSE(active("Sword Button"));

	// With both flags set the clothes are dressed and the tools are left alone; the arm band
	// belongs to the clothes and shows level 0, since none is saved.
	loadGear(R"(, "Display": true, "Custom": true)");
	EXPECT_EQ(sprite("Tabar"), "old") << "the clothes preview wins";
	EXPECT_EQ(sprite("Lebas"), "shirt_1");
	EXPECT_EQ(sprite("BazoBand"), "band_0");
}

class ArmBandShopTest : public ActionsTest {
protected:
	void loadShop()
	{
		// Both bands cost the same: 3 iron, 2 gold, 1 diamond and 100 coins. What differs is the
		// level they give and that band 2 is locked until BazoBand reaches 1.
		const std::string offer =
		    R"("ahn": 3, "tla": 2, "alms": 1, "Irad": 0, "pol": 100, "esmesh": "BazoBand",
			"txts": ["Canvas/Iron Price"], "tedad": [3], "Esma": ["shmsh-ahn"], "Doresh": "Canvas/Frame",
			"buyer": "Canvas/Buy")";
		load(R"({"name": "Shop", "objects": [
			{"name": "Look", "components": [{"ManageTabrMabar": {"Custom": true, "BazoBand": "Band",
				"BazoBandUp": ["band_0", "band_1", "band_2"]}}]},
			{"name": "Band", "components": [{"Sprite": {}}]},
			{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
				{"name": "Band 1", "components": [{"RectTransform": {"pos": [-300, 0]}}, {"Image": {}}, {"Button": {}},
					{"BazoBandSlct": {"adad": 1, "ChizMiza": "Canvas/Band 1/Goods", )" +
		     offer + R"(}}], "children": [{"name": "Goods"}]},
				{"name": "Band 2", "components": [{"RectTransform": {"pos": [0, 0]}}, {"Image": {}}, {"Button": {}},
					{"BazoBandSlct": {"adad": 2, "Lock": true, "lvlNeed": 1, "Qofl": "Canvas/Band 2/Lock", )" +
		     offer + R"(}}], "children": [{"name": "Lock"}]},
				{"name": "Iron Price", "components": [{"Label": {}}]},
				{"name": "Frame", "components": [{"RectTransform": {"pos": [-670, 970]}}, {"Image": {"raycastTarget": false}}]},
				{"name": "Buy", "components": [{"BazoBandBuy": {"manage": "Look", "Doresh": "Canvas/Frame"}}]}]}]})");
		step(1);
	}
	game::BazoBandBuy &buyer() { return *component<game::BazoBandBuy>("Canvas/Buy"); }
	game::BazoBandSlct &offer(int n)
	{
		return *component<game::BazoBandSlct>("Canvas/Band " + std::to_string(n));
	}
	bool interactable(int n)
	{
		return component<engine::Button>("Canvas/Band " + std::to_string(n))->interactable;
	}
	// Gold and diamonds are stocked at exactly the price of one band, so the tests vary iron and
	// coins, and a second purchase could not be paid for.
	void stock(int iron, int coins)
	{
		store().setInt("shmsh-ahn", iron);
		store().setInt("shmsh-tala", 2);
		store().setInt("almas", 1);
		store().setInt("Coin", coins);
	}
};

// Buying takes two steps: an offer puts itself into the buyer with entkhab(), then Buy() checks
// and pays for whatever is selected. After a purchase the selection is cleared and the frame goes
// back to its resting place at -670.
TEST_F(ArmBandShopTest, BuyingTakesThePricesSetsTheLevelAndUnlocksTheNext)
{
	stock(3, 150);
	loadShop();
	EXPECT_EQ(component<engine::Label>("Canvas/Iron Price")->text, "3");
	EXPECT_FALSE(interactable(2)) << "locked until band 1";
	EXPECT_TRUE(active("Canvas/Band 2/Lock"));

	buyer().Buy();
	EXPECT_EQ(store().getInt("Coin"), 150) << "nothing selected";

	offer(1).entkhab();
	EXPECT_TRUE(buyer().Selected);
	EXPECT_EQ(buyer().EsmItem, "Band 1");
	EXPECT_EQ(component<engine::RectTransform>("Canvas/Frame")->pos.x, -300);

	// Everything else is in stock, so this shows that the prices are taken together or not at all:
	// the iron is still there after the refusal.
	store().setInt("Coin", 99); // a coin short
	buyer().Buy();
	EXPECT_EQ(store().getInt("shmsh-ahn"), 3);
	EXPECT_EQ(store().getInt("BazoBand"), 0);

	store().setInt("Coin", 150);
	buyer().Buy();
	EXPECT_EQ(store().getInt("shmsh-ahn"), 0);
	EXPECT_EQ(store().getInt("shmsh-tala"), 0);
	EXPECT_EQ(store().getInt("almas"), 0);
	EXPECT_EQ(store().getInt("Coin"), 50);
	EXPECT_EQ(store().getInt("BazoBand"), 1);
	// Besides the level, the purchase is saved under the offer object's name, and that is how a
	// later visit knows it was bought.
	EXPECT_EQ(store().getInt("Band 1"), 1);
	EXPECT_FALSE(buyer().Selected);
	EXPECT_FALSE(interactable(1));
	EXPECT_FALSE(active("Canvas/Band 1/Goods"));
	EXPECT_EQ(component<engine::RectTransform>("Canvas/Frame")->pos.x, -670);
	// Checked before the next step, so the buyer has refreshed the worn sprite itself; the
	// unlocking of band 2 below is seen after a frame.
	EXPECT_EQ(component<engine::Sprite>("Band")->sprite, "band_1");

	step(1);
	EXPECT_TRUE(interactable(2));
	EXPECT_FALSE(active("Canvas/Band 2/Lock"));
	EXPECT_EQ(component<engine::Label>("Canvas/Iron Price")->color.g, 0) << "no iron left";

	// Bought offers stay bought in the next visit.
	loadShop();
	EXPECT_FALSE(interactable(1));
	// A bought offer switches its own component off, while band 2, now unlocked, stays active.
	EXPECT_FALSE(offer(1).enabled());
	EXPECT_TRUE(offer(2).enabled());
}

TEST_F(ActionsTest, WhileRidingTheBulletTakesTheHorsesFacing)
{
	store().setInt("Bullet", 2);
	loadPlayer(R"({"name": "Horse", "scale": [-1, 1]},
		{"name": "Canvas Joystick", "components": [{"RectTransform": {}}, {"Image": {}},
			{"JoyStick2": {"Asb": "Horse", "JoystickImage": "Canvas Joystick/Knob"}}],
			"children": [{"name": "Knob", "components": [{"RectTransform": {}}, {"Image": {}}]}]})");
	step(1);
	// Set directly, with no mounting involved. While it is true the shot takes its direction from
	// the "Asb" object, whose x scale is -1, and not from the unflipped player.
	first<game::JoyStick2>()->Riding = true;
	engine::GameObject *bullet = player().waitingBullet.get();
	ASSERT_NE(bullet, nullptr);
	player().BulletFire();
	step(1);
	EXPECT_TRUE(bullet->get<game::Tir>()->chap) << "the player faces right, the horse he rides left";
	EXPECT_LT(bullet->localScale.x, 0) << "the picture points the way it flies";
}

} // namespace
