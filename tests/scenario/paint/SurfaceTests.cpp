// Setting up the paint surface, uploading the working image, and pictures that cannot be shown.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "PaintFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/Physics.h"

namespace hb::test {
namespace {

using namespace hb::platform;

class SurfaceTest : public PaintFixture {};

// A mask whose left half is outline, with the alpha edge cases 128 and 129 in two columns.
Color32 edgeMask(int x, int) {
  if (x == 10) return {10, 20, 30, 128};
  if (x == 11) return {10, 20, 30, 129};
  return x < 5 ? outline() : paintable();
}

TEST_F(SurfaceTest, SetUpShowsTheBareMaskOnAQuadSizedByTheStartingZoom) {
  cameraSizeAtStart = 5;
  writePicture(3, 16, 8, edgeMask, [](int x, int y) { return Color32{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 255}; });
  MobilePaint& p = openPicture(3);

  ASSERT_TRUE(p.usable());
  EXPECT_EQ(MobilePaintAccess::width(p), 16);
  EXPECT_EQ(MobilePaintAccess::height(p), 8);
  // Columns 0..4 and 11 are outline: 10 of 16 columns paintable, alpha 128 included.
  EXPECT_EQ(MobilePaintAccess::empty(p), 10 * 8);
  EXPECT_EQ(MobilePaintAccess::colored(p), 0);
  EXPECT_EQ(MobilePaintAccess::marked(p).size(), 16u * 8u);

  // The quad got half the starting size; the view then opens at the widest zoom.
  const Mesh& mesh = *p.gameObject().getComponent<MeshFilter>()->sharedMesh;
  ASSERT_EQ(mesh.vertices.size(), 4u);
  const float z = camera->nearClipPlane + 0.1f;
  EXPECT_EQ(mesh.vertices[0], (Vec3{-2.5f, -2.5f, z}));
  EXPECT_EQ(mesh.vertices[2], (Vec3{2.5f, 2.5f, z}));
  EXPECT_EQ(mesh.uv[1], (Vec2{0, 1}));
  EXPECT_EQ(mesh.triangles, (std::vector<int>{0, 1, 2, 0, 2, 3}));
  EXPECT_NEAR(mesh.normals[0].z, -1, 1e-6);
  EXPECT_EQ(mesh.tangents[3], (Vec4{1, 0, 0, -1}));
  EXPECT_NE(p.gameObject().getComponent<MeshCollider>(), nullptr);
  EXPECT_EQ(camera->orthographicSize, 1300);

  // The surface texture holds the mask bottom row first and is the material's main texture.
  ASSERT_TRUE(p.tex);
  EXPECT_EQ(p.gameObject().getComponent<MeshRenderer>()->material->getTexture("_MainTex"), p.tex);
  EXPECT_EQ(p.tex->filterMode, FilterMode::Bilinear);
  EXPECT_EQ(p.tex->wrapMode, WrapMode::Clamp);
  EXPECT_EQ(p.tex->getPixel(10, 3), (Color{10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 128 / 255.0f}));
  EXPECT_TRUE(std::equal(p.tex->data().begin(), p.tex->data().end(), MobilePaintAccess::pixels(p).begin()));
  EXPECT_EQ(MobilePaintAccess::pixels(p), MobilePaintAccess::maskPixels(p));
  // The reference went to the player's reference image, also bottom row first.
  ASSERT_TRUE(shownReference);
  EXPECT_EQ(Color32::fromColor(shownReference->getPixel(3, 6)), (Color32{3, 6, 7, 255}));
  EXPECT_FALSE(pointer->activeSelf());

  nlohmann::json state;
  p.dumpState(state);
  EXPECT_EQ(state["emptyPixelsCount"], 80);
  EXPECT_EQ(state["paintColor"], (nlohmann::json{255, 0, 0, 255}));
  EXPECT_EQ(p.typeName(), "MobilePaint");
}

TEST_F(SurfaceTest, UploadsOnlyAfterPaintingOnceAFrameWithTheSameContentAsAWholeUpload) {
  writePicture(1, 240, 240, [](int x, int) { return x % 37 == 0 ? outline() : paintable(); },
               [](int, int) { return Color32{0, 0, 255, 255}; });
  MobilePaint& p = openPicture(1);
  p.paintColor = {0, 200, 0, 255};
  backend.frames(3);
  const auto idle = p.tex->version();
  EXPECT_EQ(MobilePaintAccess::colored(p), 0);
  p.tex->takeDirtyRows();  // what the renderer does once it has the texture

  // A stroke with long moves: several stamps a frame, still one upload a frame.
  backend.touchDown(0, screenOf(40, 100));
  backend.frames(1);
  EXPECT_EQ(p.tex->version(), idle + 1);
  auto rows = p.tex->takeDirtyRows();
  EXPECT_EQ(rows.begin, 100 - 23);
  EXPECT_EQ(rows.end, 100 + 24);
  for (int i = 1; i <= 4; ++i) {
    backend.touchMove(0, screenOf(40 + 40.0f * static_cast<float>(i), 100 + 10.0f * static_cast<float>(i)));
    backend.frames(1);
    EXPECT_EQ(p.tex->version(), idle + 1 + static_cast<unsigned>(i));
    EXPECT_TRUE(std::equal(p.tex->data().begin(), p.tex->data().end(), MobilePaintAccess::pixels(p).begin()))
        << "after move " << i;
  }
  EXPECT_GT(MobilePaintAccess::colored(p), 0);
  backend.touchUp(0, screenOf(200, 140));
  backend.frames(2);
  EXPECT_EQ(p.tex->version(), idle + 5);
}

// Decoding a second time (the surface's own set-up already did it once) starts the working
// image again from the bare mask, in the texture the material already shows.
TEST_F(SurfaceTest, DecodingAgainStartsOverFromTheBareMask) {
  writePicture(1, 64, 64, [](int x, int y) { return x < 8 || y == 0 ? outline() : paintable(); },
               [](int, int) { return Color32{0, 0, 255, 255}; });
  MobilePaint& p = openPicture(1);
  const std::shared_ptr<Texture> shown = p.tex;
  p.paintColor = {0, 200, 0, 255};
  p.DrawCircle(30, 30);
  backend.frames(1);
  ASSERT_GT(MobilePaintAccess::colored(p), 0);

  p.ReadMaskImage();
  EXPECT_EQ(p.tex, shown);
  EXPECT_EQ(p.gameObject().getComponent<MeshRenderer>()->material->getTexture("_MainTex"), shown);
  EXPECT_EQ(MobilePaintAccess::pixels(p), MobilePaintAccess::maskPixels(p));
  EXPECT_TRUE(std::equal(shown->data().begin(), shown->data().end(), MobilePaintAccess::maskPixels(p).begin()));
  EXPECT_EQ(MobilePaintAccess::empty(p), 56 * 63);  // counted afresh, not added to
  EXPECT_EQ(MobilePaintAccess::colored(p), 0);
  EXPECT_TRUE(paintedSet().empty());
  // Still bottom row first: the outline row is row 0, not flipped to the top.
  EXPECT_EQ(MobilePaintAccess::maskPixels(p)[4 * 20 + 3], 255);
  EXPECT_EQ(MobilePaintAccess::maskPixels(p)[4 * (63 * 64 + 20) + 3], 0);
  p.DrawCircle(30, 30);
  PixelSet expected = disc(30, 30, 24, 64, 64);
  std::erase_if(expected, [](auto px) { return px.first < 8; });
  EXPECT_EQ(paintedSet(), expected);
}

TEST_F(SurfaceTest, DestructionReleasesBuffersTexturesAndAssets) {
  writePicture(1, 32, 32, [](int, int) { return paintable(); }, [](int, int) { return Color32{1, 2, 3, 255}; });
  MobilePaint& p = openPicture(1);
  std::weak_ptr<Texture> surface = p.tex;
  shownReference.reset();
  engine.destroy(p.gameObject());
  backend.frames(1);
  EXPECT_TRUE(surface.expired());
  EXPECT_EQ(resources.loadedAssetCount(), 0u);
}

struct BrokenPicture {
  const char* what;
  bool writeMask, writeReference;
  int refWidth;
  const char* logged;  // the asset the log line names
};

class BrokenPictureTest : public PaintFixture, public ::testing::WithParamInterface<BrokenPicture> {};

TEST_P(BrokenPictureTest, ShowsNothingTakesNoInputAndStillRates) {
  const BrokenPicture& c = GetParam();
  auto white = [](int, int) { return paintable(); };
  if (c.writeMask) writeImage("Mixer/Large/4", 32, 32, white);
  if (c.writeReference) writeImage("Mixer/4Org", c.refWidth, 32, white);
  MobilePaint& p = openPicture(4);

  EXPECT_FALSE(p.usable());
  int lines = 0;
  for (const auto& l : engine.log().lines())
    if (l.text.find("MobilePaint") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(engine.log().contains(c.logged));
  EXPECT_FALSE(p.gameObject().getComponent<MeshRenderer>()->enabled);
  EXPECT_EQ(camera->orthographicSize, 1300);  // the puzzle screen still gets its zoom

  backend.drag({270, 480}, {300, 500}, 0.2f);
  EXPECT_EQ(MobilePaintAccess::colored(p), 0);
  EXPECT_FALSE(pointer->activeSelf());
  p.calculateResult();
  EXPECT_EQ(receiver.results, (std::vector<int>{1}));
  // Decoding again has nothing to decode: it says so and leaves the surface alone.
  p.ReadMaskImage();
  EXPECT_FALSE(p.usable());
  EXPECT_FALSE(p.tex);
  EXPECT_TRUE(engine.log().contains("ReadMaskImage has no picture to decode"));
}

INSTANTIATE_TEST_SUITE_P(Pictures, BrokenPictureTest,
                         ::testing::Values(BrokenPicture{"NoMask", false, true, 32, "Mixer/Large/4"},
                                           BrokenPicture{"NoReference", true, false, 32, "Mixer/4Org"},
                                           BrokenPicture{"SizesDiffer", true, true, 16, "Mixer/4Org is 16x32"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.what); });

}  // namespace
}  // namespace hb::test
