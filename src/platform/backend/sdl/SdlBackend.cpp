#include "platform/backend/sdl/SdlBackend.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/FramePasses.h"

namespace hb::platform {

namespace {
constexpr float kBaseDpi = 96.0f;  // what desktop systems report for an unscaled screen
// Below this the screens' buttons overlap; a remembered window is never smaller either.
constexpr int kMinWindowSize = 240;

// Whether a Linux desktop has no GPU to draw with: no render node of a DRM driver and no NVIDIA
// device. Any GL there would be emulated on the CPU, and merely loading it maps some sixty MiB.
bool noGpuOnThisDesktop() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "";
  if (name != "x11" && name != "wayland") return false;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return false;
  return !std::filesystem::exists("/dev/nvidia0", ec);
}

// Whether the OpenGL context SDL just made draws on the CPU (Mesa's llvmpipe or softpipe, a
// virtual display's fallback): then SDL's own software renderer is several times cheaper for
// the same 2D frame, since it neither emulates a GPU pipeline nor copies through one.
bool drawsOnTheCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name).rfind("opengl", 0) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return false;
  const std::string n(reinterpret_cast<const char*>(name));
  return n.find("llvmpipe") != std::string::npos || n.find("softpipe") != std::string::npos ||
         n.find("Software Rasterizer") != std::string::npos;
}

// With no display SDL falls back to its "offscreen" driver, whose window nobody can see: the
// game would run for ever unseen. Such a driver is used only when asked for by name
// (SDL_VIDEODRIVER), as tests do; otherwise it means "no display".
bool showsOnAScreen(std::string& error) {
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "";
  if (name != "offscreen" && name != "dummy" && SDL_GetNumVideoDisplays() > 0) return true;
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (asked && !name.empty() && name == asked) return true;
  error = "no display to open a window on (SDL found only its \"" + name +
          "\" video driver); start the game from a desktop session, or use --headless";
  return false;
}

// The usable part of every display (less panels and docks), in desktop coordinates.
std::vector<WindowRect> usableDisplayBounds() {
  std::vector<WindowRect> displays;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) displays.push_back({r.x, r.y, r.w, r.h});
  }
  return displays;
}
}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::create(Engine& engine, const SdlBackendDesc& desc, std::string& error) {
  std::unique_ptr<SdlBackend> b(new SdlBackend(engine));
  const int w = std::max(1, desc.width), h = std::max(1, desc.height);
  if (desc.headless) {
    // The software renderer on a plain surface: no video subsystem, no display, no driver.
    b->surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!b->surface_) {
      error = std::string("cannot create the off-screen canvas: ") + SDL_GetError();
      return nullptr;
    }
    b->sdlRenderer_ = SDL_CreateSoftwareRenderer(b->surface_);
    if (!b->sdlRenderer_) {
      error = std::string("cannot create the software renderer: ") + SDL_GetError();
      return nullptr;
    }
    b->draw_ = std::make_unique<SdlRenderer>(b->sdlRenderer_, false);
    b->draw_->setScreenSurface(b->surface_);
    b->canvasW_ = w;
    b->canvasH_ = h;
    b->input_.setSizes(w, h, w, h);
    engine.screen() = {w, h, 160};
    return b;
  }

  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");     // the mouse stays the mouse
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");  // the back button is the game's back key
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start SDL video (no display?): ") + SDL_GetError();
    return nullptr;
  }
  b->videoStarted_ = true;
  if (!showsOnAScreen(error)) return nullptr;
  WindowRect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h};
  if (desc.placement) place = placeOnDisplays(*desc.placement, usableDisplayBounds(), kMinWindowSize);
  auto openWindow = [&] {
    return SDL_CreateWindow(desc.title.c_str(), place.x, place.y, place.width, place.height,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  };
  b->window_ = openWindow();
  if (!b->window_) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;
  }
  // The GPU's renderer where there is a GPU; else SDL's own software renderer, which draws the
  // same 2D frame several times cheaper than GL emulated on the CPU.
  const Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (desc.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  if (noGpuOnThisDesktop()) {
    // And the window's pixels go to the display as they are, not through a GL texture, which
    // SDL would otherwise load the GL driver to look into.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  } else {
    b->sdlRenderer_ = SDL_CreateRenderer(b->window_, -1, flags);
  }
  if (b->sdlRenderer_ && drawsOnTheCpu(b->sdlRenderer_)) {
    // A GPU device with a driver that still draws on the CPU: the window that had GL goes, so
    // that the software renderer draws into a plain one.
    SDL_DestroyRenderer(b->sdlRenderer_);
    b->sdlRenderer_ = nullptr;
    SDL_DestroyWindow(b->window_);
    b->window_ = openWindow();
    if (!b->window_) {
      error = std::string("cannot open the window: ") + SDL_GetError();
      return nullptr;
    }
  }
  if (!b->sdlRenderer_) b->sdlRenderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!b->sdlRenderer_) {
    error = std::string("cannot create a renderer for the window: ") + SDL_GetError();
    return nullptr;
  }
  // Which renderer SDL chose decides the speed and the look (the software one has no vsync and
  // cuts large triangles), so it goes into the log once.
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(b->sdlRenderer_, &info) == 0)
    engine.log().info(std::string("video: ") + SDL_GetCurrentVideoDriver() + " window, " + info.name + " renderer" +
                      ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? " with vsync" : ""));
  // The software renderer draws into the window's surface, which keeps the frame after it is
  // shown: no canvas is needed to read it back, and the renderer can draw into its pixels.
  b->drawsIntoWindowSurface_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  const bool canvas = desc.windowCanvas && !b->drawsIntoWindowSurface_;
  b->draw_ = std::make_unique<SdlRenderer>(b->sdlRenderer_, canvas);
  b->draw_->setScreenFormat(SDL_GetWindowPixelFormat(b->window_));
  b->redrawForCapture_ = !canvas && !b->drawsIntoWindowSurface_;
  SDL_SetWindowMinimumSize(b->window_, kMinWindowSize, kMinWindowSize);
  b->fullScreenKey_ = desc.fullScreenKey;
  b->updateSizes();
  b->rememberPlacement();
  return b;
}

SdlBackend::~SdlBackend() {
  draw_.reset();  // its textures belong to the renderer
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlBackend::updateSizes() {
  if (!window_) return;
  int ww = 0, wh = 0, cw = 0, ch = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (SDL_GetRendererOutputSize(sdlRenderer_, &cw, &ch) != 0 || cw <= 0 || ch <= 0) {
    cw = ww;
    ch = wh;
  }
  canvasW_ = std::max(1, cw);
  canvasH_ = std::max(1, ch);
  input_.setSizes(ww, wh, canvasW_, canvasH_);
  float ddpi = 0;
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  if (SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0 || ddpi <= 0) ddpi = kBaseDpi;
  // On a high-DPI screen the canvas has more pixels per point; the dpi follows the pixels.
  const float scale = ww > 0 ? static_cast<float>(canvasW_) / static_cast<float>(ww) : 1.0f;
  engine_.screen() = {canvasW_, canvasH_, std::max(ddpi, kBaseDpi * scale)};
}

void SdlBackend::rememberPlacement() {
  if (!window_) return;
  constexpr Uint32 kNotWindowed = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED;
  if (SDL_GetWindowFlags(window_) & kNotWindowed) return;
  WindowRect r;
  SDL_GetWindowPosition(window_, &r.x, &r.y);
  SDL_GetWindowSize(window_, &r.width, &r.height);
  // The position is the drawing area's, but a window manager places a new window by its frame:
  // kept as it is, the window would creep down by its title bar at every start.
  int top = 0, left = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
    r.x -= left;
    r.y -= top;
  }
  placement_ = r;
}

void SdlBackend::toggleFullScreen() {
  if (!window_) return;
  const bool full = (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
  // The desktop's own mode: no mode switch, the screens lay out again for the display's size.
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    engine_.log().warning(std::string("video: cannot switch full screen: ") + SDL_GetError());
  // Without a window manager to restore it, the window would keep the display's size.
  if (full && placement_) SDL_SetWindowSize(window_, placement_->width, placement_->height);
  updateSizes();
}

void SdlBackend::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      engine_.quit();
      return;
    case SDL_WINDOWEVENT:
      handleWindowEvent(event.window);
      input_.handle(event);  // losing focus lifts what is held
      return;
    case SDL_RENDER_TARGETS_RESET:
      // The GPU dropped the targets' content: the next frame redraws every pass.
      requestRedraw();
      return;
    case SDL_RENDER_DEVICE_RESET:
      draw_->forgetTextures();  // every GPU texture is gone; they are sent again when drawn
      requestRedraw();
      return;
    case SDL_KEYDOWN:
      if (fullScreenKey_ && event.key.keysym.sym == SDLK_F11) {
        if (!event.key.repeat) toggleFullScreen();
        return;
      }
      input_.handle(event);
      return;
    default:
      input_.handle(event);
  }
}

void SdlBackend::handleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED:
      hidden_ = true;
      return;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      // Uncovered or back on screen: what the window shows may be stale or gone.
      hidden_ = false;
      requestRedraw();
      return;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      updateSizes();
      rememberPlacement();
      requestRedraw();
      return;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      updateSizes();
      requestRedraw();
      return;
    case SDL_WINDOWEVENT_MOVED:
      rememberPlacement();
      return;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
      requestRedraw();  // a window manager may repaint the frame around the canvas
      return;
    default:
      return;
  }
}

void SdlBackend::waitForEvent(double seconds) {
  if (!window_ || seconds <= 0) return;
  // Whole milliseconds, rounded up: waking a little early would only find nothing due yet.
  const double ms = std::ceil(seconds * 1000.0);
  SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min(ms, 60'000.0)));
}

bool SdlBackend::pollEvents() {
  if (window_) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
  }
  input_.tick();
  return !closed_;
}

bool SdlBackend::renderFrame(Engine& engine) {
  drewLastFrame_ = false;
  lastPasses_.clear();
  if (hidden_) return false;
  std::vector<RenderPass> passes = collectFramePasses(engine);
  const bool differ = changes_.differ(passes, canvasW_, canvasH_);
  if (differ) {
    if (drawsIntoWindowSurface_) draw_->setScreenSurface(SDL_GetWindowSurface(window_));  // new after a resize
    // The renderer counts the frames it draws: its caches keep what consecutive drawn frames
    // use, however long the screen stood still between them.
    draw_->execute(passes, canvasW_, canvasH_, static_cast<std::uint64_t>(engine.framesDrawn() + 1));
    draw_->present();
    changes_.remember(passes, canvasW_, canvasH_);
    drewLastFrame_ = true;
  }
  if (redrawForCapture_) lastPasses_ = std::move(passes);
  return differ;
}

Image SdlBackend::captureScreenshot() {
  if (redrawForCapture_ && !drewLastFrame_ && !lastPasses_.empty()) {
    draw_->execute(lastPasses_, canvasW_, canvasH_, static_cast<std::uint64_t>(engine_.framesDrawn()));
    drewLastFrame_ = true;
  }
  return draw_->captureScreenshot();
}

}  // namespace hb::platform
