// Where the program finds its baked assets: an installed copy finds them under share/ beside its
// bin/, a build tree keeps them next to the program, and either can be pointed elsewhere.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hb::app {

struct AssetSearch {
  std::filesystem::path option;               // --assets, empty when not given
  std::optional<std::string> environment;     // $HB_ASSET_DIR, when set
  std::filesystem::path exeDir;               // the folder of the running program
};

struct AssetDirChoice {
  std::filesystem::path dir;                  // empty when none of the places is a folder
  std::vector<std::string> searched;          // each place looked at, in order, with where it came from
  // One line naming every place searched, for when `dir` is empty.
  std::string notFoundMessage() const;
};

// An explicit folder (--assets, else a non-empty HB_ASSET_DIR) is the only place looked at: a
// mistyped override must not quietly run with other assets. Otherwise the build tree's
// <exe dir>/assets, then the installed <exe dir>/../share/huebrush.
AssetDirChoice findAssetDir(const AssetSearch& search);

}  // namespace hb::app
