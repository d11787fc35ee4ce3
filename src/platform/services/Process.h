// Starting the desktop's helper programs (xdg-open, xdg-email, xdg-user-dir). Programs are found
// on PATH and given an argument vector; nothing ever goes through a shell, so a path or address
// with spaces, quotes or ';' reaches the program as the one argument it is.
#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "platform/storage/Outcome.h"

namespace hb::platform {

class ProcessSpawner {
 public:
  ProcessSpawner() = default;
  ProcessSpawner(const ProcessSpawner&) = delete;
  ProcessSpawner& operator=(const ProcessSpawner&) = delete;
  // Children still running are left to finish on their own; the ones that are done are reaped.
  ~ProcessSpawner();

  // Starts argv[0] (searched on PATH) with argv, stdin from /dev/null. Does not wait: the child
  // is reaped by a later reapFinished(), so a slow mail client never stalls a frame.
  WriteStatus spawn(const std::vector<std::string>& argv);

  // Collects every child that has exited, without blocking. The program calls this once a
  // frame; no finished child is left as a zombie.
  void reapFinished();
  // Waits (at most `timeout`) until every child has exited; true when none is left. For tests
  // and the program's exit.
  bool waitForAll(std::chrono::milliseconds timeout);
  std::size_t runningCount() const { return children_.size(); }

  // Runs argv to completion and returns what it printed on stdout, for short queries such as
  // `xdg-user-dir PICTURES`. A child that has not finished within `timeout` is killed; that,
  // a failed start and a non-zero exit status all fail.
  static Outcome<std::string> capture(const std::vector<std::string>& argv, std::chrono::milliseconds timeout);

 private:
  std::vector<pid_t> children_;
};

}  // namespace hb::platform
