// Owns every running routine and resumes them at their points of the frame.
#pragma once
#include <memory>
#include <vector>

#include "platform/core/DecorationClock.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace hb::platform {

class Component;
class Log;

class RoutineState {
 public:
  Routine::Handle handle;
  Ref<Component> owner;
  const Component* ownerKey = nullptr;  // identity for stopping, valid even while dying
  double resumeAt = 0;                  // for Seconds waits
  long suspendedFrame = 0;              // a wait never resumes in the frame it began
  bool done = false;
  ~RoutineState() {
    if (handle) handle.destroy();
  }
};

inline detail::WaitAwaiter finished(RoutineHandle h) {
  return until([h] {
    auto s = h.lock();
    return !s || s->done;
  });
}

class RoutineRunner {
 public:
  // Starts a routine: it runs at once up to its first wait, as a call would.
  RoutineHandle start(Component& owner, Routine routine, double now, long frame, Log& log);
  void stop(const RoutineHandle& h);
  void stopAll(const Component* owner);
  // Resumes the routines waiting for a frame, a time or a condition.
  void resumeFrameWaits(double now, long frame, DecorationClock& decoration, Log& log);
  // Resumes the routines waiting for the end of the frame.
  void resumeEndOfFrame(double now, long frame, Log& log);
  std::size_t count() const { return routines_.size(); }
  // When the next routine can resume: `now` for one waiting for a frame, a condition or the
  // end of a frame, the earliest time of a timed wait, else infinity. Decoration frames are the
  // decoration clock's to tell, and a wait that only watches frames asks for none.
  double nextResume(double now) const;

 private:
  void step(RoutineState& s, double now, long frame, Log& log);
  void sweep();
  std::vector<std::shared_ptr<RoutineState>> routines_;
};

}  // namespace hb::platform
