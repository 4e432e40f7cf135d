// Scene data errors: each names the file, the JSON pointer and the object, with a suggestion where one fits.

#include "engine/audio/audio_source.h"
#include "engine/data/load_error.h"
#include "engine/scene/template_ref.h"
#include "engine/ui/ui.h"
#include "probe.h"

#include <set>
#include <stdexcept>

namespace enginetest {
namespace {

// A component with one field of each kind the loader resolves.
class Gauge : public engine::Component {
public:
	int level = 0;                    // 0..10
	float weight = 0;                 // any number
	engine::ObjectRef target;         // any object
	// The type of the reference is part of the check: the data gives an object path, and the load
	// fails if that object exists but has no Label.
	engine::Ref<engine::Label> label; // an object with a Label
	engine::TemplateRef spawn;        // a template
	int reading = 0;                  // state: never from data

	// Takes no arguments, so a button call that passes even one is an error.
	void reset() { level = 0; }

	static void describe(engine::Fields<Gauge> &fields)
	{
		// Both ends are allowed: 10 loads in the good scene below, while 11 and -1 are refused.
		fields.add("level", &Gauge::level).atLeast(0).atMost(10);
		// No range is set here, so the only limit a number can break is that of float itself, as
		// -1e300 does.
		fields.add("weight", &Gauge::weight);
		fields.add("target", &Gauge::target);
		fields.add("label", &Gauge::label);
		fields.add("spawn", &Gauge::spawn);
		// Declaring the field as state gives a data key of this name its own message, instead of
		// the one for an unknown setting.
		fields.state("reading", &Gauge::reading);
		// This name is what scene data calls as "Gauge.reset", and what the misspelt "rest" is
		// matched against for a suggestion.
		fields.action("reset", &Gauge::reset);
	}
};

// A component that cannot do without its setting.
class Needy : public engine::Component {
public:
	std::string key; // must be given

	// A missing key has no place of its own in the JSON, so the error points at the component, as
	// in /objects/0/components/0/Needy.
	static void describe(engine::Fields<Needy> &fields) { fields.add("key", &Needy::key).required(); }
};

// A component whose object's name forms saved keys.
class Keyed : public engine::Component {
public:
	// It has no settings at all. The mark makes the object's name unique across the whole scene,
	// not just among its siblings: Plot and Field/Plot clash though their parents differ.
	static void describe(engine::Fields<Keyed> &fields) { fields.namesSavedKeys(); }
};

// Sets up the component types and templates that the scenes below refer to by name. Their names
// are also the candidates for suggestions, so adding one that resembles an existing name can
// change an expected message. Several templates are bad on purpose and do no harm until a scene
// copies them, which is why the good scene still loads without errors.
class LoadErrors : public EngineTest {
protected:
	LoadErrors()
	{
		registry().add<Gauge>("Gauge");
		registry().add<Needy>("Needy");
		registry().add<Keyed>("Keyed");
		addTemplate("Crate", R"({"name": "Crate"})");
		addTemplate("Broken", R"({"name": "Broken", "components": [{"Gauge": {"levle": 1}}]})");
		// Three copies of itself at every level: 3^16 objects unless the first too deep stops the load.
		addTemplate("Mirror", R"({"name": "Mirror", "children": [{"template": "Mirror", "name": "A"},
			{"template": "Mirror", "name": "B"}, {"template": "Mirror", "name": "C"}]})");
		// Ten of the one below, five deep: 10^5 objects without any template inside itself.
		for(int i = 0; i < 5; ++i) {
			// Fan0 to Fan3 each copy the next one and Fan4 copies Crate. The levels hold 1, 10,
			// 100, 1000, 10000 and 100000 objects, far over the limit of 20000, yet the nesting
			// stays well under 16, so only the object count can stop this load.
			const std::string next = i < 4 ? "Fan" + std::to_string(i + 1) : "Crate";
			std::string children;
			// Each child gets a name of its own, N0 to N9, because siblings with equal names would
			// be reported as an error themselves.
			for(int k = 0; k < 10; ++k)
				children += std::string(k ? ", " : "") + R"({"template": ")" + next + R"(", "name": "N)" +
				            std::to_string(k) + R"("})";
			addTemplate("Fan" + std::to_string(i), R"({"name": "Fan", "children": [)" + children + "]}");
		}
	}

	// Takes the inside of the object list, so a case can pass several objects separated by commas,
	// and their order gives the index in /objects/0, /objects/1 and so on. The log is captured for
	// as long as the load runs.
	std::vector<std::string> errorsOf(const std::string &objects)
	{
		LogCapture quiet;
		return loadErrors(R"({"name": "Bad", "objects": [)" + objects + "]}");
	}
};

// The location and the object path must match exactly, as the start of the error. The message only
// has to occur somewhere in it, so a case can give just the part that matters.
struct ErrorCase {
	const char *what;    // the mistake
	std::string objects; // the scene's object list
	const char *where;   // file and JSON pointer
	const char *object;  // the object path named
	const char *message; // what the message must say
};

TEST_F(LoadErrors, EachErrorIsLocatedAndExplained)
{
	// Ends in a comma so that it can be put in front of another object. The object with the
	// mistake then comes second, and its pointer starts with /objects/1.
	const std::string lamp = R"({"name": "Shelf", "children": [{"name": "Lamp"}]}, )";
	// Each row may hold one mistake only, since the loop below accepts exactly one error for it.
	const ErrorCase cases[] = {
	    {"misspelt component type", R"({"name": "A", "components": [{"Guage": {}}]})",
	     "test.json:/objects/0/components/0/Guage", "A",
	     R"(no component type "Guage" (did you mean "Gauge"?))"},
	    {"misspelt field", R"({"name": "A", "components": [{"Gauge": {"levle": 3}}]})",
	     "test.json:/objects/0/components/0/Gauge/levle", "A",
	     R"(Gauge has no setting "levle" (did you mean "level"?))"},
	    {"misspelt template of an object",
	     R"({"name": "Shelf", "children": [{"template": "Crat", "name": "Box"}]})",
	     "test.json:/objects/0/children/0/template", "Shelf/Box",
	     R"(no template "Crat" (did you mean "Crate"?))"},
	    {"misspelt template in a field", R"({"name": "A", "components": [{"Gauge": {"spawn": "Crat"}}]})",
	     "test.json:/objects/0/components/0/Gauge/spawn", "A",
	     R"(no template "Crat" (did you mean "Crate"?))"},
	    {"misspelt object path",
	     (lamp + R"({"name": "A", "components": [{"Gauge": {"target": "Shelf/Lmap"}}]})"),
	     "test.json:/objects/1/components/0/Gauge/target", "A",
	     R"(no object "Shelf/Lmap" (did you mean "Shelf/Lamp"?))"},
	    {"misspelt object key", R"({"name": "A", "postion": [1, 2]})", "test.json:/objects/0/postion", "A",
	     R"(unknown object key "postion" (did you mean "position"?))"},
	    {"enabled that is not a flag", R"({"name": "A", "components": [{"Gauge": {"enabled": 0}}]})",
	     "test.json:/objects/0/components/0/Gauge/enabled", "A", R"("enabled" must be true or false)"},
	    {"state as a data key", R"({"name": "A", "components": [{"Gauge": {"reading": 2}}]})",
	     "test.json:/objects/0/components/0/Gauge/reading", "A", R"("reading" is run-time state of Gauge)"},
	    {"required field missing", R"({"name": "A", "components": [{"Needy": {}}]})",
	     "test.json:/objects/0/components/0/Needy", "A", R"(Needy needs the setting "key")"},
	    {"above the range", R"({"name": "A", "components": [{"Gauge": {"level": 11}}]})",
	     "test.json:/objects/0/components/0/Gauge/level", "A", "Gauge.level: 11 is out of range"},
	    {"below the range", R"({"name": "A", "components": [{"Gauge": {"level": -1}}]})",
	     "test.json:/objects/0/components/0/Gauge/level", "A", "Gauge.level: -1 is out of range"},
	    {"wrong kind of value", R"({"name": "A", "components": [{"Gauge": {"level": "high"}}]})",
	     "test.json:/objects/0/components/0/Gauge/level", "A", R"(expected a whole number, got "high")"},
	    {"reference to an object without the component",
	     (lamp + R"({"name": "A", "components": [{"Gauge": {"label": "Shelf/Lamp"}}]})"),
	     "test.json:/objects/1/components/0/Gauge/label", "A", R"(object "Shelf/Lamp" has no Label)"},
	    {"duplicate children", R"({"name": "Shelf", "children": [{"name": "Lamp"}, {"name": "Lamp"}]})",
	     "test.json:/objects/0/children/1", "Shelf/Lamp", R"(two children are named "Lamp")"},
	    {"duplicate roots", R"({"name": "Lamp"}, {"name": "Lamp"})", "test.json:/objects/1", "Lamp",
	     R"(two root objects are named "Lamp")"},
	    {"saved-key names twice in the scene",
	     R"({"name": "Plot", "components": [{"Keyed": {}}]},
			   {"name": "Field", "children": [{"name": "Plot", "components": [{"Keyed": {}}]}]})",
	     "test.json:/objects/1/children/0", "Field/Plot",
	     R"(forms saved keys (Keyed) and is also the name of "Plot")"},
	    {"unknown operation in a button call",
	     R"({"name": "A", "components": [{"Gauge": {}}]},
			   {"name": "Go", "components": [{"Button": {"onClick": [{"target": "A", "call": "Gauge.rest"}]}}]})",
	     "test.json:/objects/1/components/0/Button/onClick", "Go",
	     R"("Gauge" has no operation "rest" (did you mean "reset"?))"},
	    {"unknown component in a button call",
	     R"({"name": "A", "components": [{"Gauge": {}}]},
			   {"name": "Go", "components": [{"Button": {"onClick": [{"target": "A", "call": "Guage.reset"}]}}]})",
	     "test.json:/objects/1/components/0/Button/onClick", "Go",
	     R"(no component type "Guage" (did you mean "Gauge"?))"},
	    {"button call to an object without the component",
	     R"({"name": "A"}, {"name": "Go", "components": [{"Button": {"onClick": [{"target": "A", "call": "Gauge.reset"}]}}]})",
	     "test.json:/objects/1/components/0/Button/onClick", "Go", R"(object "A" has no Gauge to call)"},
	    {"button call with arguments the operation does not take",
	     R"({"name": "A", "components": [{"Gauge": {}}]},
			   {"name": "Go", "components": [{"Button": {"onClick": [{"target": "A", "call": "Gauge.reset", "args": [1]}]}}]})",
	     "test.json:/objects/1/components/0/Button/onClick", "Go", R"("reset" takes 0 argument(s), got 1)"},
	    {"an error inside a template names the template file", R"({"template": "Broken", "name": "Box"})",
	     "templates/Broken.json:/components/0/Gauge/levle", "Box", R"(Gauge has no setting "levle")"},
	    {"a whole number beyond int", R"({"name": "A", "components": [{"Gauge": {"level": 1e20}}]})",
	     "test.json:/objects/0/components/0/Gauge/level", "A",
	     "1e+20 is beyond the range of whole numbers (-2147483648 to 2147483647)"},
	    {"a whole number beyond 64 bits",
	     R"({"name": "A", "components": [{"Gauge": {"level": 18446744073709551615}}]})",
	     "test.json:/objects/0/components/0/Gauge/level", "A",
	     "1.84467e+19 is beyond the range of whole numbers"},
	    {"a number beyond float", R"({"name": "A", "components": [{"Gauge": {"weight": -1e300}}]})",
	     "test.json:/objects/0/components/0/Gauge/weight", "A", "-1e+300 is beyond the range of numbers"},
	    {"a number in a list beyond float",
	     R"({"name": "A", "components": [{"Label": {"color": [1, 1, 1e39]}}]})",
	     "test.json:/objects/0/components/0/Label/color", "A",
	     "element 2: 1e+39 is beyond the range of numbers"},
	    {"the largest 64-bit number for a text",
	     R"({"name": "A", "components": [{"Label": {"text": 9223372036854775807}}]})",
	     "test.json:/objects/0/components/0/Label/text", "A", "expected a text, got 9.22337e+18"},
	    {"a position outside the world", R"({"name": "A", "position": [0, 1e300]})",
	     "test.json:/objects/0/position/1", "A", R"("position" 1e+300 is beyond the world (at most 100000)"},
	    {"a rotation beyond a hundred turns", R"({"name": "A", "rotation": 1e39})",
	     "test.json:/objects/0/rotation", "A",
	     R"("rotation" 1e+39 is beyond the limit (at most 36000 degrees)"},
	    {"a scale beyond the limit",
	     R"({"name": "A", "scale": [1e38, 1], "components": [{"BoxCollider": {}}]})",
	     "test.json:/objects/0/scale/0", "A", R"("scale" 1e+38 is beyond the limit (at most 10000)"},
	    {"a template that copies itself", R"({"template": "Mirror"})",
	     "templates/Mirror.json:/children/0/template",
	     "Mirror/Mirror/Mirror/Mirror/Mirror/Mirror/Mirror/Mirror/Mirror/Mirror/Mirror/Mirror/Mirror/Mirror/"
	     "Mirror/Mirror/A",
	     R"(templates nest more than 16 deep copying "Mirror" (does it include itself?))"},
	    {"templates that multiply", R"({"template": "Fan0"})", "templates/Crate.json:", "Fan/Fan/Fan/Fan/Fan",
	     R"(one load builds at most 20000 objects (reached copying template "Crate"))"},
	};
	for(const ErrorCase &c : cases) {
		SCOPED_TRACE(c.what);
		const std::vector<std::string> errors = errorsOf(c.objects);
		// One mistake must give one error, with no follow-ups; for Mirror this also shows that the
		// load stopped at the first copy too deep. The check has to be fatal because errors[0] is
		// read next, so a failure here also skips the remaining rows.
		ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
		// For the first row this gives: test.json:/objects/0/components/0/Guage: object "A": and
		// then the message. An error at the root of a file has an empty pointer, so the Fan0 row
		// has two colons after Crate.json.
		const std::string prefix = std::string(c.where) + ": object \"" + c.object + "\": ";
		EXPECT_EQ(errors[0].substr(0, prefix.size()), prefix) << errors[0];
		EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
		EXPECT_EQ(engine().scene(), nullptr) << "a scene with errors does not start";
	}
}

TEST_F(LoadErrors, EveryErrorIsCollected)
{
	// Four mistakes in two objects: an unknown type, then an unknown setting and a value out of
	// range in the same component, then a missing setting. None of them may hide a later one, and
	// the checks below rely on this order.
	const std::vector<std::string> errors = errorsOf(
	    R"({"name": "A", "components": [{"Guage": {}}, {"Gauge": {"levle": 1, "level": 12}}]},
		   {"name": "B", "components": [{"Needy": {}}]})");
	ASSERT_EQ(errors.size(), 4u) << ::testing::PrintToString(errors);
	EXPECT_NE(errors[0].find("no component type \"Guage\""), std::string::npos) << errors[0];
	EXPECT_NE(errors[1].find("no setting \"levle\""), std::string::npos) << errors[1];
	EXPECT_NE(errors[2].find("12 is out of range"), std::string::npos) << errors[2];
	EXPECT_NE(errors[3].find("object \"B\": Needy needs the setting \"key\""), std::string::npos)
	    << errors[3];
}

TEST_F(LoadErrors, AGoodSceneHasNone)
{
	// Shows the accepted form of much that fails above: a level at its upper limit, a label
	// reference to an object that does have a Label, a call without arguments and a single Keyed
	// object. A check that grows too strict fails here.
	EXPECT_EQ(errorsOf(R"({"name": "Shelf", "children": [{"name": "Lamp", "components": [{"Label": {}}]}]},
		{"name": "A", "components": [{"Gauge": {"level": 10, "target": "Shelf", "label": "Shelf/Lamp", "spawn": "Crate"}},
			{"Needy": {"key": "k"}}, {"Keyed": {}}]},
		{"name": "Go", "components": [{"Button": {"onClick": [{"target": "A", "call": "Gauge.reset"}]}}]},
		{"template": "Crate", "name": "Box"})"),
	          std::vector<std::string>{});
	ASSERT_NE(engine().scene(), nullptr);
	EXPECT_EQ(component<Gauge>("A")->level, 10);
}

TEST_F(LoadErrors, ASecondTypeUnderATakenNameIsRefused)
{
	try {
		// Needy is already registered under its own name; what clashes is the name "Gauge",
		// whatever type comes with it.
		registry().add<Needy>("Gauge");
		FAIL() << "a second \"Gauge\" was accepted";
	} catch(const std::logic_error &e) {
		EXPECT_STREQ(e.what(), "the component type \"Gauge\" is registered twice");
	}
	// The first registration stands, and scene data still gets it.
	EXPECT_TRUE(errorsOf(R"({"name": "A", "components": [{"Gauge": {"level": 3}}]})").empty());
	// A set drops repeats, so equal sizes mean that no name is listed twice. A refused
	// registration that had still added its name to the list would show up here.
	const std::vector<std::string> names = registry().names();
	EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

// Problems found while the game runs have one form: the component's type, its object's path, what is wrong.
TEST_F(LoadErrors, RunTimeWarningsNameTheComponentTypeAndTheObjectPath)
{
	// The capture must exist before the load to catch whatever is logged from then on. The whole
	// list is compared at the end, so an unexpected extra line fails the test as well.
	LogCapture log;
	load(R"({"name": "Yard", "objects": [{"name": "Shed", "children": [
		{"name": "Bell", "components": [{"AudioSource": {}}]},
		{"name": "Lamp", "components": [{"Label": {}}, {"OnoOff": {"component": "Lable"}}]}]}]})");
	step(1);
	// Called only after the step, so its warning comes second, behind the one from OnoOff. That
	// misspelt type name does not stop the load; it is reported as a warning and the scene runs
	// on.
	component<engine::AudioSource>("Shed/Bell")->play();
	EXPECT_EQ(log.lines, (Lines{R"(OnoOff on "Shed/Lamp": no component type "Lable" (did you mean "Label"?))",
	                            R"(AudioSource on "Shed/Bell": play() without a clip)"}));
}

TEST(DidYouMean, SuggestsTheClosestNameOrNone)
{
	const std::vector<std::string> names{"Image", "Gauge", "Label", "position"};
	// "Guage" is two replaced letters away from both "Gauge" and "Image", and only counting a swap
	// of neighbours as one edit decides for "Gauge". The limit grows with length but has a ceiling
	// here: "Imagexy" is two edits away and still matches, "Imagexyz" is three away and does not.
	// "Laaeel" also needs two, one letter replaced and one removed.
	const std::pair<const char *, const char *> cases[] = {
	    {"Guage", "Gauge"},      // two letters swapped (as close as "Image" by plain edit count)
	    {"gauge", "Gauge"},      // letter case
	    {"Gaug", "Gauge"},       // a letter missing
	    {"postion", "position"}, // a letter missing in a longer name
	    {"Lamp", ""},            // nothing close
	    {"Scarecrow", ""},
	    {"Imagexy", "Image"}, // as far as a name of its length may be
	    {"Imagexyz", ""},     // one edit too far
	    {"Lbael", "Label"},   // a swap counted as one edit even when the count stops early
	    {"Laaeel", "Label"},  // letters repeated: each counted once against the name
	    {"egamI", ""},        // the same letters, too far apart in order
	};
	for(const auto &[wrong, want] : cases)
		EXPECT_EQ(engine::closestName(wrong, names), want) << wrong;
}

} // namespace
} // namespace enginetest
