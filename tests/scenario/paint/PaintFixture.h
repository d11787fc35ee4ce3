// A painting screen in miniature: a main camera at the painting zoom, a picture object with the
// paint surface, a result button, a pointer marker, and fixture pictures written as PNG assets.
#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "paint/MobilePaint.h"
#include "platform/input/SelectionQuery.h"
#include "platform/storage/Resources.h"

namespace hb {

// Tests read the surface's private state through this.
struct MobilePaintAccess {
  static const std::vector<std::uint8_t>& pixels(const MobilePaint& p) { return p.pixels; }
  static const std::vector<std::uint8_t>& maskPixels(const MobilePaint& p) { return p.maskPixels; }
  static const std::vector<std::uint8_t>& marked(const MobilePaint& p) { return p.markedPixels; }
  static int colored(const MobilePaint& p) { return p.coloredPixelsCount; }
  static int empty(const MobilePaint& p) { return p.emptyPixelsCount; }
  static int width(const MobilePaint& p) { return p.texWidth; }
  static int height(const MobilePaint& p) { return p.texHeight; }
  static bool canShowResult(const MobilePaint& p) { return p.canShowResult; }
  static std::vector<std::uint8_t>& workingPixels(MobilePaint& p) { return p.pixels; }
  static std::vector<std::uint8_t>& markedPixels(MobilePaint& p) { return p.markedPixels; }
  static std::span<const std::uint8_t> reference(const MobilePaint& p) { return p.coloredPixels; }
  static int& coloredCount(MobilePaint& p) { return p.coloredPixelsCount; }
  static const UndoHistory& undo(const MobilePaint& p) { return p.undo_; }
};

namespace test {

using platform::Color32;
using platform::Vec2;
using PixelFn = std::function<Color32(int x, int y)>;  // y = 0 is the bottom row
using PixelSet = std::set<std::pair<int, int>>;

struct RecordingReceiver : ResultReceiver {
  void ShowResult(int stars) override { results.push_back(stars); }
  std::vector<int> results;
};

struct FakeSelection : platform::SelectionQuery {
  bool hasSelection() const override { return selected; }
  bool selected = false;
};

// Mask colours: paintable white (alpha 0) and black outline.
inline Color32 paintable() { return {255, 255, 255, 0}; }
inline Color32 outline() { return {0, 0, 0, 255}; }

class PaintFixture : public EngineFixture {
 protected:
  static constexpr int kPictureLayer = 8;
  PaintFixture() : PaintFixture(false) {}
  // With `bakedAssets`, pictures come from the game's baked assets instead of the fixture's
  // own files.
  explicit PaintFixture(bool bakedAssets);
  ~PaintFixture() override;

  // Writes picture n's mask and reference as the game's assets.
  void writePicture(int n, int w, int h, const PixelFn& mask, const PixelFn& reference);
  void writeImage(const std::string& assetPath, int w, int h, const PixelFn& fn);
  // Builds the painting screen for picture n; `offset` is the surface's pointerOffset.
  MobilePaint& openPicture(int n, float offset = 0);

  // The screen point (top-left pixels) over the centre of texture pixel (tx, ty) of a 240-pixel
  // picture: the 1300-unit quad covers 480 x 480 pixels of the 540 x 960 screen.
  static Vec2 screenOf(float tx, float ty) { return {30 + 2 * tx + 1, 960 - (240 + 2 * ty + 1)}; }

  PixelSet paintedSet() const;
  static PixelSet disc(int cx, int cy, int r, int w, int h);
  static int discCount(int r);

  TempDir dir;
  platform::Resources resources;
  RecordingReceiver receiver;
  FakeSelection selection;
  MobilePaint* paint = nullptr;
  platform::GameObject* resultButton = nullptr;
  platform::GameObject* pointer = nullptr;
  platform::Camera* camera = nullptr;
  std::shared_ptr<platform::Texture> shownReference;
  float cameraSizeAtStart = 1300;
};

}  // namespace test
}  // namespace hb
