#pragma once
// The coroutine library names the engine uses, from <coroutine> where the C++ library has
// it and from the older <experimental/coroutine> (same types, other namespace) where it
// does not, as in the browser toolchain's library.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
