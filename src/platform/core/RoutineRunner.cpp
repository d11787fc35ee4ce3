/*
 * Drives coroutines that belong to components. start runs one up to its first wait; after that,
 * one pass resumes frame, time and condition waits and another resumes end-of-frame waits. Both
 * passes go through step, which resumes the coroutine once and records whether it ended or when it
 * paused. Stopping, failing and finishing only set the done flag, and sweep drops the flagged
 * states at the end of each pass.
 */
#include "platform/core/RoutineRunner.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace hb::platform {

RoutineHandle RoutineRunner::start(Component& owner, Routine routine, double now, long frame, Log& log) {
  auto state = std::make_shared<RoutineState>();
  state->handle = routine.release();
  state->owner = Ref<Component>(&owner);
  state->ownerKey = &owner;
  if (!state->handle) {
    state->done = true;
    return state;
  }
  // Stored before the first step, so a stopAll made from the routine's own opening stretch already
  // finds it.
  routines_.push_back(state);
  step(*state, now, frame, log);
  return state;
}

void RoutineRunner::step(RoutineState& s, double now, long frame, Log& log) {
  if (s.done || !s.handle) return;
  s.handle.resume();
  auto& promise = s.handle.promise();
  // Checked before done(), so a routine that threw is logged and retired here, and the exception
  // does not cut short the pass over the others.
  if (promise.error) {
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& e) {
      log.error(std::string("routine failed: ") + e.what());
    } catch (...) {
      log.error("routine failed with an unknown error");
    }
    s.done = true;
    return;
  }
  if (s.handle.done()) {
    s.done = true;
    return;
  }
  s.suspendedFrame = frame;
  // A wait of 0.5 begun at 1.0 gives resumeAt 1.5. Even a wait of zero sits out this frame,
  // because resumeFrameWaits skips a state suspended in the current one.
  if (promise.wait.kind == RoutineWait::Kind::Seconds) s.resumeAt = now + promise.wait.seconds;
}

void RoutineRunner::stop(const RoutineHandle& h) {
  // Only marked, because a routine may stop itself and destroying a coroutine while it runs is
  // undefined behaviour.
  if (auto s = h.lock()) s->done = true;
}

void RoutineRunner::stopAll(const Component* owner) {
  for (auto& s : routines_)
    if (s->ownerKey == owner) s->done = true;
}

void RoutineRunner::sweep() {
  std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
}

void RoutineRunner::resumeFrameWaits(double now, long frame, DecorationClock& decoration, Log& log) {
  // A time comparison with a little slack: frame times are sums of 1/60 and a wait of 1.5 s
  // must resume on frame 90, not 91, whatever the rounding of the sum.
  constexpr double kSlack = 1e-6;
  // A resumed routine may start another, which appends to routines_ and can move its storage. The
  // copied pointers also keep the states alive until the pass returns.
  auto snapshot = routines_;
  for (auto& s : snapshot) {
    if (s->done || s->suspendedFrame >= frame) continue;
    Component* owner = s->owner.get();
    if (!owner) { s->done = true; continue; }
    const auto& wait = s->handle.promise().wait;
    bool ready = false;
    switch (wait.kind) {
      case RoutineWait::Kind::None:
      case RoutineWait::Kind::NextFrame: ready = true; break;
      case RoutineWait::Kind::Seconds: ready = now + kSlack >= s->resumeAt; break;
      case RoutineWait::Kind::Until: ready = !wait.condition || wait.condition(); break;
      case RoutineWait::Kind::EndOfFrame: ready = false; break;
      case RoutineWait::Kind::DecorationFrame:
        decoration.want();
        ready = decoration.ticking();
        break;
    }
    if (ready) step(*s, now, frame, log);
  }
  sweep();
}

double RoutineRunner::nextResume(double now) const {
  double next = std::numeric_limits<double>::infinity();
  for (const auto& s : routines_) {
    if (s->done) continue;
    const RoutineWait& wait = s->handle.promise().wait;
    const RoutineWait::Kind kind = wait.kind;
    // The decoration clock says when decoration moves; a watching wait asks for nothing.
    if (kind == RoutineWait::Kind::DecorationFrame || !wait.asksForFrame) continue;
    // An untimed wait settles the answer at once. With only timed waits, say at 2.0 and 3.5, the
    // result is 2.0.
    if (kind != RoutineWait::Kind::Seconds) return now;
    next = std::min(next, s->resumeAt);
  }
  return next;
}

void RoutineRunner::resumeEndOfFrame(double now, long frame, Log& log) {
  // Each state is visited once, so a routine that waits for the end of the frame again is left for
  // the next call.
  auto snapshot = routines_;
  for (auto& s : snapshot) {
    if (s->done) continue;
    if (s->handle.promise().wait.kind != RoutineWait::Kind::EndOfFrame) continue;
    if (!s->owner.get()) { s->done = true; continue; }
    // A routine that asked for the end of this frame resumes now, even if it was started in it.
    s->suspendedFrame = frame - 1;
    step(*s, now, frame, log);
  }
  sweep();
}

}  // namespace hb::platform
