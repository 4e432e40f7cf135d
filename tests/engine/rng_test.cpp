// The run's random generator and the bounded lookups for saved indices.

#include "engine/core/bounded.h"
#include "engine/core/rng.h"
#include "probe.h"

#include <climits>
#include <cmath>
#include <map>

namespace enginetest {
namespace {

// The map is ordered, so its first and last keys are the lowest and highest values drawn. With a
// fixed seed the outcome is the same on each run, and 2000 draws over at most seven values leave
// practically no room for one to be missed by chance.
TEST(Rng, IntegerRangesIncludeBothEnds)
{
	const std::pair<int, int> cases[] = {{1, 6}, {-3, 3}, {0, 1}, {-10, -8}};
	engine::Rng rng(7);
	for(const auto &[lo, hi] : cases) {
		SCOPED_TRACE(std::to_string(lo) + ".." + std::to_string(hi));
		std::map<int, int> seen;
		for(int i = 0; i < 2000; ++i)
			++seen[rng.range(lo, hi)];
		EXPECT_EQ(seen.begin()->first, lo);
		EXPECT_EQ(seen.rbegin()->first, hi);
		// For -3..3 this wants 3 - (-3) + 1 = 7 distinct keys. Together with the two end checks
		// that rules out gaps as well as strays.
		EXPECT_EQ(seen.size(), static_cast<std::size_t>(hi - lo + 1)) << "every value comes up";
	}
	EXPECT_EQ(rng.range(5, 5), 5);
	EXPECT_EQ(rng.range(5, 2), 5) << "hi below lo gives lo";
}

TEST(Rng, FloatRangesStayInsideBothEnds)
{
	engine::Rng rng(3);
	// Two neighbouring floats: both ends must come up and nothing beyond them.
	const float lo = 1.0f, hi = std::nextafter(1.0f, 2.0f);
	int atLo = 0, atHi = 0;
	for(int i = 0; i < 4000; ++i) {
		// No float lies between lo and hi, so a draw within the bounds must equal one of them and
		// the two counters share all 4000 draws.
		const float v = rng.range(lo, hi);
		ASSERT_GE(v, lo);
		ASSERT_LE(v, hi);
		atLo += v == lo;
		atHi += v == hi;
	}
	EXPECT_GT(atLo, 0);
	EXPECT_GT(atHi, 0);
	for(int i = 0; i < 4000; ++i) {
		const float v = rng.range(-2.5f, 7.0f);
		ASSERT_GE(v, -2.5f);
		ASSERT_LE(v, 7.0f);
	}
	EXPECT_EQ(rng.range(2.5f, 2.5f), 2.5f);
}

TEST(Rng, TheSameSeedGivesTheSameSequence)
{
	engine::Rng a(42), b(42), c(43);
	bool differs = false;
	for(int i = 0; i < 100; ++i) {
		const int x = a.range(0, 1000000);
		EXPECT_EQ(x, b.range(0, 1000000));
		// The |= does not short-circuit, so c draws on each pass and stays level with a and b. Two
		// seeds may agree on single draws, so one difference in the hundred is enough.
		differs |= x != c.range(0, 1000000);
	}
	EXPECT_TRUE(differs);
}

using EngineRng = EngineTest;

TEST_F(EngineRng, ASceneLoadDoesNotReseed)
{
	load(R"({"name": "One", "objects": []})");
	// Seeding comes after the first load, so only the second load can disturb the sequence. The
	// separate generator is out of the engine's reach and shows what draws six to ten must be.
	engine().rng().seed(99);
	engine::Rng expected(99);
	for(int i = 0; i < 5; ++i)
		EXPECT_EQ(engine().rng().range(0, 1000000), expected.range(0, 1000000));
	load(R"({"name": "Two", "objects": []})");
	for(int i = 0; i < 5; ++i)
		EXPECT_EQ(engine().rng().range(0, 1000000), expected.range(0, 1000000)) << "the sequence goes on";
}

TEST(Bounded, StatTablesClampAndLooksRefuseBadIndices)
{
	const std::vector<int> table{10, 20, 30};
	// The extreme indices catch a narrowing to int: cut to 32 bits, LLONG_MAX becomes -1 and would
	// clamp to 10 instead of 30.
	const std::pair<long long, int> stats[] = {{-1, 10}, {0, 10},         {1, 20},        {2, 30},
	                                           {3, 30},  {LLONG_MAX, 30}, {LLONG_MIN, 10}};
	for(const auto &[index, want] : stats)
		EXPECT_EQ(engine::statAt(table, index), want) << index;
	EXPECT_EQ(engine::statAt(std::vector<int>{}, 0, -7), -7) << "an empty table gives the fallback";

	// Addresses are compared, not values, so entryAt must point into the table itself. LLONG_MIN
	// cut to 32 bits would be 0 and wrongly find the first entry.
	const std::pair<long long, const int *> looks[] = {{-1, nullptr},        {0, &table[0]},
	                                                   {2, &table[2]},       {3, nullptr},
	                                                   {LLONG_MAX, nullptr}, {LLONG_MIN, nullptr}};
	for(const auto &[index, want] : looks)
		EXPECT_EQ(engine::entryAt(table, index), want) << index;
	EXPECT_EQ(engine::entryAt(std::vector<int>{}, 0), nullptr);
}

} // namespace
} // namespace enginetest
