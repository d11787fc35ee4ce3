/*
 * Writes picture PNGs into a temporary directory and builds the scene that paints on them, then
 * reads back which pixels were painted. A test first calls writePicture, then openPicture with the
 * same number; paintedSet needs the surface that openPicture stores in `paint`. The expected
 * pixels from disc use the same bottom-up coordinates, so the two sets compare directly.
 */
#include "PaintFixture.h"

#include <filesystem>

#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/storage/Png.h"
#include "state/GameConfig.h"

namespace hb::test {

using namespace hb::platform;

// `dir` is declared before `resources`, so its path exists when this initializer reads it. The
// engine is given pointers to members of the fixture.
PaintFixture::PaintFixture(bool bakedAssets) : resources(bakedAssets ? assetDir() : dir.path()) {
  engine.services().provide<Resources>(&resources);
  engine.services().provide<SelectionQuery>(&selection);
}

// The region number is static and openPicture changes it, so it is put back to 1 for the next
// test.
PaintFixture::~PaintFixture() { GameConfig::regionNumber = 1; }

void PaintFixture::writeImage(const std::string& assetPath, int w, int h, const PixelFn& fn) {
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(img.byteCount());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Color32 c = fn(x, y);
      // Rows are stored top first while fn counts y from the bottom: with h = 60, y = 0 lands in
      // row 59.
      std::size_t i = (static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
      img.rgba[i] = c.r;
      img.rgba[i + 1] = c.g;
      img.rgba[i + 2] = c.b;
      img.rgba[i + 3] = c.a;
    }
  std::filesystem::path p = std::filesystem::path(dir.path()) / (assetPath + ".png");
  std::filesystem::create_directories(p.parent_path());
  // A failed ASSERT returns from this function only; the caller carries on.
  ASSERT_TRUE(Png::writeFile(p, img).ok());
}

void PaintFixture::writePicture(int n, int w, int h, const PixelFn& mask, const PixelFn& reference) {
  writeImage("Mixer/Large/" + std::to_string(n), w, h, mask);
  writeImage("Mixer/" + std::to_string(n) + "Org", w, h, reference);
}

MobilePaint& PaintFixture::openPicture(int n, float offset) {
  GameConfig::regionNumber = n;
  GameObject& camGo = engine.createObject("Main Camera");
  camGo.tag = "MainCamera";
  camGo.transform().localPosition = {0, 0, -10};
  camera = &camGo.addComponent<Camera>();
  camera->orthographicSize = cameraSizeAtStart;

  resultButton = &engine.createObject("DoneeButton");
  resultButton->setActive(false);
  pointer = &engine.createObject("pointer");

  engine.instantiate([&](Engine& e, Transform*) -> GameObject& {
    GameObject& picture = e.createObject("Picture");
    picture.layer = kPictureLayer;
    picture.addComponent<MeshFilter>();
    picture.addComponent<MeshRenderer>();
    MobilePaint& p = picture.addComponent<MobilePaint>();
    // A mask has one bit per layer: layer 8 gives 256.
    p.paintLayerMask = 1u << kPictureLayer;
    p.pointerOffset = offset;
    p.resultButton = resultButton;
    p.pointer = &pointer->transform();
    p.instance = &receiver;
    p.ColorImage = [this](std::shared_ptr<Texture> t) { shownReference = std::move(t); };
    paint = &p;
    return picture;
  });
  return *paint;
}

PixelSet PaintFixture::paintedSet() const {
  PixelSet out;
  const auto& m = MobilePaintAccess::marked(*paint);
  const int w = MobilePaintAccess::width(*paint);
  // Index back to coordinates: at width 240, i = 485 is (5, 2).
  for (std::size_t i = 0; i < m.size(); ++i)
    if (m[i]) out.insert({static_cast<int>(i) % w, static_cast<int>(i) / w});
  return out;
}

// The distance test is strict, so r = 1 gives the centre alone and r = 0 nothing; pixels outside w
// x h are dropped.
PixelSet PaintFixture::disc(int cx, int cy, int r, int w, int h) {
  PixelSet out;
  for (int dy = -r; dy < r; ++dy)
    for (int dx = -r; dx < r; ++dx)
      if (dx * dx + dy * dy < r * r && cx + dx >= 0 && cy + dy >= 0 && cx + dx < w && cy + dy < h)
        out.insert({cx + dx, cy + dy});
  return out;
}

// Centred at (r, r) in a 4r square, the disc is never clipped: r = 2 counts 9.
int PaintFixture::discCount(int r) { return static_cast<int>(disc(r, r, r, 4 * r, 4 * r).size()); }

}  // namespace hb::test
