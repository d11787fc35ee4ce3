// Golden screenshots: the Widgets scene as the headless program draws it, compared with the
// stored pictures in tests/golden/data/ within a small tolerance (font anti-aliasing and
// rounding may differ a little between library versions; a moved or recoloured widget may not).
//
// After an intended change of look:
//   HB_UPDATE_GOLDENS=1 ctest --test-dir <build> -R GoldenTest --output-on-failure
// rewrites data/*.png from the current program. Look at every rewritten picture before it goes
// into the same commit as the change. On a failure the actual screenshot and a map of the
// differing pixels (red) are written to <build>/tests/golden/actual/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "platform/storage/Png.h"

namespace hb {
namespace {

namespace fs = std::filesystem;
using platform::Image;
using platform::Png;

// A channel may differ by this much before its pixel counts as different.
constexpr int kChannelTolerance = 24;
// Share of the pixels allowed to differ: about a word of text re-rasterised, far less than any
// widget moved by a few pixels.
constexpr double kDifferingShare = 0.002;

struct Golden {
  const char* name;
  const char* size;
  const char* script;
};

const Golden kGoldens[] = {
    // The scene as it opens: nothing selected, the loading bar a quarter full.
    {"widgets_start", "540x960", "wait 0.5\n"},
    // A player has tried every widget: the slider moved to 25 %, both scroll views dragged, a
    // colour picked on the hue bar and the square, the dropper carried into the bowl, a grid
    // button tapped.
    {"widgets_in_use", "540x960",
     "wait 0.1\n"
     "tap TapMeButton\n"
     "stroke 314 315 160 315 0.2\n"  // the slider's knob from 60 % to 25 %
     "stroke 450 427 150 427 0.2\n"  // the category strip, flung to its end
     "stroke 140 650 140 450 0.2\n"  // the grid, up two rows
     "wait 0.3\n"
     "mouse down 488 640\n"  // hue: green
     "mouse up 488 640\n"
     "mouse down 405 600\n"  // saturation and value
     "mouse move 420 610\n"
     "mouse up 420 610\n"
     "stroke 290 860 430 790 0.3\n"  // the dropper into the bowl; it springs home
     "wait 0.6\n"
     "tap 8\n"
     "frames 2\n"},
    // A 3:4 tablet window: the reference layout centred, the sky to the edges.
    {"widgets_tablet", "768x1024", "wait 0.5\n"},
};

void PrintTo(const Golden& g, std::ostream* os) { *os << g.name; }

struct Comparison {
  bool sameSize = false;
  long differing = 0;
  int worst = 0;
  Image map;  // the actual image dimmed, differing pixels red
};

Comparison compare(const Image& want, const Image& got) {
  Comparison c;
  c.sameSize = want.width == got.width && want.height == got.height;
  if (!c.sameSize) return c;
  c.map = got;
  for (std::size_t i = 0; i < got.rgba.size(); i += 4) {
    int d = 0;
    for (std::size_t k = 0; k < 4; ++k) d = std::max(d, std::abs(int{want.rgba[i + k]} - int{got.rgba[i + k]}));
    c.worst = std::max(c.worst, d);
    const bool differs = d > kChannelTolerance;
    c.differing += differs;
    for (std::size_t k = 0; k < 3; ++k)
      c.map.rgba[i + k] = differs ? (k == 0 ? 255 : 0) : static_cast<std::uint8_t>(c.map.rgba[i + k] / 3 + 170);
    c.map.rgba[i + 3] = 255;
  }
  return c;
}

class GoldenTest : public e2e::ProgramTest, public ::testing::WithParamInterface<Golden> {};

TEST_P(GoldenTest, LooksLikeTheStoredScreenshot) {
  const Golden& g = GetParam();
  const fs::path shot = file(std::string(g.name) + ".png");
  e2e::RunResult r = run({"--scene", "Widgets", "--size", g.size, "--script", script(g.script).string(),
                          "--screenshot", shot.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  auto got = Png::readFile(shot);
  ASSERT_TRUE(got) << got.error();

  const fs::path stored = fs::path(HB_GOLDEN_DATA_DIR) / (std::string(g.name) + ".png");
  if (const char* update = std::getenv("HB_UPDATE_GOLDENS"); update && std::string(update) == "1") {
    ASSERT_TRUE(Png::writeFile(stored, *got)) << "cannot write " << stored;
    GTEST_SKIP() << "updated " << stored << ": look at it before committing";
  }
  auto want = Png::readFile(stored);
  ASSERT_TRUE(want) << "no stored screenshot " << stored << " (" << want.error()
                    << "); HB_UPDATE_GOLDENS=1 writes it";

  const Comparison c = compare(*want, *got);
  const long allowed = static_cast<long>(kDifferingShare * got->width * got->height);
  if (c.sameSize && c.differing <= allowed) return;
  const fs::path out(HB_GOLDEN_OUT_DIR);
  std::error_code ec;
  fs::create_directories(out, ec);
  const fs::path actual = out / (std::string(g.name) + ".png"), diff = out / (std::string(g.name) + "-diff.png");
  (void)Png::writeFile(actual, *got);
  if (c.sameSize) (void)Png::writeFile(diff, c.map);
  if (!c.sameSize) {
    ADD_FAILURE() << g.name << ": the screenshot is " << got->width << "x" << got->height << ", the stored one "
                  << want->width << "x" << want->height << "; actual image: " << actual;
  } else {
    ADD_FAILURE() << g.name << ": " << c.differing << " pixels differ by more than " << kChannelTolerance
                  << " (allowed " << allowed << ", largest difference " << c.worst << ")\n  stored: " << stored
                  << "\n  actual: " << actual << "\n  differences in red: " << diff
                  << "\nIf the new look is intended, see the top of golden_test.cpp to update.";
  }
}

// The tolerance above is for other machines; on one machine the same script must give the very
// same file, byte for byte (fixed frame step, software renderer, no wall clock).
using Reproducible = e2e::ProgramTest;

TEST_F(Reproducible, TheSameWidgetsScriptGivesTheSamePngFile) {
  std::string files[2];
  const fs::path s = script("wait 0.1\nstroke 290 860 430 790 0.3\nstroke 450 427 150 427 0.2\n");
  for (int i = 0; i < 2; ++i) {
    const fs::path shot = file("shot" + std::to_string(i) + ".png");
    e2e::RunResult r = run({"--scene", "Widgets", "--script", s.string(), "--screenshot", shot.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    files[i] = e2e::readAll(shot);
  }
  ASSERT_FALSE(files[0].empty());
  EXPECT_TRUE(files[0] == files[1]) << "two runs of one script wrote different screenshots";
}

INSTANTIATE_TEST_SUITE_P(WidgetsScene, GoldenTest, ::testing::ValuesIn(kGoldens),
                         [](const ::testing::TestParamInfo<Golden>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace hb
