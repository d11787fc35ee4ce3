// The device gallery: saving a finished picture into an album the player sees in their photos.
// On desktop the album is a folder under the pictures folder.
#pragma once
#include <filesystem>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/Outcome.h"

namespace hb::platform {

struct Image;

enum class GalleryPermission { Denied, Granted, ShouldAsk };
std::string_view permissionName(GalleryPermission p);  // "Denied", "Granted", "ShouldAsk"

class Gallery {
 public:
  // Called after the image was written, with the saved file's path.
  using SavedCallback = std::function<void(const std::string& status)>;
  virtual ~Gallery() = default;
  // Saves `image` (rows top first) as <album>/<fileName>. Returns the permission result; only
  // with Granted is anything written, and `onSaved` runs only after a successful write (before
  // this call returns).
  virtual GalleryPermission saveImageToGallery(const Image& image, std::string_view album, std::string_view fileName,
                                               SavedCallback onSaved) = 0;
};

// Desktop: <pictures>/<album>/<fileName>, where <pictures> is `xdg-user-dir PICTURES` (asked
// once), else ~/Pictures. Desktop programs need no permission: always Granted. Album and file
// name must be plain names (no '/', not "." or ".."); a name already taken gets " (2)", " (3)"...
// up to " (999)", so that an earlier save is never overwritten; past that the save is refused.
class DesktopGallery : public Gallery {
 public:
  explicit DesktopGallery(LogSink log = {}, std::optional<std::filesystem::path> picturesFolder = std::nullopt);
  GalleryPermission saveImageToGallery(const Image& image, std::string_view album, std::string_view fileName,
                                       SavedCallback onSaved) override;
  // The pictures folder in use (asked for on first call).
  const std::filesystem::path& picturesFolder();
  // The rule for the answer of xdg-user-dir: an absolute folder other than home itself
  // (xdg-user-dir answers with home when nothing is configured); else <home>/Pictures.
  static std::filesystem::path choosePicturesFolder(std::string_view xdgAnswer, std::string_view home);

 private:
  LogSink log_;
  std::optional<std::filesystem::path> pictures_;
};

class RecordingGallery : public Gallery {
 public:
  struct Save {
    std::string album, fileName;
    int width = 0, height = 0;
  };
  GalleryPermission saveImageToGallery(const Image& image, std::string_view album, std::string_view fileName,
                                       SavedCallback onSaved) override;
  void dump(nlohmann::json& out) const;
  GalleryPermission permission = GalleryPermission::Granted;  // what the player answers
  std::vector<Save> saves;                                    // completed saves only
  // The real gallery, when the program records and saves; its answer is then the answer.
  Gallery* forwardTo = nullptr;
};

}  // namespace hb::platform
