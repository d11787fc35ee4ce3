// Share: image files in the data folder, handed to the share sheet once they exist.
#include "share/Share.h"

#include <filesystem>
#include <vector>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Texture.h"
#include "platform/services/AppInfo.h"
#include "platform/services/Clock.h"
#include "platform/services/ShareSheet.h"
#include "platform/storage/FileIo.h"
#include "platform/storage/Png.h"
#include "state/GameConfig.h"

namespace hb {

namespace fs = std::filesystem;

namespace {
// Pause between two looks for the file in delayedShare and DelayedShare_Image. Both test before
// they wait, so an image already on disk is shared without this delay.
constexpr float kPollSeconds = 0.05f;

// The error_code overload keeps a missing path or a filesystem error from throwing; either reads
// as false and the caller polls again. A directory with that name also counts as absent.
bool fileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}
}  // namespace

float Share::width() const { return static_cast<float>(engine().screen().width); }
float Share::height() const { return static_cast<float>(engine().screen().height); }

// url_ is set before any routine starts, because delayedShare reads it only when it builds the
// text. Given a texture, the PNG is written before the wait begins; given null,
// captureNextFrameInto writes it after the frame ends and delayedShare polls until then.
void Share::ShareScreenshotWithText(std::shared_ptr<platform::Texture> texture) {
  static const platform::AppInfo kDefaults;
  const platform::AppInfo* app = engine().services().get<platform::AppInfo>();
  url_ = (app ? *app : kDefaults).ownStoreUrl();

  std::string path = GameConfig::screenshotPath(ScreenshotName);
  // The waiting routine must never find the previous share's image.
  std::error_code ec;
  fs::remove(path, ec);
  if (!texture) {
    startRoutine(captureNextFrameInto(path));
  } else {
    writePng(path, texture->toImage());
  }
  startRoutine(delayedShare(path));
}

// The path is taken by value so that the routine owns a copy across its suspension; a reference
// would dangle once ShareScreenshotWithText returns and its local string is gone.
platform::Routine Share::captureNextFrameInto(std::string path) {
  co_await platform::endOfFrame();
  auto* capture = engine().services().get<platform::ScreenCapture>();
  // An empty image stands in for a missing capture service, so that case and a capture without a
  // frame take the same warning branch and write no file.
  platform::Image frame = capture ? capture->captureScreenshot() : platform::Image{};
  if (frame.empty()) {
    engine().log().warning("Share: no rendered frame to capture; nothing is shared");
    co_return;
  }
  writePng(path, frame);
}

platform::Routine Share::delayedShare(std::string screenShotPath) {
  while (!fileExists(screenShotPath)) co_await platform::seconds(kPollSeconds);
  static const platform::AppInfo kDefaults;
  const platform::AppInfo* app = engine().services().get<platform::AppInfo>();
  // The untranslated invitation ends in a line break, which puts the store link on a line of its
  // own.
  share(screenShotPath, (app ? *app : kDefaults).productName, platform::tr(engine(), kInvitation) + url_ + "\n");
}

void Share::Screenshot() { startRoutine(GetScreenshot()); }

platform::Routine Share::GetScreenshot() {
  co_await platform::endOfFrame();
  auto* capture = engine().services().get<platform::ScreenCapture>();
  std::shared_ptr<platform::Texture> shot = capture ? capture->captureScreenshotAsTexture() : nullptr;
  if (!shot) {
    engine().log().warning("Share: no rendered frame to capture");
    co_return;
  }
  Save_Screenshot(*shot);
}

void Share::Save_Screenshot(const platform::Texture& screenshot) {
  static const platform::SystemClock kSystemClock;
  const platform::Clock* clock = engine().services().get<platform::Clock>();
  std::string stamp = platform::formatLocalTime((clock ? *clock : kSystemClock).now(), kTimeStampFormat);
  // The stamp goes in front of ScreenshotName, so this image does not replace the plain-named file
  // that ShareScreenshotWithText deletes and rewrites.
  std::string path = GameConfig::screenshotPath(stamp + "_" + ScreenshotName);
  writePng(path, screenshot.toImage());
  startRoutine(DelayedShare_Image(path));
}

platform::Routine Share::DelayedShare_Image(std::string screenShotPath) {
  while (!fileExists(screenShotPath)) co_await platform::seconds(kPollSeconds);
  Share_Image(screenShotPath);
}

void Share::Share_Image(const std::string& screenShotPath) { share(screenShotPath, kSampleSubject, kSampleText); }

void Share::Clear_SavedScreenShots() {
  // Listed first, deleted after: the listing never sees the folder change under it.
  std::vector<fs::path> doomed;
  std::error_code ec;
  // A folder that cannot be opened, or a failed step, sets ec and ends the listing without an
  // exception; whatever was collected up to then is still deleted.
  for (fs::directory_iterator it(GameConfig::persistentDataPath(), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    // The comparison is case-sensitive, so "a.PNG" stays. The directory test spares a subfolder
    // whose own name ends in ".png".
    if (it->path().extension() == ".png" && !it->is_directory(typeError)) doomed.push_back(it->path());
  }
  for (const fs::path& p : doomed) {
    std::error_code removeError;
    // A false result without an error means the file was already gone, which needs no warning. A
    // real failure is logged and the loop goes on to the next file.
    if (!fs::remove(p, removeError) && removeError)
      engine().log().warning("Share: cannot delete " + p.string() + ": " + removeError.message());
  }
}

bool Share::writePng(const std::string& path, const platform::Image& image) {
  // The data folder exists once the game has stored anything, but a fresh install may not
  // have it yet.
  if (auto made = platform::createDirectories(fs::path(path).parent_path()); !made) {
    engine().log().warning("Share: " + made.error());
    return false;
  }
  if (auto written = platform::Png::writeFile(path, image); !written) {
    engine().log().warning("Share: " + written.error());
    return false;
  }
  return true;
}

// Both sharing paths end here. Without a share sheet the call only logs, and the PNG stays in the
// data folder.
void Share::share(const std::string& file, const std::string& subject, const std::string& text) {
  auto* sheet = engine().services().get<platform::ShareSheet>();
  if (!sheet) {
    engine().log().error("Share: the program provided no share sheet");
    return;
  }
  sheet->share({.files = {file}, .subject = subject, .text = text});
}

void Share::dumpState(nlohmann::json& out) const { out = {{"ScreenshotName", ScreenshotName}, {"url", url_}}; }

}  // namespace hb
