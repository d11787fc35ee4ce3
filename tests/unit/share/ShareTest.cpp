// Sharing from the painting screen: the files written, when the share sheet opens and with
// exactly what, and which files a clean-up removes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Texture.h"
#include "platform/services/AppInfo.h"
#include "platform/services/Clock.h"
#include "platform/services/ShareSheet.h"
#include "platform/storage/Png.h"
#include "platform/storage/Prefs.h"
#include "share/Share.h"
#include "state/GameConfig.h"

namespace hb {
namespace {

namespace fs = std::filesystem;
using platform::Image;

// A 2 x 2 image whose every pixel is different, so a flipped or stale file shows.
Image testImage(std::uint8_t tag) {
  Image img{2, 2, std::vector<std::uint8_t>(16)};
  // Green steps with the pixel index, 0, 60, 120 and 180, so swapped rows or columns show up,
  // while red carries the tag that tells one test picture from another.
  for (std::size_t i = 0; i < 4; ++i) {
    img.rgba[i * 4] = tag;
    img.rgba[i * 4 + 1] = static_cast<std::uint8_t>(i * 60);
    img.rgba[i * 4 + 2] = 7;
    img.rgba[i * 4 + 3] = 255;
  }
  return img;
}

class FakeCapture : public platform::ScreenCapture {
 public:
  Image frame;
  Image captureScreenshot() override { return frame; }
  // Reports that no pixels were read, so a picture in these tests can come only from frame or from
  // a texture's own pixels.
  bool readBack(platform::RenderTarget&) override { return false; }
};

class ShareTest : public test::EngineFixture {
 protected:
  // The component is created last, so GameConfig and the three services are in place whenever
  // Share first looks for them. No ScreenCapture is provided here; the tests that need one add it
  // themselves.
  void SetUp() override {
    GameConfig::bind(prefs, dir.path());
    engine.services().provide<platform::ShareSheet>(&sheet);
    engine.services().provide<platform::Clock>(&clock);
    engine.services().provide<platform::AppInfo>(&app);
    share = &engine.createObject("Controller").addComponent<Share>();
  }
  // The engine's own teardown runs while GameConfig is still bound. The unbind follows before dir
  // and prefs are destroyed, since members go only after TearDown has returned.
  void TearDown() override {
    EngineFixture::TearDown();
    GameConfig::unbind();
  }
  // An unreadable file is recorded as a failure but doesn't end the test; the empty image returned
  // then fails the caller's pixel comparison too.
  Image fileImage(const std::string& path) {
    auto img = platform::Png::readFile(path);
    EXPECT_TRUE(img.ok()) << path << ": " << img.error();
    return img.ok() ? img.value() : Image{};
  }
  std::string inDir(const std::string& name) { return dir.path() + "/" + name; }

  test::TempDir dir;
  platform::Prefs prefs = platform::Prefs::inMemory();
  platform::RecordingShareSheet sheet;
  // Day 5 and month 3 differ, and so do hour, minute and second, so swapped parts would show in
  // the file name.
  platform::FixedClock clock{{2024, 3, 5, 14, 7, 9}};
  platform::AppInfo app;
  Share* share = nullptr;
};

TEST_F(ShareTest, ATextureIsWrittenAndSharedAtOnceWithTheInvitationAndStoreLink) {
  share->ShareScreenshotWithText(platform::Texture::fromImage(testImage(1)));
  ASSERT_EQ(sheet.requests.size(), 1u) << "the file exists, so the sheet opens in the same frame";
  const platform::ShareRequest& r = sheet.requests[0];
  EXPECT_EQ(r.files, std::vector<std::string>{inDir("screenshot.png")});
  EXPECT_EQ(r.subject, "Huebrush");
  EXPECT_EQ(r.text,
            "Mix Colors and Paint it. Challenge Your Friends\n"
            "https://play.google.com/store/apps/details?id=com.huebrush.game\n");
  EXPECT_EQ(fileImage(r.files[0]).rgba, testImage(1).rgba) << "the file holds the picture the right way up";
}

TEST_F(ShareTest, SharingAgainReplacesTheFileAndUsesTheHostSetting) {
  // Changed after Share was created, so the link has to be built from the host as it stands when
  // sharing.
  app.storeHost = "store.example.org";
  share->ShareScreenshotWithText(platform::Texture::fromImage(testImage(1)));
  share->ShareScreenshotWithText(platform::Texture::fromImage(testImage(2)));
  ASSERT_EQ(sheet.requests.size(), 2u);
  // Both shares use the same path, so only the red tag, 2 instead of 1, proves that the second
  // picture replaced the first.
  EXPECT_EQ(fileImage(inDir("screenshot.png")).rgba, testImage(2).rgba);
  EXPECT_NE(sheet.requests[1].text.find("https://store.example.org/store/apps/details?id=com.huebrush.game\n"),
            std::string::npos);
}

TEST_F(ShareTest, WithoutATextureTheNextFrameIsCapturedThenShared) {
  FakeCapture capture;
  capture.frame = testImage(9);
  engine.services().provide<platform::ScreenCapture>(&capture);
  {
    // The inner scope closes the stream, so the old text is on disk before sharing starts.
    std::ofstream old(inDir("screenshot.png"));
    old << "an old share";
  }
  share->ShareScreenshotWithText(nullptr);
  EXPECT_TRUE(sheet.requests.empty()) << "the old file was removed, not shared";
  backend.frames(1);  // the capture is written after the frame
  // The sheet is expected only after a little more engine time, once the wait for the new file has
  // had a chance to see it.
  backend.seconds(0.1f);
  ASSERT_EQ(sheet.requests.size(), 1u);
  EXPECT_EQ(fileImage(inDir("screenshot.png")).rgba, testImage(9).rgba);
}

TEST_F(ShareTest, ACaptureThatNeverHappensSharesNothing) {
  share->ShareScreenshotWithText(nullptr);  // no renderer in this engine
  // A full second passes, ten times what the successful capture is given above, and still no
  // request may appear.
  backend.seconds(1.0f);
  EXPECT_TRUE(sheet.requests.empty());
  EXPECT_TRUE(engine.log().contains("no rendered frame"));
}

TEST_F(ShareTest, AScreenCaptureGetsATimeStampedNameAndTheSampleTexts) {
  FakeCapture capture;
  capture.frame = testImage(4);
  engine.services().provide<platform::ScreenCapture>(&capture);
  share->Screenshot();
  backend.frames(2);
  ASSERT_EQ(sheet.requests.size(), 1u);
  // The name puts the day before the month and pads both to two digits: day 5 of month 3 becomes
  // 05-03.
  EXPECT_EQ(sheet.requests[0].files, std::vector<std::string>{inDir("05-03-2024_14:07:09_screenshot.png")});
  EXPECT_EQ(sheet.requests[0].subject, "Subject goes here");
  EXPECT_EQ(sheet.requests[0].text, "Hello world!");
  EXPECT_EQ(fileImage(sheet.requests[0].files[0]).rgba, testImage(4).rgba);
}

TEST_F(ShareTest, ClearingRemovesTopLevelPngsOnly) {
  // The stream is a temporary that closes at the end of its statement, so each file exists in full
  // before the clean-up.
  auto touch = [](const fs::path& p) { std::ofstream(p) << "x"; };
  fs::create_directories(inDir("Mixer/TargetTexture"));
  // A folder with a picture's extension: matching on the name alone would remove it, so the
  // clean-up must also look at the kind of entry.
  fs::create_directories(inDir("folder.png"));
  for (const char* f : {"screenshot.png", "05-03-2024_14:07:09_screenshot.png", "Mixer/TargetTexture/5.png",
                        "prefs.sqlite3", "notes.txt"})
    touch(inDir(f));
  share->Clear_SavedScreenShots();
  EXPECT_FALSE(fs::exists(inDir("screenshot.png")));
  EXPECT_FALSE(fs::exists(inDir("05-03-2024_14:07:09_screenshot.png")));
  for (const char* kept : {"Mixer/TargetTexture/5.png", "prefs.sqlite3", "notes.txt", "folder.png"})
    EXPECT_TRUE(fs::exists(inDir(kept))) << kept;
}

}  // namespace
}  // namespace hb
