// The order of hooks within a frame and when onCreate, onShown, onHidden and onBegin run.

#include "engine/scene/registry.h"
#include "probe.h"

#include <functional>

namespace enginetest {
namespace {

using FrameOrder = EngineTest;
using Lifecycle = EngineTest;

TEST_F(FrameOrder, HooksRunInTheDocumentedOrder)
{
	// Only A is animated, tappable and has a routine, so the lists below show where those steps
	// fall between the hooks that both objects get.
	load(R"({"name": "Order", "objects": [
		{"name": "A", "components": [{"Probe": {"animated": true, "tappable": true, "startOnBegin": "routine"}}]},
		{"name": "B", "components": [{"Probe": {}}]}]})");
	// Loading creates all objects before it shows the first one, so an onShown can rely on the
	// others having been created.
	EXPECT_EQ(journal(), (Lines{"A.create", "B.create", "A.shown", "B.shown"}));
	// The picker answers A for any position, so the pointer press queued below lands on A wherever
	// it is.
	engine().worldPicker = [this](engine::Vec2) { return object("A"); };

	// Frames of exactly one physics step each.
	journal().clear();
	engine().frame(0.02);
	EXPECT_EQ(journal(), (Lines{"A.begin", "A.routine", "B.begin", "A.physics", "B.physics", "A.tick",
	                            "B.tick", "A.animate", "A.late", "B.late"}))
	    << "first frame: onBegin first; a routine runs to its first wait at start and is not resumed again";

	journal().clear();
	engine().queuePointer({engine::PointerEvent::Kind::Down, 1, {640, 360}});
	engine().frame(0.02);
	// From the second frame on, the routine resumes after the ticks and before the animation, and
	// the queued press is delivered between physics and the ticks.
	EXPECT_EQ(journal(), (Lines{"A.physics", "B.physics", "A.tap", "A.tick", "B.tick", "A.routine",
	                            "A.animate", "A.late", "B.late"}));

	// The journal is cleared after destroy(), so B.destroy in the next list was logged during the
	// frame. B gets no other hook in that frame.
	object("B")->destroy();
	journal().clear();
	engine().frame(0.02);
	EXPECT_EQ(journal(), (Lines{"A.physics", "A.tick", "A.routine", "A.animate", "A.late", "B.destroy"}))
	    << "the flush frees destroyed objects after onLateTick";
}

TEST_F(Lifecycle, InstantiateHandsBackACreatedCopy)
{
	addTemplate("Crate", R"({"name": "Crate", "components": [{"Probe": {"count": 1}}]})");
	load(R"({"name": "Yard", "objects": [{"name": "Ground"}]})");
	// The reference pairs the name with the template found under it, so the template has to be
	// added before this line.
	const engine::TemplateRef crate{"Crate", content().findTemplate("Crate")};
	ASSERT_TRUE(crate);

	engine::GameObject *copy = scene().instantiate(crate, {1, 2, 0});
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(journal(), (Lines{"Crate.create", "Crate.shown"}));
	// The template says 1. Reading 7 in onBegin proves that it runs after the creator's code,
	// while onCreate and onShown have already run inside instantiate().
	copy->get<Probe>()->count = 7; // the creator sets fields at once
	step(1);
	EXPECT_EQ(copy->get<Probe>()->countAtBegin, 7);
	EXPECT_EQ(countOf("Crate.begin"), 1);

	// A component added to a live object is created and shown before add() returns.
	journal().clear();
	// Ground is already live, so the two hooks follow at once, and no frame is stepped before the
	// check.
	object("Ground")->add<Probe>();
	EXPECT_EQ(journal(), (Lines{"Ground.create", "Ground.shown"}));
}

struct HierarchyCase {
	const char *what;             // the change
	std::function<void()> setup;  // before the journal is cleared
	std::function<void()> change; // what the test does
	Lines expected;               // onShown/onHidden calls, at once
};

TEST_F(Lifecycle, ShownAndHiddenFollowTheHierarchyAtOnce)
{
	// Off has no Probe and so logs nothing itself; it serves only as an inactive parent to move
	// Child under.
	const char *scene = R"({"name": "Tree", "objects": [
		{"name": "Parent", "components": [{"Probe": {}}], "children": [
			{"name": "Child", "components": [{"Probe": {}}]}]},
		{"name": "Off", "active": false}]})";
	// Paths are looked up when a case runs, not when the table is built. No scene is loaded yet at
	// that point, and each case loads a new one, so a stored pointer wouldn't do.
	auto obj = [this](const char *path) { return object(path); };
	const HierarchyCase cases[] = {
	    {"child off", [] {}, [&] { obj("Parent/Child")->setActive(false); }, {"Child.hidden"}},
	    {"parent off hides the child too",
	     [] {},
	     [&] { obj("Parent")->setActive(false); },
	     {"Parent.hidden", "Child.hidden"}},
	    {"parent back shows both",
	     [&] { obj("Parent")->setActive(false); },
	     [&] { obj("Parent")->setActive(true); },
	     {"Parent.shown", "Child.shown"}},
	    {"parent back leaves an own-inactive child hidden",
	     [&] {
		     // Child is switched off by its own flag before its parent is. Showing the parent
		     // again leaves that flag alone, so only the parent reports being shown.
		     obj("Parent/Child")->setActive(false);
		     obj("Parent")->setActive(false);
	     },
	     [&] { obj("Parent")->setActive(true); },
	     {"Parent.shown"}},
	    {"same flag again does nothing", [] {}, [&] { obj("Parent")->setActive(true); }, {}},
	    {"component disabled",
	     [] {},
	     [&] { obj("Parent/Child")->get<Probe>()->setEnabled(false); },
	     {"Child.hidden"}},
	    {"component enabled again",
	     [&] { obj("Parent/Child")->get<Probe>()->setEnabled(false); },
	     [&] { obj("Parent/Child")->get<Probe>()->setEnabled(true); },
	     {"Child.shown"}},
	    {"disabled component stays quiet when its object goes",
	     [&] { obj("Parent/Child")->get<Probe>()->setEnabled(false); },
	     [&] { obj("Parent")->setActive(false); },
	     {"Parent.hidden"}},
	    {"moved under an inactive parent",
	     [] {},
	     [&] { obj("Parent/Child")->setParent(obj("Off")); },
	     {"Child.hidden"}},
	    {"moved out of an inactive parent",
	     [&] { obj("Parent")->setActive(false); },
	     [&] { obj("Parent/Child")->setParent(nullptr); },
	     {"Child.shown"}},
	};
	for(const HierarchyCase &c : cases) {
		SCOPED_TRACE(c.what);
		// A fresh scene for each case keeps the flags and parents changed by one from leaking into
		// the next.
		load(scene);
		step(1);
		c.setup();
		journal().clear();
		c.change();
		// No frame is stepped after the change, so a hook put off until the next frame would be
		// missing here.
		EXPECT_EQ(journal(), c.expected);
	}
}

TEST_F(Lifecycle, FindComponentFollowsShowingHidingAndDestroying)
{
	load(R"({"name": "Find", "objects": [
		{"name": "A", "components": [{"Probe": {}}]},
		{"name": "B", "components": [{"Probe": {}}]},
		{"name": "C", "components": [{"Probe": {}}]}]})");
	Probe *a = probe("A"), *b = probe("B"), *c = probe("C");
	// The argument says whether hidden objects count: false searches shown ones only, true
	// includes the hidden.
	auto shown = [this] { return scene().findComponent<Probe>(false); };
	auto any = [this] { return scene().findComponent<Probe>(true); };
	EXPECT_EQ(shown(), a);
	EXPECT_EQ(any(), a);
	object("A")->setActive(false);
	EXPECT_EQ(shown(), b) << "hiding changes what a search of shown objects finds";
	EXPECT_EQ(any(), a) << "but not a search that includes hidden ones";
	object("A")->destroy();
	EXPECT_EQ(any(), b) << "a destroyed object is no longer found";
	// This destroys only the component and leaves object B in place, unlike the line for A above.
	// Both vanish from the search without waiting for the flush at the end of the frame.
	b->destroy();
	EXPECT_EQ(any(), c) << "nor a destroyed component";
	EXPECT_EQ(shown(), c);
	object("C")->setActive(false);
	EXPECT_EQ(shown(), nullptr);
	EXPECT_EQ(any(), c);
}

TEST_F(Lifecycle, BeginRunsOnceOnTheFirstLiveFrame)
{
	// Four ways to start: live, inactive itself, inactive through its parent, and active with the
	// component disabled. Only the first may begin on the first frame.
	load(R"({"name": "Begin", "objects": [
		{"name": "Now", "components": [{"Probe": {}}]},
		{"name": "Later", "active": false, "components": [{"Probe": {}}]},
		{"name": "Shelf", "active": false, "children": [{"name": "Item", "components": [{"Probe": {}}]}]},
		{"name": "Off", "components": [{"Probe": {"enabled": false}}]}]})");
	EXPECT_FALSE(probe("Off")->enabled()) << "scene data may start a component switched off";

	step(1);
	EXPECT_EQ(seen({"begin"}), (Lines{"Now.begin"})) << "the scene's first frame begins what is live";

	step(3);
	object("Later")->setActive(true);
	object("Shelf")->setActive(true);
	EXPECT_EQ(seen({"begin"}), (Lines{"Now.begin"})) << "onBegin waits for the frame";
	step(1);
	EXPECT_EQ(seen({"begin"}), (Lines{"Now.begin", "Later.begin", "Item.begin"}));

	probe("Off")->setEnabled(true);
	step(1);
	EXPECT_EQ(countOf("Off.begin"), 1) << "a disabled component begins once enabled";

	// The frame stepped while each object is hidden makes it miss a real frame, so coming back is
	// a true second showing and could bring out a repeated onBegin.
	for(const char *path : {"Now", "Later", "Shelf"}) {
		object(path)->setActive(false);
		step(1);
		object(path)->setActive(true);
	}
	probe("Off")->setEnabled(false);
	step(1);
	probe("Off")->setEnabled(true);
	step(2);
	EXPECT_EQ(seen({"begin"}), (Lines{"Now.begin", "Later.begin", "Item.begin", "Off.begin"})) << "only once";
}

TEST_F(Lifecycle, DisablingStopsHooksButNotOperationsOrRoutines)
{
	load(R"({"name": "Quiet", "objects": [
		{"name": "A", "components": [{"Probe": {"startOnBegin": "beat"}}]}]})");
	step(1);
	Probe *a = probe("A");
	ASSERT_TRUE(a->routines().running("beat"));

	// Disabling comes before the clear, so the journal then holds only what the three frames add:
	// one beat each and no tick, physics or late entry.
	a->setEnabled(false);
	journal().clear();
	step(3);
	EXPECT_EQ(journal(), (Lines{"A.beat", "A.beat", "A.beat"})) << "no hooks, the routine goes on";
	// An operation called by name still reaches a disabled component; only its hooks are held
	// back.
	EXPECT_TRUE(callOperation(*object("A"), "poke"));
	EXPECT_EQ(a->pokes, 1);

	a->setEnabled(true);
	step(1);
	// The journal hasn't been cleared since the component was disabled, so a count of 1 also shows
	// that the three disabled frames brought no tick.
	EXPECT_EQ(countOf("A.tick"), 1);
}

TEST_F(Lifecycle, DeactivatingOrDestroyingTheObjectStopsItsRoutines)
{
	const char *scene = R"({"name": "Stop", "objects": [
		{"name": "Parent", "children": [{"name": "A", "components": [{"Probe": {"startOnBegin": "beat"}}]}]}]})";
	// Unlike disabling the component, each of these takes the whole object out of play, directly
	// or through its parent.
	const std::pair<const char *, std::function<void()>> cases[] = {
	    {"own object off", [this] { object("Parent/A")->setActive(false); }},
	    {"parent off", [this] { object("Parent")->setActive(false); }},
	    {"object destroyed", [this] { object("Parent/A")->destroy(); }},
	    {"parent destroyed", [this] { object("Parent")->destroy(); }},
	};
	for(const auto &[what, stop] : cases) {
		SCOPED_TRACE(what);
		load(scene);
		step(1);
		Probe *a = probe("Parent/A");
		ASSERT_TRUE(a->routines().running("beat"));
		stop();
		// The pointer is read before the next frame, since the flush at its end frees a destroyed
		// object and its components.
		EXPECT_FALSE(a->routines().running("beat"));
		journal().clear();
		step(2);
		// Whatever is left comes back; nothing restarts the routine.
		if(engine::GameObject *parent = object("Parent"))
			parent->setActive(true);
		// For a destroyed object the lookup gives null and this is skipped; in the two hiding
		// cases the object is made active again.
		if(engine::GameObject *o = object("Parent/A"))
			o->setActive(true);
		// onBegin has already run once for this component and doesn't run again, so startOnBegin
		// can't start the routine a second time. The count below covers both the frames spent
		// hidden and these.
		step(2);
		EXPECT_EQ(countOf("A.beat"), 0) << "a stopped routine stays stopped";
	}
}

} // namespace
} // namespace enginetest
