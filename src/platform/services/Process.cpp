// posix_spawnp with an argument vector; children are reaped without blocking.
#include "platform/services/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace hb::platform {

namespace {

std::vector<char*> argvPointers(const std::vector<std::string>& argv) {
  std::vector<char*> out;
  out.reserve(argv.size() + 1);
  for (const std::string& a : argv) out.push_back(const_cast<char*>(a.c_str()));
  out.push_back(nullptr);
  return out;
}

// Spawns with stdin from /dev/null and, when outFd >= 0, stdout into outFd. Returns the pid or
// the errno of the failure.
pid_t spawnChild(const std::vector<std::string>& argv, int outFd, int closeFd, int& err) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (outFd >= 0) posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
  if (closeFd >= 0) posix_spawn_file_actions_addclose(&actions, closeFd);
  // The child starts with default signal handling whatever the game set for itself.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  std::vector<char*> args = argvPointers(argv);
  pid_t pid = -1;
  err = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  return err == 0 ? pid : -1;
}

std::string describe(const std::vector<std::string>& argv, int err) {
  return "could not start " + argv[0] + ": " + std::strerror(err);
}

}  // namespace

ProcessSpawner::~ProcessSpawner() { reapFinished(); }

WriteStatus ProcessSpawner::spawn(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) return Failure{"no program to start"};
  // An argument cannot hold a NUL byte; the program would see a shortened text instead.
  for (const std::string& a : argv)
    if (a.find('\0') != std::string::npos) return Failure{"an argument for " + argv[0] + " holds a NUL byte"};
  reapFinished();
  int err = 0;
  pid_t pid = spawnChild(argv, -1, -1, err);
  if (pid < 0) return Failure{describe(argv, err), std::error_code(err, std::generic_category())};
  children_.push_back(pid);
  return {};
}

void ProcessSpawner::reapFinished() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    // r < 0: someone else reaped it (or it is not ours any more); either way it is gone.
    return r == pid || r < 0;
  });
}

bool ProcessSpawner::waitForAll(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    reapFinished();
    if (children_.empty()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

Outcome<std::string> ProcessSpawner::capture(const std::vector<std::string>& argv, std::chrono::milliseconds timeout) {
  if (argv.empty() || argv[0].empty()) return Failure{"no program to start"};
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return Failure{std::string("pipe: ") + std::strerror(errno)};
  int err = 0;
  pid_t pid = spawnChild(argv, fds[1], fds[0], err);
  ::close(fds[1]);
  if (pid < 0) {
    ::close(fds[0]);
    return Failure{describe(argv, err), std::error_code(err, std::generic_category())};
  }
  std::string out;
  bool timedOut = false;
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) { timedOut = true; break; }
    pollfd p{fds[0], POLLIN, 0};
    int n = ::poll(&p, 1, static_cast<int>(left.count()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) { timedOut = n == 0; break; }
    char buf[4096];
    ssize_t got = ::read(fds[0], buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // end of output
    out.append(buf, static_cast<std::size_t>(got));
    if (out.size() > 64 * 1024) break;  // an answer of one line; more is not what we asked for
  }
  ::close(fds[0]);
  // A child that closed its output may still linger; it gets until the deadline, like the rest.
  int status = 0;
  for (;;) {
    if (timedOut) ::kill(pid, SIGKILL);
    pid_t r = ::waitpid(pid, &status, timedOut ? 0 : WNOHANG);
    if (r == pid) break;
    if (r < 0 && errno != EINTR) return Failure{argv[0] + ": lost track of the child"};
    if (r == 0) {
      if (std::chrono::steady_clock::now() >= deadline) timedOut = true;
      else std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  if (timedOut) return Failure{argv[0] + " did not answer in time"};
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return Failure{argv[0] + " failed"};
  return out;
}

}  // namespace hb::platform
