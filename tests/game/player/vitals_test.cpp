// The player's vitals: maxima, start states, the once-a-second display, colours and wounds, hunger,
// hits and the shield, poison, revival, the second energy display and floating numbers.

#include "engine/physics/physics.h"
#include "engine/runtime/engine.h"
#include "game/player/activate_shild.h"
#include "game/player/player_health_stafs.h"
#include "game/player/show_energy.h"
#include "game/presentation/floating_number.h"
#include "support/scene_fixture.h"

#include <climits>

namespace {

using game::PlayerHealthStafs;

constexpr engine::Color kGreen{0, 1, 0, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};

class VitalsTest : public test::SceneFixture {
protected:
	VitalsTest()
	{
		addTemplate("float", R"({"name": "Float", "components": [
			{"RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "size": [100, 40]}},
			{"Label": {}}, {"FloatingNumber": {"MoveSpeed": 2}}, {"DestroyAfterSec": {"Secs": 1}}]})");
	}

	// One meter row: a bar with a frame child, an icon with the label as its child.
	static std::string row(const std::string &name)
	{
		return R"({"name": ")" + name + R"(", "children": [
			{"name": "Bar", "components": [{"Image": {"color": [0.5, 0.5, 0.5, 1]}}], "children": [
				{"name": "Frame", "components": [{"Image": {"color": [0.5, 0.5, 0.5, 1]}}]}]},
			{"name": "Icon", "components": [{"Image": {"color": [0.5, 0.5, 0.5, 1]}}], "children": [
				{"name": "Text", "components": [{"Label": {"color": [0.5, 0.5, 0.5, 1]}}]}]}]})";
	}

	// The player with the full HUD; `settings` adds or overrides PlayerHealthStafs settings.
	void loadPlayer(const std::string &settings = "", bool inventoryShown = true)
	{
		load(R"({"name": "Map", "objects": [
			{"name": "Main Camera", "position": [0, 0, -10], "components": [{"Camera": {"orthoSize": 6}}]},
			{"name": "PLAYER", "tag": "Player", "components": [
				{"Rigidbody": {}}, {"CircleCollider": {"radius": 0.3}},
				{"PlayerHealthStafs": {"WaterTime": 10, "FoodTime": 10, "LebasHealth": [0, 10, 20],
					"EnBazo": [0, 4, 8], "ShildNums": [0, 10, 25], "MaxShildHealth": [0, 50],
					"waterBar": "Canvas/Water/Bar", "FoodBar": "Canvas/Food/Bar", "EnergyBar": "Canvas/Energy/Bar",
					"HealBar": "Canvas/Health/Bar", "FoodTxt": "Canvas/Food/Icon/Text", "WaterTxt": "Canvas/Water/Icon/Text",
					"HealTxt": "Canvas/Health/Icon/Text", "EnergyTxt": "Canvas/Energy/Icon/Text",
					"zakhm": ["PLAYER/W1", "PLAYER/W2", "PLAYER/W3"], "khaste": "PLAYER/Tired",
					"InvetoryObj": "Canvas/Inventory", "DeathScreen": "Canvas/Death", "DamageFloat": "float",
					"ShildObjct": "PLAYER/Shield", "PosnIcon": "Canvas/Poison")" +
		     settings + R"(}}], "children": [
				{"name": "W1", "active": false}, {"name": "W2", "active": false}, {"name": "W3", "active": false},
				{"name": "Tired", "active": false}, {"name": "Shield", "active": false}]},
			{"name": "Shield Holder", "components": [{"ActivateShild": {"AxBtn": "Canvas/Shield Button", "Sec": "Canvas/Sec"}}]},
			{"name": "Canvas", "components": [{"Canvas": {}}], "children": [)" +
		     row("Health") + "," + row("Food") + "," + row("Water") + "," + row("Energy") + R"(,
				{"name": "Inventory", "active": )" +
		     (inventoryShown ? "true" : "false") + R"(},
				{"name": "Death", "active": false}, {"name": "Poison", "active": false},
				{"name": "Doresh"},
				{"name": "Shield Button", "components": [{"Image": {}}, {"Button": {}}]},
				{"name": "Sec", "components": [{"Label": {}}]}]}]})");
	}

	PlayerHealthStafs &vitals() { return *component<PlayerHealthStafs>("PLAYER"); }
	engine::Label &label(const std::string &meter)
	{
		return *component<engine::Label>("Canvas/" + meter + "/Icon/Text");
	}
	engine::Color icon(const std::string &meter)
	{
		return component<engine::Image>("Canvas/" + meter + "/Icon")->color;
	}
	engine::Image &bar(const std::string &meter)
	{
		return *component<engine::Image>("Canvas/" + meter + "/Bar");
	}
	engine::Color frame(const std::string &meter)
	{
		return component<engine::Image>("Canvas/" + meter + "/Bar/Frame")->color;
	}
	bool shown(const std::string &path) { return object(path)->activeSelf(); }
	int floats() { return static_cast<int>(scene().findComponents<game::FloatingNumber>().size()); }

	// Saved meters the player starts with.
	void saveMeters(float health, float water, float food, float energy)
	{
		store().setFloat("CurHealth", health);
		store().setFloat("CurWater", water);
		store().setFloat("Curfood", food);
		store().setFloat("CurEnergy", energy);
	}
};

TEST_F(VitalsTest, MaximaFollowLevelClothesAndArmBand)
{
	struct Case {
		int level, lebas, bazo;
		float food, water, health, energy;
	};
	const Case cases[] = {
	    {0, 0, 0, 80, 80, 100, 90},
	    {10, 1, 2, 100, 100, 160, 118},
	    {10, 9, 7, 100, 100, 170, 118}, // saved ranks beyond the tables take the last entry
	    {3, -4, -1, 86, 86, 115, 96},   // and below them the first
	};
	for(const Case &c : cases) {
		store().setInt("level", c.level);
		store().setInt("lebas", c.lebas);
		store().setInt("BazoBand", c.bazo);
		loadPlayer();
		step();
		SCOPED_TRACE(c.level);
		EXPECT_EQ(vitals().AddBazo, c.bazo);
		EXPECT_EQ(vitals().MaxFood, c.food);
		EXPECT_EQ(vitals().MaxWater, c.water);
		EXPECT_EQ(vitals().MaxHealth, c.health);
		EXPECT_EQ(vitals().MaxEnrgy, c.energy);
	}

	// A damaged saved level neither overflows nor wraps the maxima negative.
	store().setInt("level", INT_MAX);
	loadPlayer();
	step();
	EXPECT_GT(vitals().MaxHealth, 1e9f);
}

TEST_F(VitalsTest, ArmBandCountsOnlyFromTheFirstRecomputation)
{
	// At start the arm band is not yet known, so the meters fill to the maxima without it.
	store().setInt("BazoBand", 2);
	loadPlayer();
	step();
	EXPECT_EQ(vitals().Curenrgy, 90);
	EXPECT_EQ(vitals().MaxEnrgy, 98); // the first once-a-second step recomputed it
	EXPECT_EQ(label("Energy").text, "90/90");
	seconds(1);
	EXPECT_EQ(label("Energy").text, "90/98");
}

TEST_F(VitalsTest, StartLoadsFillsOrComesBackDead)
{
	struct Case {
		const char *what;
		float savedHealth;
		int zendeSho, day;
		float health;
		bool dead;
	};
	const Case cases[] = {
	    {"saved meters", 42.5f, 0, 5, 42.5f, false},
	    {"left dead on day 2", 0, 0, 2, 0, true},
	    {"dead on day 1 starts afresh", 0, 0, 1, 100, false},
	    {"dead on day 0 starts afresh", -3, 0, 0, 100, false},
	    {"respawn", 0, 1, 6, 100, false},
	};
	for(const Case &c : cases) {
		SCOPED_TRACE(c.what);
		saveMeters(c.savedHealth, 30, 20, 10);
		store().setInt("ZendeSho", c.zendeSho);
		store().setInt("Day", c.day);
		loadPlayer();
		step();
		EXPECT_EQ(vitals().CurHealth, c.health);
		EXPECT_EQ(vitals().dead, c.dead);
		EXPECT_EQ(vitals().CurWater, c.health == 100 ? 80 : 30);
		EXPECT_EQ(store().getInt("ZendeSho"), 0);
		EXPECT_EQ(store().getFloat("CurHealth"), c.health);
		seconds(2.1);
		EXPECT_EQ(shown("Canvas/Death"), c.dead);
		if(c.dead) {
			EXPECT_TRUE(object("PLAYER")->get<engine::Rigidbody>()->frozen);
		}
	}
}

TEST_F(VitalsTest, SavedWoundsShowAtStart)
{
	saveMeters(40, 50, 50, 50); // below half: the first step leaves the first two wounds
	store().setInt("zakhm0", 1);
	store().setInt("zakhm1", 1);
	loadPlayer();
	step();
	EXPECT_TRUE(shown("PLAYER/W1"));
	EXPECT_TRUE(shown("PLAYER/W2"));
	EXPECT_FALSE(shown("PLAYER/W3"));
}

TEST_F(VitalsTest, OnceASecondShowsClampsAndSaves)
{
	store().setInt("level", 3);
	saveMeters(84, 12.5f, 43, 96);
	loadPlayer();
	step();
	EXPECT_EQ(label("Health").text, "84/115");
	EXPECT_EQ(label("Water").text, "12.5/86");
	EXPECT_FLOAT_EQ(bar("Food").fill, 0.5f);

	// Changes made by others are clamped (health only), shown and saved within a second.
	vitals().CurHealth = 500;
	vitals().CurFood = 120;
	seconds(1);
	EXPECT_EQ(vitals().CurHealth, 115);
	EXPECT_EQ(store().getFloat("CurHealth"), 115);
	EXPECT_EQ(store().getFloat("Curfood"), 120);
	EXPECT_EQ(label("Food").text, "120/86");

	// A level-up shows in the maxima, labels and bars within a second.
	store().setInt("level", 4);
	seconds(1);
	EXPECT_EQ(vitals().MaxHealth, 120);
	seconds(1);
	EXPECT_EQ(label("Health").text, "115/120");
	EXPECT_FLOAT_EQ(bar("Health").fill, 115.0f / 120);
}

TEST_F(VitalsTest, WarningColoursAndTiredIndicator)
{
	// Maxima at level 0: food and water 80, energy 90, health 100.
	struct Case {
		const char *what;
		float energy, food;
		engine::Color energyLabel, energyBar, foodLabel, foodBar;
		bool tired;
	};
	const Case cases[] = {
	    {"full", 90, 80, kGreen, kWhite, kGreen, kWhite, false},
	    {"middle", 50, 40, kWhite, kWhite, kWhite, kWhite, false},
	    {"energy exactly 10: red, not tired", 10, 16, kRed, kRed, kGrey, kGrey, false},
	    {"below 10 is tired; food below a fifth is red", 9.5f, 15.5f, kRed, kRed, kRed, kRed, true},
	    {"between 10 and a quarter nothing changes", 20, 18, kGrey, kGrey, kGrey, kGrey, false},
	};
	for(const Case &c : cases) {
		SCOPED_TRACE(c.what);
		saveMeters(100, 80, c.food, c.energy);
		loadPlayer();
		step();
		EXPECT_EQ(label("Energy").color, c.energyLabel);
		EXPECT_EQ(icon("Energy"), c.energyLabel);
		EXPECT_EQ(bar("Energy").color, c.energyBar);
		EXPECT_EQ(frame("Energy"), c.energyBar);
		EXPECT_EQ(label("Food").color, c.foodLabel);
		EXPECT_EQ(bar("Food").color, c.foodBar);
		EXPECT_EQ(frame("Food"), c.foodBar);
		EXPECT_EQ(shown("PLAYER/Tired"), c.tired);
	}

	// With the inventory hidden only the bars change colour.
	saveMeters(100, 80, 80, 5);
	loadPlayer("", false);
	step();
	EXPECT_EQ(label("Energy").color, kGrey);
	EXPECT_EQ(icon("Energy"), kGrey);
	EXPECT_EQ(bar("Energy").color, kRed);
}

TEST_F(VitalsTest, HitsShowWoundsAndRecoveryHidesThem)
{
	saveMeters(100, 80, 80, 90);
	loadPlayer();
	step();
	vitals().TakeDamage(40); // 60 left: above half
	EXPECT_TRUE(shown("PLAYER/W1"));
	EXPECT_FALSE(shown("PLAYER/W2"));
	vitals().TakeDamage(20); // 40: above a quarter
	EXPECT_TRUE(shown("PLAYER/W2"));
	EXPECT_FALSE(shown("PLAYER/W3"));
	vitals().TakeDamage(20); // 20: below a quarter
	EXPECT_TRUE(shown("PLAYER/W3"));
	EXPECT_EQ(store().getInt("zakhm2"), 1);
	seconds(1);
	EXPECT_EQ(label("Health").color, kRed);

	// Exactly a quarter leaves the colour and the third wound as they were.
	vitals().CurHealth = 25;
	seconds(1);
	EXPECT_EQ(label("Health").color, kRed);
	EXPECT_TRUE(shown("PLAYER/W3"));
	EXPECT_EQ(store().getInt("zakhm2"), 1);

	vitals().CurHealth = 30;
	seconds(1);
	EXPECT_EQ(label("Health").color, kWhite);
	EXPECT_FALSE(shown("PLAYER/W3"));
	EXPECT_TRUE(shown("PLAYER/W2"));
	vitals().CurHealth = 60;
	seconds(1);
	EXPECT_FALSE(shown("PLAYER/W2"));
	EXPECT_TRUE(shown("PLAYER/W1"));
	EXPECT_EQ(store().getInt("zakhm1"), 0);
	vitals().CurHealth = 80;
	seconds(1);
	EXPECT_FALSE(shown("PLAYER/W1"));
	EXPECT_EQ(store().getInt("zakhm0"), 0);
	EXPECT_EQ(label("Health").color, kGreen);
}

TEST_F(VitalsTest, HitReductionAndDeath)
{
	struct Case {
		int skill, damage;
		float health, after;
	};
	const Case cases[] = {
	    {2, 30, 100, 77}, // 25 %: 7.5 truncates to 7
	    {1, 7, 100, 93},  // 10 % of 7 truncates to 0
	    {9, 40, 100, 70}, // a rank beyond the table takes its last entry
	    {0, 25, 10, 0},   // never below 0
	};
	for(const Case &c : cases) {
		SCOPED_TRACE(c.damage);
		store().setInt("ShildSkill", c.skill);
		saveMeters(c.health, 80, 80, 90);
		loadPlayer();
		step();
		vitals().TakeDamage(c.damage);
		EXPECT_EQ(vitals().CurHealth, c.after);
		EXPECT_EQ(vitals().dead, c.after == 0);
		step();
		EXPECT_EQ(floats(), 1);
	}
	EXPECT_EQ(first<game::FloatingNumber>()->DamageNumber, 25);
	seconds(2.1);
	EXPECT_TRUE(shown("Canvas/Death"));
}

TEST_F(VitalsTest, ShieldTakesHitsUntilItBreaks)
{
	store().setInt("MagicShild", 1);
	saveMeters(60, 80, 80, 90);
	loadPlayer();
	step();
	EXPECT_EQ(vitals().CurShildHealth, 50);
	vitals().Shild();
	EXPECT_TRUE(shown("PLAYER/Shield"));
	vitals().TakeDamage(30);
	EXPECT_EQ(vitals().CurShildHealth, 20);
	vitals().TakeDamage(80); // breaks it; health untouched also by this hit
	EXPECT_EQ(vitals().CurHealth, 60);
	EXPECT_FALSE(vitals().ShildIsActive);
	EXPECT_FALSE(shown("PLAYER/Shield"));
	EXPECT_EQ(vitals().CurShildHealth, 50);
	step();
	EXPECT_FALSE(component<engine::Button>("Canvas/Shield Button")->interactable); // cooling down
	vitals().TakeDamage(10);
	EXPECT_EQ(vitals().CurHealth, 50);
}

TEST_F(VitalsTest, HungerHurtsEveryThreeSecondsUntilFed)
{
	// Water runs out while food is 40: 5 every 3 s.
	saveMeters(100, 1, 40, 90);
	loadPlayer(R"(, "WaterTime": 1, "FoodTime": 1000)");
	step();
	seconds(1.05); // water 1 -> 0
	EXPECT_EQ(vitals().CurWater, 0);
	seconds(1); // the next drain step starts the hunger
	EXPECT_TRUE(vitals().HungerActive);
	EXPECT_EQ(vitals().CurHealth, 95);
	seconds(3);
	EXPECT_EQ(vitals().CurHealth, 90);

	// Both empty: 9 every 3 s.
	vitals().CurFood = 0;
	seconds(3);
	EXPECT_EQ(vitals().CurHealth, 81);

	// Eating and drinking end it after the current wait, with no more damage.
	vitals().CurFood = 30;
	vitals().CurWater = 30;
	seconds(3.1);
	EXPECT_EQ(vitals().CurHealth, 81);
	EXPECT_FALSE(vitals().HungerActive);
	seconds(6);
	EXPECT_EQ(vitals().CurHealth, 81);
}

TEST_F(VitalsTest, FractionalMeterBelowZeroNeitherDrainsNorStartsHunger)
{
	saveMeters(100, 0.5f, 40, 90);
	loadPlayer(R"(, "WaterTime": 1, "FoodTime": 1000)");
	seconds(5);
	EXPECT_EQ(vitals().CurWater, -0.5f);
	EXPECT_FALSE(vitals().HungerActive);
	EXPECT_EQ(vitals().CurHealth, 100);
}

TEST_F(VitalsTest, HungerDeathAndReviveLetsHungerStartAgain)
{
	saveMeters(9, 0, 0, 90);
	loadPlayer(R"(, "WaterTime": 1, "FoodTime": 1)");
	seconds(1.05); // the first drain step starts the hunger: 9 at once
	EXPECT_TRUE(vitals().dead);
	EXPECT_FALSE(shown("Canvas/Doresh"));
	seconds(3.1); // the spell ends with the death
	EXPECT_TRUE(vitals().HungerActive);

	vitals().Revive();
	EXPECT_FALSE(vitals().dead);
	EXPECT_EQ(vitals().CurHealth, 100);
	EXPECT_TRUE(shown("Canvas/Doresh"));
	EXPECT_FALSE(object("PLAYER")->get<engine::Rigidbody>()->frozen);

	// Starved again, the hunger starts again instead of staying blocked by the old flag.
	vitals().CurFood = 0;
	vitals().CurWater = 0;
	seconds(1.05);
	EXPECT_TRUE(vitals().HungerActive);
	EXPECT_EQ(vitals().CurHealth, 91);
}

TEST_F(VitalsTest, OnePoisoningAtATime)
{
	saveMeters(100, 80, 80, 90);
	loadPlayer();
	step();
	vitals().Poisn();
	vitals().Poisn();
	EXPECT_TRUE(shown("Canvas/Poison"));
	seconds(5);
	vitals().Poisn();
	seconds(7);
	EXPECT_EQ(vitals().CurHealth, 45);
	EXPECT_FALSE(vitals().PoisnBool);
	EXPECT_FALSE(shown("Canvas/Poison"));
	EXPECT_EQ(vitals().TedadPoisn, 0);
}

TEST_F(VitalsTest, SecondEnergyDisplay)
{
	load(R"({"name": "House", "objects": [{"name": "Canvas", "components": [{"Canvas": {}}], "children": [
		{"name": "Energy", "components": [{"Image": {}}], "children": [{"name": "Text", "components": [
			{"Label": {}}, {"showEnergy": {"txt": "Canvas/Energy/Text", "img": "Canvas/Energy"}}]}]}]}]})");
	struct Case {
		float energy;
		const char *text;
		engine::Color color;
	};
	for(const Case &c : {Case{0.5f, "0.5", kRed}, Case{1, "1", kWhite}, Case{87, "87", kWhite}}) {
		store().setFloat("CurEnergy", c.energy);
		step();
		EXPECT_EQ(component<engine::Label>("Canvas/Energy/Text")->text, c.text);
		EXPECT_EQ(component<engine::Label>("Canvas/Energy/Text")->color, c.color);
		EXPECT_EQ(component<engine::Image>("Canvas/Energy")->color, c.color);
	}
}

TEST_F(VitalsTest, FloatingNumberRisesOverItsWorldPointAndGoes)
{
	load(R"({"name": "Map", "objects": [
		{"name": "Main Camera", "position": [0, 0, -10], "components": [{"Camera": {"orthoSize": 6}}]},
		{"name": "Canvas", "components": [{"Canvas": {}}]}]})");
	engine::TemplateRef tmpl;
	tmpl.name = "float";
	tmpl.asset = content().findTemplate("float");
	ASSERT_TRUE(tmpl);
	engine::GameObject *copy = game::spawnFloatingNumber(scene(), tmpl, {1, 0}, 23, kRed);
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(copy->parent(), object("Canvas"));
	EXPECT_EQ(copy->get<engine::Label>()->text, "23");
	EXPECT_EQ(copy->get<engine::Label>()->color, kRed);
	// 60 pixels a unit on a 720-pixel screen of 12 units: one unit right of the centre.
	EXPECT_FLOAT_EQ(copy->get<engine::RectTransform>()->pos.x, 640 + 60);
	EXPECT_FLOAT_EQ(copy->get<engine::RectTransform>()->pos.y, 360);
	step(31);
	EXPECT_NEAR(copy->get<game::FloatingNumber>()->worldAt.y, 1, 0.05);
	EXPECT_NEAR(copy->get<engine::RectTransform>()->pos.y, 360 + 60, 3);
	seconds(1);
	EXPECT_EQ(floats(), 0);
}

} // namespace
