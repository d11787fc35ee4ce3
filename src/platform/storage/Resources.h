// The game's built-in assets, found by path under the asset root.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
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
  // Brings an asset that is not in the asset folder yet into it: where assets are served from
  // elsewhere and fetched on demand (the browser build's pictures). Calls `done` on the main
  // thread once `file` is there, or with false when it could not be fetched.
  using Fetcher = std::function<void(const std::string& relativePath, const std::filesystem::path& file,
                                     std::function<void(bool ok)> done)>;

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

  void setFetcher(Fetcher fetcher) { fetcher_ = std::move(fetcher); }
  // Makes the files (paths with extension) present before they are loaded, fetching those that
  // are missing where there is a fetcher. The answer tells whether every fetch has finished (a
  // failed one too: loading it then fails as for any missing asset). Main thread only.
  std::function<bool()> prefetch(const std::vector<std::string>& relativePaths);

  // Forgets the cache entries of images nobody holds any more; returns how many.
  std::size_t unloadUnusedAssets();
  // Images currently held by someone.
  std::size_t loadedAssetCount() const;

 private:
  mutable std::mutex mutex_;
  std::filesystem::path root_;
  LogSink log_;
  Fetcher fetcher_;
  std::map<std::string, std::weak_ptr<const Image>, std::less<>> cache_;
};

}  // namespace hb::platform
