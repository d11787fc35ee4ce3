// Gallery saves into the desktop's pictures folder, and the recording double.
#include "platform/services/Gallery.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/services/Process.h"
#include "platform/storage/FileIo.h"
#include "platform/storage/Png.h"

namespace hb::platform {

namespace {

// Writes finished pictures as PNG files into an album folder, or records the saves in memory. The
// desktop save checks both names, finds the pictures folder, creates the album, looks for a free
// file name and only then writes. The folder is worked out on first need and kept for later saves.
// The recording double either forwards to another gallery or answers with its own permission
// setting.
bool isPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

// An unset or empty HOME falls through to the user database; if that has no folder either, the
// result is empty.
std::string homeFolder() {
  if (const char* h = std::getenv("HOME"); h && *h) return h;
  if (passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return {};
}

// "picture.png" -> "picture (2).png" for n = 2.
std::filesystem::path numbered(const std::filesystem::path& folder, std::string_view fileName, int n) {
  std::filesystem::path p(fileName);
  return folder / (p.stem().string() + " (" + std::to_string(n) + ")" + p.extension().string());
}

}  // namespace

std::string_view permissionName(GalleryPermission p) {
  switch (p) {
    case GalleryPermission::Denied: return "Denied";
    case GalleryPermission::Granted: return "Granted";
    case GalleryPermission::ShouldAsk: return "ShouldAsk";
  }
  return "Denied";
}

DesktopGallery::DesktopGallery(LogSink log, std::optional<std::filesystem::path> picturesFolder)
    : log_(std::move(log)), pictures_(std::move(picturesFolder)) {}

std::filesystem::path DesktopGallery::choosePicturesFolder(std::string_view xdgAnswer, std::string_view home) {
  std::string answer(xdgAnswer);
  while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
  // Trailing slashes go first because lexically_normal keeps one, and "/home/u/" would then differ
  // from "/home/u" in the comparison with home. The size check leaves the root "/" whole.
  auto bare = [](std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return std::filesystem::path(p).lexically_normal();
  };
  std::filesystem::path a = bare(answer), h = bare(std::string(home));
  if (!answer.empty() && a.is_absolute() && a != h) return a;
  return h / "Pictures";
}

const std::filesystem::path& DesktopGallery::picturesFolder() {
  // A folder given to the constructor fills pictures_ from the start, so the helper program is not
  // run at all. Otherwise a failed or late answer counts as empty and leads to the home fallback,
  // which is kept as well.
  if (!pictures_) {
    // A local script that answers at once; the limit only guards against a broken install.
    auto answer = ProcessSpawner::capture({"xdg-user-dir", "PICTURES"}, std::chrono::milliseconds(2000));
    pictures_ = choosePicturesFolder(answer.ok() ? answer.value() : std::string{}, homeFolder());
  }
  return *pictures_;
}

// Failures return Granted too, since the result speaks only of permission. A caller learns that
// the picture was written from onSaved running; the reason for a failure goes to the log.
GalleryPermission DesktopGallery::saveImageToGallery(const Image& image, std::string_view album,
                                                     std::string_view fileName, SavedCallback onSaved) {
  if (!isPlainName(album) || !isPlainName(fileName)) {
    if (log_) log_("gallery: refused to save under \"" + std::string(album) + "/" + std::string(fileName) + "\"");
    return GalleryPermission::Granted;
  }
  std::filesystem::path folder = picturesFolder() / std::string(album);
  if (WriteStatus made = createDirectories(folder); !made) {
    if (log_) log_("gallery: " + made.error());
    return GalleryPermission::Granted;
  }
  // Numbered copies stop somewhere; past the last one the save is refused rather than written
  // over an earlier picture.
  constexpr int kLastCopy = 999;
  std::filesystem::path target = folder / std::string(fileName);
  std::error_code ec;
  // Each candidate is built from fileName, not from the previous target, so suffixes do not pile
  // up. With "a.png" taken, n = 2 tries "a (2).png"; when "a (999).png" is taken as well, n has
  // reached 1000 and the save ends. An error from exists counts as a free name and leaves the
  // outcome to the write.
  for (int n = 2; std::filesystem::exists(target, ec); ++n) {
    if (n > kLastCopy) {
      if (log_) log_("gallery: every name for " + std::string(fileName) + " is taken in " + folder.string());
      return GalleryPermission::Granted;
    }
    target = numbered(folder, fileName, n);
  }
  if (WriteStatus w = Png::writeFile(target, image); !w) {
    if (log_) log_("gallery: " + w.error());
    return GalleryPermission::Granted;
  }
  if (onSaved) onSaved(target.string());
  return GalleryPermission::Granted;
}

GalleryPermission RecordingGallery::saveImageToGallery(const Image& image, std::string_view album,
                                                       std::string_view fileName, SavedCallback onSaved) {
  Save save{std::string(album), std::string(fileName), image.width, image.height};
  // Recording inside the callback keeps failed saves out of the list, as the forwarded gallery may
  // return Granted without having written. The permission field has no say on this path. The
  // lambda copies save and onSaved but holds this by pointer.
  if (forwardTo)
    return forwardTo->saveImageToGallery(image, album, fileName, [this, save, onSaved](const std::string& status) {
      saves.push_back(save);
      if (onSaved) onSaved(status);
    });
  if (permission != GalleryPermission::Granted) return permission;
  saves.push_back(save);
  // No file exists here, so the callback gets "album/fileName" in place of a full path.
  if (onSaved) onSaved(save.album + "/" + save.fileName);
  return permission;
}

void RecordingGallery::dump(nlohmann::json& out) const {
  out = nlohmann::json::array();
  for (const Save& s : saves)
    out.push_back({{"album", s.album}, {"fileName", s.fileName}, {"width", s.width}, {"height", s.height}});
}

}  // namespace hb::platform
