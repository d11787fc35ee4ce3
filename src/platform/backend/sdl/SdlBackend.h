// The SDL2 backend: a resizable, high-DPI aware window with an accelerated SDL_Renderer, or (in
// headless mode) the software renderer on an off-screen surface, which needs no display and
// gives the same pixels on every run. It draws the engine's frames (FrameRenderer), translates
// window events into engine input and keeps the engine's screen size in step with the canvas.
// All of its state lives in this one object; SDL itself is started and stopped with it.
#pragma once
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/backend/sdl/SdlInput.h"
#include "platform/backend/sdl/SdlRenderer.h"
#include "platform/backend/sdl/WindowPlacement.h"
#include "platform/core/Engine.h"
#include "platform/render/FrameChanges.h"

namespace hb::platform {

struct SdlBackendDesc {
  bool headless = false;
  int width = 540;   // window points (canvas pixels in headless mode)
  int height = 960;
  std::string title = "Huebrush";
  bool vsync = true;
  // Window frames are drawn into an off-screen canvas that presenting copies to the window, so
  // a frame can be captured after it was presented. Off where presenting keeps the frame anyway:
  // the copy costs two full-screen passes a frame.
  bool windowCanvas = true;
  // Where the window was when the player last closed it: it opens there again, fitted to the
  // displays there are now. Absent: centred, at width x height.
  std::optional<WindowRect> placement;
  // F11 switches between the window and full screen (where the program owns its window).
  bool fullScreenKey = false;
};

class SdlBackend final : public FrameRenderer, public ScreenCapture {
 public:
  // Null with `error` set when SDL, the window or the renderer cannot start.
  static std::unique_ptr<SdlBackend> create(Engine& engine, const SdlBackendDesc& desc, std::string& error);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // FrameRenderer: collects the frame's passes and, when they differ from the frame on screen
  // (or the window asked for a redraw), draws and presents them. Nothing while the window is
  // hidden or minimised.
  bool renderFrame(Engine& engine) override;
  // The next frame draws even if nothing in it changed (the screen's content was lost).
  void requestRedraw() { changes_.forget(); }
  // Whether nobody can see the window (hidden or minimised).
  bool hidden() const { return hidden_; }
  // Sleeps until an event arrives or `seconds` pass; returns at once headless.
  void waitForEvent(double seconds);

  // Feeds pending window events to the engine input, then advances the synthetic gestures.
  // False once the window was closed. Headless: nothing to poll, always true.
  bool pollEvents();
  // Handles one event (what pollEvents does with each): for tests that inject events.
  void handleEvent(const SDL_Event& event);

  bool headless() const { return window_ == nullptr; }
  // The window's place and size the last time it was neither full screen nor maximised: what is
  // worth opening at next time. Absent headless.
  std::optional<WindowRect> windowPlacement() const { return placement_; }
  void toggleFullScreen();
  SDL_Window* window() const { return window_; }
  SdlRenderer& renderer() { return *draw_; }
  // ScreenCapture: the frame on screen. A window without a canvas of its own (the browser's)
  // keeps a frame's pixels only until it is shown, so a frame that was not drawn because
  // nothing changed is drawn again before it is read.
  Image captureScreenshot() override;
  bool readBack(RenderTarget& target) override { return draw_->readBack(target); }
  SdlInputTranslator& input() { return input_; }
  // The canvas in pixels (the window's drawable size).
  int canvasWidth() const { return canvasW_; }
  int canvasHeight() const { return canvasH_; }

 private:
  SdlBackend(Engine& engine) : engine_(engine), input_(engine.input()) {}
  void updateSizes();
  void handleWindowEvent(const SDL_WindowEvent& event);
  void rememberPlacement();

  Engine& engine_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // headless target
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<SdlRenderer> draw_;
  SdlInputTranslator input_;
  int canvasW_ = 0, canvasH_ = 0;
  bool videoStarted_ = false;
  bool closed_ = false;
  bool hidden_ = false;
  bool redrawForCapture_ = false;  // a window that draws straight into what it shows
  bool drawsIntoWindowSurface_ = false;  // the software renderer in a window
  bool drewLastFrame_ = false;
  FrameChanges changes_;
  std::vector<RenderPass> lastPasses_;  // kept for such a redraw only
  bool fullScreenKey_ = false;
  std::optional<WindowRect> placement_;
};

}  // namespace hb::platform
