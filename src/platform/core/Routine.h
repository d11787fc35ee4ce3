// Routines: C++20 coroutines that a component starts and the engine resumes at one fixed point of
// the frame. A routine belongs to its component and is destroyed with it, so it can never be
// resumed after its owner is gone.
//
//   Routine ShowStars(int star) {
//     co_await seconds(0.5f);
//     ...
//   }
//   startRoutine(ShowStars(0));
#pragma once
#include "platform/core/Coroutine.h"
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace hb::platform {

// What a suspended routine waits for. Seconds holds the duration until the runner turns it
// into an absolute time when the routine suspends.
struct RoutineWait {
  enum class Kind { None, NextFrame, Seconds, EndOfFrame, Until, DecorationFrame };
  Kind kind = Kind::None;
  double seconds = 0;
  std::function<bool()> condition;
  // False for a wait that only watches the frames that happen anyway: it never asks for one.
  bool asksForFrame = true;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { reset(); handle_ = std::exchange(o.handle_, {}); }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  Handle release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_{};
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resume on the next frame.
inline detail::WaitAwaiter nextFrame() { return {{RoutineWait::Kind::NextFrame, 0, {}}}; }
// Resume on the first frame whose time is at or after now + s.
inline detail::WaitAwaiter seconds(float s) { return {{RoutineWait::Kind::Seconds, s, {}}}; }
// Resume on the next frame of the decoration clock (see DecorationClock): for a routine that only
// decorates, which then moves at decoration's pace and rests with it.
inline detail::WaitAwaiter decorationFrame() { return {{RoutineWait::Kind::DecorationFrame, 0, {}}}; }
// Resume after this frame has been rendered.
inline detail::WaitAwaiter endOfFrame() { return {{RoutineWait::Kind::EndOfFrame, 0, {}}}; }
// Resume at the end of the next frame that is run for another reason: for a routine that only
// watches what each frame did (contacts between moved objects), so a still screen may sleep.
inline detail::WaitAwaiter endOfAnyFrame() { return {{RoutineWait::Kind::EndOfFrame, 0, {}, false}}; }
// Resume on the first later frame on which the condition holds. Capture only plain values and
// pointers in the condition's lambda: g++ 12 can destroy a lambda temporary of a co_await
// expression twice, which is harmless for those but drops a captured shared_ptr too often.
inline detail::WaitAwaiter until(std::function<bool()> condition) {
  return {{RoutineWait::Kind::Until, 0, std::move(condition)}};
}

// A running routine, as seen by whoever started it.
class RoutineState;
using RoutineHandle = std::weak_ptr<RoutineState>;

// Waits for another running routine to finish (or to be stopped).
inline detail::WaitAwaiter finished(RoutineHandle h);

}  // namespace hb::platform
