// The C++20 coroutine types, for every standard library we build with. The web toolchain's
// library (libc++ 14) still ships them as <experimental/coroutine>, and its compiler accepts them
// from there; they are named into std so that the engine spells them the standard way.
#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
