// Destroying objects, handles that outlive them, and template copies.

#include "probe.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace enginetest {
namespace {

using ::testing::UnorderedElementsAre;
using Destroy = EngineTest;
using Handles = EngineTest;
using Templates = EngineTest;

// Drives a small scene of probes through destruction, handle lookup and template copying, and
// reads the results from a journal of the hooks that ran. Destruction has two stages: lookups and
// handles lose the object at once, while its memory and components go at a flush during the next
// step, so the tests step between the two. Handles must return null after that, even when a new
// object takes the same slot. Copies of a template must each resolve references among their own
// children.
constexpr const char *kYard = R"({"name": "Yard", "objects": [
	{"name": "A", "components": [{"Probe": {}}]},
	{"name": "B", "components": [{"Probe": {}}], "children": [{"name": "C", "components": [{"Probe": {}}]}]}]})";

TEST_F(Destroy, MarksAtOnceAndFreesAtTheFlush)
{
	load(kYard);
	step(1);
	engine::GameObject *b = object("B");
	const engine::ObjectRef refB = engine::refTo(b);
	// Both handles are taken before the destroy, because a lookup by path finds nothing
	// afterwards. This one points into the subtree, to show that destroying B also cuts off its
	// child.
	const engine::Ref<Probe> refC(object("B/C")->id());
	const std::size_t before = scene().componentCount();
	journal().clear();

	b->destroy();
	EXPECT_THAT(journal(), UnorderedElementsAre("B.hidden", "C.hidden"));
	EXPECT_EQ(refB.get(), nullptr);
	EXPECT_EQ(refC.get(), nullptr) << "the subtree goes with it";
	EXPECT_EQ(object("B"), nullptr);
	EXPECT_TRUE(b->destroyed()) << "still in memory until the flush";
	b->destroy(); // twice is harmless
	EXPECT_EQ(scene().componentCount(), before);

	journal().clear();
	step(1);
	EXPECT_THAT(seen({"destroy"}), UnorderedElementsAre("B.destroy", "C.destroy"));
	// The hidden lines of B and C were already written inside destroy(), before the journal was
	// cleared, so one here would mean that the flush hides them a second time.
	EXPECT_THAT(seen({"tick", "late", "physics", "hidden"}), ::testing::Each(::testing::StartsWith("A.")));
	EXPECT_EQ(scene().componentCount(), before - 2);
	step(2);
	EXPECT_EQ(countOf("B.destroy"), 1);
}

TEST_F(Destroy, AnObjectDestroyedDuringTheFrameGetsNoLaterHook)
{
	load(kYard);
	step(1);
	// A comes before B in the pass, so B and its child C are destroyed before their own tick is
	// due, and they must miss both tick and late in that same frame.
	probe("A")->atTick = [this] { object("B")->destroy(); };
	journal().clear();
	step(1);
	EXPECT_THAT(seen({"tick", "late"}), ::testing::ElementsAre("A.tick", "A.late"));
}

// A hundred probes, so the passes' flags span two words; the flush that frees some moves the rest down.
TEST_F(Destroy, PassesKeepOrderAndFlagsWhenTheFlushFreesComponents)
{
	std::string json = R"({"name": "Crowd", "objects": [)";
	for(int i = 0; i < 100; ++i)
		json += std::string(i ? "," : "") + R"({"name": "P)" + std::to_string(i) +
		        R"(", "components": [{"Probe": {}}]})";
	load(json + "]}");
	step(1);
	auto name = [](int i) { return "P" + std::to_string(i); };
	// Freeing one component in the first 64 and two beyond makes flags cross the word border: with
	// 3 and 64 gone, P65 moves from place 65 to 63.
	for(int i : {3, 64, 70})
		object(name(i))->destroy();
	for(int i : {2, 40})
		object(name(i))->setActive(false); // begun, then hidden
	step(1);

	// A hook shows and hides others: the later ones follow at once, the earlier ones from the next frame.
	probe("P5")->atTick = [&] {
		// P6 and P90 come after P5, so they lose their tick in this very frame. Of the two shown
		// again, P40 is still ahead and ticks now, while P2 has been passed and waits, which is
		// why only the first expected list skips 2.
		for(int i : {6, 90})
			object(name(i))->setActive(false);
		for(int i : {2, 40})
			object(name(i))->setActive(true);
	};
	auto ticks = [&](std::initializer_list<int> skipped) {
		Lines out;
		for(int i = 0; i < 100; ++i)
			if(std::find(skipped.begin(), skipped.end(), i) == skipped.end())
				out.push_back(name(i) + ".tick");
		return out;
	};
	journal().clear();
	step(1);
	EXPECT_EQ(seen({"tick"}), ticks({2, 3, 6, 64, 70, 90}));
	journal().clear();
	step(1);
	EXPECT_EQ(seen({"tick"}), ticks({3, 6, 64, 70, 90}));
}

TEST_F(Handles, ResolveNullOnceTheObjectIsGone)
{
	load(kYard);
	const engine::ObjectRef refA = engine::refTo(object("A"));
	const engine::Ref<Probe> probeA(object("A")->id());
	ASSERT_EQ(refA.get(), object("A"));
	ASSERT_EQ(probeA.get(), probe("A"));

	// The slot is reused by a new object: the old handle must not see it.
	object("A")->destroy();
	// The step runs the flush that frees the slot; without it the new object could not take the
	// old index.
	step(1);
	engine::GameObject *fresh = scene().create("Fresh");
	fresh->add<Probe>();
	ASSERT_EQ(fresh->id().index, refA.id().index) << "the case needs the slot reused";
	EXPECT_EQ(refA.get(), nullptr);
	EXPECT_EQ(probeA.get(), nullptr);
	EXPECT_EQ(engine::refTo(fresh).get(), fresh);
}

TEST_F(Handles, ResolveNullOnceTheirSceneIsReplaced)
{
	load(kYard);
	const engine::ObjectRef refA = engine::refTo(object("A"));
	const engine::Ref<Probe> probeA(object("A")->id());
	load(R"({"name": "Yard2", "objects": [{"name": "A", "components": [{"Probe": {}}]}]})");
	ASSERT_NE(object("A"), nullptr);
	ASSERT_EQ(object("A")->id().index, refA.id().index) << "same slot in the new scene";
	EXPECT_EQ(refA.get(), nullptr);
	EXPECT_EQ(probeA.get(), nullptr);
}

constexpr const char *kCrate = R"({"name": "Crate", "components": [{"Probe": {"other": "Lid"}}],
	"children": [{"name": "Lid", "position": [0, 1]}]})";

void expectNear(engine::Vec3 got, engine::Vec3 want)
{
	EXPECT_NEAR(got.x, want.x, 1e-4);
	EXPECT_NEAR(got.y, want.y, 1e-4);
	EXPECT_NEAR(got.z, want.z, 1e-4);
}

TEST_F(Templates, CopiesAreNamedPlacedAndReferToTheirOwnParts)
{
	addTemplate("Crate", kCrate);
	load(R"({"name": "Barn", "objects": [{"name": "Shelf", "position": [10, 0, 1], "rotation": 90}]})");
	const engine::TemplateRef crate{"Crate", content().findTemplate("Crate")};

	engine::GameObject *first = scene().instantiate(crate, {3, 4, 0});
	// Position and rotation are world values even under a parent. Shelf is itself turned by 90, so
	// treating 45 as local would end at 135.
	engine::GameObject *second = scene().instantiate(crate, {5, 5, 2}, 45, object("Shelf"), "Crate 2");
	engine::GameObject *third = scene().instantiate(crate, {0, 0, 0});
	ASSERT_TRUE(first && second && third);

	EXPECT_EQ(first->name, "Crate") << "the template root's name";
	EXPECT_EQ(third->name, "Crate");
	EXPECT_EQ(second->path(), "Shelf/Crate 2");
	expectNear(first->worldPosition(), {3, 4, 0});
	// The Lid sits one unit above its crate, so (3, 4) plus (0, 1) gives (3, 5).
	expectNear(first->child("Lid")->worldPosition(), {3, 5, 0});
	expectNear(second->worldPosition(), {5, 5, 2});
	EXPECT_NEAR(second->worldRotation(), 45, 1e-4);
	EXPECT_EQ(first->get<Probe>()->other.get(), first->child("Lid"));
	EXPECT_EQ(second->get<Probe>()->other.get(), second->child("Lid"));
	EXPECT_EQ(third->get<Probe>()->other.get(), third->child("Lid"));
}

TEST_F(Templates, SceneDataPlacesCopiesWithOverrides)
{
	addTemplate("Crate", kCrate);
	// The root object named Lid is a decoy: a reference resolved from the scene's root instead of
	// from the copy would find it.
	load(R"({"name": "Barn", "objects": [
		{"template": "Crate", "name": "Left", "position": [1, 2], "components": [{"Probe": {"count": 4}}]},
		{"template": "Crate"},
		{"name": "Lid"}]})");
	engine::GameObject *left = object("Left");
	ASSERT_NE(left, nullptr);
	EXPECT_EQ(left->getAll<Probe>().size(), 1u) << "an override changes the template's component";
	EXPECT_EQ(left->get<Probe>()->count, 4);
	EXPECT_EQ(left->get<Probe>()->other.get(), object("Left/Lid")) << "not the scene's own Lid";
	expectNear(left->worldPosition(), {1, 2, 0});
	ASSERT_NE(object("Crate"), nullptr);
	EXPECT_EQ(object("Crate")->get<Probe>()->other.get(), object("Crate/Lid"));
}

} // namespace
} // namespace enginetest
