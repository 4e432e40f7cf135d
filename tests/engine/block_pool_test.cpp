// The block pool scene objects and components are made in.

#include "engine/core/block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace enginetest {
namespace {

using engine::BlockPool;

std::uintptr_t address(const void *p)
{
	return reinterpret_cast<std::uintptr_t>(p);
}

TEST(BlockPool, BlocksOfASizeLieSideBySideAndAreReusedLastFirst)
{
	BlockPool pool;
	// 40 bytes take a 48-byte block; the first blocks of a fresh pool follow one another.
	void *a = pool.allocate(40), *b = pool.allocate(40), *c = pool.allocate(33);
	EXPECT_EQ(address(b) - address(a), 48u);
	EXPECT_EQ(address(c) - address(b), 48u) << "33 bytes share the 48-byte size";
	for(void *p : {a, b, c})
		EXPECT_EQ(address(p) % BlockPool::kGrain, 0u);
	void *other = pool.allocate(8); // another size, from a chunk of its own
	pool.release(b, 40);
	pool.release(a, 40);
	EXPECT_EQ(pool.allocate(48), a) << "the last block given back is the next handed out";
	EXPECT_EQ(pool.allocate(40), b);
	EXPECT_NE(pool.allocate(40), c);
	pool.release(other, 8);
}

TEST(BlockPool, ManyChunksOfBlocksNeverOverlapAndLargeSizesPassThrough)
{
	BlockPool pool;
	constexpr std::size_t kSize = 200;
	std::vector<unsigned char *> blocks;
	for(int i = 0; i < 2000; ++i) { // several chunks
		blocks.push_back(static_cast<unsigned char *>(pool.allocate(kSize)));
		std::memset(blocks.back(), i & 0xff, kSize);
	}
	std::set<unsigned char *> distinct(blocks.begin(), blocks.end());
	EXPECT_EQ(distinct.size(), blocks.size());
	for(std::size_t i = 0; i < blocks.size(); ++i)
		ASSERT_TRUE(blocks[i][0] == (i & 0xff) && blocks[i][kSize - 1] == (i & 0xff)) << "block " << i;
	for(unsigned char *p : blocks)
		pool.release(p, kSize);
	void *big = pool.allocate(BlockPool::kLargest + 1);
	std::memset(big, 1, BlockPool::kLargest + 1);
	pool.release(big, BlockPool::kLargest + 1);
	pool.release(nullptr, 16);
}

} // namespace
} // namespace enginetest
