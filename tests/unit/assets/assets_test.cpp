// The baked assets are what the player colours and hears: these tests hold every picture to the
// rules the painting screen depends on (mask convention, reference under the outlines, colours a
// child can make, regions a finger can paint, a picture finishable in a minute) and check that
// every other file the game loads is there and well formed.
#include "picture_check.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using hb::assets::Rgba;
using nlohmann::json;

namespace {

constexpr int kPictures = 106;
constexpr int kBrushRadius = 24;
// Brushing speed of an adult's finger, in picture pixels a second of brush travel, counting the
// overlap between strokes and the care taken along outlines; and the time to pick the next
// region and aim at it.
constexpr double kBrushSpeed = 500.0;
constexpr double kSecondsPerRegion = 0.4;
constexpr double kTimeLimit = 60.0;
constexpr int kMinRegionWidth = 20;
// How far in from the edges a picture's background is read: past an outline drawn along the
// edge (a patchwork's border), close enough to the edge to stay behind the subject.
constexpr int kFrameInset = 16;
// The rating's per-channel tolerance.
constexpr int kMatchTolerance = 128;

fs::path assetDir() {
  const char* dir = std::getenv("HB_ASSET_DIR");
  return dir ? fs::path(dir) : fs::path("assets");
}

json loadJson(const fs::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path.string() + ": missing");
  return json::parse(in);
}

using Colour = hb::assets::Rgb;

std::vector<Colour> colours(const json& list) {
  std::vector<Colour> out;
  for (const json& c : list) out.push_back({c[0].get<int>(), c[1].get<int>(), c[2].get<int>()});
  return out;
}

// Means of every multiset of 1 to 4 drops, the way the mixer computes them: the mean of the
// drops' 0-1 channels, times 255, truncated.
std::set<Colour> dropperMixes(const std::vector<Colour>& droppers) {
  std::set<Colour> mixes;
  const int n = static_cast<int>(droppers.size());
  std::vector<int> pick;
  auto add = [&] {
    Colour c{};
    for (int k = 0; k < 3; ++k) {
      float sum = 0;
      for (int i : pick) sum += static_cast<float>(droppers[static_cast<std::size_t>(i)][k]) / 255.0f;
      c[static_cast<std::size_t>(k)] = static_cast<int>(sum / static_cast<float>(pick.size()) * 255.0f);
    }
    mixes.insert(c);
  };
  for (int a = 0; a < n; ++a) {
    pick = {a};
    add();
    for (int b = a; b < n; ++b) {
      pick = {a, b};
      add();
      for (int c = b; c < n; ++c) {
        pick = {a, b, c};
        add();
        for (int d = c; d < n; ++d) {
          pick = {a, b, c, d};
          add();
        }
      }
    }
  }
  return mixes;
}

int distance(const Colour& a, const Colour& b) {
  int d = 0;
  for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(a[static_cast<std::size_t>(k)] - b[static_cast<std::size_t>(k)]));
  return d;
}

TEST(Palette, EveryColourIsOnAButtonOrMixedExactlyFromTheDroppers) {
  const json doc = loadJson(assetDir() / "palette.json");
  const auto palette = colours(doc.at("palette"));
  const auto buttons = colours(doc.at("buttons"));
  const auto droppers = colours(doc.at("droppers"));
  ASSERT_EQ(buttons.size(), 8u);
  ASSERT_GE(droppers.size(), 5u);
  ASSERT_LE(droppers.size(), 6u);
  const std::set<Colour> mixes = dropperMixes(droppers);
  for (const Colour& c : palette) {
    const bool onButton = std::find(buttons.begin(), buttons.end(), c) != buttons.end();
    // Truncation after float arithmetic may land one below an exact mean.
    const bool mixed = std::any_of(mixes.begin(), mixes.end(), [&](const Colour& m) { return distance(c, m) <= 1; });
    EXPECT_TRUE(onButton || mixed) << "palette colour " << c[0] << "," << c[1] << "," << c[2]
                                            << " is neither a button colour nor a mix of up to four drops";
    // A child who mixes instead of using the buttons must still be able to match every colour,
    // with room to spare inside the rating's tolerance.
    int best = 256;
    for (const Colour& m : mixes) best = std::min(best, distance(c, m));
    EXPECT_LE(best, kMatchTolerance / 2) << "palette colour " << c[0] << "," << c[1] << "," << c[2]
                                         << " is hard to mix from the droppers";
  }
}

TEST(Palette, DroppersCanMakeGreen) {
  // Mixing averages, so yellow and blue make grey: green has to be a dropper of its own.
  const auto droppers = colours(loadJson(assetDir() / "palette.json").at("droppers"));
  const bool green = std::any_of(droppers.begin(), droppers.end(), [](const Colour& c) {
    return c[1] > c[0] + 60 && c[1] > c[2] + 60;
  });
  EXPECT_TRUE(green);
}

class Picture : public testing::TestWithParam<int> {};

TEST_P(Picture, FollowsTheMaskAndReferenceRules) {
  const int n = GetParam();
  const fs::path dir = assetDir();
  const Rgba mask = hb::assets::loadPng(dir / "Mixer/Large" / (std::to_string(n) + ".png"));
  const Rgba ref = hb::assets::loadPng(dir / ("Mixer/" + std::to_string(n) + "Org.png"));
  const Rgba small = hb::assets::loadPng(dir / "Mixer/Small" / (std::to_string(n) + ".png"));
  ASSERT_EQ(mask.width, 1024);
  ASSERT_EQ(mask.height, 1024);
  ASSERT_EQ(ref.width, mask.width);
  ASSERT_EQ(ref.height, mask.height);
  EXPECT_EQ(small.width, 256);
  EXPECT_EQ(small.height, 256);

  std::set<Colour> palette;
  for (const Colour& c : colours(loadJson(dir / "palette.json").at("palette"))) palette.insert(c);

  std::size_t badMask = 0, blackUnderOutline = 0, outline = 0, clearPixels = 0, offPalette = 0, transparentRef = 0;
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      const std::uint8_t* m = mask.at(x, y);
      const std::uint8_t* r = ref.at(x, y);
      // Paintable pixels are transparent white; any outline coverage is black with that alpha.
      const bool blank = m[0] == 255 && m[1] == 255 && m[2] == 255 && m[3] == 0;
      const bool ink = m[0] == 0 && m[1] == 0 && m[2] == 0 && m[3] > 0;
      if (!blank && !ink) ++badMask;
      if (r[3] != 255) ++transparentRef;
      if (m[3] > 128) {
        ++outline;
        if (r[0] == 0 && r[1] == 0 && r[2] == 0 && r[3] == 255) ++blackUnderOutline;
      } else if (blank) {
        ++clearPixels;
        if (!palette.count({r[0], r[1], r[2]})) ++offPalette;
      }
    }
  }
  EXPECT_EQ(badMask, 0u) << "mask pixels that are neither transparent white nor black";
  EXPECT_EQ(blackUnderOutline, outline) << "reference pixels under an outline must be opaque black";
  EXPECT_EQ(transparentRef, 0u) << "reference pixels that the rating would skip";
  // Only the anti-aliased seams where two fills meet under no outline may leave the palette.
  EXPECT_LE(static_cast<double>(offPalette), 0.002 * static_cast<double>(clearPixels))
      << offPalette << " reference pixels away from any outline are off the palette";

  const hb::assets::PictureStats stats = hb::assets::analyseMask(mask, kMinRegionWidth);
  ASSERT_GT(stats.paintable, 0u) << "nothing to paint";
  for (const hb::assets::Region& region : stats.regions) {
    // Sharp corners escape a disc of the minimum width (the brush still paints them from
    // outside); a region that is a thin strip for most of its area does not pass.
    EXPECT_GE(static_cast<double>(region.reachable), 0.6 * static_cast<double>(region.area))
        << "region at " << region.x << "," << region.y << " (" << region.area << " px) is narrower than "
        << kMinRegionWidth << " px in most of it";
    EXPECT_GT(region.reachable, 0u) << "region at " << region.x << "," << region.y << " (" << region.area
                                    << " px) has no spot " << kMinRegionWidth << " px wide";
  }
  const double seconds = hb::assets::brushingSeconds(stats, kBrushRadius, kBrushSpeed, kSecondsPerRegion);
  EXPECT_LE(seconds, kTimeLimit) << stats.paintable << " px in " << stats.regions.size() << " regions";
}

INSTANTIATE_TEST_SUITE_P(AllPictures, Picture, testing::Range(1, kPictures + 1),
                         [](const testing::TestParamInfo<int>& param) {
                           std::ostringstream name;  // test names follow the picture numbers
                           name << "n" << param.param;
                           return name.str();
                         });

TEST(Pictures, BackgroundIsThePaletteColourOnMostOfTheFrame) {
  // A 6 x 6 reference: a sky frame broken by outline black, an off-palette seam and a strip of
  // lime along the bottom, which covers less of the frame than the sky does.
  const std::vector<Colour> palette = {{142, 195, 242}, {160, 188, 62}};
  Rgba ref{6, 6, std::vector<std::uint8_t>(6 * 6 * 4, 255)};
  auto paint = [&](int x, int y, Colour c) {
    std::uint8_t* p = ref.px.data() + (static_cast<std::size_t>(y) * 6 + x) * 4;
    for (std::size_t k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(c[k]);
  };
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) paint(x, y, palette[0]);
  for (int x = 0; x < 6; ++x) paint(x, 5, palette[1]);  // the ground: 6 of the 20 frame pixels
  for (int y = 0; y < 4; ++y) paint(0, y, {0, 0, 0});   // an outline along the left edge
  paint(5, 2, {200, 200, 200});                          // a seam between two fills
  EXPECT_EQ(hb::assets::backgroundColour(ref, palette, 0), palette[0]);
  for (int x = 1; x < 6; ++x) paint(x, 0, {0, 0, 0});   // sky now shows on 4 frame pixels only
  EXPECT_EQ(hb::assets::backgroundColour(ref, palette, 0), palette[1]);
  // One pixel in, the frame is the 12 pixels around the middle 2 x 2: all sky but one seam.
  paint(4, 4, {200, 200, 200});
  EXPECT_EQ(hb::assets::backgroundColour(ref, palette, 1), palette[0]);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) paint(x, y, {0, 0, 0});
  EXPECT_EQ(hb::assets::backgroundColour(ref, palette, 0), (Colour{-1, -1, -1}));
}

TEST(Pictures, NoBackgroundColourCoversMoreThanAThirdOfThem) {
  // A menu of pictures that nearly all sit on one colour looks like one picture over and over.
  const json doc = loadJson(assetDir() / "palette.json");
  const std::vector<Colour> palette = colours(doc.at("palette"));
  const json& names = doc.at("names");
  std::map<Colour, std::vector<int>> byBackground;
  for (int n = 1; n <= kPictures; ++n) {
    const Rgba ref = hb::assets::loadPng(assetDir() / ("Mixer/" + std::to_string(n) + "Org.png"));
    const Colour bg = hb::assets::backgroundColour(ref, palette, kFrameInset);
    EXPECT_NE(bg, (Colour{-1, -1, -1})) << "picture " << n << " has no palette colour on its edges";
    byBackground[bg].push_back(n);
  }
  for (const auto& [colour, pictures] : byBackground) {
    const auto at = std::find(palette.begin(), palette.end(), colour);
    const std::string name = at == palette.end() ? "none" : names.at(static_cast<std::size_t>(at - palette.begin())).get<std::string>();
    std::ostringstream list;
    for (int n : pictures) list << ' ' << n;
    EXPECT_LE(3 * pictures.size(), static_cast<std::size_t>(kPictures))
        << name << " is the background of " << pictures.size() << " pictures:" << list.str();
  }
}

TEST(Pictures, NumberingStopsAt106) {
  EXPECT_FALSE(fs::exists(assetDir() / ("Mixer/" + std::to_string(kPictures + 1) + "Org.png")));
}

TEST(UiArt, EveryNamedImageIsBaked) {
  const char* names[] = {
      "panel", "button", "button_round", "pill", "circle", "white", "star_empty", "star_filled", "lock",
      "loading_indicator", "icon_back", "icon_home", "icon_music_on", "icon_music_off", "icon_sound_on",
      "icon_sound_off", "icon_brush_0", "icon_brush_1", "icon_reset_view", "icon_help", "icon_hint_0",
      "icon_hint_1", "icon_hint_2", "icon_share", "icon_download", "icon_rate", "icon_like", "icon_next",
      "icon_restart", "icon_close", "icon_video", "icon_clear", "icon_undo", "icon_view", "icon_invite", "dropper_body", "dropper_color", "dropper_tip",
      "mixer_bowl", "mixer_palette", "drop", "menu_background", "tutorial_0", "tutorial_1", "tutorial_2",
      "msg_success", "msg_try_again", "game_icon", "promo_badge", "title"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const Rgba img = hb::assets::loadPng(assetDir() / "UI" / (std::string(name) + ".png"));
    std::size_t visible = 0;
    for (std::size_t i = 3; i < img.px.size(); i += 4) visible += img.px[i] > 0;
    EXPECT_GT(visible, img.px.size() / 4 / 50) << "almost empty image";
  }
  // The tinted pieces must be white, or tinting would darken them.
  for (const char* name : {"circle", "white", "dropper_color", "mixer_palette", "drop"}) {
    SCOPED_TRACE(name);
    const Rgba img = hb::assets::loadPng(assetDir() / "UI" / (std::string(name) + ".png"));
    for (std::size_t i = 0; i < img.px.size(); i += 4) {
      if (img.px[i + 3] > 0) {
        ASSERT_TRUE(img.px[i] == 255 && img.px[i + 1] == 255 && img.px[i + 2] == 255);
      }
    }
  }
  const json slices = loadJson(assetDir() / "UI/slices.json");
  for (const char* name : {"panel", "button", "pill"}) {
    const Rgba img = hb::assets::loadPng(assetDir() / "UI" / (std::string(name) + ".png"));
    const json& s = slices.at(name);
    ASSERT_EQ(s.size(), 4u) << name;
    EXPECT_LT(s[0].get<int>() + s[2].get<int>(), img.width) << name;
    EXPECT_LT(s[1].get<int>() + s[3].get<int>(), img.height) << name;
  }
}

TEST(Promotions, TwoIconsInPromotionOrder) {
  for (int k : {0, 1}) {
    const Rgba img = hb::assets::loadPng(assetDir() / "Promos" / (std::to_string(k) + "Icon.png"));
    EXPECT_GE(img.width, 128);
    EXPECT_EQ(img.width, img.height);
  }
}

TEST(Tutorial, FramesMatchTheirIndex) {
  const json info = loadJson(assetDir() / "Tutorial/frames.json");
  const int count = info.at("count").get<int>();
  EXPECT_GE(count, 12);
  EXPECT_GT(info.at("fps").get<double>(), 0.0);
  for (int i = 0; i < count; ++i)
    EXPECT_TRUE(fs::exists(assetDir() / "Tutorial" / (std::to_string(i) + ".png"))) << "frame " << i;
  EXPECT_FALSE(fs::exists(assetDir() / "Tutorial" / (std::to_string(count) + ".png")));
  // Consecutive frames differ: the loop actually moves.
  const Rgba a = hb::assets::loadPng(assetDir() / "Tutorial/0.png");
  const Rgba b = hb::assets::loadPng(assetDir() / "Tutorial" / (std::to_string(count / 2) + ".png"));
  EXPECT_NE(a.px, b.px);
}

struct Wav {
  int rate = 0, channels = 0, bits = 0;
  double seconds = 0;
  int peak = 0;
};

Wav readWav(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path.string() + ": missing");
  std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto u32 = [&](std::size_t o) { return d[o] | d[o + 1] << 8 | d[o + 2] << 16 | static_cast<unsigned>(d[o + 3]) << 24; };
  auto u16 = [&](std::size_t o) { return d[o] | d[o + 1] << 8; };
  if (d.size() < 44 || std::string(d.begin(), d.begin() + 4) != "RIFF" || std::string(d.begin() + 8, d.begin() + 12) != "WAVE")
    throw std::runtime_error(path.string() + ": not a WAV file");
  Wav w;
  w.channels = u16(22);
  w.rate = static_cast<int>(u32(24));
  w.bits = u16(34);
  const std::size_t bytes = u32(40);
  if (44 + bytes > d.size()) throw std::runtime_error(path.string() + ": truncated");
  w.seconds = static_cast<double>(bytes) / (w.bits / 8) / w.channels / w.rate;
  for (std::size_t o = 44; o + 1 < 44 + bytes; o += 2)
    w.peak = std::max(w.peak, std::abs(static_cast<int>(static_cast<std::int16_t>(u16(o)))));
  return w;
}

TEST(Sounds, EffectsAreShortJinglesBriefAndMusicLoopsHalfAMinute) {
  struct Case {
    const char* name;
    double minSeconds, maxSeconds;
  };
  const Case cases[] = {{"click", 0.01, 0.2}, {"effect", 0.05, 0.6}, {"success", 0.5, 3.0},
                        {"failure", 0.5, 3.5}, {"choose", 0.1, 1.0},   {"drop", 0.1, 0.8},
                        {"clear", 0.2, 1.2},   {"undo", 0.1, 1.0},     {"hint", 0.3, 1.5},
                        {"star", 0.3, 1.5},    {"music", 30.0, 120.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Wav w = readWav(assetDir() / "Sounds" / (std::string(c.name) + ".wav"));
    EXPECT_EQ(w.bits, 16);
    EXPECT_GE(w.rate, 22050);
    EXPECT_GE(w.seconds, c.minSeconds);
    EXPECT_LE(w.seconds, c.maxSeconds);
    EXPECT_GT(w.peak, 3000) << "nearly silent";
    EXPECT_LT(w.peak, 32767) << "clipped";
  }
}

TEST(Font, IsATrueTypeFont) {
  std::ifstream in(assetDir() / "Fonts/game.ttf", std::ios::binary);
  ASSERT_TRUE(in);
  char magic[4] = {};
  in.read(magic, 4);
  EXPECT_TRUE((magic[0] == 0 && magic[1] == 1 && magic[2] == 0 && magic[3] == 0) || std::string(magic, 4) == "true");
}

}  // namespace
