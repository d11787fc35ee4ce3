// The game's built-in assets, found by path under the asset root.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/Outcome.h"
#include "platform/storage/Png.h"

namespace hb::platform {

// Images are named without extension ("Mixer/Large/7" is <root>/Mixer/Large/7.png), other files
// with it ("Sounds/click.wav"). A decoded image is shared while anyone holds it, so a picture
// loaded by two components is decoded once; the cache keeps only weak references, so an image
// is freed as soon as its last user lets go. Safe to call from several threads.
class Resources {
 public:
  // The program passes "<exe dir>/assets"; tests the HB_ASSET_DIR environment variable.
  explicit Resources(std::filesystem::path assetRoot = {}, LogSink log = {});

  void setAssetRoot(std::filesystem::path assetRoot);
  std::filesystem::path assetRoot() const;

  // Null when the asset does not exist or is not a decodable PNG (the latter is logged).
  std::shared_ptr<const Image> loadImage(std::string_view assetPath);

  // The file for a path with extension. Empty for paths that would leave the asset root
  // (absolute, or with ".." components) and for an empty path.
  std::filesystem::path resolvePath(std::string_view relativePath) const;
  // The bytes of a file under the asset root (sounds, JSON, fonts).
  Outcome<std::vector<std::uint8_t>> loadFile(std::string_view relativePath) const;

  // Forgets the cache entries of images nobody holds any more; returns how many.
  std::size_t unloadUnusedAssets();
  // Images currently held by someone.
  std::size_t loadedAssetCount() const;

 private:
  mutable std::mutex mutex_;
  std::filesystem::path root_;
  LogSink log_;
  std::map<std::string, std::weak_ptr<const Image>, std::less<>> cache_;
};

}  // namespace hb::platform
