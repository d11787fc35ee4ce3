// Scene registration, asynchronous loads and objects kept across scene changes.
#include <gmock/gmock.h>

#include "EngineFixture.h"
#include "Recorder.h"

using namespace hb::platform;
using hb::test::Journal;
using hb::test::Recorder;

// Drives the scene manager frame by frame and checks which scene is active and which objects live.
// Each scene's builder makes one root object with a Recorder, so the shared journal shows when a
// scene was built or torn down. A load is asked for first and takes effect in later frames, so the
// tests run frames before they look.
class Scenes : public hb::test::EngineFixture {
 protected:
  Journal j;
  void SetUp() override {
    // The order of registration sets the build index: Entry is 0, Main 1 and Painter 2, which the
    // tests by index rely on. The builders run after this loop has ended, so they copy name.
    for (const char* name : {"Entry", "Main", "Painter"})
      engine.scenes().registerScene(name, [this, name](Engine& e) {
        e.createObject(std::string(name) + "Root").addComponent<Recorder>(j, name);
      });
  }
};

TEST_F(Scenes, AsyncLoadClimbsTo09ThenSwitchesKeepingKeptObjects) {
  engine.scenes().loadScene("Main");
  backend.frames(1);
  EXPECT_EQ(engine.scenes().activeScene().name, "Main");
  EXPECT_EQ(engine.scenes().activeScene().buildIndex, 1);
  GameObject& kept = engine.createObject("Mediation");
  engine.dontDestroyOnLoad(kept);

  auto op = engine.scenes().loadSceneAsync("Painter");
  std::vector<float> progress;
  while (!op->isDone) {
    backend.frames(1);
    progress.push_back(op->progress);
    // Ends the test if the load never finishes, instead of looping for ever.
    ASSERT_LT(progress.size(), 20u);
  }
  ASSERT_GE(progress.size(), 2u);
  // The last sample is taken after the switch, so the one before it shows where the climb stopped.
  // The size check above keeps the subtraction from wrapping below zero.
  EXPECT_FLOAT_EQ(progress[progress.size() - 2], 0.9f);
  for (std::size_t i = 1; i + 1 < progress.size(); ++i) EXPECT_LE(progress[i - 1], progress[i]);
  EXPECT_EQ(engine.scenes().activeScene().name, "Painter");
  EXPECT_EQ(engine.find("MainRoot"), nullptr);
  EXPECT_NE(engine.find("PainterRoot"), nullptr);
  EXPECT_EQ(engine.find("Mediation"), &kept);
  EXPECT_NE(std::find(j.lines.begin(), j.lines.end(), "Main.onDestroy"), j.lines.end());
}

TEST_F(Scenes, ReloadOfTheActiveSceneBuildsItAfreshAndBadNamesAreLogged) {
  engine.scenes().loadScene("Painter");
  backend.frames(1);
  GameObject* first = engine.find("PainterRoot");
  auto op = engine.scenes().loadSceneAsync(engine.scenes().activeScene().name);
  backend.frames(5);
  EXPECT_TRUE(op->isDone);
  GameObject* second = engine.find("PainterRoot");
  ASSERT_NE(second, nullptr);
  // Two awakes prove the rebuild; comparing addresses would not, since a new object may reuse the
  // old one's memory.
  EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "Painter.awake"), 2);
  (void)first;

  auto bad = engine.scenes().loadSceneAsync("Nowhere");
  backend.frames(5);
  EXPECT_FALSE(bad->isDone);
  EXPECT_TRUE(engine.log().contains("Nowhere"));
  auto byIndex = engine.scenes().loadSceneAsync(1);
  backend.frames(5);
  EXPECT_EQ(engine.scenes().activeScene().name, "Main");
}

TEST_F(Scenes, ALoadWaitsForItsScenesPreparationAsyncOrNot) {
  bool ready = false;
  int prepared = 0;
  // The last argument runs when a load begins and returns a condition that holds the load back
  // until it is true. Both lambdas refer to this test's own ready and prepared.
  engine.scenes().registerScene("Fetched", [this](Engine& e) { e.createObject("FetchedRoot").addComponent<Recorder>(j, "Fetched"); },
                                [&](Engine&) {
                                  ++prepared;
                                  return std::function<bool()>([&] { return ready; });
                                });
  for (bool async : {true, false}) {
    SCOPED_TRACE(async ? "loadSceneAsync" : "loadScene");
    // Going back to Main and clearing ready gives the second round the same start as the first,
    // which left Fetched active and ready true.
    engine.scenes().loadScene("Main");
    backend.frames(1);
    ready = false;
    std::shared_ptr<AsyncOperation> op;
    if (async) op = engine.scenes().loadSceneAsync("Fetched");
    else engine.scenes().loadScene("Fetched");
    backend.frames(10);
    EXPECT_EQ(engine.scenes().activeScene().name, "Main");
    if (op) {
      EXPECT_FLOAT_EQ(op->progress, 0.0f);
    }
    ready = true;
    backend.frames(SceneManager::kLoadFrames + 2);
    EXPECT_EQ(engine.scenes().activeScene().name, "Fetched");
    if (op) {
      EXPECT_TRUE(op->isDone);
    }
  }
  EXPECT_EQ(prepared, 2);  // once a load
}
