// Text on SDL2_ttf (no display needed) and the audio services' journal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/SdlFont.h"
#include "EngineFixture.h"

namespace hb::platform {
namespace {

// Checks text rendering against its own measurements and runs one playback script against two
// audio implementations. The rendering tests open a new rasterizer through this helper and stop at
// once if it returns null. The audio fixture takes a flag that picks the implementation, collects
// its log lines and gives it a clock the test sets by hand, so that journal times can be compared
// exactly.
std::unique_ptr<TtfFontRasterizer> openFont() {
  std::filesystem::path font = findGameFont(test::assetDir());
  if (font.empty()) return nullptr;
  std::string error;
  return TtfFontRasterizer::open(font, error);
}

TEST(TtfFont, RendersWhiteTextWithCoverageInAlphaTheRightWayUp) {
  auto fonts = openFont();
  ASSERT_TRUE(fonts) << "no game font and no system Comfortaa";
  TextStyle style;
  style.pixelSize = 40;
  // "T" has its bar at the top: the top rows must hold more ink than the bottom ones.
  auto tex = fonts->render("T", style);
  ASSERT_TRUE(tex);
  Vec2 size = fonts->measure("T", style);
  EXPECT_EQ(size.x, static_cast<float>(tex->width()));
  EXPECT_EQ(size.y, static_cast<float>(tex->height()));
  auto inkInRow = [&](int y) {
    float sum = 0;
    for (int x = 0; x < tex->width(); ++x) sum += tex->getPixel(x, y).a;
    return sum;
  };
  float maxInk = 0;
  int barRow = -1;
  // Finds the row with the largest sum of alpha. The bar of the T spans the glyph while the stem
  // covers a few pixels, so the bar wins clearly.
  for (int y = 0; y < tex->height(); ++y)
    if (inkInRow(y) > maxInk) {
      maxInk = inkInRow(y);
      barRow = y;
    }
  EXPECT_GT(barRow, tex->height() / 2) << "texture rows are bottom first, so the bar is in the upper rows";
  bool sawOpaqueWhite = false;
  for (int y = 0; y < tex->height(); ++y)
    for (int x = 0; x < tex->width(); ++x) {
      Color c = tex->getPixel(x, y);
      // Partly covered edge pixels are left out, and one solid white pixel is enough to pass.
      if (c.a > 0.99f) sawOpaqueWhite = sawOpaqueWhite || (c.r > 0.99f && c.g > 0.99f && c.b > 0.99f);
    }
  EXPECT_TRUE(sawOpaqueWhite);
  EXPECT_EQ(fonts->render("", style), nullptr);
}

// The two styles differ only in wrapWidth, where 0 turns wrapping off, so any difference in size
// comes from the wrapping.
TEST(TtfFont, WrapsAndCachesOneFontPerSize) {
  auto fonts = openFont();
  ASSERT_TRUE(fonts);
  TextStyle narrow;
  narrow.pixelSize = 30;
  narrow.wrapWidth = 120;
  TextStyle wide = narrow;
  wide.wrapWidth = 0;
  const std::string text = "Solve Previous Puzzle";
  Vec2 oneLine = fonts->measure(text, wide);
  Vec2 wrapped = fonts->measure(text, narrow);
  EXPECT_LE(wrapped.x, 120);
  // Two lines should be about twice as high as one; the factor 1.5 leaves room for line spacing
  // but still rules out a single line.
  EXPECT_GT(wrapped.y, oneLine.y * 1.5f);
  // A line break starts a new line without wrapping too.
  Vec2 broken = fonts->measure("Solve Previous\nPuzzle", wide);
  EXPECT_GT(broken.y, oneLine.y * 1.5f);
  EXPECT_LT(broken.x, oneLine.x);
  // Counted after size 30 has been measured, so rendering at 30 must add nothing and the first use
  // of 60 exactly one.
  const std::size_t open = fonts->openFontCount();
  fonts->render(text, wide);
  EXPECT_EQ(fonts->openFontCount(), open);
  TextStyle bigger = wide;
  bigger.pixelSize = 60;
  fonts->render(text, bigger);
  EXPECT_EQ(fonts->openFontCount(), open + 1);
}

TEST(TtfFont, MissingFileIsAnError) {
  std::string error;
  EXPECT_FALSE(TtfFontRasterizer::open("/nonexistent/font.ttf", error));
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
}

// Both implementations share the journal and the music states; the table runs each.
class AudioJournal : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) {
      // SDL reads the driver name when audio is opened, so this must come first. The dummy driver
      // needs no sound hardware.
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      std::string error;
      auto mixer = MixerAudio::open(error);
      // A fatal failure in SetUp keeps the test body from running with a null service.
      ASSERT_TRUE(mixer) << error;
      audio = std::move(mixer);
    } else {
      audio = std::make_unique<SilentAudio>();
    }
    audio->setLog([this](std::string_view l) { logLines.emplace_back(l); });
    // The service gets the address, so a later write to now changes the time of the events that
    // follow.
    audio->setClock(&now);
  }
  std::unique_ptr<AudioService> audio;
  std::vector<std::string> logLines;
  double now = 0;
};

TEST_P(AudioJournal, RecordsWhatWasPlayedAndTracksTheMusic) {
  const std::string assets = test::assetDir();
  if (assets.empty()) GTEST_SKIP() << "HB_ASSET_DIR is not set";
  auto click = audio->loadClip(std::filesystem::path(assets) / "Sounds" / "click.wav");
  auto music = audio->loadClip(std::filesystem::path(assets) / "Sounds" / "music.wav");
  ASSERT_TRUE(click && music);
  EXPECT_EQ(click->name(), "click");

  EXPECT_EQ(audio->loadClip("/nonexistent/boom.wav"), nullptr);
  // Exactly one line also proves that the two successful loads logged nothing.
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("/nonexistent/boom.wav"), std::string::npos);

  // Moved away from the initial 0, so that an entry without a proper time stamp would show.
  now = 1.5;
  audio->playEffect(*click);
  audio->playEffect(*click);
  EXPECT_FALSE(audio->isMusicPlaying());
  audio->playMusic(*music);
  EXPECT_TRUE(audio->isMusicPlaying());
  audio->resumeMusic();  // not paused: nothing happens
  audio->pauseMusic();
  EXPECT_FALSE(audio->isMusicPlaying());
  EXPECT_TRUE(audio->isMusicPaused());
  audio->resumeMusic();
  EXPECT_TRUE(audio->isMusicPlaying());
  audio->stopMusic();
  // The second stop must leave no trace in the journal, like the resume before the pause.
  audio->stopMusic();
  EXPECT_FALSE(audio->isMusicPlaying());

  using K = AudioEvent::Kind;
  // Eight calls leave six entries. Repeated effects are not merged, and pause, resume and stop
  // carry no clip name.
  std::vector<std::pair<K, std::string>> expected = {{K::Effect, "click"},    {K::Effect, "click"},
                                                      {K::MusicPlay, "music"}, {K::MusicPause, ""},
                                                      {K::MusicResume, ""},    {K::MusicStop, ""}};
  // Fatal on a mismatch, because the loop below indexes the journal by the expected size.
  ASSERT_EQ(audio->journal().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(audio->journal()[i].kind, expected[i].first) << i;
    EXPECT_EQ(audio->journal()[i].clip, expected[i].second) << i;
    EXPECT_EQ(audio->journal()[i].time, 1.5);
  }
}

// The generated names show in the test report which implementation failed.
INSTANTIATE_TEST_SUITE_P(Implementations, AudioJournal, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? std::string("Mixer") : std::string("Silent"); });

}  // namespace
}  // namespace hb::platform
