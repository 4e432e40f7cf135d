// The ambient light follows the light animator's state with a fade; a scene entered at night starts dark.
#include "engine/anim/animator.h"
#include "engine/ui/light.h"
#include "support/files.h"
#include "support/scene_fixture.h"

#include <gtest/gtest.h>

namespace {

class AmbientLightTest : public test::SceneFixture {
protected:
	AmbientLightTest() { addAnim("light", test::readSource("content/anims/light.json")); }

	engine::AmbientLight &light() { return *component<engine::AmbientLight>("Light"); }
	engine::Animator &animator() { return *component<engine::Animator>("Light"); }
};

constexpr const char *kMapLight = R"({"name": "Map", "objects": [
	{"name": "Light", "components": [
		{"Animator": {"controller": "light"}},
		{"AmbientLight": {"states": ["Day", "Dusk", "Night", "Morning"], "levels": [0, 0.35, 0.7, 0.3], "fadeSeconds": 1}}
	]}
]})";

TEST_F(AmbientLightTest, EasesToTheLevelOfEachLightState)
{
	load(kMapLight);
	step(2);
	EXPECT_EQ(animator().state, "Day");
	EXPECT_FLOAT_EQ(light().darkness, 0);

	struct Change {
		const char *trigger; // what the clock sets
		const char *state;   // where the animator goes
		float level;         // the darkness that state asks for
	};
	for(const Change &c :
	    {Change{"Qrob", "Dusk", 0.35f}, {"Shab", "Night", 0.7f}, {"Rooz", "Morning", 0.3f}}) {
		const float before = light().darkness;
		animator().setTrigger(c.trigger);
		seconds(0.5);
		EXPECT_EQ(animator().state, c.state);
		// Half way through the fade it lies strictly between the two levels.
		EXPECT_GT(std::abs(light().darkness - before), 0.05f) << c.state;
		EXPECT_GT(std::abs(light().darkness - c.level), 0.05f) << c.state;
		seconds(0.6);
		EXPECT_NEAR(light().darkness, c.level, 1e-5) << c.state;
	}
	// Morning gives way to day by itself.
	seconds(3);
	EXPECT_EQ(animator().state, "Day");
	EXPECT_NEAR(light().darkness, 0, 1e-5);
}

TEST_F(AmbientLightTest, ASceneEnteredAtNightIsDarkFromItsFirstFrame)
{
	// The clock sets the night light at once when the saved hour is late.
	store().setInt("avalinSaat", 1);
	store().setInt("Hours", 22);
	load(R"({"name": "Map", "objects": [
		{"name": "Light", "components": [
			{"Animator": {"controller": "light"}},
			{"AmbientLight": {"states": ["Day", "Dusk", "Night", "Morning"], "levels": [0, 0.35, 0.7, 0.3], "fadeSeconds": 3}}
		]},
		{"name": "Clock", "components": [{"Clock": {"LightCam": "Light"}}]}
	]})");
	step(1);
	EXPECT_EQ(animator().state, "Night");
	EXPECT_FLOAT_EQ(light().darkness, 0.7f);
}

TEST_F(AmbientLightTest, WithoutAnAnimatorOrAListedStateItHoldsItsOwnLevel)
{
	load(R"({"name": "Mine", "objects": [
		{"name": "Light", "components": [{"AmbientLight": {"tint": [0, 0, 0, 1], "level": 0.6}}]},
		{"name": "Odd", "components": [
			{"Animator": {"controller": "light"}},
			{"AmbientLight": {"states": ["Night"], "levels": [0.9], "level": 0.2}}
		]}
	]})");
	step(3);
	EXPECT_FLOAT_EQ(light().darkness, 0.6f);
	const engine::Color shade = light().shade();
	EXPECT_NEAR(shade.r, 0.4f, 1e-5);
	EXPECT_NEAR(shade.b, 0.4f, 1e-5);
	// "Day" is not among its states: its own level stands.
	EXPECT_FLOAT_EQ(component<engine::AmbientLight>("Odd")->darkness, 0.2f);
}

} // namespace
