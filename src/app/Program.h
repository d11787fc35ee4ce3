// The program: command line, services, backend choice and the frame loop.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace hb::app {

class ScriptHost;

struct ProgramOptions {
  std::optional<std::filesystem::path> dataDir;
  std::string scene;  // empty: "Main" when registered, else the first scene
  int width = 540, height = 960;
  bool sizeGiven = false;  // --size was given: a window opens at it, not where it was last closed
  bool headless = false;
  std::optional<std::filesystem::path> script;
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::filesystem::path> adsFile;
  std::optional<unsigned long long> seed;
  std::filesystem::path assets;  // empty: searched for (app/AssetDir.h)
  std::optional<std::string> language;  // a language code for this run, over the stored choice
};

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;     // missing assets or font, no window, unwritable output, data folder in use
// A bad command line or script line, or a script command that names what is not there (a tap
// with no or several matching objects).
inline constexpr int kExitBadScript = 2;

// Parses argv; returns an exit status to stop with (help printed, bad option) or nullopt to run.
std::optional<int> parseCommandLine(int argc, char** argv, ProgramOptions& out);
int runProgram(const ProgramOptions& options, const std::filesystem::path& exeDir);

// The program set up exactly as `huebrush` sets itself up (services, backend, the first scene
// asked for; it is built at the end of the first frame), for tools that drive it frame by frame
// such as the benchmarks. Null, with `error` set, when it cannot start.
std::unique_ptr<ScriptHost> startProgram(const ProgramOptions& options, const std::filesystem::path& assetDir,
                                         std::string& error);

}  // namespace hb::app
