// Local wall-clock time. The game reads the wall clock only for the names of saved images, and
// only through this interface, so tests pin it and frame timing never depends on it.
#pragma once
#include <string>
#include <string_view>

namespace hb::platform {

struct LocalTime {
  int year = 1970, month = 1, day = 1;  // month and day are 1-based
  int hour = 0, minute = 0, second = 0;
};

// Formats with the tokens yyyy, MM, dd, HH, mm, ss (zero-padded; "MM" is the month, "mm" the
// minute); every other character is copied. "dd-MM-yyyy_HH:mm:ss" gives "05-03-2024_14:07:09".
std::string formatLocalTime(const LocalTime& t, std::string_view pattern);

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime now() const = 0;
};

// The system's local time (time zone and daylight saving applied).
class SystemClock : public Clock {
 public:
  LocalTime now() const override;
};

// A clock that shows whatever the test set.
class FixedClock : public Clock {
 public:
  explicit FixedClock(LocalTime t = {}) : time_(t) {}
  LocalTime now() const override { return time_; }
  void set(LocalTime t) { time_ = t; }

 private:
  LocalTime time_;
};

}  // namespace hb::platform
