// Template copies with changes laid over them: a template that copies another, "overrides" that reach
// objects inside a copy by path, "before" to place added children and components, and paths from the
// scene root inside templates. A layered copy must build exactly as the same objects written inline.

#include "app/lib/scene_dump.h"
#include "probe.h"

namespace enginetest {
namespace {

// Each test starts with the three templates registered by the constructor. built() and errorsOf()
// then give the two outcomes the tests compare: a description with a tick order, or the errors of
// a load.
class TemplateLayers : public EngineTest {
protected:
	TemplateLayers()
	{
		// Hand's "Leg" is looked up within the copy, while Leg's "/Hud/Bar" starts at the scene
		// root, so a scene that copies this template needs a Hud with a Bar.
		addTemplate("body", R"({"name": "Body", "components": [{"Label": {"text": "b"}}], "children": [
			{"name": "Arm", "children": [{"name": "Hand", "components": [{"Probe": {"other": "Leg"}}]}]},
			{"name": "Leg", "components": [{"Probe": {"other": "/Hud/Bar"}}]}]})");
		// A copy of "body" with more parts: its own paths are within the copy it makes.
		addTemplate("outdoor_body", R"({"template": "body",
			"components": [{"Image": {}, "before": "Label"}, {"Probe": {"count": 2, "other": "Arm"}}],
			"children": [{"name": "Tail", "before": "Leg", "components": [{"Probe": {"other": "Arm/Hand"}}]}],
			"overrides": {"Arm/Hand": {"position": [1, 0], "components": [{"Probe": {"count": 3}}]}}})");
		// Crate needs nothing from the scene, and its one child gives a misspelling such as "Lidd"
		// a single near name to suggest.
		addTemplate("Crate", R"({"name": "Crate", "components": [{"Probe": {"other": "Lid"}}],
			"children": [{"name": "Lid", "position": [0, 1]}]})");
	}

	// The scene's description without its name line, and the order its probes tick in.
	std::pair<std::string, Lines> built(const std::string &json)
	{
		std::string text = app::describeScene(load(json));
		// Without this cut the scene names "Layered" and "Inline" would make equal scenes compare
		// as different.
		text.erase(0, text.find('\n') + 1);
		// Drops what was recorded up to here, so the lines returned come from the single step that
		// follows.
		journal().clear();
		step(1);
		return {text, seen({"tick"})};
	}

	std::vector<std::string> errorsOf(const std::string &objects)
	{
		LogCapture quiet;
		// Hud takes index 0, so the objects under test start at /objects/1, which the expected
		// pointers count on.
		return loadErrors(R"({"name": "Bad", "objects": [{"name": "Hud", "children": [{"name": "Bar"}]}, )" +
		                  objects + "]}");
	}
};

// Both scenes of the inline comparison begin with this Hud, the target of the body's "/Hud/Bar".
constexpr const char *kHud = R"({"name": "Hud", "children": [{"name": "Bar"}]})";

TEST_F(TemplateLayers, ALayeredCopyBuildsAsIfWrittenInline)
{
	// Three layers meet here: body, outdoor_body and the scene's own object. The root Probe gets
	// count 2 from outdoor_body, then 4 from the scene, and keeps "Arm" as its other. Label keeps
	// the text "b" and is only disabled. Hat goes before Arm and Tail before Leg, giving Hat, Arm,
	// Tail, Leg.
	const auto layered = built(std::string(R"({"name": "Layered", "objects": [)") + kHud + R"(,
		{"template": "outdoor_body", "name": "Hero", "position": [5, 5],
		 "components": [{"Probe": {"count": 4}}, {"Label": {"enabled": false}}],
		 "children": [{"name": "Hat", "before": "Arm", "components": [{"Probe": {"other": "Hud/Bar"}}]}],
		 "overrides": {"Leg": {"active": false}, "Arm/Hand": {"children": [{"name": "Ring"}]},
		               "Tail": {"components": [{"Probe": {"count": 5}}]}}}]})");
	// The same result worked out by hand. Paths that were relative to the copy need its name in
	// front here, so "Arm" becomes "Hero/Arm" and "Leg" becomes "Hero/Leg".
	const auto inline_ = built(std::string(R"({"name": "Inline", "objects": [)") + kHud + R"(,
		{"name": "Hero", "position": [5, 5], "components": [{"Image": {}}, {"Label": {"text": "b", "enabled": false}},
			{"Probe": {"count": 4, "other": "Hero/Arm"}}],
		 "children": [
			{"name": "Hat", "components": [{"Probe": {"other": "Hud/Bar"}}]},
			{"name": "Arm", "children": [{"name": "Hand", "position": [1, 0],
				"components": [{"Probe": {"count": 3, "other": "Hero/Leg"}}], "children": [{"name": "Ring"}]}]},
			{"name": "Tail", "components": [{"Probe": {"count": 5, "other": "Hero/Arm/Hand"}}]},
			{"name": "Leg", "active": false, "components": [{"Probe": {"other": "Hud/Bar"}}]}]}]})");
	EXPECT_EQ(layered.first, inline_.first);
	EXPECT_EQ(layered.second, inline_.second) << "components are made in the order written inline";
	// The literal list keeps two equally wrong orders from passing as equal. Leg has a Probe too,
	// but is inactive and so does not tick.
	EXPECT_EQ(layered.second, (Lines{"Hero.tick", "Hat.tick", "Hand.tick", "Tail.tick"}));

	// Copied at run time, a layered template resolves its scene-root paths in the live scene.
	engine::GameObject *copy =
	    scene().instantiate({"outdoor_body", content().findTemplate("outdoor_body")}, {0, 0, 0});
	ASSERT_NE(copy, nullptr);
	// outdoor_body gives no name of its own, so the one from body shows through.
	EXPECT_EQ(copy->name, "Body");
	EXPECT_EQ(copy->findPath("Leg")->get<Probe>()->other.get(), object("Hud/Bar"));
	// The inline scene is still loaded and its Hero has an Arm/Hand too, so this tells a path
	// resolved within the new copy from one that found Hero's.
	EXPECT_EQ(copy->findPath("Tail")->get<Probe>()->other.get(), copy->findPath("Arm/Hand"));
	EXPECT_EQ(copy->findPath("Arm/Hand")->get<Probe>()->count, 3);
}

TEST_F(TemplateLayers, MistakesAreLocated)
{
	// Pointers use JSON Pointer escaping: the single override key "Lid/Knob" is written Lid~1Knob,
	// as a plain slash would read as two steps.
	const struct {
		const char *what;    // the mistake
		const char *objects; // after the scene's Hud
		const char *where;   // file and JSON pointer
		const char *object;  // the object path named
		const char *message; // what the message must say
	} cases[] = {
	    {"an override path that names nothing",
	     R"({"template": "Crate", "overrides": {"Lidd": {"active": false}}})",
	     "test.json:/objects/1/overrides/Lidd", "Crate",
	     R"(no object "Lidd" in this copy of "Crate" to override (did you mean "Lid"?))"},
	    {"an override path past a real child", R"({"template": "Crate", "overrides": {"Lid/Knob": {}}})",
	     "test.json:/objects/1/overrides/Lid~1Knob", "Crate",
	     R"(no object "Lid/Knob" in this copy of "Crate")"},
	    {"a field error inside an override",
	     R"({"template": "Crate", "name": "Box", "overrides": {"Lid": {"components": [{"Probe": {"cont": 1}}]}}})",
	     "test.json:/objects/1/overrides/Lid/components/0/Probe/cont", "Box/Lid",
	     R"(Probe has no setting "cont" (did you mean "count"?))"},
	    {"an override that renames", R"({"template": "Crate", "overrides": {"Lid": {"name": "Top"}}})",
	     "test.json:/objects/1/overrides/Lid/name", "Crate", R"(it cannot change "name")"},
	    {"overrides that are not an object", R"({"template": "Crate", "overrides": ["Lid"]})",
	     "test.json:/objects/1/overrides", "Crate", R"("overrides" must be an object)"},
	    {"overrides on an object that is no copy", R"({"name": "A", "overrides": {"B": {}}})",
	     "test.json:/objects/1/overrides", "A", R"("overrides" change objects inside a template copy)"},
	    {"before that names no sibling",
	     R"({"template": "Crate", "children": [{"name": "Tag", "before": "Lidd"}]})",
	     "test.json:/objects/1/children/0/before", "Crate",
	     R"("before" names no earlier entry "Lidd" (did you mean "Lid"?))"},
	    {"before on a component the copy has",
	     R"({"template": "Crate", "components": [{"Probe": {}, "before": "Probe"}]})",
	     "test.json:/objects/1/components/0/before", "Crate", R"(the copy's own Probe keeps its place)"},
	    {"a misspelt scene-root path in a template", R"({"template": "broken_body"})",
	     "templates/broken_body.json:/children/1/components/0/Probe/other", "Body/Leg",
	     R"(no object "/Hud/Bra" (did you mean "/Hud/Bar"?))"},
	};
	// The misspelt path sits in the template, so its error must point into
	// templates/broken_body.json and not at the object in test.json that copies it.
	addTemplate("broken_body", R"({"name": "Body", "children": [{"name": "Arm"},
		{"name": "Leg", "components": [{"Probe": {"other": "/Hud/Bra"}}]}]})");
	for(const auto &c : cases) {
		SCOPED_TRACE(c.what);
		const std::vector<std::string> errors = errorsOf(c.objects);
		// One mistake must give one error, with no follow-ups. The assertion also guards errors[0]
		// below, and a failure here ends the test before the remaining cases.
		ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
		// For the case with overrides on a plain object this gives:
		// test.json:/objects/1/overrides: object "A": and the message follows it.
		const std::string prefix = std::string(c.where) + ": object \"" + c.object + "\": ";
		EXPECT_EQ(errors[0].substr(0, prefix.size()), prefix) << errors[0];
		EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
	}
}

} // namespace
} // namespace enginetest
