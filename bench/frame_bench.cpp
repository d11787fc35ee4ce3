// The painting screen and the menu as a player runs them, on the software renderer (the headless
// program itself, driven frame by frame instead of by a script):
//   BM_PaintingFrame/W  one frame with a finger painting: input, stamps, upload, render, at
//                       W x (W * 16 / 9). Reports the 50th and 99th percentile; budget at 540:
//                       p99 under 8 ms.
//   BM_MenuFrame/W      one menu frame at the same size, its background drifting (every frame
//                       draws); budget: at most 2 x BM_PaintingFrame/W.
//   BM_MenuScrollFrame/W  the same with the grid scrolled by the wheel every frame.
//   BM_IdleFrame        the same screen with no finger down (what painting adds is the difference).
//   BM_HintFrame/k      painting frames with hint k's effect on show (1 the blink, 2 the numbers);
//                       same budget as a painting frame.
//   BM_PainterMemory    resident memory with the screen up, and its growth over 50 reloads of the
//                       scene. Budget: under 64 MiB, no growth.
//   BM_SavePictureFile/thread:N  the frame that saves <data>/Mixer/TargetTexture/1.png, and the
//                       one that hears it is on disk, against the same frames of a run that does
//                       not save; N 0 writes inside the frame, 1 on the writer's thread (as a
//                       window does). Budget: at most 2 ms of main-thread work with the thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/Program.h"
#include "app/ScriptRunner.h"
#include "menu/MainUiHandler.h"
#include "paint/MobilePaint.h"
#include "platform/core/Engine.h"
#include "platform/storage/BackgroundWriter.h"
#include "puzzle/RegionsManager.h"
#include "state/GameConfig.h"

namespace hb {
namespace {

namespace fs = std::filesystem;
using namespace hb::platform;
using Clock = std::chrono::steady_clock;

constexpr float kStep = 1.0f / 60.0f;

fs::path assetDir() {
  if (const char* d = std::getenv("HB_ASSET_DIR")) return d;
  return HB_BENCH_ASSET_DIR;
}

double residentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

// The headless program (app/Program.cpp, as `huebrush --headless --scene NAME` starts it) at
// W x (W * 16 / 9), in a data folder of its own.
class ProgramRig {
 public:
  ProgramRig(const std::string& scene, int width) {
    app::ProgramOptions options;
    options.dataDir = dir;
    options.scene = scene;
    options.headless = true;
    options.width = width;
    options.height = width * 16 / 9;
    program = app::startProgram(options, assetDir(), failure);
    if (!program) {
      if (failure.empty()) failure = "the program did not start";
      return;
    }
    engine().log().setEcho(false);
  }
  ~ProgramRig() {
    program.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  Engine& engine() { return program->engine(); }

  std::string dir = [] {
    std::string t = (fs::temp_directory_path() / "hb-frame-bench-XXXXXX").string();
    return ::mkdtemp(t.data()) ? t : std::string("/tmp/hb-frame-bench");
  }();
  std::unique_ptr<app::ScriptHost> program;
  std::string failure;
};

// "Painter" up on picture 1.
class PainterRig : public ProgramRig {
 public:
  explicit PainterRig(int width = 540) : ProgramRig("Painter", width), scale_(static_cast<float>(width) / 540.0f) {
    if (!program) return;
    GameConfig::regionNumber = 1;
    rssBeforeScene = residentMiB();
    settle();
  }
  ~PainterRig() {
    program.reset();
    ownWriter.reset();  // after the program, whose frames poll it
  }

  // Starts the scene again and runs frames until the paint surface is up.
  void loadPainter() {
    engine().scenes().loadScene("Painter");
    settle();
  }
  MobilePaint* paint() {
    auto all = engine().findObjectsOfType<MobilePaint>();
    return all.empty() || !all.front()->usable() ? nullptr : all.front();
  }
  // Saves go to a writer thread from here on, as in a window (headless, the program writes
  // them inside the frame).
  void saveOnAThread() {
    ownWriter = std::make_unique<BackgroundWriter>(true);
    engine().services().provide<BackgroundWriter>(ownWriter.get());
    engine().addFrameStartHook([w = ownWriter.get()] { w->poll(); });
  }
  BackgroundWriter& writer() { return *engine().services().get<BackgroundWriter>(); }
  RegionsManager* manager() {
    auto all = engine().findObjectsOfType<RegionsManager>();
    return all.empty() ? nullptr : all.front();
  }
  // Touch coordinates of a point of the 540 x 960 screen (top-left origin, as a script writes
  // them) on this screen.
  Vec2 screen(float x, float y) const { return {x * scale_, (960.0f - y) * scale_}; }

  std::unique_ptr<BackgroundWriter> ownWriter;
  double rssBeforeScene = 0;  // the process with the program's services, before the screen

 private:
  float scale_ = 1;
  void settle() {
    for (int i = 0; i < 30 && !paint(); ++i) engine().step(kStep);
    for (int i = 0; i < 10; ++i) engine().step(kStep);  // the start routines settle
  }
};

// A finger zigzagging over the picture (x 40-500, y 300-700 of the screen), one move a frame.
Vec2 fingerAt(long frame) {
  const long row = (frame / 24) % 16, col = frame % 24;
  const float x = (row % 2 == 0) ? 40.0f + 20.0f * static_cast<float>(col) : 500.0f - 20.0f * static_cast<float>(col);
  return {x, 300.0f + 25.0f * static_cast<float>(row)};
}

void reportFrames(benchmark::State& state, const std::vector<double>& ms) {
  state.counters["p50_ms"] = percentile(ms, 0.50);
  state.counters["p99_ms"] = percentile(ms, 0.99);
  state.counters["max_ms"] = ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
}

// Frames with a finger painting, `beforeFrame(frame)` run inside each timed frame first.
void paintingFrames(benchmark::State& state, PainterRig& rig, const std::function<void(long)>& beforeFrame) {
  Input& in = rig.engine().input();
  long frame = 0;
  in.touchDown(0, rig.screen(fingerAt(0).x, fingerAt(0).y));
  rig.engine().step(kStep);
  std::vector<double> ms;
  for (auto _ : state) {
    const Vec2 p = fingerAt(++frame);
    const auto t0 = Clock::now();
    if (beforeFrame) beforeFrame(frame);
    in.touchMove(0, rig.screen(p.x, p.y));
    rig.engine().step(kStep);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  in.touchUp(0, rig.screen(fingerAt(frame).x, fingerAt(frame).y));
  rig.engine().step(kStep);
  reportFrames(state, ms);
  state.counters["budget_p99_ms"] = 8;
}

void BM_PaintingFrame(benchmark::State& state) {
  PainterRig rig(static_cast<int>(state.range(0)));
  if (!rig.failure.empty() || !rig.paint()) {
    state.SkipWithError(("Painter did not start: " + rig.failure).c_str());
    return;
  }
  paintingFrames(state, rig, {});
}
BENCHMARK(BM_PaintingFrame)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond)->Iterations(600);

// The menu at W x (W * 16 / 9), past its title card with the tutorial closed, as a player who
// has just arrived sees it.
class MenuRig : public ProgramRig {
 public:
  explicit MenuRig(int width) : ProgramRig("Main", width) {
    if (!program) return;
    for (int i = 0; i < 300 && !(menu() && menu()->gridBuilt()); ++i) engine().step(kStep);
    for (int i = 0; i < 240; ++i) engine().step(kStep);  // the title card goes
    if (!menu() || !menu()->gridBuilt()) {
      failure = "the menu's grid was not built";
      return;
    }
    menu()->hideTutorial();
    for (int i = 0; i < 60; ++i) engine().step(kStep);
  }
  MainUiHandler* menu() {
    auto all = engine().findObjectsOfType<MainUiHandler>();
    return all.empty() ? nullptr : all.front();
  }
};

// Menu frames, the wheel turned by `notches` over the grid's middle before each one (0: none).
void menuFrames(benchmark::State& state, float notches) {
  const int width = static_cast<int>(state.range(0));
  MenuRig rig(width);
  if (!rig.failure.empty()) {
    state.SkipWithError(("the menu did not start: " + rig.failure).c_str());
    return;
  }
  Input& in = rig.engine().input();
  const Vec2 middle{static_cast<float>(width) / 2, static_cast<float>(width * 16 / 9) / 2};
  std::vector<double> ms;
  long drawn = rig.engine().framesDrawn(), frame = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    // Down the grid and back up again, so the scroll never rests at an end.
    if (notches != 0) in.mouseWheel((++frame / 120) % 2 == 0 ? -notches : notches, middle);
    rig.engine().step(kStep);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  reportFrames(state, ms);
  state.counters["drawn_share"] =
      static_cast<double>(rig.engine().framesDrawn() - drawn) / static_cast<double>(std::max<std::size_t>(ms.size(), 1));
}

void BM_MenuFrame(benchmark::State& state) { menuFrames(state, 0); }
BENCHMARK(BM_MenuFrame)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_MenuScrollFrame(benchmark::State& state) { menuFrames(state, 0.25f); }
BENCHMARK(BM_MenuScrollFrame)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond)->Iterations(600);

// Painting frames while a hint's effect is on show (1 the blink, 2 the numbers), the hint used
// again each time its effect ends; the frame that uses it is among them.
void BM_HintFrame(benchmark::State& state) {
  PainterRig rig;
  RegionsManager* m = rig.manager();
  if (!rig.failure.empty() || !rig.paint() || !m) {
    state.SkipWithError(("Painter did not start: " + rig.failure).c_str());
    return;
  }
  const int kind = static_cast<int>(state.range(0));
  const long every = static_cast<long>((kind == 1 ? RegionsManager::kBlinkSeconds : RegionsManager::kNumberSeconds) / kStep) + 2;
  paintingFrames(state, rig, [m, kind, every](long frame) {
    if (frame % every != 1) return;
    GameConfig::setUserHints(kind, 9);
    m->onHintClick(kind);
  });
}
BENCHMARK(BM_HintFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_IdleFrame(benchmark::State& state) {
  PainterRig rig;
  if (!rig.failure.empty() || !rig.paint()) {
    state.SkipWithError(("Painter did not start: " + rig.failure).c_str());
    return;
  }
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    rig.engine().step(kStep);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  reportFrames(state, ms);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_PainterMemory(benchmark::State& state) {
  for (auto _ : state) {
    PainterRig rig;
    if (!rig.failure.empty() || !rig.paint()) {
      state.SkipWithError(("Painter did not start: " + rig.failure).c_str());
      return;
    }
    const double first = residentMiB();
    // The first reloads warm the allocator and the caches; growth is counted after them.
    for (int i = 0; i < 5; ++i) rig.loadPainter();
    const double warmed = residentMiB();
    for (int i = 0; i < 50; ++i) rig.loadPainter();
    state.counters["rss_MiB"] = first;
    state.counters["rss_before_scene_MiB"] = rig.rssBeforeScene;
    state.counters["rss_after_5_MiB"] = warmed;
    state.counters["rss_after_55_MiB"] = residentMiB();
    state.counters["growth_over_50_MiB"] = residentMiB() - warmed;
    state.counters["budget_MiB"] = 64;
  }
}
BENCHMARK(BM_PainterMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// Frame times from a two-star result on, for at least `frames` frames and while the save is on
// its way (a minute at most); `saveFrame` is the frame that hands the picture file over,
// `reportFrame` the one that hears it is on disk (both -1 when there is no writer).
struct SaveRun {
  std::vector<double> ms;
  int saveFrame = -1, reportFrame = -1;
  double onDiskAfterMs = 0;
};

SaveRun runToTheSave(PainterRig& rig, int frames) {
  SaveRun run;
  BackgroundWriter* writer = rig.engine().services().get<BackgroundWriter>();
  rig.manager()->ShowResult(2);  // the two-star path: the file is saved 0.25 s later
  Clock::time_point handed;
  for (int i = 0; i < frames || (run.saveFrame >= 0 && run.reportFrame < 0 && Clock::now() - handed < std::chrono::minutes(1));
       ++i) {
    const auto t0 = Clock::now();
    rig.engine().step(kStep);
    const auto t1 = Clock::now();
    run.ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    if (!writer) continue;
    if (run.saveFrame < 0 && writer->pendingCount() > 0) {
      run.saveFrame = i;
      handed = t1;
    } else if (run.saveFrame >= 0 && run.reportFrame < 0 && writer->pendingCount() == 0) {
      run.reportFrame = i;
      run.onDiskAfterMs = std::chrono::duration<double, std::milli>(t0 - handed).count();
    }
  }
  return run;
}

// Arg 0: the picture made and written inside the frame that saves it, as headless runs and the
// browser do; 1: handed to the writer's thread, as a window does. Each save is measured against
// the same frames of a run without a writer, which do everything else those frames do (the
// result panel's arrival among it) and skip only the save.
void BM_SavePictureFile(benchmark::State& state) {
  std::vector<double> saveWork, reportWork, onDisk;
  for (auto _ : state) {
    state.PauseTiming();
    SaveRun runs[2];
    for (const bool save : {false, true}) {
      PainterRig rig;
      if (!rig.failure.empty() || !rig.paint() || !rig.manager()) {
        state.SkipWithError(("Painter did not start: " + rig.failure).c_str());
        return;
      }
      if (!save) rig.engine().services().provide<BackgroundWriter>(nullptr);
      else if (state.range(0) == 1) rig.saveOnAThread();
      if (save) state.ResumeTiming();
      runs[save] = runToTheSave(rig, save ? 40 : static_cast<int>(runs[1].ms.size()) + 80);
      if (save) state.PauseTiming();
      if (save && !fs::exists(GameConfig::getTargetTextureFilePath())) {
        state.SkipWithError("the picture file was not saved");
        return;
      }
    }
    state.ResumeTiming();
    const SaveRun &without = runs[0], &with = runs[1];
    if (with.saveFrame < 0 || with.reportFrame < 0 || static_cast<std::size_t>(with.reportFrame) >= without.ms.size()) {
      state.SkipWithError("the save was not reported back");
      return;
    }
    const auto at = [](const SaveRun& r, int frame) { return r.ms[static_cast<std::size_t>(frame)]; };
    saveWork.push_back(at(with, with.saveFrame) - at(without, with.saveFrame));
    reportWork.push_back(at(with, with.reportFrame) - at(without, with.reportFrame));
    onDisk.push_back(with.onDiskAfterMs);
  }
  state.counters["save_work_ms"] = percentile(saveWork, 0.5);
  state.counters["report_work_ms"] = percentile(reportWork, 0.5);
  state.counters["on_disk_after_ms"] = percentile(onDisk, 0.5);
  state.counters["budget_ms"] = 2;
}
BENCHMARK(BM_SavePictureFile)->ArgName("thread")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace hb
