/*
 * Keeps a list of calls to make by method name and runs those that have come due. invoke appends
 * an entry, cancel only flags it, and runDue picks due entries one at a time, calls them and
 * erases the flagged ones at the end.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>
#include <limits>

#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace hb::platform {

void Scheduler::invoke(Component& target, const std::string& method, double due, float rate, bool repeating) {
  assert((!repeating || rate > 0) && "invokeRepeating needs a positive rate");
  // Where asserts are compiled out, a rate of zero or less becomes one call per 1/60 s.
  if (repeating && rate <= 0) rate = 1.0f / 60.0f;
  entries_.push_back({Ref<Component>(&target), &target, method, due, rate, repeating, nextSerial_++});
}

void Scheduler::cancel(const Component* target, const std::string* method) {
  // Flagged and not erased, because a method called by runDue may cancel while that loop is still
  // working on the list.
  for (auto& e : entries_)
    if (e.key == target && (!method || e.method == *method)) e.cancelled = true;
}

bool Scheduler::isInvoking(const Component* target, const std::string& method) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return !e.cancelled && e.key == target && e.method == method;
  });
}

double Scheduler::nextDue() const {
  double next = std::numeric_limits<double>::infinity();
  for (const Entry& e : entries_)
    if (!e.cancelled) next = std::min(next, e.due);
  return next;
}

void Scheduler::runDue(double now, long frame, Log& log) {
  constexpr double kSlack = 1e-6;  // see RoutineRunner: sums of 1/60 must not miss a whole frame
  for (;;) {
    // Pick the earliest due entry that has not run this frame.
    std::size_t best = entries_.size();
    // The whole list is searched again for each call, since the previous call may have added or
    // cancelled entries.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const Entry& e = entries_[i];
      if (e.cancelled || e.lastFrame == frame || e.due > now + kSlack) continue;
      if (best == entries_.size() || e.due < entries_[best].due ||
          (e.due == entries_[best].due && e.serial < entries_[best].serial))
        best = i;
    }
    if (best == entries_.size()) break;
    Entry& e = entries_[best];
    e.lastFrame = frame;
    Component* target = e.target.get();
    std::string method = e.method;
    if (!target) {
      e.cancelled = true;
      continue;
    }
    if (e.repeating) {
      // Counted from the due time, not from now, so lateness does not build up. With due 1.0, rate
      // 0.1 and now 1.35 it runs once, becomes due at 1.1 and catches up by one call per frame.
      e.due += e.rate;
    } else {
      // Flagged before the call, so the method no longer sees this entry through isInvoking and
      // can schedule itself anew.
      e.cancelled = true;
    }
    // The call may schedule or cancel entries, which can move the vector: nothing of `e` is
    // used after it.
    if (!target->call(method)) log.error("invoke: " + std::string(target->typeName()) + " has no method " + method);
  }
  std::erase_if(entries_, [](const Entry& e) { return e.cancelled || !e.target.get(); });
}

}  // namespace hb::platform
