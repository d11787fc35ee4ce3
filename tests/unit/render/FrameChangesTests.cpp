// Which changes to a frame's passes make it worth drawing: every one a player could see, and
// none of those outside the screen.
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/FrameChanges.h"

namespace hb::platform {
namespace {

// Describes one textured quad on a square canvas and turns it into frame passes, which
// FrameChanges compares with the ones it last remembered. The tests remember a frame, alter the
// scene, build the passes anew and ask differ whether drawing is needed. The baseline is set by
// remember and dropped by forget.
struct Scene {
  std::shared_ptr<Texture> picture = std::make_shared<Texture>(4, 4);
  Vec2 at{10, 10};  // top-left corner of the picture's quad
  float side = 20;
  Color tint = Color::white();
  std::optional<ClipRect> clip;
  int canvas = 100;

  std::vector<RenderPass> passes() const {
    RenderPass p;
    p.width = p.height = canvas;
    p.clearColor = Color::black();
    // The clip has to be pushed first to apply to the quad added after it.
    if (clip) p.list.pushClip(*clip);
    const Vec2 corners[4] = {at, {at.x + side, at.y}, {at.x + side, at.y + side}, {at.x, at.y + side}};
    p.list.addQuad(picture, corners, tint);
    std::vector<RenderPass> out;
    out.push_back(std::move(p));
    return out;
  }
};

TEST(FrameChanges, AFrameDrawsWhenWhatItShowsChangesAndOnlyThen) {
  struct Case {
    const char* what;
    std::function<void(Scene&)> change;
    bool draws;
    Vec2 start{10, 10};
  };
  // The pixel and filter cases edit the same Texture object that the remembered frame used, so
  // comparing texture pointers alone would miss them. In the last case the quad goes from x 200 to
  // 300, both beyond the 100-pixel canvas.
  const std::vector<Case> cases = {
      {"nothing", [](Scene&) {}, false},
      {"the quad moves", [](Scene& s) { s.at.x += 1; }, true},
      {"its tint changes", [](Scene& s) { s.tint.a = 0.5f; }, true},
      {"its pixels change", [](Scene& s) { s.picture->setPixel(0, 0, Color::white()); s.picture->apply(); }, true},
      {"pixels set but not applied", [](Scene& s) { s.picture->setPixel(0, 0, Color::white()); }, false},
      {"another image of the same size", [](Scene& s) { s.picture = std::make_shared<Texture>(4, 4); }, true},
      {"its filter changes", [](Scene& s) { s.picture->filterMode = FilterMode::Point; }, true},
      {"a clip cuts it", [](Scene& s) { s.clip = ClipRect{0, 0, 15, 100}; }, true},
      {"the canvas grows", [](Scene& s) { s.canvas = 120; }, true},
      {"it moves while off the screen", [](Scene& s) { s.at = {300, 10}; }, false, {200, 10}},
  };
  for (const Case& c : cases) {
    Scene scene;
    scene.at = c.start;
    FrameChanges changes;
    auto first = scene.passes();
    EXPECT_TRUE(changes.differ(first, scene.canvas, scene.canvas)) << "the first frame always draws";
    changes.remember(first, scene.canvas, scene.canvas);
    c.change(scene);
    // The size is read after the change, so the growing canvas is passed as 120 here against the
    // remembered 100.
    EXPECT_EQ(changes.differ(scene.passes(), scene.canvas, scene.canvas), c.draws) << c.what;
  }
}

TEST(FrameChanges, OnScreenAgainOrForgottenDraws) {
  Scene scene;
  FrameChanges changes;
  changes.remember(scene.passes(), 100, 100);
  // The quad now spans x 95 to 115, which leaves 5 pixels of its width inside the canvas.
  scene.at = {95, 10};  // half off the right edge: still seen
  EXPECT_TRUE(changes.differ(scene.passes(), 100, 100));
  // Remembering the moved quad makes it the new baseline, so the same passes no longer differ.
  changes.remember(scene.passes(), 100, 100);
  EXPECT_FALSE(changes.differ(scene.passes(), 100, 100));
  changes.forget();
  EXPECT_TRUE(changes.differ(scene.passes(), 100, 100)) << "a lost screen is drawn again";
}

}  // namespace
}  // namespace hb::platform
