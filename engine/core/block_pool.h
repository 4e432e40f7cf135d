#pragma once
// BlockPool: memory for many small objects (scene objects and their components) cut from large chunks by
// size, so objects of one class lie side by side in memory, and a scene torn down and built again reuses
// the same blocks instead of going back to the general allocator.

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class BlockPool {
public:
	// Block sizes are multiples of this, and blocks are aligned to it.
	static constexpr std::size_t kGrain = 16;
	// Anything larger comes from the general allocator.
	static constexpr std::size_t kLargest = 1024;

	BlockPool() = default;
	BlockPool(const BlockPool &) = delete;
	BlockPool &operator=(const BlockPool &) = delete;

	// A block of at least `size` bytes; throws std::bad_alloc as operator new does.
	void *allocate(std::size_t size);
	// Takes back a block that allocate gave for the same size.
	void release(void *block, std::size_t size) noexcept;

	// The pool scene objects and components live in. It is never freed, so what is freed late at exit
	// still finds it.
	static BlockPool &shared();

private:
	struct FreeBlock {
		FreeBlock *next; // the block given back before this one
	};
	struct SizeClass {
		FreeBlock *free = nullptr; // blocks given back, the last first
		std::byte *next = nullptr; // the untouched rest of this size's newest chunk
		std::byte *end = nullptr;  // where that chunk ends
	};

	std::mutex mutex_;                                 // allocate and release may come from any thread
	SizeClass classes_[kLargest / kGrain];             // by block size / kGrain - 1
	std::vector<std::unique_ptr<std::byte[]>> chunks_; // every chunk cut so far
};

} // namespace engine
