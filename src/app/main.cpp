// huebrush: the game's program (see app/Program.h for the command line).
#include <filesystem>
#include <system_error>

#include "app/Program.h"

int main(int argc, char** argv) {
  hb::app::ProgramOptions options;
  if (auto status = hb::app::parseCommandLine(argc, argv, options)) return *status;
  // The assets are found from the program's own folder, wherever it is started from.
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv[0], ec);
  return hb::app::runProgram(options, exe.parent_path());
}
