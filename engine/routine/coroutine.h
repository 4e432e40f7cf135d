#pragma once
// The coroutine library under one name: the standard header, or the experimental one of older libc++
// (the WebAssembly toolchain's), which has the same types in std::experimental.

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
} // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
} // namespace engine::coro
#endif
