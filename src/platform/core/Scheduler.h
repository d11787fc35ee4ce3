// Delayed and repeating calls by method name (invoke, invokeRepeating, cancelInvoke).
#pragma once
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace hb::platform {

class Component;
class Log;

class Scheduler {
 public:
  void invoke(Component& target, const std::string& method, double due, float rate, bool repeating);
  void cancel(const Component* target, const std::string* method);  // null method: all of target's
  bool isInvoking(const Component* target, const std::string& method) const;
  // Runs every call that is due, in order of due time then of scheduling. Calls scheduled
  // while this runs are taken too when they are already due (a repeat with no delay runs at
  // once), but no entry runs twice in one frame.
  void runDue(double now, long frame, Log& log);
  std::size_t count() const { return entries_.size(); }
  // The earliest due time of a pending call, or infinity.
  double nextDue() const;

 private:
  struct Entry {
    Ref<Component> target;
    const Component* key;
    std::string method;
    double due;
    float rate;
    bool repeating;
    long serial;
    long lastFrame = -1;
    bool cancelled = false;
  };
  std::vector<Entry> entries_;
  long nextSerial_ = 0;
};

}  // namespace hb::platform
