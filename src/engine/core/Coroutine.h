#pragma once

// The coroutine library under one name for every standard library the engine is built with.
// libc++ 14 (emscripten 3.1's) has it only as <experimental/coroutine>; its compiler still takes
// those types, with a deprecation warning the web build turns off.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
#endif

namespace eng::coro {

#if __has_include(<coroutine>)
using std::coroutine_handle;
using std::suspend_always;
#else
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
#endif

}  // namespace eng::coro
