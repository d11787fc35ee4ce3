// The paint surface's hot paths on a 1024 x 1024 picture, each beside the physical baseline it
// is budgeted against (measured in the same run, since the machines are shared):
//   BM_Stamp      vs BM_StampLiteral  one radius-24 brush stamp        budget 0.5 x
//   BM_StampInStroke, BM_StampInRegion  the same within strokes that can be taken back,
//                 free and inside the lines                            budget 0.5 x
//   BM_Line40     (no baseline)       a 40-point line: three stamps
//   BM_Rating     vs BM_ReadPass      rating the picture, buffers in the cache   budget 1.5 x
//   BM_RatingCold vs BM_ReadPassCold  the same read from memory (copies beyond the last-level
//                                     cache, taken in turn)            reported
//   BM_RatingPortable (vs BM_ReadPass) the rating's count as processors without AVX2 run it
//                                     (SSE2 here)                      reported
//                 (the read passes: every byte the rating reads, read once by the fastest
//                 plain loop the compiler vectorises)
//   BM_UploadDirty vs BM_UploadFull   the upload after one stroke frame
//   BM_Setup      vs BM_DecodeBoth    InitializeEverything on two PNGs, regions
//                                     labelled                         budget 1.3 x
//   BM_Labelling  (part of BM_Setup)  labelling the mask's regions
//   BM_FillHint   (no baseline)       the fill hint: the largest region still wrong found,
//                                     filled as one stroke and uploaded   a few ms
//   BM_RegionReference (no baseline)  the first hint's reading of the reference
//   BM_RegionCentres (no baseline)    that and the regions' deepest points (first number hint)
// The pictures are the baked Mixer/Large/1 and Mixer/1Org when present (HB_ASSET_DIR or the
// build tree's assets), else two generated 1024 x 1024 pictures of rings and outlines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "paint/MatchCount.h"
#include "paint/MobilePaint.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/storage/FileIo.h"
#include "platform/storage/Png.h"
#include "platform/storage/Resources.h"
#include "state/GameConfig.h"

namespace hb {

// The benchmarks drive the surface's private buffers directly.
struct MobilePaintAccess {
  static std::vector<std::uint8_t>& pixels(MobilePaint& p) { return p.pixels; }
  static std::vector<std::uint8_t>& maskPixels(MobilePaint& p) { return p.maskPixels; }
  static std::span<const std::uint8_t>& coloredPixels(MobilePaint& p) { return p.coloredPixels; }
  static std::vector<std::uint8_t>& marked(MobilePaint& p) { return p.markedPixels; }
  static int& colored(MobilePaint& p) { return p.coloredPixelsCount; }
  static int width(MobilePaint& p) { return p.texWidth; }
  static int height(MobilePaint& p) { return p.texHeight; }
  static void upload(MobilePaint& p) { p.UpdateTexture(); }
  static std::size_t undoBytes(MobilePaint& p) { return p.undo_.bytes(); }

  // The stamp written literally: every offset of the 2r x 2r square tested one by one.
  static void literalStamp(MobilePaint& p, int x, int y) {
    if (!p.canShowResult && p.emptyPixelsCount > 0 &&
        static_cast<double>(p.coloredPixelsCount) * 100.0 / static_cast<double>(p.emptyPixelsCount) >= p.doneLimit) {
      p.canShowResult = true;
      if (p.resultButton) p.resultButton->setActive(true);
    }
    const int r = p.brushSize;
    for (int dy = -r; dy < r; ++dy)
      for (int dx = -r; dx < r; ++dx) {
        if (dx * dx + dy * dy >= r * r) continue;
        const int px = x + dx, py = y + dy;
        if (px < 0 || py < 0 || px >= p.texWidth || py >= p.texHeight) continue;
        const std::size_t i = static_cast<std::size_t>(py) * static_cast<std::size_t>(p.texWidth) + static_cast<std::size_t>(px);
        if (p.maskPixels[4 * i + 3] > 128) continue;
        if (!p.markedPixels[i]) {
          p.markedPixels[i] = 1;
          ++p.coloredPixelsCount;
        }
        p.pixels[4 * i] = p.paintColor.r;
        p.pixels[4 * i + 1] = p.paintColor.g;
        p.pixels[4 * i + 2] = p.paintColor.b;
        p.pixels[4 * i + 3] = p.paintColor.a;
      }
  }
};

namespace {

using namespace hb::platform;

constexpr int kSize = 1024;

// Rings and spokes of outline over a transparent paintable surround; the reference fills the
// regions with colours.
Image generated(bool reference) {
  Image img{kSize, kSize, std::vector<std::uint8_t>(static_cast<std::size_t>(kSize) * kSize * 4)};
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      std::uint8_t* px = &img.rgba[(static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4];
      const float dx = static_cast<float>(x - kSize / 2), dy = static_cast<float>(y - kSize / 2);
      const float r = std::sqrt(dx * dx + dy * dy);
      const bool line = std::fmod(r, 110.0f) < 5.0f || std::abs(dx - dy) < 3 || std::abs(dx + dy) < 3;
      const int region = static_cast<int>(r / 110.0f) * 4 + (dx > dy) * 2 + (dx > -dy);
      if (line) {
        px[0] = px[1] = px[2] = 0;
        px[3] = 255;
      } else if (reference) {
        px[0] = static_cast<std::uint8_t>(region * 53);
        px[1] = static_cast<std::uint8_t>(region * 97);
        px[2] = static_cast<std::uint8_t>(region * 31);
        px[3] = 255;
      } else {
        px[0] = px[1] = px[2] = 255;
        px[3] = 0;
      }
    }
  return img;
}

std::filesystem::path assetRoot() {
  static const std::filesystem::path root = [] {
    std::filesystem::path dir;
    if (const char* env = std::getenv("HB_ASSET_DIR")) dir = env;
#ifdef HB_BENCH_ASSET_DIR
    if (dir.empty()) dir = HB_BENCH_ASSET_DIR;
#endif
    if (!dir.empty() && std::filesystem::exists(dir / "Mixer/Large/1.png") && std::filesystem::exists(dir / "Mixer/1Org.png"))
      return dir;
    dir = std::filesystem::temp_directory_path() / "hb-paint-bench-assets";
    std::filesystem::create_directories(dir / "Mixer/Large");
    Png::writeFile(dir / "Mixer/Large/1.png", generated(false));
    Png::writeFile(dir / "Mixer/1Org.png", generated(true));
    return dir;
  }();
  return root;
}

// A painting screen: the main camera and the picture with its surface, set up once.
struct Scene {
  Resources resources{assetRoot()};  // outlives the engine, whose objects release into it
  Engine engine;
  MobilePaint* paint = nullptr;
  Scene() {
    engine.log().setEcho(false);
    engine.screen() = {1080, 1920, 160};
    engine.services().provide<Resources>(&resources);
    GameConfig::regionNumber = 1;
    GameObject& cam = engine.createObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().localPosition = {0, 0, -10};
    cam.addComponent<Camera>().orthographicSize = 1300;
  }
  MobilePaint& open() {
    engine.instantiate([&](Engine& e, Transform*) -> GameObject& {
      GameObject& picture = e.createObject("Picture");
      picture.addComponent<MeshFilter>();
      picture.addComponent<MeshRenderer>();
      paint = &picture.addComponent<MobilePaint>();
      return picture;
    });
    return *paint;
  }
  void close() {
    engine.destroy(paint->gameObject());
    engine.step(1.0f / 60);
    paint = nullptr;
  }
};

// Stamp centres along strokes, as a finger drags: 7 pixels apart, in rows 40 pixels apart that
// sweep the whole picture, so both versions see the same mix of outline, fresh and already
// painted pixels, and the memory a stroke keeps touching.
std::vector<std::pair<int, int>> stampPoints() {
  std::vector<std::pair<int, int>> pts;
  for (int row = 0; row < 24; ++row)
    for (int x = 30; x < kSize - 30; x += 7) pts.push_back({row % 2 ? kSize - x : x, 40 + row * 40});
  return pts;
}

void BM_Stamp(benchmark::State& state) {
  Scene s;
  MobilePaint& p = s.open();
  const auto pts = stampPoints();
  std::size_t k = 0;
  for (auto _ : state) {
    p.paintColor.r = static_cast<std::uint8_t>(k);
    p.DrawCircle(pts[k % pts.size()].first, pts[k % pts.size()].second);
    ++k;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Stamp);

void BM_StampLiteral(benchmark::State& state) {
  Scene s;
  MobilePaint& p = s.open();
  const auto pts = stampPoints();
  std::size_t k = 0;
  for (auto _ : state) {
    p.paintColor.r = static_cast<std::uint8_t>(k);
    MobilePaintAccess::literalStamp(p, pts[k % pts.size()].first, pts[k % pts.size()].second);
    ++k;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StampLiteral);

// Stamps as strokes make them: one stroke a row of stamp points, opened and closed in the
// timing, so keeping the rows for undo and packing them at the end are counted.
void stampInStrokes(benchmark::State& state, bool insideTheLines) {
  Scene s;
  MobilePaint& p = s.open();
  GameConfig::brushEnabled = insideTheLines;
  const auto pts = stampPoints();
  const std::size_t perStroke = pts.size() / 24;
  std::size_t k = 0;
  for (auto _ : state) {
    if (k % perStroke == 0) p.beginStroke();
    p.paintColor.r = static_cast<std::uint8_t>(k / perStroke);
    p.DrawCircle(pts[k % pts.size()].first, pts[k % pts.size()].second);
    ++k;
    if (k % perStroke == 0) p.endStroke();
    benchmark::ClobberMemory();
  }
  p.endStroke();
  state.counters["undo_MiB"] = static_cast<double>(MobilePaintAccess::undoBytes(p)) / (1 << 20);
  GameConfig::brushEnabled = false;
}

void BM_StampInStroke(benchmark::State& state) { stampInStrokes(state, false); }
BENCHMARK(BM_StampInStroke);

void BM_StampInRegion(benchmark::State& state) { stampInStrokes(state, true); }
BENCHMARK(BM_StampInRegion);

void BM_Line40(benchmark::State& state) {
  Scene s;
  MobilePaint& p = s.open();
  const auto pts = stampPoints();
  std::size_t k = 0;
  for (auto _ : state) {
    const auto [x, y] = pts[k % pts.size()];
    // 40 points walked: a diagonal of 39 steps one way and 20 the other.
    p.DrawLine({static_cast<float>(x), static_cast<float>(y)}, {static_cast<float>(x + 39), static_cast<float>(y + 20)});
    ++k;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Line40);

// A picture half painted in strokes, so the comparison sees painted and unpainted pixels.
MobilePaint& paintedScene(Scene& s) {
  MobilePaint& p = s.open();
  p.paintColor = {200, 120, 40, 255};
  for (const auto& [x, y] : stampPoints()) p.DrawCircle(x, y);
  return p;
}

// Every byte the rating reads (the reference, the working pixels and the painted flags) read
// once, as fast as the compiler makes a plain loop go: it turns these word loops into
// full-width vector loads and XORs (AVX2 where the processor has it, as the rating has).
// Nothing that reads less can rate the picture, so this is the floor the rating is held to.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target_clones("avx2", "default")))
#endif
std::uint64_t readPass(const std::uint8_t* ref, const std::uint8_t* work, const std::uint8_t* flags, std::size_t pixels) {
  std::uint64_t acc = 0, painted = 0;
  for (std::size_t i = 0; i + 8 <= 4 * pixels; i += 8) {
    std::uint64_t a, b;
    std::memcpy(&a, ref + i, 8);
    std::memcpy(&b, work + i, 8);
    acc ^= a ^ b;
  }
  for (std::size_t i = 0; i + 8 <= pixels; i += 8) {
    std::uint64_t f;
    std::memcpy(&f, flags + i, 8);
    painted |= f;
  }
  return acc ^ painted;
}

// The rating's three buffers.
struct RatedBuffers {
  std::vector<std::uint8_t> ref, work, flags;
};

// Copies of the painted picture's buffers, as many as fill the last-level cache twice over
// (32 MiB when the system does not say), visited in turn: each is evicted by the others before
// it comes round again, so every pass reads it from memory.
std::vector<RatedBuffers> copiesBeyondTheCache(MobilePaint& p) {
  std::size_t cache = 32u << 20;
  if (FILE* f = std::fopen("/sys/devices/system/cpu/cpu0/cache/index3/size", "r")) {
    unsigned kib = 0;
    if (std::fscanf(f, "%uK", &kib) == 1 && kib > 0) cache = std::size_t{kib} << 10;
    std::fclose(f);
  }
  const auto ref = MobilePaintAccess::coloredPixels(p);
  const RatedBuffers one{{ref.begin(), ref.end()}, MobilePaintAccess::pixels(p), MobilePaintAccess::marked(p)};
  const std::size_t bytes = one.ref.size() + one.work.size() + one.flags.size();
  return std::vector<RatedBuffers>(2 * cache / bytes + 2, one);
}

void BM_Rating(benchmark::State& state) {
  Scene s;
  MobilePaint& p = paintedScene(s);
  for (auto _ : state) {
    p.calculateResult();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Rating)->Unit(benchmark::kMicrosecond);

// The rating of each copy in turn, the copy's buffers swapped into the surface (no bytes move).
void BM_RatingCold(benchmark::State& state) {
  Scene s;
  MobilePaint& p = paintedScene(s);
  auto copies = copiesBeyondTheCache(p);
  std::size_t k = 0;
  for (auto _ : state) {
    RatedBuffers& c = copies[k++ % copies.size()];
    const auto ownRef = MobilePaintAccess::coloredPixels(p);
    MobilePaintAccess::coloredPixels(p) = c.ref;
    std::swap(MobilePaintAccess::pixels(p), c.work);
    std::swap(MobilePaintAccess::marked(p), c.flags);
    p.calculateResult();
    benchmark::ClobberMemory();
    std::swap(MobilePaintAccess::pixels(p), c.work);
    std::swap(MobilePaintAccess::marked(p), c.flags);
    MobilePaintAccess::coloredPixels(p) = ownRef;
  }
}
BENCHMARK(BM_RatingCold)->Unit(benchmark::kMicrosecond);

// `pass` over the painted picture's three buffers, in the cache.
template <class Pass>
void passOverPainted(benchmark::State& state, Pass pass) {
  Scene s;
  MobilePaint& p = paintedScene(s);
  const auto ref = MobilePaintAccess::coloredPixels(p);
  const auto& work = MobilePaintAccess::pixels(p);
  const auto& flags = MobilePaintAccess::marked(p);
  for (auto _ : state) benchmark::DoNotOptimize(pass(ref.data(), work.data(), flags.data(), flags.size()));
}

void BM_RatingPortable(benchmark::State& state) {
  const auto counters = matchCounters();
  const auto portable =
      std::find_if(counters.begin(), counters.end(), [](const MatchCounter& c) { return c.name == std::string_view("portable"); });
  if (portable == counters.end()) {
    state.SkipWithError("no portable count");
    return;
  }
  const std::uint8_t threshold = MobilePaint().differenceThreshold;
  passOverPainted(state, [portable, threshold](const std::uint8_t* ref, const std::uint8_t* work, const std::uint8_t* flags,
                                               std::size_t pixels) { return portable->count(ref, work, flags, pixels, threshold); });
}
BENCHMARK(BM_RatingPortable)->Unit(benchmark::kMicrosecond);

void BM_ReadPass(benchmark::State& state) { passOverPainted(state, readPass); }
BENCHMARK(BM_ReadPass)->Unit(benchmark::kMicrosecond);

void BM_ReadPassCold(benchmark::State& state) {
  Scene s;
  MobilePaint& p = paintedScene(s);
  const auto copies = copiesBeyondTheCache(p);
  std::size_t k = 0;
  for (auto _ : state) {
    const RatedBuffers& c = copies[k++ % copies.size()];
    benchmark::DoNotOptimize(readPass(c.ref.data(), c.work.data(), c.flags.data(), c.flags.size()));
  }
}
BENCHMARK(BM_ReadPassCold)->Unit(benchmark::kMicrosecond);

// One stroke frame: a stamp and the line to it from the previous point, then the upload.
void strokeFrame(MobilePaint& p, std::size_t k) {
  const auto pts = stampPoints();
  const auto [x, y] = pts[k % pts.size()];
  p.DrawCircle(x, y);
  p.DrawLine({static_cast<float>(x), static_cast<float>(y)}, {static_cast<float>(x + 30), static_cast<float>(y + 10)});
  p.textureNeedsUpdate = true;
}

void BM_UploadDirty(benchmark::State& state) {
  Scene s;
  MobilePaint& p = s.open();
  std::size_t k = 0;
  for (auto _ : state) {
    state.PauseTiming();
    strokeFrame(p, k++);
    state.ResumeTiming();
    MobilePaintAccess::upload(p);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_UploadDirty)->Unit(benchmark::kMicrosecond);

void BM_UploadFull(benchmark::State& state) {
  Scene s;
  MobilePaint& p = s.open();
  std::size_t k = 0;
  for (auto _ : state) {
    state.PauseTiming();
    strokeFrame(p, k++);
    state.ResumeTiming();
    // What the upload would cost if it sent the whole buffer.
    p.textureNeedsUpdate = false;
    p.tex->loadRawTextureData(MobilePaintAccess::pixels(p));
    p.tex->apply();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_UploadFull)->Unit(benchmark::kMicrosecond);

void BM_Setup(benchmark::State& state) {
  Scene s;
  for (auto _ : state) {
    MobilePaint& p = s.open();  // its awake runs InitializeEverything
    benchmark::DoNotOptimize(p.tex.get());
    state.PauseTiming();
    if (!p.usable()) state.SkipWithError("the pictures did not load");
    s.close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Setup)->Unit(benchmark::kMillisecond);

void BM_Labelling(benchmark::State& state) {
  Scene s;
  MobilePaint& p = s.open();
  const auto& mask = MobilePaintAccess::maskPixels(p);
  RegionLabels labels;
  for (auto _ : state) {
    benchmark::DoNotOptimize(labels.build(mask, kSize, kSize, 128));
    benchmark::ClobberMemory();
  }
  state.counters["regions"] = labels.count();
}
BENCHMARK(BM_Labelling)->Unit(benchmark::kMillisecond);

// The fill hint as the button runs it, the reference read once before: finding the largest
// region still wrong and filling it as one stroke, then its upload (the undo that puts the
// picture back for the next round is not timed).
void BM_FillHint(benchmark::State& state) {
  Scene s;
  MobilePaint& p = s.open();
  p.regionReference();
  std::size_t filled = 0;
  for (auto _ : state) {
    const auto wrong = p.regionsStillWrong();
    if (wrong.empty()) {
      state.SkipWithError("no region to fill");
      break;
    }
    p.fillRegion(wrong.front(), p.regionReference().region(wrong.front()).colour);
    MobilePaintAccess::upload(p);
    filled = static_cast<std::size_t>(p.regions().info(wrong.front()).pixelCount);
    state.PauseTiming();
    p.undoLastStroke();
    MobilePaintAccess::upload(p);
    state.ResumeTiming();
  }
  state.counters["pixels"] = static_cast<double>(filled);
}
BENCHMARK(BM_FillHint)->Unit(benchmark::kMillisecond);

// The first hint's extra cost: each region's reference colour; and the first number hint's,
// the regions' deepest points.
void regionReference(benchmark::State& state, bool withCentres) {
  Scene s;
  MobilePaint& p = s.open();
  RegionReference ref;
  for (auto _ : state) {
    ref.build(p.regions(), MobilePaintAccess::coloredPixels(p));
    if (withCentres) ref.placeCentres(p.regions());
    benchmark::ClobberMemory();
  }
}
void BM_RegionReference(benchmark::State& state) { regionReference(state, false); }
BENCHMARK(BM_RegionReference)->Unit(benchmark::kMillisecond);
void BM_RegionCentres(benchmark::State& state) { regionReference(state, true); }
BENCHMARK(BM_RegionCentres)->Unit(benchmark::kMillisecond);

void decodeBoth(benchmark::State& state, Png::Decoder decoder) {
  const auto root = assetRoot();
  for (auto _ : state) {
    // Read and decode, as the asset loader does, without anything after it.
    for (const char* name : {"Mixer/Large/1.png", "Mixer/1Org.png"}) {
      auto bytes = readFile(root / name);
      if (!bytes.ok()) {
        state.SkipWithError("cannot read the pictures");
        return;
      }
      auto img = Png::decode(*bytes, {}, decoder);
      benchmark::DoNotOptimize(img.ok());
    }
  }
}

void BM_DecodeBoth(benchmark::State& state) { decodeBoth(state, Png::kBuiltInDecoder); }
BENCHMARK(BM_DecodeBoth)->Unit(benchmark::kMillisecond);

// The other decoder, for the record of why the built-in one was chosen.
void BM_DecodeBothSpng(benchmark::State& state) { decodeBoth(state, Png::Decoder::Spng); }
BENCHMARK(BM_DecodeBothSpng)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hb
