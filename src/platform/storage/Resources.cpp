// Asset lookup and the shared image cache.
#include "platform/storage/Resources.h"

#include <system_error>

#include "platform/storage/FileIo.h"

namespace hb::platform {

Resources::Resources(std::filesystem::path assetRoot, LogSink log) : root_(std::move(assetRoot)), log_(std::move(log)) {}

void Resources::setAssetRoot(std::filesystem::path assetRoot) {
  std::lock_guard lock(mutex_);
  if (assetRoot != root_) cache_.clear();  // same names, other files
  root_ = std::move(assetRoot);
}

std::filesystem::path Resources::assetRoot() const {
  std::lock_guard lock(mutex_);
  return root_;
}

std::filesystem::path Resources::resolvePath(std::string_view relativePath) const {
  if (relativePath.empty()) return {};
  const std::filesystem::path relative(relativePath);
  // `root / "/etc/x"` would be "/etc/x": an absolute name must not escape the asset folder.
  if (relative.has_root_path()) return {};
  for (const auto& part : relative)
    if (part == "..") return {};
  return assetRoot() / relative;
}

Outcome<std::vector<std::uint8_t>> Resources::loadFile(std::string_view relativePath) const {
  const std::filesystem::path file = resolvePath(relativePath);
  if (file.empty())
    return Failure{"not an asset path: \"" + std::string(relativePath) + "\"",
                   std::make_error_code(std::errc::invalid_argument)};
  return readFile(file);
}

std::shared_ptr<const Image> Resources::loadImage(std::string_view assetPath) {
  if (assetPath.empty()) return nullptr;
  {
    std::lock_guard lock(mutex_);
    if (auto it = cache_.find(assetPath); it != cache_.end())
      if (auto held = it->second.lock()) return held;
  }
  const std::filesystem::path file = resolvePath(std::string(assetPath) + ".png");
  if (file.empty()) return nullptr;
  auto bytes = readFile(file);
  if (!bytes) {
    // An asset that is simply not there is the caller's business (it may have a fallback).
    if (bytes.code() != std::errc::no_such_file_or_directory && log_) log_("assets: " + bytes.error());
    return nullptr;
  }
  // Decoded outside the lock: two threads may decode the same asset at once, and the first to
  // finish wins; that is rarer and cheaper than serialising every decode.
  auto image = Png::decode(*bytes, {}, Png::kBuiltInDecoder);
  if (!image) {
    if (log_) log_("assets: " + file.string() + ": " + image.error());
    return nullptr;
  }
  auto decoded = std::make_shared<const Image>(std::move(image).value());

  std::lock_guard lock(mutex_);
  auto& slot = cache_[std::string(assetPath)];
  if (auto held = slot.lock()) return held;
  slot = decoded;
  return decoded;
}

std::function<bool()> Resources::prefetch(const std::vector<std::string>& relativePaths) {
  auto waiting = std::make_shared<int>(0);
  for (const std::string& path : relativePaths) {
    const std::filesystem::path file = resolvePath(path);
    std::error_code ec;
    if (file.empty() || !fetcher_ || std::filesystem::exists(file, ec)) continue;
    ++*waiting;
    fetcher_(path, file, [waiting, path, log = log_](bool ok) {
      --*waiting;
      if (!ok && log) log("assets: could not fetch " + path);
    });
  }
  return [waiting] { return *waiting == 0; };
}

std::size_t Resources::unloadUnusedAssets() {
  std::lock_guard lock(mutex_);
  return std::erase_if(cache_, [](const auto& entry) { return entry.second.expired(); });
}

std::size_t Resources::loadedAssetCount() const {
  std::lock_guard lock(mutex_);
  std::size_t n = 0;
  for (const auto& [path, image] : cache_) n += image.expired() ? 0 : 1;
  return n;
}

}  // namespace hb::platform
