// Runs the built huebrush program as a player or a CI job would: headless, with a data folder
// of its own, stderr kept for the checks. Shared by every story file of the end-to-end tests.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "EngineFixture.h"

extern char** environ;

namespace hb::e2e {

namespace fs = std::filesystem;

struct RunResult {
  int status = -1;
  std::string err;
};

inline std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class ProgramTest : public ::testing::Test {
 protected:
  fs::path file(const std::string& name) const { return fs::path(dir.path()) / name; }
  fs::path script(const std::string& text, const std::string& name = "run.hbs") const {
    std::ofstream(file(name)) << text;
    return file(name);
  }
  // Runs the program headless with its own data folder; stderr is kept for the checks.
  RunResult run(std::vector<std::string> args, bool headless = true) const {
    std::vector<std::string> all = {HB_PROGRAM};
    if (headless) all.push_back("--headless");
    all.push_back("--data-dir");
    all.push_back(file("data").string());
    // The stories read English whatever the machine's locale, unless they are about languages.
    if (pinEnglish && std::find(args.begin(), args.end(), "--language") == args.end()) {
      all.push_back("--language");
      all.push_back("en");
    }
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string errFile = file("stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // The environment, less the variables a test takes away (a display, say).
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
      const std::string_view entry(*e);
      bool dropped = false;
      for (const std::string& name : unsetVariables)
        dropped = dropped || (entry.size() > name.size() && entry.substr(0, name.size()) == name && entry[name.size()] == '=');
      if (!dropped) env.push_back(*e);
    }
    for (std::string& extra : extraVariables) env.push_back(extra.data());
    env.push_back(nullptr);
    pid_t pid = 0;
    RunResult r;
    if (posix_spawn(&pid, HB_PROGRAM, &actions, nullptr, argv.data(), env.data()) == 0) {
      int st = 0;
      waitpid(pid, &st, 0);
      r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    }
    posix_spawn_file_actions_destroy(&actions);
    r.err = readAll(errFile);
    return r;
  }
  test::TempDir dir;
  std::vector<std::string> unsetVariables;  // names left out of the program's environment
  // NAME=value entries added to the program's environment (name them in unsetVariables too).
  mutable std::vector<std::string> extraVariables;
  bool pinEnglish = true;  // passes --language en where the arguments name no language
};


// A dump file read back as JSON (an empty object when it is missing or unreadable).
inline nlohmann::json readDump(const std::filesystem::path& p) {
  std::ifstream in(p);
  if (!in) return nlohmann::json::object();
  return nlohmann::json::parse(in, nullptr, false);
}

}  // namespace hb::e2e
