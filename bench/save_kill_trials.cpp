// kill -9 during saves: starts the headless game on a copy of a data folder that holds a saved
// picture and progress, lets it finish picture 1 again, and kills it the moment a save is under
// way (the picture's temporary file appears, or the store's write-ahead log is written), after a
// random few hundred microseconds. Then it checks that nothing was lost: the picture file is
// absent or a whole 256 x 256 PNG, the store opens without being moved aside and still holds the
// progress, and the next start removes the killed save's temporary. Not a test of the suite: a
// tool whose figures go into notes.
//
//   build/release/save_kill_trials [TRIALS] [SEED]     (default 200 trials, seed 1)
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/storage/Png.h"
#include "platform/storage/Prefs.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using hb::platform::Png;
using hb::platform::Prefs;

// Picture 1 painted all white (the colour painting starts with) and rated: two or more stars,
// so "CurrentPuzzle" is written and the picture file saved. 270 x 480 screen pixels.
std::string finishPictureOne() {
  std::string s = "wait 1\ntouch down 0 16 148\nframes 1\n";
  bool leftToRight = true;
  for (int y = 148; y <= 388; y += 8) {
    s += "touch move 0 " + std::to_string(leftToRight ? 16 : 254) + " " + std::to_string(y) + "\nframes 1\n";
    s += "touch move 0 " + std::to_string(leftToRight ? 254 : 16) + " " + std::to_string(y) + "\nframes 1\n";
    leftToRight = !leftToRight;
  }
  return s + "touch up 0 16 388\nframes 2\ntap ResultButton\nwait 2\n";
}

pid_t startGame(const fs::path& exe, const fs::path& data, const fs::path& script) {
  std::vector<std::string> args = {exe.string(), "--headless", "--size", "270x480", "--scene", "Painter",
                                   "--data-dir", data.string(), "--script", script.string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int waitFor(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Blocks until a save starts in `data` (true) or the game ends first (false).
bool waitForSave(int inotify, int pictures, int store, pid_t pid) {
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    pollfd p{inotify, POLLIN, 0};
    if (::poll(&p, 1, 20) > 0) {
      const ssize_t n = ::read(inotify, buffer, sizeof buffer);
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        const std::string name = e->len ? e->name : "";
        if (e->wd == pictures && (e->mask & IN_CREATE) && name.find(".tmp-") != std::string::npos) return true;
        if (e->wd == store && (e->mask & IN_MODIFY) && name == "prefs.sqlite3-wal") return true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
    if (::waitpid(pid, nullptr, WNOHANG) == pid) return false;
  }
}

struct Check {
  bool ok = true;
  std::string why;
  void fail(std::string w) {
    if (ok) why = std::move(w);
    ok = false;
  }
};

Check checkNothingLost(const fs::path& exe, const fs::path& data, const fs::path& idle) {
  Check c;
  const fs::path picture = data / "Mixer" / "TargetTexture" / "1.png";
  std::error_code ec;
  if (fs::exists(picture, ec)) {
    auto image = Png::readFile(picture);
    if (!image) c.fail("picture: " + image.error());
    else if (image->width != 256 || image->height != 256) c.fail("picture of the wrong size");
  } else {
    c.fail("the saved picture is gone");  // it existed before the trial
  }
  std::vector<std::string> lines;
  {
    Prefs prefs = Prefs::open(data / Prefs::kFileName, [&](std::string_view l) { lines.emplace_back(l); });
    if (!lines.empty()) c.fail("store: " + lines.front());
    if (prefs.getInt("CurrentPuzzle", 1) < 2) c.fail("the progress is gone");
  }
  // The next start cleans what the kill left.
  const pid_t next = startGame(exe, data, idle);
  if (next < 0 || waitFor(next) != 0) c.fail("the next start failed");
  for (const auto& e : fs::recursive_directory_iterator(data, ec))
    if (e.path().filename().string().find(".tmp-") != std::string::npos) c.fail("left behind: " + e.path().string());
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  const int trials = argc > 1 ? std::atoi(argv[1]) : 200;
  std::mt19937 rng(argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1u);
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec).parent_path() / "huebrush";
  char tmpl[] = "/tmp/hb-kill-trials-XXXXXX";
  const fs::path work = ::mkdtemp(tmpl) ? fs::path(tmpl) : fs::path("/tmp/hb-kill-trials");
  const fs::path finish = work / "finish.hbs", idle = work / "idle.hbs", base = work / "base";
  std::ofstream(finish) << finishPictureOne();
  std::ofstream(idle) << "frames 1\n";

  // The state a player has: picture 1 finished and saved, picture 2 open.
  const pid_t setup = startGame(exe, base, finish);
  if (setup < 0 || waitFor(setup) != 0 || !fs::exists(base / "Mixer" / "TargetTexture" / "1.png")) {
    std::cerr << "save_kill_trials: the first run did not save picture 1 (is " << exe << " built?)\n";
    return 1;
  }

  int killed = 0, lost = 0, finishedFirst = 0, leftovers = 0;
  std::uniform_int_distribution<int> delayUs(0, 1500);
  for (int t = 0; killed < trials && t < trials * 3; ++t) {
    const fs::path data = work / ("trial-" + std::to_string(t));
    fs::copy(base, data, fs::copy_options::recursive, ec);
    const int inotify = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    const int pictures = ::inotify_add_watch(inotify, (data / "Mixer" / "TargetTexture").c_str(), IN_CREATE);
    const int store = ::inotify_add_watch(inotify, data.c_str(), IN_MODIFY);
    const pid_t pid = startGame(exe, data, finish);
    const bool saving = pid > 0 && waitForSave(inotify, pictures, store, pid);
    if (saving) {
      std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
      ::kill(pid, SIGKILL);
    }
    const int status = pid > 0 ? waitFor(pid) : -1;
    ::close(inotify);
    if (!saving || status != 128 + SIGKILL) {
      ++finishedFirst;  // the save was done before the kill landed: not a trial
      fs::remove_all(data, ec);
      continue;
    }
    ++killed;
    for (const auto& e : fs::recursive_directory_iterator(data, ec))
      if (e.path().filename().string().find(".tmp-") != std::string::npos) ++leftovers;
    Check c = checkNothingLost(exe, data, idle);
    if (!c.ok) {
      ++lost;
      std::cerr << "trial " << t << ": " << c.why << " (kept in " << data << ")\n";
    } else {
      fs::remove_all(data, ec);
    }
  }
  std::cout << "save_kill_trials: " << killed << " kills during saves, " << lost << " with something lost, "
            << leftovers << " left a temporary (all removed by the next start), " << finishedFirst
            << " runs where the save ended before the kill\n";
  if (lost == 0) fs::remove_all(work, ec);
  return lost == 0 && killed == trials ? 0 : 1;
}
