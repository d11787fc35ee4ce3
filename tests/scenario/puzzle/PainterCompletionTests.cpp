// After a good result: the picture file the menu shows is the painted surface itself, scaled
// down and saved again on every good result; every share or download starts with the view
// reset, then shares (argument 0) or saves to the gallery (any other argument); and the
// finished-picture view opens and closes cleanly however quickly the player goes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>

#include "GrownUpHold.h"
#include "PainterFixture.h"
#include "WriteBlock.h"
#include "platform/storage/Png.h"
#include "state/GameConfig.h"

namespace hb::test {
namespace {

using namespace hb::platform;
namespace fs = std::filesystem;

// What a bilinear 4:1 reduction of a 1024² image gives: each target pixel samples the source
// at its own centre, 4i + 1.5, halfway between source pixels 4i + 1 and 4i + 2 in each axis.
Image quarterOf(const Image& src) {
  Image out;
  out.width = src.width / 4;
  out.height = src.height / 4;
  out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
  auto at = [&](int x, int y, int c) {
    return static_cast<int>(src.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(src.width) + static_cast<std::size_t>(x)) * 4 +
                                     static_cast<std::size_t>(c)]);
  };
  for (int j = 0; j < out.height; ++j)
    for (int i = 0; i < out.width; ++i)
      for (int c = 0; c < 4; ++c) {
        const int x = 4 * i + 1, y = 4 * j + 1;
        const int sum = at(x, y, c) + at(x + 1, y, c) + at(x, y + 1, c) + at(x + 1, y + 1, c);
        out.rgba[(static_cast<std::size_t>(j) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(i)) * 4 +
                 static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((sum + 2) / 4);
      }
  return out;
}

// Pixels of `a` that differ from `b` by more than one in some channel.
int pixelsApart(const Image& a, const Image& b) {
  if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) return -1;
  int n = 0;
  for (std::size_t i = 0; i < a.rgba.size(); i += 4)
    for (std::size_t c = 0; c < 4; ++c)
      if (std::abs(static_cast<int>(a.rgba[i + c]) - static_cast<int>(b.rgba[i + c])) > 1) {
        ++n;
        break;
      }
  return n;
}

bool anyTranslucent(const Image& image) {
  for (std::size_t i = 3; i < image.rgba.size(); i += 4)
    if (image.rgba[i] < 255) return true;
  return false;
}

TEST_F(PainterFixture, EveryGoodResultSavesTheSurfaceItselfAsThePictureFile) {
  GameConfig::regionIcons.assign(GameConfig::TotalPuzzles, nullptr);
  openPainter(4);
  ASSERT_EQ(paint().tex->width(), 1024);
  ASSERT_EQ(paint().tex->height(), 1024);
  // Coloured like the reference except a band across the middle, still the bare mask: two
  // stars, and paper that the file must keep transparent as the mask has it.
  const std::vector<std::uint8_t> bare = MobilePaintAccess::pixels(paint());
  paintLikeTheReference();
  {
    auto& px = MobilePaintAccess::pixels(paint());
    const auto band = static_cast<std::ptrdiff_t>(px.size() / 5);
    std::copy(bare.begin() + 2 * band, bare.begin() + 3 * band, px.begin() + 2 * band);
    uploadPainting();
  }
  tap("DoneeButton");
  ASSERT_GE(manager().stars(), 2);
  const fs::path file = fs::path(data.path()) / "Mixer" / "TargetTexture" / "4.png";
  backend.seconds(0.2f);
  EXPECT_FALSE(fs::exists(file)) << "the view reset runs a quarter second before the picture is taken";
  backend.seconds(0.1f);

  auto first = Png::readFile(file);
  ASSERT_TRUE(first.ok()) << first.error();
  const Image surface = paint().tex->toImage();
  const Image expected = quarterOf(surface);
  EXPECT_EQ(pixelsApart(first.value(), expected), 0) << "the file is not the surface scaled to 256 x 256, top row first";
  EXPECT_TRUE(anyTranslucent(first.value())) << "unpainted paper must keep the mask's alpha";
  ASSERT_TRUE(GameConfig::regionIcons[3]);
  EXPECT_EQ(GameConfig::regionIcons[3]->toImage().rgba, first.value().rgba);

  // The same picture again, this time coloured all over: the file and the thumbnail follow.
  manager().RestartPuzzle();
  const int loads = painterLoads;
  ASSERT_TRUE(runUntil([&] { return painterLoads > loads; }, 2));
  backend.frames(2);
  ASSERT_EQ(GameConfig::regionNumber, 4);
  paintLikeTheReference();
  tap("DoneeButton");
  ASSERT_EQ(manager().stars(), 3);
  backend.seconds(0.3f);
  auto second = Png::readFile(file);
  ASSERT_TRUE(second.ok()) << second.error();
  EXPECT_EQ(pixelsApart(second.value(), quarterOf(paint().tex->toImage())), 0);
  EXPECT_GT(pixelsApart(second.value(), first.value()), 1000) << "the second result did not replace the file";
  EXPECT_EQ(GameConfig::regionIcons[3]->toImage().rgba, second.value().rgba);
  // Written through a temporary name: nothing but the picture is left in the folder.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(file.parent_path())) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"4.png"});
}

// Frames until the writer has reported every save back; false after a minute (a hung writer).
bool framesUntilWritten(HeadlessBackend& backend, const BackgroundWriter& writer) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (writer.pendingCount() > 0) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    backend.frames(1);
    std::this_thread::yield();
  }
  backend.frames(1);
  return true;
}

TEST_F(PainterFixture, OnItsOwnThreadThePictureFileCountsAsSavedOnlyOnceItIsOnDisk) {
  saveOnAThread();
  GameConfig::regionIcons.assign(GameConfig::TotalPuzzles, nullptr);
  openPainter(4);
  // Another save still under way holds the writer, so the picture's waits behind it.
  std::promise<void> release;
  writer->write(
      fs::path(data.path()) / "other",
      [held = release.get_future().share()]() -> Outcome<BackgroundWriter::Bytes> {
        held.wait();
        return BackgroundWriter::Bytes{};
      },
      {});
  paintLikeTheReference();
  tap("DoneeButton");
  backend.seconds(1.0f);
  const fs::path file = fs::path(data.path()) / "Mixer" / "TargetTexture" / "4.png";
  EXPECT_EQ(writer->pendingCount(), 2u) << "the picture was not handed to the writer";
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(manager().pictureFile(), "") << "counted as saved while not on disk";
  EXPECT_FALSE(GameConfig::regionIcons[3]) << "the menu would show a picture before its file is there";

  release.set_value();
  ASSERT_TRUE(framesUntilWritten(backend, *writer));
  EXPECT_EQ(manager().pictureFile(), file.string());
  auto saved = Png::readFile(file);
  ASSERT_TRUE(saved.ok()) << saved.error();
  EXPECT_EQ(pixelsApart(saved.value(), quarterOf(paint().tex->toImage())), 0);
  ASSERT_TRUE(GameConfig::regionIcons[3]);
  EXPECT_EQ(GameConfig::regionIcons[3]->toImage().rgba, saved.value().rgba);
}

// As before the save had a thread of its own: one log line, no toast; the menu still shows the
// painting for the rest of the run, but it does not count as saved.
TEST_F(PainterFixture, APictureFileThatCannotBeWrittenIsLoggedAndNotCountedAsSaved) {
  saveOnAThread();
  GameConfig::regionIcons.assign(GameConfig::TotalPuzzles, nullptr);
  const fs::path folder = fs::path(data.path()) / "Mixer" / "TargetTexture";
  fs::create_directories(folder);
  WriteBlock block(folder);
  if (!block.ok()) GTEST_SKIP() << "this file system cannot make a folder read-only";
  openPainter(4);
  paintLikeTheReference();
  tap("DoneeButton");
  backend.seconds(0.3f);
  ASSERT_TRUE(framesUntilWritten(backend, *writer));
  const std::string line = "RegionsManager: cannot write " + (folder / "4.png").string() + ": ";
  int lines = 0;
  for (const auto& l : engine.log().lines()) lines += l.text.rfind(line, 0) == 0;
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(manager().pictureFile(), "");
  EXPECT_TRUE(manager().toastsShown().empty());
  EXPECT_FALSE(fs::exists(folder / "4.png"));
  EXPECT_TRUE(GameConfig::regionIcons[3]);
}

TEST_F(PainterFixture, ShareOrDownloadFirstResetsTheViewThenZeroSharesAndAnythingElseSaves) {
  openPainter(2);
  RegionsManager& m = manager();
  paintLikeTheReference();
  struct Case {
    int argument;
    bool shares;
  };
  for (const Case c : {Case{0, true}, Case{1, false}, Case{2, false}, Case{-3, false}}) {
    SCOPED_TRACE(c.argument);
    const std::size_t sharesBefore = shares.requests.size(), savesBefore = gallery.saves.size();
    // The player has moved the picture away from its start.
    m.transform().setPosition(m.camDefaultPos + Vec3{120, -60, 0});
    audio.clearJournal();
    m.onShareDownloadClick(c.argument);
    EXPECT_EQ(effectCount("click"), 1);
    if (c.shares) {
      // A share leaves the game: nothing happens until a grown-up has passed the check.
      backend.frames(2);
      EXPECT_TRUE(GameConfig::zoomPanEnable);
      EXPECT_EQ(shares.requests.size(), sharesBefore);
      ASSERT_TRUE(holdGrownUpCheck(engine, backend));
    }
    EXPECT_FALSE(GameConfig::zoomPanEnable) << "the view reset holds the gestures";
    backend.seconds(0.2f);
    EXPECT_EQ(gallery.saves.size(), savesBefore);
    backend.seconds(0.1f);
    EXPECT_TRUE(Vec3::approxEqual(m.transform().position(), m.camDefaultPos));
    runUntil([&] { return shares.requests.size() > sharesBefore; }, 1.5f);
    EXPECT_EQ(shares.requests.size(), sharesBefore + (c.shares ? 1 : 0));
    EXPECT_EQ(gallery.saves.size(), savesBefore + (c.shares ? 0 : 1));
    EXPECT_TRUE(GameConfig::zoomPanEnable);
  }
}

TEST_F(PainterFixture, TheFinishedPictureViewClosedWhileItOpensEndsHiddenAndOpensAfreshFromNothing) {
  openPainter(6);
  paintLikeTheReference();
  tap("DoneeButton");
  backend.seconds(2.0f);  // the result panel has arrived
  // Closed at once as it appears, before its picture has begun to grow.
  tap("ViewButton");
  backend.seconds(0.55f);
  ASSERT_TRUE(shown("completePanel"));
  tap("BackToColoringButton");
  backend.seconds(2.0f);
  EXPECT_FALSE(shown("completePanel"));
  EXPECT_EQ(scaleOf("ViewImage"), 0) << "the picture kept growing behind the closed view";
  // Opened again, the picture grows from nothing.
  tap("ViewButton");
  backend.seconds(1.05f);
  EXPECT_TRUE(shown("completePanel"));
  EXPECT_LT(scaleOf("ViewImage"), 0.9f);
  backend.seconds(1.1f);
  EXPECT_FLOAT_EQ(scaleOf("ViewImage"), 1);
  // And closed after it has grown: gone in a second, at scale 0.
  tap("BackToColoringButton");
  backend.seconds(1.05f);
  EXPECT_FALSE(shown("completePanel"));
  EXPECT_EQ(scaleOf("ViewImage"), 0);
}

}  // namespace
}  // namespace hb::test
