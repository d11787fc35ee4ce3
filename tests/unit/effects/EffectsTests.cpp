// The decorative effects and the drag-threshold adapter on a bare headless engine: how a shine
// pulses, turns and blinks, how a background fills the view, how the gradient drifts, how the
// loading icon turns, where a link goes and what drag threshold a screen density gives.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "effects/AdaptingEventSystemDragThreshold.h"
#include "effects/BackGroundEffect.h"
#include "effects/IconRotater.h"
#include "effects/OpenBrowser.h"
#include "effects/ScreenFitter.h"
#include "effects/ShineEffect.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Gradient.h"

namespace hb {
namespace {

using namespace hb::platform;

class EffectsTest : public test::EngineFixture {
 protected:
  EffectsTest() { ShineEffect::hides = 0; }
  ~EffectsTest() override { ShineEffect::hides = 0; }

  ShineEffect& makeShine(const std::string& name, float scale) {
    GameObject& g = engine.createObject(name);
    g.transform().localScale = {scale, scale, scale};
    return g.addComponent<ShineEffect>();
  }
};

// ---- ShineEffect ----

TEST_F(EffectsTest, ShinePulsesBetweenItsBoundsAtAJitteredRate) {
  ShineEffect& shine = makeShine("Shine", 0.05f);
  Transform& t = shine.transform();
  backend.frames(1);
  // Below 0.1: it grows, and keeps growing while its flag says so.
  EXPECT_TRUE(shine.isScalingUp());
  EXPECT_GT(t.localScale.x, 0.05f);

  // Above the largest scale it shrinks on the next frame even though it was growing.
  t.localScale = {0.95f, 0.95f, 0.95f};
  backend.frames(1);
  EXPECT_LT(t.localScale.x, 0.95f);
  EXPECT_FALSE(shine.isScalingUp());

  // Ten seconds of pulsing stay within a step of 0.1 .. 0.9, every step 1.125 .. 1.53 units a
  // second, the same on all three axes.
  const float dt = HeadlessBackend::kStep;
  float last = t.localScale.x;
  int turns = 0;
  bool shrinking = true;
  for (int f = 0; f < 600; ++f) {
    backend.frames(1);
    const float x = t.localScale.x, step = std::fabs(x - last);
    EXPECT_GE(step, 0.05f * 0.9f * 25 * dt - 1e-5f) << f;
    EXPECT_LE(step, 0.05f * 0.9f * 34 * dt + 1e-5f) << f;
    EXPECT_GT(x, 0.1f - 0.03f);
    EXPECT_LT(x, 0.9f + 0.03f);
    EXPECT_FLOAT_EQ(t.localScale.y, x);
    EXPECT_FLOAT_EQ(t.localScale.z, x);
    if ((x < last) != shrinking) ++turns, shrinking = x < last;
    EXPECT_GE(shine.speed, 25);
    EXPECT_LE(shine.speed, 34);
    last = x;
  }
  // 0.8 units at about 1.3 a second: a turn every 0.6 s or so.
  EXPECT_GE(turns, 12);
}

TEST_F(EffectsTest, ShineSpinsAboutItsOwnAxisAndReversesEveryThreeToSixSeconds) {
  ShineEffect& shine = makeShine("Shine", 0.5f);
  shine.zSpeed = 60;
  std::vector<double> flips;
  float sign = 1;
  for (int f = 0; f < 60 * 40; ++f) {
    backend.frames(1);
    if ((shine.zSpeed > 0 ? 1.0f : -1.0f) != sign) {
      sign = -sign;
      flips.push_back(engine.time().time);
    }
  }
  ASSERT_GE(flips.size(), 6u);
  double prev = 0;
  for (double at : flips) {
    EXPECT_GE(at - prev, 3.0 - 0.05);
    EXPECT_LE(at - prev, 6.0 + 0.05);
    prev = at;
  }
  EXPECT_FLOAT_EQ(std::fabs(shine.zSpeed), 60);

  // One frame turns it by zSpeed x frame time about z.
  const float before = shine.transform().localRotation.eulerAngles().z;
  backend.frames(1);
  float turned = shine.transform().localRotation.eulerAngles().z - before;
  if (turned > 180) turned -= 360;
  if (turned < -180) turned += 360;
  EXPECT_NEAR(turned, shine.zSpeed * HeadlessBackend::kStep, 1e-3f);
}

TEST_F(EffectsTest, AtMostSixShinesBlinkOutAtOnceAndEachComesBack) {
  std::vector<ShineEffect*> shines;
  for (int i = 0; i < 7; ++i) shines.push_back(&makeShine("Shine" + std::to_string(i), 0.5f));
  backend.frames(1);
  for (ShineEffect* s : shines) s->call("hideShow");

  std::vector<int> hiddenFrames(shines.size(), 0), shownAgain(shines.size(), 0);
  std::vector<bool> wasHidden(shines.size(), false);
  int mostHidden = 0;
  for (int f = 0; f < 60 * 30; ++f) {
    backend.frames(1);
    int hidden = 0;
    for (std::size_t i = 0; i < shines.size(); ++i) {
      const bool h = !shines[i]->gameObject().activeSelf();
      if (h) ++hidden, ++hiddenFrames[i];
      if (wasHidden[i] && !h) ++shownAgain[i];
      wasHidden[i] = h;
    }
    EXPECT_LE(hidden, 6) << "frame " << f;
    EXPECT_EQ(ShineEffect::hides, hidden) << "frame " << f;
    mostHidden = std::max(mostHidden, hidden);
  }
  EXPECT_EQ(mostHidden, 6);
  // The scheduled call runs on while a shine is hidden, so every one of them blinks.
  for (std::size_t i = 0; i < shines.size(); ++i) EXPECT_GT(shownAgain[i], 0) << i;
}

TEST_F(EffectsTest, AShineThatGoesWhileHiddenGivesItsPlaceBack) {
  ShineEffect& shine = makeShine("Shine", 0.5f);
  backend.frames(1);
  shine.call("hideShow");
  ASSERT_FALSE(shine.gameObject().activeSelf());
  ASSERT_EQ(ShineEffect::hides, 1);
  engine.destroy(shine.gameObject());
  backend.frames(1);
  EXPECT_EQ(ShineEffect::hides, 0);

  // One hidden by something else is not counted when hideShow brings it back.
  ShineEffect& other = makeShine("Other", 0.5f);
  backend.frames(1);
  other.gameObject().setActive(false);
  other.call("hideShow");
  EXPECT_TRUE(other.gameObject().activeSelf());
  EXPECT_EQ(ShineEffect::hides, 0);

  // One hidden by hideShow and shown again by something else is counted once, not twice.
  other.call("hideShow");
  ASSERT_EQ(ShineEffect::hides, 1);
  other.gameObject().setActive(true);
  other.call("hideShow");  // hides it again
  EXPECT_EQ(ShineEffect::hides, 1);
  other.call("hideShow");  // and brings it back
  EXPECT_TRUE(other.gameObject().activeSelf());
  EXPECT_EQ(ShineEffect::hides, 0);
}

// ---- ScreenFitter ----

struct FitCase {
  float w, h, orthoSize;
  int screenW, screenH;
  Vec3 expected;
};

void PrintTo(const FitCase& c, std::ostream* os) {
  *os << c.w << "x" << c.h << " sprite, size " << c.orthoSize << ", " << c.screenW << "x" << c.screenH;
}

class ScreenFitterTest : public test::EngineFixture, public ::testing::WithParamInterface<FitCase> {};

TEST_P(ScreenFitterTest, StretchesTheSpriteOverTheView) {
  const FitCase& c = GetParam();
  engine.screen().width = c.screenW;
  engine.screen().height = c.screenH;
  GameObject& cam = engine.createObject("Main Camera");
  cam.tag = "MainCamera";
  cam.addComponent<Camera>().orthographicSize = c.orthoSize;

  GameObject& bg = engine.createObject("Background");
  bg.transform().localScale = {3, 3, 3};  // what it had before is no part of the result
  Mesh& mesh = bg.addComponent<MeshFilter>().mesh();
  mesh.vertices = {{-c.w / 2, -c.h / 2, 0}, {-c.w / 2, c.h / 2, 0}, {c.w / 2, c.h / 2, 0}, {c.w / 2, -c.h / 2, 0}};
  mesh.triangles = {0, 1, 2, 0, 2, 3};
  bg.addComponent<ScreenFitter>().spriteRenderer = &bg.addComponent<MeshRenderer>();
  backend.frames(1);
  const Vec3 s = bg.transform().localScale;
  EXPECT_NEAR(s.x, c.expected.x, 0.01f);
  EXPECT_NEAR(s.y, c.expected.y, 0.01f);
  EXPECT_FLOAT_EQ(s.z, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenFitterTest,
                         ::testing::Values(FitCase{2, 1, 5, 1920, 1080, {8.89f, 10, 1}},
                                           FitCase{1, 1, 5, 540, 960, {5.625f, 10, 1}},
                                           FitCase{10, 20, 10, 1080, 1920, {1.125f, 1, 1}}),
                         [](const ::testing::TestParamInfo<FitCase>& p) {
                           return "Screen" + std::to_string(p.param.screenW) + "x" + std::to_string(p.param.screenH) +
                                  "Case" + std::to_string(p.index);
                         });

TEST_F(EffectsTest, ScreenFitterWithoutASpriteLeavesTheScale) {
  GameObject& bg = engine.createObject("Background");
  bg.transform().localScale = {3, 2, 1};
  bg.addComponent<ScreenFitter>();
  backend.frames(1);
  EXPECT_EQ(bg.transform().localScale, (Vec3{3, 2, 1}));
}

// ---- BackGroundEffect ----

TEST_F(EffectsTest, GradientCornersDriftOneAtATimeOverFiveSeconds) {
  GameObject& g = engine.createObject("Gradient");
  auto& gradient = g.addComponent<UiGradient>();
  const Color fourth{0.2f, 0.4f, 0.6f, 1};
  gradient.colors = {Color{1, 0, 0, 1}, Color{0, 1, 0, 1}, Color{0, 0, 1, 1}, fourth};
  auto& effect = g.addComponent<BackGroundEffect>();
  backend.frames(1);
  ASSERT_EQ(effect.drifts(), 1);

  // Follow the first drift: from its start colour to its end, linear in time, five seconds.
  const int corner = effect.drifting();
  ASSERT_GE(corner, 0);
  ASSERT_LE(corner, 2);
  std::vector<Color> path;
  auto before = gradient.colors;
  path.push_back(before[static_cast<std::size_t>(corner)]);
  while (effect.drifts() == 1 && path.size() < 400) {
    backend.frames(1);
    for (int i = 0; i < 4; ++i) {
      if (i == corner) continue;
      EXPECT_EQ(gradient.colors[static_cast<std::size_t>(i)], before[static_cast<std::size_t>(i)]);
    }
    // Re-applied every frame: what the graphic shows is what the array holds.
    EXPECT_EQ(gradient.appliedColors(), gradient.colors);
    path.push_back(gradient.colors[static_cast<std::size_t>(corner)]);
  }
  ASSERT_EQ(effect.drifts(), 2);
  const float seconds = static_cast<float>(path.size()) * HeadlessBackend::kStep;
  EXPECT_NEAR(seconds, 5.0f, 0.1f);
  const Color from = path.front(), to = path.back();
  EXPECT_FLOAT_EQ(to.a, 1);
  const Color mid = path[path.size() / 2];
  EXPECT_NEAR(mid.r, (from.r + to.r) / 2, 0.02f);
  EXPECT_NEAR(mid.g, (from.g + to.g) / 2, 0.02f);
  EXPECT_NEAR(mid.b, (from.b + to.b) / 2, 0.02f);

  // Half a minute more: about one drift every five seconds, and the fourth corner never moves.
  backend.seconds(30);
  EXPECT_GE(effect.drifts(), 7);
  EXPECT_LE(effect.drifts(), 8);
  EXPECT_EQ(gradient.colors[3], fourth);
}

// ---- IconRotater ----

TEST_F(EffectsTest, IconTurnsAFixedStepPerFrameWhateverTheFrameTime) {
  GameObject& icon = engine.createObject("Spinner");
  icon.addComponent<IconRotater>();
  for (float dt : {1.0f / 60, 1.0f / 20, 0.25f}) {
    icon.transform().localRotation = Quat::identity();
    for (int i = 0; i < 50; ++i) engine.step(dt);
    EXPECT_NEAR(icon.transform().localRotation.eulerAngles().z, 10.0f, 1e-2f) << dt;
  }
}

// ---- OpenBrowser ----

TEST_F(EffectsTest, OpenBrowserHandsTheAddressOverAsItIs) {
  RecordingUrlOpener urls;
  engine.services().provide<UrlOpener>(&urls);
  auto& link = engine.createObject("Link").addComponent<OpenBrowser>();
  link.OpenHTML("https://huebrush.app/privacy?lang=en&x=a b;c");
  ASSERT_EQ(urls.urls.size(), 1u);
  EXPECT_EQ(urls.urls[0], "https://huebrush.app/privacy?lang=en&x=a b;c");
  engine.services().provide<UrlOpener>(nullptr);
}

// ---- AdaptingEventSystemDragThreshold ----

struct DragCase {
  float dpi;
  int referenceDPI;
  float referencePixelDrag;
  int threshold;
};

void PrintTo(const DragCase& c, std::ostream* os) {
  *os << c.dpi << " dpi, " << c.referencePixelDrag << " px at " << c.referenceDPI;
}

class DragThresholdTest : public test::EngineFixture, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragThresholdTest, ScalesWithDensityRoundingHalvesToEven) {
  const DragCase& c = GetParam();
  GameObject& g = engine.createObject("EventSystem");
  auto& es = g.addComponent<EventSystem>();
  auto& drag = AdaptingEventSystemDragThreshold::attach(g, c.referenceDPI, c.referencePixelDrag);
  drag.UpdatePixelDrag(c.dpi);
  EXPECT_EQ(es.pixelDragThreshold, c.threshold);
}

INSTANTIATE_TEST_SUITE_P(Cases, DragThresholdTest,
                         ::testing::Values(DragCase{160, 100, 8, 13}, DragCase{420, 100, 8, 34},
                                           DragCase{250, 100, 8, 20}, DragCase{480, 100, 8, 38},
                                           DragCase{31.25f, 100, 8, 2},   // 2.5 goes down to even
                                           DragCase{43.75f, 100, 8, 4},   // 3.5 goes up to even
                                           DragCase{320, 160, 10, 20}),
                         [](const ::testing::TestParamInfo<DragCase>& p) {
                           return "Gives" + std::to_string(p.param.threshold) + "Case" + std::to_string(p.index);
                         });

TEST_F(EffectsTest, DragThresholdAdapterOnItsOwnTerms) {
  engine.screen().dpi = 480;
  // Applied on awake by default: a scene built in one go gets its threshold as it starts.
  engine.scenes().registerScene("S", [](Engine& e) {
    GameObject& g = e.createObject("EventSystem");
    auto& es = g.addComponent<EventSystem>();
    g.addComponent<AdaptingEventSystemDragThreshold>().eventSystem = &es;
  });
  engine.scenes().loadScene("S");
  backend.frames(1);
  EventSystem* es = engine.findObjectOfType<EventSystem>();
  ASSERT_NE(es, nullptr);
  EXPECT_EQ(es->pixelDragThreshold, 38);

  // With runOnAwake cleared nothing changes until UpdatePixelDrag is called.
  GameObject& g = engine.createObject("Other");
  auto& other = g.addComponent<EventSystem>();
  other.pixelDragThreshold = 10;
  auto& drag = g.addComponent<AdaptingEventSystemDragThreshold>();
  drag.runOnAwake = false;
  drag.eventSystem = &other;
  drag.awake();
  EXPECT_EQ(other.pixelDragThreshold, 10);
  drag.UpdatePixelDrag(250);
  EXPECT_EQ(other.pixelDragThreshold, 20);

  // Attached while a scene is running, awake comes at once: it already has its event system
  // and reference values, so the density applies and nothing is reported missing.
  engine.log().clear();
  GameObject& late = engine.createObject("LateEventSystem");
  auto& lateEs = late.addComponent<EventSystem>();
  AdaptingEventSystemDragThreshold::attach(late, 160, 10);
  EXPECT_EQ(lateEs.pixelDragThreshold, 30);
  EXPECT_TRUE(engine.log().lines().empty());

  // No event system: one warning, nothing else.
  engine.log().clear();
  auto& lonely = engine.createObject("Lonely").addComponent<AdaptingEventSystemDragThreshold>();
  ASSERT_EQ(engine.log().lines().size(), 1u);
  EXPECT_EQ(engine.log().lines()[0].level, Log::Level::Warning);
  EXPECT_EQ(engine.log().lines()[0].text, AdaptingEventSystemDragThreshold::kNoEventSystemWarning);
  lonely.UpdatePixelDrag(160);
  EXPECT_EQ(engine.log().lines().size(), 2u);
  EXPECT_EQ(es->pixelDragThreshold, 38);
  EXPECT_EQ(other.pixelDragThreshold, 20);
}

}  // namespace
}  // namespace hb
