// The order in which the engine calls components, and what destruction guarantees.
#include <gmock/gmock.h>

#include <functional>
#include <utility>

#include "EngineFixture.h"
#include "Recorder.h"

using namespace hb::platform;
using hb::test::Journal;
using hb::test::Recorder;
using ::testing::ElementsAre;

class Lifecycle : public hb::test::EngineFixture {
 protected:
  Journal j;
};

TEST_F(Lifecycle, AwakeOnBuildStartBeforeFirstUpdateDestroyAtFrameEnd) {
  GameObject* made = nullptr;
  engine.instantiate([&](Engine& e, Transform* parent) -> GameObject& {
    GameObject& g = e.createObject("a", parent);
    g.addComponent<Recorder>(j, "a");
    j.add("built");  // awake has not run yet: fields set after addComponent are seen by awake
    made = &g;
    return g;
  });
  ASSERT_NE(made, nullptr);
  backend.frames(2);
  engine.destroy(*made);
  j.add("destroy asked");
  ObjectRef ref(made);
  EXPECT_TRUE(ref);  // still there until the frame ends
  backend.frames(1);
  EXPECT_FALSE(ref);
  EXPECT_THAT(j.lines, ElementsAre("built", "a.awake", "a.start", "a.update", "a.update", "destroy asked",
                                   "a.onDestroy"));
}

TEST_F(Lifecycle, InactiveObjectsNeitherAwakeNorUpdateUntilActivated) {
  GameObject& g = engine.createObject("hidden");
  g.setActive(false);
  g.addComponent<Recorder>(j, "h");
  backend.frames(2);
  EXPECT_TRUE(j.lines.empty());
  g.setActive(true);
  backend.frames(1);
  EXPECT_THAT(j.lines, ElementsAre("h.awake", "h.start", "h.update"));
}

TEST_F(Lifecycle, ChildrenAreDestroyedBackToFrontBeforeTheirParent) {
  GameObject& root = engine.createObject("root");
  root.addComponent<Recorder>(j, "root");
  for (const char* n : {"c1", "c2"}) engine.createObject(n, &root.transform()).addComponent<Recorder>(j, n);
  j.lines.clear();
  engine.destroy(root);
  backend.frames(1);
  EXPECT_THAT(std::vector<std::string>(j.lines.end() - 3, j.lines.end()),
              ElementsAre("c2.onDestroy", "c1.onDestroy", "root.onDestroy"));
  EXPECT_EQ(engine.find("c1"), nullptr);
}

// The frame order: update, then routines, then tweens, then calls by name, then end of frame.
class OrderProbe : public Component {
 public:
  explicit OrderProbe(Journal& j) : j_(j) { registerCall("Call", [this] { j_.add("call"); }); }
  void start() override {
    invoke("Call", 0);
    engine().tweens().scaleTo(gameObject(), {2, 2, 2}, {.time = 1.0f / 120.0f, .onComplete = "Tweened"});
    registerCall("Tweened", [this] { j_.add("tween done"); });
    startRoutine(frameRoutine());
    startRoutine(endRoutine());
  }
  void update() override {
    if (first_) j_.add("update");
    first_ = false;
  }

 private:
  Routine frameRoutine() {
    co_await nextFrame();
    j_.add("routine");
  }
  Routine endRoutine() {
    co_await endOfFrame();
    j_.add("end of frame");
  }
  Journal& j_;
  bool first_ = true;
};

TEST_F(Lifecycle, FrameOrderIsUpdateRoutinesTweensCallsEndOfFrame) {
  engine.createObject("probe").addComponent<OrderProbe>(j);
  backend.frames(1);
  // The half-frame tween ends in this frame; the routine waits for the next.
  EXPECT_THAT(j.lines, ElementsAre("update", "tween done", "call", "end of frame"));
  j.lines.clear();
  backend.frames(1);
  EXPECT_THAT(j.lines, ElementsAre("routine"));
}

// A component removed by another's start or update during the frame is neither started nor
// updated afterwards (it is gone at once, unlike a destroyed object).
class Remover : public Component {
 public:
  explicit Remover(std::function<void()> act) : act_(std::move(act)) {}
  void update() override {
    if (act_) std::exchange(act_, nullptr)();
  }

 private:
  std::function<void()> act_;
};

TEST_F(Lifecycle, AComponentRemovedDuringTheFrameIsNotCalledAgain) {
  GameObject& a = engine.createObject("a");
  GameObject& b = engine.createObject("b");
  Recorder* later = nullptr;
  a.addComponent<Remover>([&] { b.removeComponent(*later); });
  later = &b.addComponent<Recorder>(j, "later");
  a.addComponent<Recorder>(j, "same");
  backend.frames(2);
  // The remover updates first and takes the other object's recorder away before that one's
  // update; the recorder on the remover's own object goes on.
  EXPECT_THAT(j.lines, ElementsAre("later.awake", "same.awake", "same.start", "later.start", "later.onDestroy",
                                   "same.update", "same.update"));
}
