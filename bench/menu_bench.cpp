// The menu's first start with its 106 thumbnails, against the bare decodes of the same files
// measured in the same run (the machines are shared, so only the ratio and the budget matter):
//   BM_MenuFirstStart/saved:0  no painting saved: every tile falls back to its small image
//   BM_MenuFirstStart/saved:1  a 256 x 256 painting saved for every picture
//   BM_DecodeSerial/saved:N    baseline: reading and decoding the same 106 files one after the
//                              other on one thread, nothing else
// The time reported for BM_MenuFirstStart is the main thread's CPU time (CLOCK_THREAD_CPUTIME_ID)
// from loading the scene "Main" until the grid is built with every thumbnail on its tile; the
// decodes run on the file-request workers meanwhile. Budget (DESIGN.md, section 8): at most
// 150 ms of main-thread work. Counters: wall_ms (the same span in wall time), frames.
// Frames are paced at 60 a second as in the program's window loop, without a renderer: what a
// frame draws is the renderer's budget, not the start's.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "menu/MainUiHandler.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Engine.h"
#include "platform/services/AppInfo.h"
#include "platform/storage/FileRequests.h"
#include "platform/storage/Png.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/Resources.h"
#include "scenes/MainScene.h"
#include "state/GameConfig.h"

namespace hb {
namespace {

using namespace platform;
namespace fs = std::filesystem;

constexpr int kPictures = 106;
constexpr float kStep = 1.0f / 60.0f;

std::string assetDir() {
  if (const char* d = std::getenv("HB_ASSET_DIR")) return d;
  return HB_BENCH_ASSET_DIR;
}

double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A data folder with or without a saved painting for every picture, made once per process.
class DataFolderFixture {
 public:
  explicit DataFolderFixture(bool saved) {
    std::string tmpl = (fs::temp_directory_path() / "hb-menu-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temp folder");
    path = tmpl;
    if (!saved) return;
    fs::create_directories(path / "Mixer" / "TargetTexture");
    Image img;
    img.width = img.height = 256;
    img.rgba.resize(img.byteCount());
    for (int n = 1; n <= kPictures; ++n) {
      // A different picture per file, with some structure, so that the PNGs are not trivial.
      for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
          std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * 256 + static_cast<std::size_t>(x)) * 4];
          const bool ring = ((x - 128) * (x - 128) + (y - 128) * (y - 128)) / (64 + n) % 7 == 0;
          p[0] = ring ? 20 : static_cast<std::uint8_t>(x + n);
          p[1] = ring ? 20 : static_cast<std::uint8_t>(y * 2 + n);
          p[2] = ring ? 20 : static_cast<std::uint8_t>(200 - n);
          p[3] = 255;
        }
      Png::writeFile(path / "Mixer" / "TargetTexture" / (std::to_string(n) + ".png"), img);
    }
  }
  ~DataFolderFixture() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  // The files the menu ends up decoding: the painting, else the small built-in image.
  std::vector<fs::path> thumbnailFiles(const Resources& resources) const {
    std::vector<fs::path> out;
    for (int n = 1; n <= kPictures; ++n) {
      fs::path saved = path / "Mixer" / "TargetTexture" / (std::to_string(n) + ".png");
      out.push_back(fs::exists(saved) ? saved : resources.resolvePath("Mixer/Small/" + std::to_string(n) + ".png"));
    }
    return out;
  }
  fs::path path;
};

DataFolderFixture& folder(bool saved) {
  static DataFolderFixture none(false), all(true);
  return saved ? all : none;
}

void BM_MenuFirstStart(benchmark::State& state) {
  const bool saved = state.range(0) != 0;
  DataFolderFixture& data = folder(saved);
  double wallMs = 0, frames = 0;
  for (auto _ : state) {
    // A fresh process, as far as the menu can tell.
    GameConfig::restoreInitialState();
    MainUiHandler::restoreInitialState();
    Prefs prefs = Prefs::inMemory();
    GameConfig::bind(prefs, data.path.string());
    Resources resources{assetDir()};
    FileRequests files{{}, FileRequests::kAutomaticWorkers};
    AppInfo app;
    SilentAudio audio;
    auto engine = std::make_unique<Engine>();
    engine->log().setEcho(false);
    engine->screen() = {540, 960, 160};
    auto& s = engine->services();
    s.provide<Resources>(&resources);
    s.provide<FileRequests>(&files);
    s.provide<AppInfo>(&app);
    s.provide<AudioService>(&audio);
    engine->addFrameStartHook([&files] { files.poll(); });
    engine->scenes().registerScene("Main", [](Engine& e) { buildMainScene(e); });

    const auto wall0 = std::chrono::steady_clock::now();
    const double cpu0 = threadSeconds();
    engine->scenes().loadScene("Main");
    int n = 0;
    auto tick = wall0;
    for (; n < 100000; ++n) {
      // Paced like the program's window loop: a frame every 1/60 s, the main thread asleep in
      // between, so that its CPU time is its work and not a spin while the workers decode.
      tick += std::chrono::microseconds(16667);
      engine->step(kStep);
      const MainUiHandler* menu = engine->findObjectOfType<MainUiHandler>();
      if (menu && menu->gridBuilt() && menu->pendingThumbnails() == 0) break;
      std::this_thread::sleep_until(tick);
    }
    const double cpu = threadSeconds() - cpu0;
    const auto wall = std::chrono::steady_clock::now() - wall0;
    state.SetIterationTime(cpu);
    wallMs += std::chrono::duration<double, std::milli>(wall).count();
    frames += n + 1;

    for (GameObject* root : engine->rootObjects()) engine->destroy(*root);
    engine->step(0);
    engine.reset();
    GameConfig::regionIcons.clear();
    GameConfig::unbind();
  }
  state.counters["wall_ms"] = benchmark::Counter(wallMs, benchmark::Counter::kAvgIterations);
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MenuFirstStart)->ArgName("saved")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DecodeSerial(benchmark::State& state) {
  const bool saved = state.range(0) != 0;
  Resources resources{assetDir()};
  const std::vector<fs::path> files = folder(saved).thumbnailFiles(resources);
  std::size_t pixels = 0;
  for (auto _ : state) {
    for (const fs::path& f : files) {
      auto img = Png::readFile(f);
      if (img.ok()) pixels += img.value().rgba.size();
      benchmark::DoNotOptimize(img);
    }
  }
  state.counters["files"] = static_cast<double>(files.size());
  benchmark::DoNotOptimize(pixels);
}
BENCHMARK(BM_DecodeSerial)->ArgName("saved")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hb
