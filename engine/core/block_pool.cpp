/*
 * Serves small requests from size classes: a block given back first, then the rest of the newest
 * chunk, then a new chunk. Both calls work out the class from the size, so release needs the size
 * that allocate was given.
 */
#include "engine/core/block_pool.h"

#include <algorithm>
#include <new>

namespace engine {

namespace {

// Bytes a chunk holds at least; a chunk holds at least this many blocks.
constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr std::size_t kChunkBlocks = 16;

} // namespace

void *BlockPool::allocate(std::size_t size)
{
	if(size == 0 || size > kLargest)
		return ::operator new(size);
	// Rounds up to a class: size 17 gives (17 + 15) / 16 - 1 = 1, whose blocks are 32 bytes.
	const std::size_t index = (size + kGrain - 1) / kGrain - 1;
	const std::size_t block = (index + 1) * kGrain;
	std::lock_guard lock(mutex_);
	SizeClass &c = classes_[index];
	if(FreeBlock *f = c.free) {
		c.free = f->next;
		return f;
	}
	if(c.next == c.end) {
		const std::size_t blocks = std::max(kChunkBlocks, kChunkBytes / block);
		chunks_.push_back(std::unique_ptr<std::byte[]>(new std::byte[blocks * block]));
		c.next = chunks_.back().get();
		c.end = c.next + blocks * block;
	}
	void *out = c.next;
	c.next += block;
	return out;
}

void BlockPool::release(void *block, std::size_t size) noexcept
{
	if(!block)
		return;
	if(size == 0 || size > kLargest) {
		::operator delete(block);
		return;
	}
	std::lock_guard lock(mutex_);
	SizeClass &c = classes_[(size + kGrain - 1) / kGrain - 1];
	// The link is stored in the freed block itself, so the list needs no memory of its own.
	c.free = new(block) FreeBlock{c.free};
}

BlockPool &BlockPool::shared()
{
	static BlockPool *pool = new BlockPool;
	return *pool;
}

} // namespace engine
