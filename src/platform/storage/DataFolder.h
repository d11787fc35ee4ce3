// The game's writable folder: preferences, finished pictures, shared images, analytics.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/storage/Outcome.h"

namespace hb::platform {

class DataFolder {
 public:
  static constexpr const char* kFolderName = "huebrush";

  // $XDG_DATA_HOME/huebrush when XDG_DATA_HOME is an absolute path (the XDG rule: relative values
  // are ignored), else <home>/.local/share/huebrush with home from $HOME or the user database.
  // Empty when no home can be found.
  static std::filesystem::path defaultPath();

  // `explicitDir` is the --data-dir option; when absent the default path is used. A relative
  // folder is made absolute now, because the game builds "file://" URLs from it.
  explicit DataFolder(std::optional<std::filesystem::path> explicitDir = std::nullopt, LogSink log = {});

  const std::filesystem::path& path() const { return path_; }
  // The folder as text, without a trailing separator: the game joins it with "/" and names.
  std::string pathString() const { return path_.string(); }

  // Creates the folder (and parents) on first use and checks that files can be created in it.
  // An unusable folder is reported with one log line, once; the answer is remembered.
  bool ensureExists();
  // The answer of the last ensureExists(); false before the first call.
  bool isWritable() const { return writable_.value_or(false); }

 private:
  std::filesystem::path path_;
  LogSink log_;
  std::optional<bool> writable_;
};

}  // namespace hb::platform
