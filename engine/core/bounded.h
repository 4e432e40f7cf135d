#pragma once
// The one way a saved value becomes a list index: stat tables clamp, looks stay unchanged.

#include <cstddef>
#include <vector>

namespace engine {

// Index clamped into [0, size-1]; size must be non-zero.
inline std::size_t clampIndex(long long index, std::size_t size)
{
	if(index < 0)
		return 0;
	if(static_cast<std::size_t>(index) >= size)
		return size - 1;
	return static_cast<std::size_t>(index);
}

// A stat table entry: the nearest valid entry for an out-of-range index, or fallback if empty.
template <class T>
T statAt(const std::vector<T> &table, long long index, T fallback = T{})
{
	if(table.empty())
		return fallback;
	return table[clampIndex(index, table.size())];
}

// A look or colour entry: nullptr when the index is out of range, so the caller leaves things as they are.
template <class T>
const T *entryAt(const std::vector<T> &list, long long index)
{
	if(index < 0 || static_cast<std::size_t>(index) >= list.size())
		return nullptr;
	return &list[static_cast<std::size_t>(index)];
}

} // namespace engine
