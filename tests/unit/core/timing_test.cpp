// Routines and calls by name on the fixed 1/60 s clock.
#include <gmock/gmock.h>

#include <functional>
#include <limits>

#include "EngineFixture.h"
#include "Recorder.h"

using namespace hb::platform;

namespace {

class Waiter : public Component {
 public:
  std::vector<long> resumedFrames;
  std::vector<double> resumedTimes;
  int ticks = 0;
  bool flag = false;

  Waiter() {
    registerCall("Tick", [this] { ++ticks; });
  }
  Routine waitSeconds(float s) {
    co_await seconds(s);
    note();
  }
  Routine waitFlag() {
    co_await until([this] { return flag; });
    note();
  }
  // Decoration that moves by the decoration clock's time, like the menu's drifting background.
  Routine drift() {
    for (;;) {
      drifted += engine().decoration().deltaTime();
      co_await decorationFrame();
    }
  }
  float drifted = 0;
  Routine chain() {
    co_await seconds(0.5f);
    note();
    auto inner = startRoutine(waitSeconds(0.5f));
    co_await finished(inner);
    note();
  }

 private:
  void note() {
    resumedFrames.push_back(engine().time().frameCount);
    resumedTimes.push_back(engine().time().time);
  }
};

class Timing : public hb::test::EngineFixture {
 protected:
  Waiter& waiter() {
    if (!w_) w_ = &engine.createObject("w").addComponent<Waiter>();
    return *w_;
  }
  Waiter* w_ = nullptr;
};

}  // namespace

TEST_F(Timing, SecondsResumeOnTheFirstFrameAtOrAfterTheirTime) {
  struct Case {
    float wait;
    long frame;
  };
  for (Case c : {Case{1.5f, 90}, Case{0.25f, 15}, Case{0.0f, 1}, Case{1.0f / 120, 1}}) {
    hb::platform::Engine e;
    e.log().setEcho(false);
    HeadlessBackend b(e);
    auto& w = e.createObject("w").addComponent<Waiter>();
    w.startRoutine(w.waitSeconds(c.wait));
    b.frames(120);
    ASSERT_EQ(w.resumedFrames.size(), 1u) << c.wait;
    EXPECT_EQ(w.resumedFrames[0], c.frame) << "wait " << c.wait;
  }
}

TEST_F(Timing, UntilAndNestedRoutines) {
  auto& w = waiter();
  w.startRoutine(w.waitFlag());
  backend.frames(5);
  EXPECT_TRUE(w.resumedFrames.empty());
  w.flag = true;
  backend.frames(1);
  ASSERT_EQ(w.resumedFrames.size(), 1u);

  w.resumedTimes.clear();
  double t0 = engine.time().time;
  w.startRoutine(w.chain());
  backend.seconds(2);
  // chain: 0.5 s, then its inner wait of 0.5 s notes, then chain notes the frame after.
  ASSERT_EQ(w.resumedTimes.size(), 3u);
  EXPECT_NEAR(w.resumedTimes[0] - t0, 0.5, 1e-6);
  EXPECT_NEAR(w.resumedTimes[1] - t0, 1.0, 1e-6);
  EXPECT_NEAR(w.resumedTimes[2] - t0, 1.0 + 1.0 / 60, 1e-6);
}

TEST_F(Timing, NothingRunsForADestroyedOrDeactivatedOwner) {
  auto& w = waiter();
  w.startRoutine(w.waitSeconds(0.5f));
  w.invoke("Tick", 0.5f);
  w.invokeRepeating("Tick", 0.2f, 0.2f);
  GameObject& g = w.gameObject();
  ObjectRef ref(&g);
  engine.destroy(g);
  backend.seconds(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(engine.routines().count(), 0u);
  EXPECT_EQ(engine.scheduler().count(), 0u);

  auto& other = engine.createObject("o").addComponent<Waiter>();
  other.startRoutine(other.waitSeconds(0.5f));
  other.gameObject().setActive(false);
  backend.seconds(1);
  EXPECT_TRUE(other.resumedFrames.empty());
}

TEST_F(Timing, InvokeRepeatingWithoutDelayRunsAtOnceThenAtItsRate) {
  auto& w = waiter();
  backend.frames(1);
  w.invokeRepeating("Tick", 0, 1.0f);
  backend.frames(1);
  EXPECT_EQ(w.ticks, 1);
  backend.frames(59);  // one second after the first call
  EXPECT_EQ(w.ticks, 2);
  w.cancelInvoke("Tick");
  backend.seconds(3);
  EXPECT_EQ(w.ticks, 2);
  EXPECT_FALSE(w.isInvoking("Tick"));
  w.invoke("Tick", 1.5f);
  EXPECT_TRUE(w.isInvoking("Tick"));
  backend.seconds(1.5f);
  EXPECT_EQ(w.ticks, 3);
}

TEST_F(Timing, AnUnknownCallIsLoggedNotCrashed) {
  auto& w = waiter();
  w.registerCall("Gone", [] {});
  w.invoke("Gone", 0);
  backend.frames(1);
  EXPECT_FALSE(engine.log().contains("has no method"));
}

// What a window's loop may sleep through: nothing until the next timed routine or call, and no
// sleep at all while anything wants the very next frame.
TEST_F(Timing, SecondsUntilDueIsTheNextTimedMomentOrNoneWhileAFrameHasWork) {
  auto& w = waiter();
  backend.frames(1);  // started
  EXPECT_EQ(engine.secondsUntilDue(), std::numeric_limits<double>::infinity()) << "nothing scheduled";
  w.invokeRepeating("Tick", 1.0f, 1.0f);
  w.startRoutine(w.waitSeconds(0.5f));
  EXPECT_NEAR(engine.secondsUntilDue(), 0.5, 1e-9) << "the routine wakes first";
  backend.seconds(0.55f);
  EXPECT_NEAR(engine.secondsUntilDue(), 1.0 - engine.time().time, 1e-9) << "then the call";

  struct Case {
    const char* what;
    std::function<void()> make, undo;
  };
  const std::vector<Case> busy = {
      {"a routine waiting for a condition", [&] { w.startRoutine(w.waitFlag()); }, [&] { w.flag = true; }},
      {"a running tween", [&] { engine.tweens().moveTo(w.gameObject(), {5, 0, 0}, {.time = 0.2f}); }, [] {}},
      {"a held finger", [&] { backend.touchDown(0, {10, 10}); }, [&] { backend.touchUp(0, {10, 10}); }},
      {"an object yet to start", [&] { engine.createObject("new").addComponent<Waiter>(); }, [] {}},
  };
  for (const Case& c : busy) {
    c.make();
    EXPECT_EQ(engine.secondsUntilDue(), 0) << c.what;
    c.undo();
    backend.seconds(0.3f);
    EXPECT_GT(engine.secondsUntilDue(), 0) << c.what << " is over";
  }
}

// Decoration moves at its own pace and rests when nobody touches the game; the game's own time,
// calls and tweens go on exactly as before.
TEST_F(Timing, DecorationMovesAtItsOwnPaceAndRestsUntilTheNextTouch) {
  auto& w = waiter();
  backend.frames(1);
  engine.decoration().setPace(1.0 / 30.0, 2.0);
  GameObject& pulse = engine.createObject("pulse");
  engine.tweens().scaleTo(pulse, {2, 2, 2}, {.time = 1.0f, .ease = Ease::linear, .loop = Loop::pingPong, .decoration = true});
  w.startRoutine(w.drift());
  w.invokeRepeating("Tick", 0.5f, 0.5f);

  // Every second frame is a decoration frame; in between, nothing decorative moves, and the
  // loop may sleep until the next one.
  backend.frames(1);
  if (!engine.decoration().ticking()) backend.frames(1);
  ASSERT_TRUE(engine.decoration().ticking());
  const float scale = pulse.transform().localScale.x;
  const float drifted = w.drifted;
  backend.frames(1);
  EXPECT_EQ(pulse.transform().localScale.x, scale);
  EXPECT_EQ(w.drifted, drifted);
  EXPECT_GT(engine.secondsUntilDue(), 0) << "decoration alone leaves time to sleep";
  EXPECT_LE(engine.secondsUntilDue(), 1.0 / 30.0 + 1e-9);
  backend.frames(1);
  EXPECT_NE(pulse.transform().localScale.x, scale);
  EXPECT_NEAR(w.drifted - drifted, 2.0f / 60.0f, 1e-5f) << "a decoration frame moves by both frames' time";

  // Two seconds after the last activity it rests: nothing moves and nothing is due for it...
  backend.seconds(2.0f);
  const float restingScale = pulse.transform().localScale.x;
  const float restingDrift = w.drifted;
  const int ticks = w.ticks;
  backend.seconds(3.0f);
  EXPECT_EQ(pulse.transform().localScale.x, restingScale);
  EXPECT_EQ(w.drifted, restingDrift);
  EXPECT_EQ(w.ticks, ticks + 6) << "calls keep the game's time";
  EXPECT_NEAR(engine.secondsUntilDue(), 0.5 - std::fmod(engine.time().time, 0.5), 0.02) << "only the call is due";

  // ...until a touch: it moves on from where it rested, the rest not counted.
  backend.touchDown(0, {10, 10});
  backend.touchUp(0, {10, 10});
  backend.frames(4);
  EXPECT_NE(pulse.transform().localScale.x, restingScale);
  EXPECT_LE(w.drifted - restingDrift, 5.0f / 60.0f + 1e-5f);
}
