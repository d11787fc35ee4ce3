/*
 * Builds a short ordered list of candidate folders, takes the first that is a directory, and
 * records each one tried for the error text.
 */
#include "app/AssetDir.h"

#include <system_error>

namespace hb::app {

namespace fs = std::filesystem;

std::string AssetDirChoice::notFoundMessage() const {
  std::string text = "asset folder not found; looked in";
  for (std::size_t i = 0; i < searched.size(); ++i) text += (i == 0 ? " " : ", ") + searched[i];
  return text + " (build the hb_assets target, install the game, or pass --assets DIR)";
}

AssetDirChoice findAssetDir(const AssetSearch& search) {
  std::vector<std::pair<fs::path, std::string>> places;
  if (!search.option.empty()) places.emplace_back(search.option, "--assets");
  else if (search.environment && !search.environment->empty()) places.emplace_back(*search.environment, "HB_ASSET_DIR");
  else {
    places.emplace_back(search.exeDir / "assets", "build tree");
    // Folded as text, without touching the disk: /opt/bin gives /opt/share/huebrush, which also
    // reads better in the message.
    places.emplace_back((search.exeDir / ".." / "share" / "huebrush").lexically_normal(), "installed");
  }
  AssetDirChoice choice;
  for (const auto& [dir, origin] : places) {
    choice.searched.push_back(dir.string() + " (" + origin + ")");
    std::error_code ec;
    // With the error code, a missing or unreadable place counts as false instead of throwing, so
    // the search goes on.
    if (fs::is_directory(dir, ec)) {
      choice.dir = fs::absolute(dir, ec);
      break;
    }
  }
  return choice;
}

}  // namespace hb::app
