// Cameras, frame passes, ray casts and texture encoding on the headless engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "EngineFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/FramePasses.h"
#include "platform/render/Mesh.h"
#include "platform/render/Physics.h"
#include "platform/render/Texture.h"
#include "platform/storage/Png.h"

namespace hb::platform {
namespace {

class RenderTest : public test::EngineFixture {
 protected:
  // The painting screen's arrangement: an upright orthographic camera behind the picture.
  Camera& makeCamera(float size, Vec3 pos = {0, 0, -10}) {
    GameObject& go = engine.createObject("Main Camera");
    go.tag = "MainCamera";
    go.transform().localPosition = pos;
    Camera& cam = go.addComponent<Camera>();
    cam.orthographicSize = size;
    return cam;
  }
  // A square of side 2h at the object's origin, uv (0,0) at its bottom-left corner.
  GameObject& makeQuad(float h, int layer = 0) {
    GameObject& go = engine.createObject("Quad");
    go.layer = layer;
    Mesh& m = go.addComponent<MeshFilter>().mesh();
    m.vertices = {{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}};
    m.uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    m.triangles = {0, 1, 2, 0, 2, 3};
    m.recalculateNormals();
    go.addComponent<MeshRenderer>();
    return go;
  }
  static std::pair<Vec2, Vec2> bounds(const DrawCommand& cmd) {
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const auto& v : cmd.vertices) {
      lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
      hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
    }
    return {lo, hi};
  }
};

TEST_F(RenderTest, OrthographicCameraMapsScreenPixelsToWorld) {
  Camera& cam = makeCamera(5, {1, 2, -10});  // 540 x 960: 96 pixels a world unit
  ASSERT_EQ(Camera::main(engine), &cam);
  Vec3 centre = cam.screenToWorldPoint({270, 480, 10});
  EXPECT_NEAR(centre.x, 1, 1e-4);
  EXPECT_NEAR(centre.y, 2, 1e-4);
  EXPECT_NEAR(centre.z, 0, 1e-4);
  Vec3 topRight = cam.screenToWorldPoint({540, 960, 0});
  EXPECT_NEAR(topRight.x, 1 + 5 * 540.0f / 960.0f, 1e-4);
  EXPECT_NEAR(topRight.y, 7, 1e-4);
  Vec3 s = cam.worldToScreenPoint({2, 3, 5});
  EXPECT_NEAR(s.x, 270 + 96, 1e-3);
  EXPECT_NEAR(s.y, 480 + 96, 1e-3);
  EXPECT_NEAR(s.z, 15, 1e-4);
  Ray ray = cam.screenPointToRay({0, 0});
  EXPECT_NEAR(ray.origin.z, -10 + cam.nearClipPlane, 1e-4);
  EXPECT_NEAR(ray.origin.y, -3, 1e-4);
  EXPECT_NEAR(ray.direction.z, 1, 1e-6);
}

TEST_F(RenderTest, ACameraWithANarrowestViewKeepsItsWidthOnNarrowerScreensOnly) {
  Camera& cam = makeCamera(5, {0, 0, -10});
  cam.minViewAspect = 9.0f / 16.0f;
  struct Case {
    int w, h;
    float halfWidth;  // world units from the centre to the right edge
  };
  // 9:16 and wider keep the height; a 9:19.5 phone keeps the 9:16 width and sees more height.
  for (const Case c : {Case{540, 960, 5 * 540.0f / 960.0f}, Case{1280, 800, 5 * 1280.0f / 800.0f},
                       Case{390, 844, 5 * 9.0f / 16.0f}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    engine.screen() = {c.w, c.h, 160};
    const Vec3 right = cam.screenToWorldPoint({static_cast<float>(c.w), c.h / 2.0f, 0});
    EXPECT_NEAR(right.x, c.halfWidth, 1e-4);
    const Vec3 back = cam.worldToScreenPoint(right);
    EXPECT_NEAR(back.x, static_cast<float>(c.w), 1e-3);
    EXPECT_NEAR(back.y, c.h / 2.0f, 1e-3);
  }
}

TEST_F(RenderTest, QuadLandsOnExpectedPixelsAndForeshortensWhenTurned) {
  makeCamera(5);
  GameObject& quad = makeQuad(2.5f);
  auto tex = std::make_shared<Texture>(2, 2);
  quad.getComponent<MeshRenderer>()->material->setMainTexture(tex);

  auto passes = collectFramePasses(engine);
  ASSERT_EQ(passes.size(), 1u);
  ASSERT_EQ(passes[0].list.commands().size(), 1u);
  const DrawCommand& cmd = passes[0].list.commands()[0];
  EXPECT_EQ(cmd.texture.get(), tex.get());
  ASSERT_EQ(cmd.indices.size(), 6u);
  auto [lo, hi] = bounds(cmd);
  EXPECT_NEAR(lo.x, 30, 1e-3);   // 270 - 2.5 * 96
  EXPECT_NEAR(hi.x, 510, 1e-3);
  EXPECT_NEAR(lo.y, 240, 1e-3);  // top-left pixels: 480 - 240
  EXPECT_NEAR(hi.y, 720, 1e-3);
  // The first vertex is the quad's bottom-left corner: lowest on screen, the image's bottom row.
  EXPECT_NEAR(cmd.vertices[0].position.y, 720, 1e-3);
  EXPECT_NEAR(cmd.vertices[0].uv.y, 1, 1e-6);
  EXPECT_NEAR(cmd.vertices[1].uv.y, 0, 1e-6);

  quad.transform().localRotation = Quat::euler(0, 60, 0);
  passes = collectFramePasses(engine);
  auto [lo2, hi2] = bounds(passes[0].list.commands()[0]);
  EXPECT_NEAR(lo2.x, 270 - 120, 1e-2);  // cos 60° halves the width
  EXPECT_NEAR(hi2.x, 270 + 120, 1e-2);
  EXPECT_NEAR(lo2.y, 240, 1e-2);
  EXPECT_NEAR(hi2.y, 720, 1e-2);
}

struct FakeOverlay : Component, OverlayDrawer {
  FakeOverlay(int order, std::vector<int>* log) : order_(order), log_(log) {}
  int overlaySortOrder() const override { return order_; }
  void drawOverlay(DrawList&, int w, int h) override {
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    log_->push_back(order_);
  }
  int order_;
  std::vector<int>* log_;
};

TEST_F(RenderTest, PassesOrderTargetsFirstCullLayersAndOverlayTheWindow) {
  Camera& window = makeCamera(5);
  window.cullingMask = 1u << 0;
  Camera& offscreen = makeCamera(5);
  offscreen.depth = 10;
  offscreen.targetTexture = std::make_shared<RenderTarget>(64, 32);
  offscreen.cullingMask = 1u << 3;
  makeQuad(1, 3);  // seen only by the target camera
  std::vector<int> order;
  engine.createObject("UI2").addComponent<FakeOverlay>(2, &order);
  engine.createObject("UI1").addComponent<FakeOverlay>(1, &order);

  auto passes = collectFramePasses(engine);
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_EQ(passes[0].target, offscreen.targetTexture);
  EXPECT_EQ(passes[0].width, 64);
  EXPECT_EQ(passes[0].list.commands().size(), 1u);
  EXPECT_EQ(passes[1].target, nullptr);
  EXPECT_TRUE(passes[1].list.commands().empty());
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(RenderTest, RaycastReportsBarycentricTextureCoordinatesOnMaskedLayers) {
  Camera& cam = makeCamera(5);
  GameObject& far = makeQuad(2.5f, 8);
  far.transform().localPosition = {0, 0, 5};
  far.addComponent<MeshCollider>();
  GameObject& near = makeQuad(1, 9);
  near.addComponent<MeshCollider>();

  RaycastHit hit;
  // The screen point of world (0.5, -1.25): on the far quad (uv 0.6, 0.25), and on the near one.
  Vec2 p{270 + 0.5f * 96, 480 - 1.25f * 96};
  ASSERT_TRUE(Physics::raycast(engine, cam.screenPointToRay(p), hit, 1e9f, 1u << 8));
  EXPECT_EQ(hit.collider->gameObject().name, "Quad");
  EXPECT_NEAR(hit.textureCoord.x, 0.6f, 1e-5);
  EXPECT_NEAR(hit.textureCoord.y, 0.25f, 1e-5);
  EXPECT_NEAR(hit.distance, 15 - cam.nearClipPlane, 1e-4);
  EXPECT_NEAR(hit.normal.z, -1, 1e-5);
  // Both layers: the nearer quad wins; it is missed beyond its edge.
  ASSERT_TRUE(Physics::raycast(engine, cam.screenPointToRay({270 + 0.5f * 96, 480 + 0.5f * 96}), hit, 1e9f,
                               (1u << 8) | (1u << 9)));
  EXPECT_EQ(hit.collider, near.getComponent<MeshCollider>());
  EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-5);
  EXPECT_FALSE(Physics::raycast(engine, cam.screenPointToRay(p), hit, 1e9f, 1u << 9));
  EXPECT_FALSE(Physics::raycast(engine, cam.screenPointToRay({5, 5}), hit));
  far.setActive(false);
  EXPECT_FALSE(Physics::raycast(engine, cam.screenPointToRay(p), hit, 1e9f, 1u << 8));
}

TEST(TextureTest, EncodesRowsTopFirstAndReadsFilteredPixels) {
  Texture tex(2, 2);
  std::vector<std::uint8_t> raw = {255, 0, 0, 255, 0, 255, 0, 255,   // bottom row
                                   0, 0, 255, 255, 255, 255, 255, 0};  // top row
  tex.loadRawTextureData(raw);
  EXPECT_EQ(tex.getPixel(1, 0), (Color{0, 1, 0, 1}));
  Color mid = tex.getPixelBilinear(0.5f, 0.5f);
  EXPECT_NEAR(mid.r, 0.5f, 1e-6);
  EXPECT_NEAR(mid.a, 0.75f, 1e-6);
  auto png = tex.encodeToPng();
  ASSERT_TRUE(png.ok()) << png.error();
  auto back = Png::decode(*png);
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(back->rgba[0 + 2], 255);  // file row 0 is the texture's top row: blue first
  EXPECT_EQ(Texture::fromImage(*back)->data().size(), raw.size());
  EXPECT_TRUE(std::equal(raw.begin(), raw.end(), Texture::fromImage(*back)->data().begin()));
  EXPECT_FALSE(Texture(0, 0).encodeToPng().ok());
}

// A texture made without content takes its pixel memory on first use, whatever that use is,
// and then reads exactly as if it had been transparent black from the start.
TEST(TextureTest, MadeWithoutContentItTakesMemoryOnFirstUseAndReadsTransparentBlack) {
  constexpr int kW = 3, kH = 4;
  const std::vector<std::uint8_t> rows(kW * kH * 4, 7);
  struct Case {
    const char* use;
    std::function<void(Texture&)> apply;
    int writtenBegin, writtenEnd;  // rows that hold 7s afterwards, bottom first
  };
  const std::vector<Case> cases = {
      {"data", [](Texture& t) { (void)t.data(); }, 0, 0},
      {"getPixel", [](Texture& t) { EXPECT_EQ(t.getPixel(2, 3), (Color{0, 0, 0, 0})); }, 0, 0},
      {"toImage", [](Texture& t) { EXPECT_EQ(t.toImage().rgba, std::vector<std::uint8_t>(kW * kH * 4, 0)); }, 0, 0},
      {"setPixel", [](Texture& t) { t.setPixel(0, 1, Color{7 / 255.0f, 7 / 255.0f, 7 / 255.0f, 7 / 255.0f}); }, -1, -1},
      {"loadRawRows", [&](Texture& t) { t.loadRawRows(rows, 1, 3); }, 1, 3},
      {"loadRawTextureData", [&](Texture& t) { t.loadRawTextureData(rows); }, 0, kH},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.use);
    Texture tex(kW, kH);
    EXPECT_FALSE(tex.hasPixelMemory());
    c.apply(tex);
    EXPECT_TRUE(tex.hasPixelMemory());
    auto px = tex.data();
    ASSERT_EQ(px.size(), rows.size());
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const bool written = c.writtenBegin < 0 ? (x == 0 && y == 1) : (y >= c.writtenBegin && y < c.writtenEnd);
        for (int k = 0; k < 4; ++k)
          ASSERT_EQ(px[static_cast<std::size_t>((y * kW + x) * 4 + k)], written ? 7 : 0) << x << "," << y;
      }
  }
  // With content given, or with nothing to hold, there is nothing to take later.
  EXPECT_TRUE(Texture(kW, kH, rows).hasPixelMemory());
  EXPECT_TRUE(Texture(0, 0).hasPixelMemory());
}

}  // namespace
}  // namespace hb::platform
