// The paintable picture surface: loads a picture's mask and reference colouring, shows a working
// copy of the mask on a square quad, stamps a circular brush into it from touch or mouse input
// (never over an outline), counts progress and rates the result against the reference.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "paint/RegionLabels.h"
#include "paint/RegionReference.h"
#include "paint/ResultReceiver.h"
#include "paint/UndoHistory.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/Physics.h"
#include "platform/render/Texture.h"

namespace hb {

namespace platform {
class EventSystem;
}

class MobilePaint : public platform::Component {
 public:
  using Color32 = platform::Color32;
  using Vec2 = platform::Vec2;

  MobilePaint() = default;

  // ---- Settings and scene references ----
  // Paint input is read every frame while this is set (the puzzle screen switches it).
  bool enableMouse = true;
  // Layers the touch ray may hit: the picture object's layer.
  std::uint32_t paintLayerMask = platform::kAllLayers;
  Color32 paintColor = {255, 0, 0, 255};
  // Colour settings that nothing applies; kept so scenes can carry them.
  Color32 clearColor = {255, 255, 255, 255};
  Color32 highlightColor = {255, 255, 255, 255};
  Color32 blinkColor = {255, 255, 255, 255};
  Color32 unHighlightColor = {255, 255, 255, 255};
  // Largest per-channel difference for a painted pixel to match the reference.
  std::uint8_t differenceThreshold = 128;
  // The surface texture the picture's material shows.
  std::shared_ptr<platform::Texture> tex;
  // The working image changed since the last upload.
  bool textureNeedsUpdate = false;
  // Percentage of the paintable pixels to paint before the result button appears.
  float doneLimit = 95;
  // World units between the finger and the paint point, so the finger does not hide it.
  float pointerOffset = 100;
  platform::GameObject* resultButton = nullptr;
  // Marker at the paint point; a UI element whose world position is in screen pixels.
  platform::Transform* pointer = nullptr;
  // Receives the stars (the puzzle screen).
  ResultReceiver* instance = nullptr;
  // Shows the reference colouring to the player (the scene wires it to a raw image).
  std::function<void(std::shared_ptr<platform::Texture>)> ColorImage;
  // Brush radius in texture pixels.
  int brushSize = 24;

  // The assets of picture `regionNumber`, without extension: its mask and its reference colouring.
  static std::string maskAsset(int regionNumber) { return "Mixer/Large/" + std::to_string(regionNumber); }
  static std::string referenceAsset(int regionNumber) { return "Mixer/" + std::to_string(regionNumber) + "Org"; }

  // ---- Operations ----
  void InitializeEverything();
  void ReadMaskImage();
  void MousePaint();
  void DrawCircle(int x, int y);
  void DrawLine(Vec2 start, Vec2 end);
  bool CompareThreshold(std::uint8_t a, std::uint8_t b) const;
  void calculateResult();

  // A stroke is press to release. Starting one reads GameConfig::brushEnabled: when set, the
  // stroke paints only the region under its first stamp. Each stroke can be taken back, up to
  // the last UndoHistory::kMaxStrokes, until the picture is rated.
  void beginStroke();
  void endStroke();
  // Puts back the pixels, painted flags and progress count from before the last stroke; the
  // result button hides again when the progress falls below doneLimit. False with nothing to
  // take back.
  bool undoLastStroke();
  bool canUndo() const { return undo_.canUndo(); }
  // Pixels that matched the reference at the last rating.
  int matchedPixels() const { return matchedPixelsCount_; }
  // The picture's regions, labelled at set-up.
  const RegionLabels& regions() const { return regions_; }
  // What each region should become (its reference colour), read from the reference the first
  // time it is asked for; `withCentres` also finds each region's label point.
  const RegionReference& regionReference(bool withCentres = false);
  // The regions that are not yet right, largest first: unpainted, or with fewer than
  // kRightShare of the pixels the rating tests matching. Regions the rating does not test are
  // never listed.
  static constexpr double kRightShare = 0.95;
  std::vector<std::uint32_t> regionsStillWrong();
  // Paints every pixel of region `label` with `colour` as one stroke: flagged, counted, one
  // step that undo takes back, uploaded with the next frame, and the result button shown
  // once the done limit is reached. False for an unknown region or an unusable surface.
  bool fillRegion(std::uint32_t label, Color32 colour);
  // The world position of the centre of texel (x, y) on the picture's quad.
  platform::Vec3 texelToWorld(int x, int y) const;

  // False when the picture could not be set up (missing or mismatched images): the surface
  // then shows nothing and reads no input.
  bool usable() const { return usable_; }

  void awake() override;
  void update() override;
  void onDestroy() override;
  std::string_view typeName() const override { return "MobilePaint"; }
  void dumpState(nlohmann::json& out) const override;

 private:
  friend struct MobilePaintAccess;  // tests and benchmarks look inside

  void CreateFullScreenQuad();
  void UpdateTexture();
  // Casts the touch ray at a screen point into `hit`.
  bool castAt(Vec2 screen);
  void prepareBrushSpans();
  void markDirty(int rowBegin, int rowEnd);
  // A stroke open when a whole step (an undo, a fill) comes is closed for it and then goes on.
  struct HeldStroke {
    bool open = false;
    bool inRegion = false;
  };
  HeldStroke holdStroke();
  void resumeStroke(HeldStroke held, int colouredCount);
  bool doneLimitReached() const;
  void showResultButtonOnceDone();
  void fail(std::string_view line);

  // The mask as decoded from its asset; ReadMaskImage takes its pixels into maskPixels.
  std::shared_ptr<platform::Image> maskTex;
  std::shared_ptr<platform::Texture> coloredTex;
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint8_t> maskPixels;
  // The reference's bytes; they never change, so they are read in place from coloredTex.
  std::span<const std::uint8_t> coloredPixels;
  int texWidth = 0;
  int texHeight = 0;
  platform::Ref<platform::Camera> cam;
  platform::RaycastHit hit;
  bool wentOutside = false;
  Vec2 pixelUV;
  Vec2 pixelUVOld;
  bool canShowResult = false;
  bool canDraw = false;
  int emptyPixelsCount = 0;
  int coloredPixelsCount = 0;
  std::vector<std::uint8_t> markedPixels;  // one flag a pixel: painted at least once
  platform::EventSystem* eventSystem = nullptr;  // declared by the design; nothing uses it
  bool clickable = false;
  Vec2 clickPos;

  bool usable_ = false;
  int matchedPixelsCount_ = 0;
  // The mask's regions; label 0 marks the outlines, so the brush reads which pixels it may paint
  // from here rather than from the mask's four bytes a pixel.
  RegionLabels regions_;
  RegionReference regionReference_;
  UndoHistory undo_;
  // The open stroke keeps to strokeRegion_ (kOutline until its first stamp picks one).
  bool stayInRegion_ = false;
  std::uint32_t strokeRegion_ = RegionLabels::kOutline;
  // Half-widths of the brush disc, row by row from dy = -r, for `spanRadius_`.
  std::vector<int> brushSpans_;
  int spanRadius_ = -1;
  // Rows [dirtyBegin_, dirtyEnd_) of `pixels` changed since the last upload.
  int dirtyBegin_ = 0, dirtyEnd_ = 0;
};

}  // namespace hb
