// Sharing from the painting screen: turns an image into a PNG in the data folder and hands it
// to the share sheet with the invitation text and the store link. Also captures the whole
// screen into a time-stamped file, and clears the PNG files at the top of the data folder.
#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/text/Translations.h"

namespace hb::platform {
class Texture;
struct Image;
}  // namespace hb::platform

namespace hb {

class Share : public platform::Component {
 public:
  static constexpr const char* kInvitation = N_("Mix Colors and Paint it. Challenge Your Friends\n");
  static constexpr const char* kSampleSubject = "Subject goes here";
  static constexpr const char* kSampleText = "Hello world!";
  static constexpr const char* kTimeStampFormat = "dd-MM-yyyy_HH:mm:ss";

  // File name of shared images in the data folder.
  std::string ScreenshotName = "screenshot.png";

  std::string_view typeName() const override { return "Share"; }
  void dumpState(nlohmann::json& out) const override;

  // The screen's size in pixels.
  float width() const;
  float height() const;

  // Shares `texture` (or, when null, the next rendered frame) with the invitation and the
  // store link.
  void ShareScreenshotWithText(std::shared_ptr<platform::Texture> texture);
  // Captures the screen at the end of this frame and shares it with the sample texts.
  void Screenshot();
  platform::Routine GetScreenshot();
  // Deletes every *.png directly in the data folder; the picture files in subfolders stay.
  void Clear_SavedScreenShots();

  const std::string& storeLink() const { return url_; }

 private:
  platform::Routine delayedShare(std::string screenShotPath);
  void Save_Screenshot(const platform::Texture& screenshot);
  platform::Routine DelayedShare_Image(std::string screenShotPath);
  void Share_Image(const std::string& screenShotPath);
  platform::Routine captureNextFrameInto(std::string path);
  bool writePng(const std::string& path, const platform::Image& image);
  void share(const std::string& file, const std::string& subject, const std::string& text);

  std::string url_;
};

}  // namespace hb
