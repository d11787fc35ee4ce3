// The soak: the whole headless game (as `huebrush --headless` sets itself up) under random taps,
// strokes, pinches, pans and back keys over the menu and the painting screen, seeded and so
// reproducible. A back key on the menu quits, and the game is then started again on the same
// data folder, as a player would. At the end every saved picture must decode and the store must
// open with the progress the last run had. Run in the sanitizer tree, any memory fault or
// undefined behaviour ends the test process.
//
// The 5,000 frames are four shards of 1,250 with seeds 1 to 4, so that CTest runs them side by
// side. HB_SOAK_FRAMES (frames per shard) and HB_SOAK_SEED (the first shard's seed) choose a
// longer or another run, for example 100,000 frames in all:
//   HB_SOAK_FRAMES=25000 HB_ASSET_DIR=build/asan/assets build/asan/tests/soak_tests
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>

#include "EngineFixture.h"
#include "app/Program.h"
#include "app/Script.h"
#include "ads/AdsMediation.h"
#include "app/ScriptRunner.h"
#include "menu/MainUiHandler.h"
#include "platform/core/Engine.h"
#include "platform/storage/Png.h"
#include "platform/storage/Prefs.h"
#include "state/GameConfig.h"

namespace hb {
namespace {

namespace fs = std::filesystem;

// Small, so that the software renderer (most of a frame's time) leaves time for many frames;
// the layout, input and drawing code run the same at any size.
constexpr int kWidth = 108, kHeight = 192;
// Script pixels of a point given on a 540 x 960 screen.
int sx(double x) { return static_cast<int>(x * kWidth / 540.0); }
int sy(double y) { return static_cast<int>(y * kHeight / 960.0); }

unsigned long envNumber(const char* name, unsigned long fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 10);
  return end && *end == '\0' ? value : fallback;
}

// Random player input as script lines, in the top-left pixels of the screen. Some turns follow
// a player who knows the game: open picture 1 and paint it all white (the colour a painting
// starts with), then ask for the result, so that pictures get finished and saved.
class RandomPlayer {
 public:
  explicit RandomPlayer(unsigned long seed) : rng_(static_cast<std::mt19937::result_type>(seed)) {}

  // One action as script lines.
  std::string nextTurn() { return action(); }

 private:
  std::string action() {
    std::ostringstream s;
    const int kind = pick(0, 99);
    if (kind < 30) {
      s << "touch down 0 " << x() << ' ' << y() << "\nframes " << pick(1, 3) << "\ntouch up 0 " << x() << ' ' << y()
        << "\nframes " << pick(1, 20) << '\n';
    } else if (kind < 60) {
      s << "stroke " << x() << ' ' << y() << ' ' << x() << ' ' << y() << ' ' << seconds(0.05, 0.8) << '\n';
    } else if (kind < 72) {
      s << "pinch " << x() << ' ' << y() << ' ' << sx(pick(20, 200)) << ' ' << sx(pick(20, 260)) << ' '
        << seconds(0.1, 0.6) << '\n';
    } else if (kind < 80) {
      s << "pan " << x() << ' ' << y() << ' ' << sx(pick(-120, 120)) << ' ' << sy(pick(-120, 120)) << ' '
        << seconds(0.1, 0.6) << '\n';
    } else if (kind < 84) {
      s << "key back\nframes " << pick(1, 30) << '\n';
    } else if (kind < 92) {
      s << "wait " << seconds(0.1, 2.0) << '\n';
    } else if (kind < 96) {
      // Named taps may find nothing on the screen of the moment: the runner then just goes on.
      static const char* kNames[] = {"Normal:0", "CloseTutorial", "ResultButton", "DoneeButton", "NextPuzzleButton",
                                     "MenuButton", "ColorButton0", "ColorButton4", "ShareButton", "DownloadButton"};
      s << "tap " << kNames[pick(0, 9)] << "\nframes " << pick(1, 40) << '\n';
    } else {
      s << paintPictureOneWhite();
    }
    return s.str();
  }

  static std::string paintPictureOneWhite() {
    std::ostringstream s;
    s << "tap CloseTutorial\nframes 2\ntap Normal:0\nwait 1\n";
    // Back and forth over the picture, rows close enough for the brush to leave no gap.
    s << "touch down 1 " << sx(32) << ' ' << sy(296) << "\nframes 1\n";
    bool leftToRight = true;
    for (double y = 296; y <= 776; y += 16) {
      s << "touch move 1 " << sx(leftToRight ? 32 : 508) << ' ' << sy(y) << "\nframes 1\n";
      s << "touch move 1 " << sx(leftToRight ? 508 : 32) << ' ' << sy(y) << "\nframes 1\n";
      leftToRight = !leftToRight;
    }
    s << "touch up 1 " << sx(32) << ' ' << sy(776) << "\nframes 2\ntap ResultButton\nwait 3\n";
    return s.str();
  }

  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  // A little outside the screen too: fingers slide off the edge.
  int x() { return pick(-4, kWidth + 4); }
  int y() { return pick(-4, kHeight + 4); }
  std::string seconds(double lo, double hi) {
    std::ostringstream s;
    s << std::uniform_real_distribution<double>(lo, hi)(rng_);
    return s.str();
  }

  std::mt19937 rng_;
};

constexpr int kShards = 4;

class Soak : public ::testing::TestWithParam<int> {
 protected:
  void TearDown() override { resetProcessState(); }

  // What a new process would start with: the game's static state and the kept objects' slots.
  static void resetProcessState() {
    GameConfig::restoreInitialState();
    MainUiHandler::restoreInitialState();
    AdsMediation::rewardUserNow.clear();
  }

  std::unique_ptr<app::ScriptHost> startGame() {
    resetProcessState();
    app::ProgramOptions options;
    options.dataDir = fs::path(data.path());
    options.headless = true;
    options.width = kWidth;
    options.height = kHeight;
    options.seed = seed;
    std::string error;
    auto program = app::startProgram(options, test::assetDir(), error);
    EXPECT_TRUE(program) << error;
    if (program) program->engine().log().setEcho(false);
    return program;
  }

  test::TempDir data;
  unsigned long seed = envNumber("HB_SOAK_SEED", 1) + static_cast<unsigned long>(GetParam());
};

TEST_P(Soak, RandomPlayOverTheMenuAndThePaintingScreenLosesNothing) {
  const unsigned long target = envNumber("HB_SOAK_FRAMES", 5000 / kShards);
  RandomPlayer player(seed);
  unsigned long frames = 0;
  int starts = 0;
  while (frames < target) {
    auto program = startGame();
    ASSERT_TRUE(program);
    ++starts;
    app::ScriptRunner runner(*program);
    bool quit = false;
    while (!quit && frames + program->engine().time().frameCount < target) {
      app::ParsedScript turn = app::parseScript(player.nextTurn());
      ASSERT_FALSE(turn.error) << turn.error->line << ": " << turn.error->message;
      // A failing tap or a command after the game quit ends the turn, not the soak.
      app::ScriptResult r = runner.run(turn.commands);
      quit = r.quit || program->engine().quitRequested();
    }
    frames += static_cast<unsigned long>(program->engine().time().frameCount);
    program.reset();
  }

  // Every saved picture decodes at the size the game writes; the store opens, unmoved.
  int pictures = 0;
  const fs::path saved = fs::path(data.path()) / "Mixer" / "TargetTexture";
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(saved, ec)) {
    const std::string name = entry.path().filename().string();
    EXPECT_NE(name.front(), '.') << "a temporary is left: " << name;
    auto image = platform::Png::readFile(entry.path());
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(image->width, 256);
    EXPECT_EQ(image->height, 256);
    ++pictures;
  }
  platform::Prefs store = platform::Prefs::open(fs::path(data.path()) / platform::Prefs::kFileName);
  EXPECT_TRUE(store.isPersistent());
  EXPECT_FALSE(fs::exists(fs::path(data.path()) / "prefs.sqlite3.corrupt-1"));
  if (pictures > 0) {
    EXPECT_GE(store.getInt("CurrentPuzzle", 1), 2) << "a finished picture opened the next";
  }
  std::cout << "soak: seed " << seed << ", " << frames << " frames, " << starts << " starts, " << pictures
            << " saved pictures, CurrentPuzzle " << store.getInt("CurrentPuzzle", 1) << "\n";
}

INSTANTIATE_TEST_SUITE_P(Shards, Soak, ::testing::Range(0, kShards));

}  // namespace
}  // namespace hb
