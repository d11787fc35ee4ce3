#include "app/Program.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <memory>
#include <thread>

#include "app/AssetDir.h"
#include "app/Memory.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/StateDump.h"
#include "platform/audio/AudioService.h"
#include "platform/backend/Target.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SdlClipboard.h"
#include "platform/backend/sdl/SdlFont.h"
#include "platform/core/DumpSections.h"
#include "platform/core/NumberText.h"
#include "platform/core/Quote.h"
#include "platform/core/Engine.h"
#include "platform/storage/BackgroundWriter.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/DataFolderLock.h"
#include "platform/services/OutsideServices.h"
#include "platform/services/ads/AdsConfig.h"
#include "platform/storage/FileIo.h"
#include "platform/storage/FileRequests.h"
#include "platform/storage/Png.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/Resources.h"
#include "platform/text/Language.h"
#include "platform/text/Translations.h"
#include "scenes/Scenes.h"
#include "state/GameConfig.h"

namespace hb::app {

namespace fs = std::filesystem;
using namespace hb::platform;

namespace {

constexpr float kHeadlessStep = 1.0f / 60.0f;
constexpr double kFramePeriod = 1.0 / 60.0;
constexpr float kMaxFrameDt = 0.1f;          // a stall (window dragged, debugger) is not a time jump
// The longest the loop sleeps when nothing is due: a component may poll for something that
// schedules nothing (a result from elsewhere), and this bounds how late it sees it.
constexpr double kMaxIdleWait = 0.25;
// A hidden window steps the game this often: time, routines and calls go on, nothing is drawn.
constexpr double kHiddenFramePeriod = 0.1;
constexpr float kHeadlessIdleSeconds = 1.0f;  // headless without a script: the first scene for a second
constexpr int kMinSize = 16, kMaxSize = 8192;

// SIGUSR1 asks a running window for its frames line at once: bench/idle_bench.sh reads it at both
// ends of its measurement. Set by the signal handler, so nothing but a lock-free flag.
std::atomic<bool> framesReportAsked{false};
static_assert(std::atomic<bool>::is_always_lock_free);
void askForFramesReport(int) { framesReportAsked = true; }

void printError(const std::string& message) { std::cerr << "huebrush: error: " << message << "\n"; }

// A script is a few hundred lines; anything near this is not one.
constexpr std::size_t kMaxScriptBytes = 16u * 1024u * 1024u;

// The window's place and size, kept in the preference store beside the game's own values.
constexpr const char* kWindowKeys[] = {"windowX", "windowY", "windowWidth", "windowHeight"};

std::optional<WindowRect> readWindowPlacement(const Prefs& prefs) {
  for (const char* key : kWindowKeys)
    if (!prefs.hasKey(key)) return std::nullopt;
  return WindowRect{prefs.getInt(kWindowKeys[0]), prefs.getInt(kWindowKeys[1]), prefs.getInt(kWindowKeys[2]),
                    prefs.getInt(kWindowKeys[3])};
}

void writeWindowPlacement(Prefs& prefs, const WindowRect& r) {
  if (readWindowPlacement(prefs) == r) return;
  prefs.setInt(kWindowKeys[0], r.x);
  prefs.setInt(kWindowKeys[1], r.y);
  prefs.setInt(kWindowKeys[2], r.width);
  prefs.setInt(kWindowKeys[3], r.height);
}

bool writePng(const fs::path& file, const Image& image, std::string& error) {
  if (image.empty()) {
    error = "no frame has been drawn yet";
    return false;
  }
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  WriteStatus st = Png::writeFile(file, image);
  if (!st) error = "cannot write " + file.string() + ": " + st.error();
  return st.ok();
}

// Owns what a run needs, in an order that tears down safely: the scene's objects go first (their
// onDestroy may still use services), then the services, then the backend, then the engine.
class Program final : public ScriptHost {
 public:
  Program(const ProgramOptions& o, fs::path assetDir) : options_(o), assetDir_(std::move(assetDir)) {}
  ~Program() override { shutDown(); }

  int run();
  // Sets up without running: for startProgram.
  bool start(std::string& error) { return setUp(error); }

  Engine& engine() override { return engine_; }
  bool stepFrame() override;
  bool writeScreenshot(const std::string& file, std::string& error) override {
    return writePng(file, backend_->captureScreenshot(), error);
  }
  bool writeDump(const std::string& file, std::string& error) override {
    nlohmann::json dump = buildStateDump(engine_, &sections_);
    std::string text = dump.dump(2) + "\n";
    std::error_code ec;
    fs::path p(file);
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    WriteStatus st = writeFileAtomically(p, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (!st) error = "cannot write " + file + ": " + st.error();
    return st.ok();
  }

 private:
  bool setUp(std::string& error);
  void shutDown();
  double idleSeconds() const;
  void logFrames();
  double waitWhileIdle();
  std::string chooseScene(std::string& error);

  ProgramOptions options_;
  fs::path assetDir_;
  Engine engine_;
  std::unique_ptr<SdlBackend> backend_;
  std::unique_ptr<DataFolder> dataFolder_;
  std::optional<DataFolderLock> lock_;  // released after the store below has closed its file
  std::optional<Prefs> prefs_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<TtfFontRasterizer> fonts_;
  std::unique_ptr<Translations> translations_;
  std::unique_ptr<AudioService> audio_;
  std::unique_ptr<FileRequests> fileRequests_;
  std::unique_ptr<BackgroundWriter> writer_;
  SdlClipboard clipboard_;
  std::unique_ptr<OutsideServices> outside_;
  DumpSections sections_;
  std::chrono::steady_clock::time_point lastFrame_{};
  bool firstFrame_ = true;
  bool shutDown_ = false;
  int setUpStatus_ = kExitFailure;
};

bool Program::setUp(std::string& error) {
  keepLargeBlocksMapped();  // before the first picture is decoded
  LogSink log = [this](std::string_view line) { engine_.log().warning(line); };
  if (options_.seed) engine_.random().seed(*options_.seed);
  else if (!options_.headless) engine_.random().seed(std::random_device{}());  // headless repeats by default

  // The ads file is part of the command line: a bad one stops the run before anything starts.
  std::optional<AdsConfig> ads;
  if (options_.adsFile) {
    auto read = AdsConfig::read(*options_.adsFile);
    if (!read) {
      error = "--ads: " + read.error();
      setUpStatus_ = kExitBadScript;
      return false;
    }
    ads = std::move(read).value();
  }

  dataFolder_ = std::make_unique<DataFolder>(options_.dataDir, log);
  const bool folderUsable = dataFolder_->ensureExists();
  // Before anything in the folder is read or cleaned: another copy may be saving into it.
  lock_ = DataFolderLock::acquire(dataFolder_->path(), error);
  if (!lock_) return false;
  // A save cut short by a kill leaves its temporary beside the picture; this run cleans up.
  if (folderUsable) removeStaleTemporaries(dataFolder_->path(), log);
  prefs_.emplace(Prefs::openIn(*dataFolder_, log));
  GameConfig::bind(*prefs_, dataFolder_->pathString());
  resources_ = std::make_unique<Resources>(assetDir_, log);
  resources_->setFetcher(assetFetcher());

  fs::path font = findGameFont(assetDir_);
  if (font.empty()) {
    error = "no font: neither " + (assetDir_ / "Fonts" / "game.ttf").string() +
            " nor the system's Comfortaa (package fonts-comfortaa) exists";
    return false;
  }
  if (font != assetDir_ / "Fonts" / "game.ttf") engine_.log().warning("font: the assets have no Fonts/game.ttf, using " + font.string());
  fonts_ = TtfFontRasterizer::open(font, error);
  if (!fonts_) return false;
  translations_ = std::make_unique<Translations>(
      [res = resources_.get()](const std::string& language) { return res->loadFile(Translations::catalogueAsset(language)); },
      preferredLanguages(), log);
  translations_->choose(options_.language ? *options_.language : GameConfig::getLanguage());

  SdlBackendDesc desc;
  desc.headless = options_.headless;
  desc.width = options_.width;
  desc.height = options_.height;
  desc.windowCanvas = !targetTraits().presentKeepsFrame;
  if (!options_.headless && targetTraits().ownsWindow) {
    desc.fullScreenKey = true;
    // A size on the command line wins over the remembered one, and then the window is centred.
    if (!options_.sizeGiven) desc.placement = readWindowPlacement(*prefs_);
  }
  backend_ = SdlBackend::create(engine_, desc, error);
  if (!backend_) return false;
  engine_.setRenderer(backend_.get());
  // Someone may be watching a window: decoration moves at its own pace, and rests when nobody
  // touches anything. Headless frames keep decoration on every frame.
  if (!options_.headless) engine_.decoration().setWatchedPace();

  if (!options_.headless) {
    std::string why;
    audio_ = MixerAudio::open(why);
    if (!audio_) engine_.log().info("audio: " + why + "; playing silently");
  }
  if (!audio_) audio_ = std::make_unique<SilentAudio>();
  audio_->setLog(log);
  audio_->setClock(&engine_.time().time);

  auto& s = engine_.services();
  s.provide<DataFolder>(dataFolder_.get());
  s.provide<Prefs>(&*prefs_);
  s.provide<Resources>(resources_.get());
  s.provide<FontRasterizer>(fonts_.get());
  s.provide<Translations>(translations_.get());
  s.provide<AudioService>(audio_.get());
  s.provide<ScreenCapture>(backend_.get());
  s.provide<DumpSections>(&sections_);
  addProgramDumpSections(sections_, engine_, &*prefs_, audio_.get());
  sections_.add("language", [t = translations_.get()](nlohmann::json& out) {
    out = {{"choice", t->choice()}, {"shown", t->language()}, {"system", t->systemLanguages()}};
  });

  // Headless runs read and decode files inside the frame that polls them, so a script sees the
  // same frames every run; a window reads them on worker threads where the target has them.
  const bool workers = !options_.headless && targetTraits().workerThreads;
  fileRequests_ = std::make_unique<FileRequests>(log, workers ? FileRequests::kAutomaticWorkers : 0);
  s.provide<FileRequests>(fileRequests_.get());
  engine_.addFrameStartHook([this] { fileRequests_->poll(); });
  // Saves are made, written and flushed on a thread of their own likewise: a busy disk can hold
  // a flush for longer than a frame.
  writer_ = std::make_unique<BackgroundWriter>(workers);
  s.provide<BackgroundWriter>(writer_.get());
  engine_.addFrameStartHook([this] { writer_->poll(); });
  trimAfterSceneSwitches(engine_);
  trimAfterFileBursts(engine_, *fileRequests_);

  outside_ = std::make_unique<OutsideServices>(
      engine_, OutsideServicesDesc{.dataFolder = dataFolder_->path(),
                                   .adsFile = options_.adsFile,
                                   .ads = std::move(ads),
                                   .makeSystem = options_.headless ? SystemServicesFactory{} : makeSystemServices,
                                   .clipboard = options_.headless ? nullptr : &clipboard_,
                                   .log = log});
  outside_->provideTo(s);
  outside_->addDumpSections(sections_);

  registerScenes(engine_);
  std::string scene = chooseScene(error);
  if (scene.empty()) {
    setUpStatus_ = kExitBadScript;  // a scene name nobody registered is a bad command line
    return false;
  }
  engine_.scenes().loadScene(scene);
  return true;
}

std::string Program::chooseScene(std::string& error) {
  auto& scenes = engine_.scenes();
  if (scenes.sceneCountInBuildSettings() == 0) {
    error = "no scenes are registered";
    return {};
  }
  if (!options_.scene.empty()) {
    if (scenes.hasScene(options_.scene)) return options_.scene;
    error = "no scene named " + quoteWord(options_.scene) + "; the scenes are:";
    for (int i = 0; i < scenes.sceneCountInBuildSettings(); ++i) error += " " + scenes.sceneNameAt(i);
    return {};
  }
  return scenes.hasScene("Main") ? std::string("Main") : scenes.sceneNameAt(0);
}

// How long the window's loop may sleep before its next frame: none while frames draw or work is
// under way, else until the engine's next timed routine or call (bounded).
double Program::idleSeconds() const {
  if (backend_->hidden()) return kHiddenFramePeriod;
  // Work under way elsewhere reports back in a frame: files being read, pictures being written.
  if (engine_.lastFrameDrawn() || fileRequests_->pendingCount() > 0 || writer_->pendingCount() > 0) return 0;
  return std::min(engine_.secondsUntilDue(), kMaxIdleWait);
}

// Sleeps out the idle time left since the last frame, waking early for any event; returns the
// seconds slept, which count as game time like any other (the 1 s timer keeps its pace).
double Program::waitWhileIdle() {
  const auto start = std::chrono::steady_clock::now();
  const std::chrono::duration<double> since = start - lastFrame_;
  const double rest = idleSeconds() - since.count();
  if (rest <= kFramePeriod) return 0;
  backend_->waitForEvent(rest);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// How much of the run was drawn, for the idle measurement in bench/ (and anyone curious).
void Program::logFrames() {
  engine_.log().info("frames: " + std::to_string(engine_.framesDrawn()) + " drawn of " +
                     std::to_string(engine_.time().frameCount) + " stepped in " + formatFloatText(static_cast<float>(engine_.time().time), 6) +
                     " s");
}

bool Program::stepFrame() {
  if (engine_.quitRequested()) return false;
  // The host paces the browser's frames; headless frames are simulated and never wait.
  const bool ownPace = !options_.headless && !targetTraits().pacedByHost;
  const double slept = ownPace && !firstFrame_ ? waitWhileIdle() : 0;
  if (!backend_->pollEvents()) return false;
  float dt = kHeadlessStep;
  if (!options_.headless) {
    // Real time with a window: vsync paces presenting; without it (or on faster screens) the
    // loop waits for the rest of its 1/60 s, unless the host calls each frame at its own pace.
    auto now = std::chrono::steady_clock::now();
    if (!firstFrame_) {
      std::chrono::duration<double> since = now - lastFrame_;
      if (since.count() < kFramePeriod && ownPace) {
        std::this_thread::sleep_for(std::chrono::duration<double>(kFramePeriod - since.count()));
        now = std::chrono::steady_clock::now();
        since = now - lastFrame_;
      }
      // An idle sleep is no stall: its time all counts.
      dt = std::min(static_cast<float>(since.count()), kMaxFrameDt + static_cast<float>(slept));
    }
    lastFrame_ = now;
  }
  firstFrame_ = false;
  engine_.step(dt);
  if (framesReportAsked.exchange(false)) logFrames();
  return !engine_.quitRequested();
}

int Program::run() {
  std::string error;
  ParsedScript script;
  if (options_.script) {
    // Read like every outside file: a folder, FIFO or device is refused at once, never waited on.
    auto bytes = readFile(*options_.script, kMaxScriptBytes);
    if (!bytes) {
      if (bytes.code() == std::errc::no_such_file_or_directory) {
        printError("cannot read the script " + options_.script->string() + ": no such file");
        return kExitFailure;
      }
      printError("the script " + options_.script->string() + " cannot be used: " + bytes.error());
      return kExitBadScript;
    }
    script = parseScript(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (script.error) {
      std::cerr << options_.script->string() << ":" << script.error->line << ": error: " << script.error->message << "\n";
      return kExitBadScript;
    }
  }
  if (!setUp(error)) {
    printError(error);
    return setUpStatus_;
  }

  if (options_.script) {
    ScriptRunner runner(*this);
    ScriptResult r = runner.run(script.commands);
    if (!r.ok) {
      std::cerr << options_.script->string() << ":" << r.line << ": error: " << r.message << "\n";
      bool io = r.message.rfind("dump:", 0) == 0 || r.message.rfind("screenshot:", 0) == 0;
      return io ? kExitFailure : kExitBadScript;
    }
  } else if (options_.headless) {
    const double end = kHeadlessIdleSeconds;
    while (engine_.time().time < end && stepFrame()) {
    }
  } else {
    // In the browser this never returns: the page calls each frame, and the program object,
    // which the frames use, lives on the heap (see runProgram).
    connectTarget(engine_, [this] { return buildStateDump(engine_, &sections_).dump(); });
    std::signal(SIGUSR1, askForFramesReport);
    runMainLoop([this] { return stepFrame(); });
    logFrames();
  }

  if (options_.screenshot) {
    // A frame must have been drawn: a script of only comments still shows the first scene.
    if (engine_.time().frameCount == 0) stepFrame();
    if (!writeScreenshot(options_.screenshot->string(), error)) {
      printError(error);
      return kExitFailure;
    }
  }
  return kExitOk;
}

void Program::shutDown() {
  if (shutDown_) return;
  shutDown_ = true;
  for (GameObject* root : engine_.rootObjects()) engine_.destroy(*root);
  engine_.setRenderer(nullptr);
  engine_.step(0);
  engine_.services() = Services{};
  sections_ = DumpSections{};
  outside_.reset();
  fileRequests_.reset();
  writer_.reset();  // after the saves still queued are on disk
  audio_.reset();
  fonts_.reset();
  if (backend_ && prefs_ && targetTraits().ownsWindow)
    if (auto placement = backend_->windowPlacement()) writeWindowPlacement(*prefs_, *placement);
  backend_.reset();
  GameConfig::unbind();
}

bool parseSize(const std::string& text, int& w, int& h) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  auto whole = [](std::string_view s, int& out) {
    if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string_view::npos) return false;
    return std::from_chars(s.data(), s.data() + s.size(), out).ec == std::errc{};
  };
  std::string_view v(text);
  int pw = 0, ph = 0;
  if (!whole(v.substr(0, x), pw) || !whole(v.substr(x + 1), ph)) return false;
  if (pw < kMinSize || ph < kMinSize || pw > kMaxSize || ph > kMaxSize) return false;
  w = pw;
  h = ph;
  return true;
}

}  // namespace

std::optional<int> parseCommandLine(int argc, char** argv, ProgramOptions& out) {
  CLI::App app{"Huebrush: paint line-art pictures against the clock.\n"
               "With --headless it runs without a window on the software renderer, at a fixed 1/60 s a frame;\n"
               "without --script it then shows the first scene for one second."};
  app.set_help_flag("-h,--help", "Print this help and exit");
  app.set_version_flag("--version", std::string("huebrush ") + HB_VERSION, "Print the version and exit");
  std::string dataDir, size, script, screenshot, ads, assets, seed;
  app.add_option("--data-dir", dataDir, "Folder for preferences and saved pictures (default $XDG_DATA_HOME/huebrush)");
  app.add_option("--scene", out.scene, "Scene to start (default \"Main\", else the first registered scene)");
  app.add_option("--size", size, "Window size in points, or canvas size in pixels when headless (default 540x960)");
  app.add_flag("--headless", out.headless, "No window: software renderer, fixed 1/60 s frames, silent audio");
  app.add_option("--script", script,
                 "Script to run, then exit. A bad line stops with its line number and exit status 2");
  app.add_option("--screenshot", screenshot, "PNG file of the last frame, written when the run ends");
  app.add_option("--ads", ads,
                 "Configuration of the simulated ad networks (ads.json). A missing or malformed file stops with "
                 "exit status 2");
  // Read as text: a number parser would wrap "-1" round to a huge seed instead of refusing it.
  auto* seedOpt = app.add_option("--seed", seed, "Seed of the game's random numbers (headless default 1)")->type_name("UINT");
  app.add_option("--assets", assets, "Folder of the baked assets (default $HB_ASSET_DIR, else <program dir>/assets in a build tree, else <program dir>/../share/huebrush)");
  std::string language;
  app.add_option("--language", language,
                 "Language of the game's texts for this run: en, de, fr or es (default: the parents' corner's "
                 "choice, else LANGUAGE, LC_ALL, LC_MESSAGES, LANG)")
      ->type_name("CODE");
  app.footer("Exit status: 0 done, 1 failure (missing assets or font, no display, unwritable file, "
             "data folder in use by another copy), "
             "2 bad command line, script or ads file.");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return kExitBadScript;
  }
  // An empty file or folder name (an unset shell variable, say) would silently drop the option,
  // and a run asked for a screenshot would succeed without writing one.
  for (const char* name : {"--data-dir", "--scene", "--script", "--screenshot", "--ads", "--assets", "--size", "--language"}) {
    const CLI::Option* opt = app.get_option(name);
    if (opt->count() > 0 && opt->as<std::string>().empty()) {
      printError(std::string(name) + " needs a value, not an empty one");
      return kExitBadScript;
    }
  }
  if (!dataDir.empty()) out.dataDir = fs::path(dataDir);
  if (!script.empty()) out.script = fs::path(script);
  if (!screenshot.empty()) out.screenshot = fs::path(screenshot);
  if (!ads.empty()) out.adsFile = fs::path(ads);
  if (!assets.empty()) out.assets = fs::path(assets);
  if (!language.empty()) {
    if (languageCodeOf(language).empty()) {
      printError("--language must be a language code such as de or fr_CA, not " + quoteWord(language));
      return kExitBadScript;
    }
    out.language = language;
  }
  if (seedOpt->count() > 0) {
    unsigned long long value = 0;
    const bool digits = !seed.empty() && seed.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || std::from_chars(seed.data(), seed.data() + seed.size(), value).ec != std::errc{}) {
      printError("--seed must be a whole number from 0 to " + std::to_string(std::numeric_limits<unsigned long long>::max()) + ", not " + quoteWord(seed));
      return kExitBadScript;
    }
    out.seed = value;
  }
  out.sizeGiven = !size.empty();
  if (!size.empty() && !parseSize(size, out.width, out.height)) {
    printError("--size must be WIDTHxHEIGHT with each from " + std::to_string(kMinSize) + " to " +
               std::to_string(kMaxSize) + ", not " + quoteWord(size));
    return kExitBadScript;
  }
  return std::nullopt;
}

int runProgram(const ProgramOptions& options, const fs::path& exeDir) {
  const char* env = std::getenv("HB_ASSET_DIR");
  AssetDirChoice assets = findAssetDir({.option = options.assets,
                                        .environment = env ? std::optional<std::string>(env) : std::nullopt,
                                        .exeDir = exeDir});
  if (assets.dir.empty()) {
    printError(assets.notFoundMessage());
    return kExitFailure;
  }
  auto program = std::make_unique<Program>(options, assets.dir);
  return program->run();
}

std::unique_ptr<ScriptHost> startProgram(const ProgramOptions& options, const fs::path& assetDir, std::string& error) {
  std::error_code ec;
  auto program = std::make_unique<Program>(options, fs::absolute(assetDir, ec));
  if (!program->start(error)) return nullptr;
  return program;
}

}  // namespace hb::app
