// The browser target: the page's animation frames drive the frame loop, there are no worker
// threads, and the page shell (web/huebrush-page.js) keeps the data folder in the browser's
// lasting storage and turns the back gesture into the game's back key.
#include <emscripten.h>

#include <system_error>

#include "platform/backend/Target.h"
#include "platform/backend/web/WebServices.h"
#include "platform/core/Engine.h"
#include "platform/text/Language.h"

namespace hb::platform {

namespace {


// What the page can ask of the running program (hb_state_json); set once by connectTarget.
struct PageLink {
  std::function<std::string()> describeState;
  std::string lastState;  // kept until the next call, so the page can read it
};
PageLink& pageLink() {
  static PageLink link;
  return link;
}

// Each frame's own time (not the wait between frames), for the page's benchmark.
EM_JS(void, noteFrameTime, (double ms), { if (Module.hbPage) Module.hbPage.noteFrameTime(ms); });

void runFrame(void* arg) {
  auto* frame = static_cast<std::function<bool()>*>(arg);
  const double start = emscripten_get_now();
  const bool more = (*frame)();
  noteFrameTime(emscripten_get_now() - start);
  if (more) return;
  emscripten_cancel_main_loop();
  delete frame;
}

// Counts the back gestures the page has seen since the last call (see huebrush-page.js).
EM_JS(int, takeBackGestures, (), { return Module.hbPage ? Module.hbPage.takeBackGestures() : 0; });
// Quitting from the menu: store everything, then go back past the page's own history entries.
EM_JS(void, leavePage, (), { if (Module.hbPage) Module.hbPage.leave(); });

// The page's preferred languages (navigator.languages, else navigator.language), comma-separated
// into `out` (cut at `capacity` bytes, NUL included).
EM_JS(void, browserLanguages, (char* out, int capacity), {
  const list = (navigator.languages && navigator.languages.length) ? navigator.languages : [navigator.language || ""];
  stringToUTF8(list.join(","), out, capacity);
});

// The pictures are served beside the page under assets/, as they lie in the asset folder.
void fetchAsset(const std::string& relativePath, const std::filesystem::path& file, std::function<void(bool)> done) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  auto* callback = new std::function<void(bool)>(std::move(done));
  const std::string url = "assets/" + relativePath;
  emscripten_async_wget2(
      url.c_str(), file.c_str(), "GET", "", callback,
      [](unsigned, void* arg, const char*) {
        std::unique_ptr<std::function<void(bool)>> cb(static_cast<std::function<void(bool)>*>(arg));
        (*cb)(true);
      },
      [](unsigned, void* arg, int) {
        std::unique_ptr<std::function<void(bool)>> cb(static_cast<std::function<void(bool)>*>(arg));
        (*cb)(false);
      },
      nullptr);
}

}  // namespace

const TargetTraits& targetTraits() {
  static const TargetTraits traits{.workerThreads = false, .pacedByHost = true, .presentKeepsFrame = true, .ownsWindow = false};
  return traits;
}

void runMainLoop(std::function<bool()> frame) {
  // 0 frames a second: the browser's own pace (requestAnimationFrame). With the last argument
  // true this call unwinds to the browser instead of returning.
  emscripten_set_main_loop_arg(runFrame, new std::function<bool()>(std::move(frame)), 0, true);
}

Resources::Fetcher assetFetcher() { return fetchAsset; }

SystemServices makeSystemServices(ProcessSpawner&, Clipboard*, LogSink log) {
  SystemServices s;
  s.clipboard = std::make_unique<WebClipboard>();
  s.share = std::make_unique<WebShareSheet>(log);
  s.urls = std::make_unique<WebUrlOpener>(log);
  s.gallery = std::make_unique<WebGallery>(log);
  return s;
}

std::vector<std::string> preferredLanguages() {
  char joined[512] = {};
  browserLanguages(joined, sizeof joined);
  return languagesFromList(joined, ',');
}

void connectTarget(Engine& engine, std::function<std::string()> describeState) {
  pageLink().describeState = std::move(describeState);
  engine.setQuitHandler([] { leavePage(); });
  // A back gesture is a press and, a frame later, a release of the back key, as a key would be.
  engine.addFrameStartHook([&engine, held = false]() mutable {
    if (held) {
      engine.input().keyUp(Key::Back);
      held = false;
    }
    if (takeBackGestures() > 0) {
      engine.input().keyDown(Key::Back);
      held = true;
    }
  });
}

}  // namespace hb::platform

// The program's state as JSON text, for the page (Module.ccall('hb_state_json', 'string')).
extern "C" EMSCRIPTEN_KEEPALIVE const char* hb_state_json() {
  auto& link = hb::platform::pageLink();
  link.lastState = link.describeState ? link.describeState() : std::string("null");
  return link.lastState.c_str();
}
