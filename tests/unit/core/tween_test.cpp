// The tween library's curves and the moves built on them.
#include <gmock/gmock.h>

#include "EngineFixture.h"

using namespace hb::platform;

namespace {
// Runs tweens on a headless engine, lets simulated time pass and compares the transform with exact
// end values. Target turns a completion into a number: a tween given "Done" calls it by name, and
// the tests read the count to see how often and on which object it fired. The ease curves are also
// checked on their own, without an engine.
class Target : public Component {
 public:
  int completed = 0;
  Target() {
    registerCall("Done", [this] { ++completed; });
  }
};
}  // namespace

class Tweening : public hb::test::EngineFixture {};

TEST(Ease, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
  for (Ease e : {Ease::linear, Ease::easeOutExpo, Ease::easeOutBounce, Ease::easeOutBack, Ease::spring}) {
    EXPECT_EQ(evaluateEase(e, 0.0f), 0.0f);
    EXPECT_EQ(evaluateEase(e, 1.0f), 1.0f);
    EXPECT_GT(evaluateEase(e, 0.5f), 0.3f);  // eases out: past a third of the way at half time
  }
  EXPECT_GT(evaluateEase(Ease::easeOutBack, 0.8f), 1.0f);  // overshoots then settles
}

TEST_F(Tweening, MovesLandExactlyAndCallTheirCompletionOnce) {
  struct Case {
    Ease ease;
    float time;
  };
  for (Case c : {Case{Ease::linear, 0.5f}, Case{Ease::easeOutExpo, 1.0f}, Case{Ease::spring, 0.7f},
                 Case{Ease::easeOutBounce, 1.0f}, Case{Ease::easeOutBack, 0.3f}}) {
    GameObject& parent = engine.createObject("parent");
    parent.transform().localPosition = {100, 0, 0};
    GameObject& g = engine.createObject("g", &parent.transform());
    auto& t = g.addComponent<Target>();
    // moveTo aims at a world position, so with the parent at x 100 the local x has to end at -90.
    engine.tweens().moveTo(g, {10, 20, 5}, {.time = c.time, .ease = c.ease, .onComplete = "Done"});
    engine.tweens().scaleTo(g, {2, 3, 1}, {.time = c.time, .delay = 0.25f, .ease = c.ease});
    // The scale tween ends last, a quarter second after the move because of its delay. The extra
    // half second covers that and would also show a second completion call.
    backend.seconds(c.time + 0.5f);
    EXPECT_EQ(g.transform().position(), Vec3(10, 20, 5));
    EXPECT_EQ(g.transform().localScale, Vec3(2, 3, 1));
    EXPECT_EQ(t.completed, 1);
    engine.destroy(parent);
  }
}

TEST_F(Tweening, DelayHoldsTheStartAndLocalMovesUseLocalSpace) {
  GameObject& parent = engine.createObject("parent");
  parent.transform().localPosition = {100, 100, 0};
  GameObject& g = engine.createObject("g", &parent.transform());
  auto& t = g.addComponent<Target>();
  GameObject& other = engine.createObject("other");
  auto& receiver = other.addComponent<Target>();
  engine.tweens().moveLocalTo(g, {0, -60, 0}, {.time = 0.5f, .delay = 1.0f, .onComplete = "Done", .onCompleteTarget = other});
  // Still inside the one-second delay; the next advance reaches 1.9 s, past the end of the move at
  // 1.5 s.
  backend.seconds(0.9f);
  EXPECT_EQ(g.transform().localPosition, Vec3(0, 0, 0));
  backend.seconds(1.0f);
  EXPECT_EQ(g.transform().localPosition, Vec3(0, -60, 0));
  EXPECT_EQ(g.transform().position(), Vec3(100, 40, 0));
  // onCompleteTarget redirects the call, so the moved object's own Done is not run.
  EXPECT_EQ(t.completed, 0);
  EXPECT_EQ(receiver.completed, 1);
}

TEST_F(Tweening, PingPongSwingsForeverAndStopsOnRequest) {
  GameObject& g = engine.createObject("g");
  auto id = engine.tweens().scaleTo(g, {1.2f, 1.2f, 1}, {.time = 1, .ease = Ease::linear, .loop = Loop::pingPong});
  // Growing from 1 to 1.2 takes one second, so after 1.5 s the scale has come back down to 1.1.
  backend.seconds(1.5f);
  EXPECT_NEAR(g.transform().localScale.x, 1.1f, 0.01f);  // half-way back
  backend.seconds(10.0f);
  EXPECT_TRUE(engine.tweens().isTweening(g));
  engine.tweens().stop(id);
  backend.frames(1);
  EXPECT_FALSE(engine.tweens().isTweening(g));
}
