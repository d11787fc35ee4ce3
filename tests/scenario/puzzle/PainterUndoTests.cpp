// Taking strokes back on the painting screen, and toasts that leave every control in sight.
#include <gtest/gtest.h>

#include "PainterFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "state/GameConfig.h"

namespace hb::test {
namespace {

using namespace hb::platform;

bool undoOffered(const RegionsManager& m) { return m.undoButton->isInteractable(); }

TEST_F(PainterFixture, UndoTakesBackStrokesOneByOneAndTheResultButtonHidesAgain) {
  openPainter(1);
  RegionsManager& m = manager();
  MobilePaint& p = paint();
  EXPECT_FALSE(undoOffered(m));  // nothing to take back yet
  const std::vector<std::uint8_t> bare = MobilePaintAccess::pixels(p);

  tap("ColorButton0");
  strokeOnPicture(150);
  backend.frames(1);
  EXPECT_TRUE(undoOffered(m));
  const std::vector<std::uint8_t> afterFirst = MobilePaintAccess::pixels(p);
  const int firstCount = MobilePaintAccess::colored(p);
  // The next stroke's stamps go past the done limit and bring the result button.
  p.doneLimit = static_cast<float>((firstCount + 1) * 100.0 / MobilePaintAccess::empty(p));
  tap("ColorButton4");
  strokeOnPicture(330);
  ASSERT_TRUE(shown("ResultButton"));

  tap("UndoButton");
  EXPECT_EQ(MobilePaintAccess::pixels(p), afterFirst);
  EXPECT_EQ(MobilePaintAccess::colored(p), firstCount);
  EXPECT_FALSE(shown("ResultButton"));
  EXPECT_GE(effectCount("click"), 1);

  // Ctrl+Z takes back the first stroke too; then there is nothing left.
  backend.pressKey(Key::Undo);
  backend.frames(1);
  EXPECT_EQ(MobilePaintAccess::pixels(p), bare);
  EXPECT_EQ(MobilePaintAccess::colored(p), 0);
  EXPECT_FALSE(undoOffered(m));
}

TEST_F(PainterFixture, NothingIsTakenBackUnderAPanelOrOnceThePictureIsRated) {
  openPainter(1);
  RegionsManager& m = manager();
  strokeOnPicture(150);
  const int painted = MobilePaintAccess::colored(paint());
  ASSERT_GT(painted, 0);

  tap("HelpButton");
  backend.pressKey(Key::Undo);
  backend.frames(1);
  EXPECT_EQ(MobilePaintAccess::colored(paint()), painted);
  m.onShowNextTutorialClick();
  m.onShowNextTutorialClick();
  m.onShowNextTutorialClick();  // "Done" closes it
  ASSERT_FALSE(shown("tutorialPanel"));

  tap("DoneeButton");
  backend.frames(2);
  EXPECT_FALSE(undoOffered(m));
  backend.pressKey(Key::Undo);
  backend.frames(1);
  m.onUndoClick();
  EXPECT_EQ(MobilePaintAccess::colored(paint()), painted);
}

// Every control that a press could reach: its object, where a press on its centre lands.
std::vector<Rect> reachableControls(Engine& engine) {
  std::vector<Rect> out;
  EventSystem* events = EventSystem::current(engine);
  for (Button* b : engine.findObjectsOfType<Button>()) {
    if (!b->gameObject().activeInHierarchy() || !b->isInteractable()) continue;
    auto* rt = b->gameObject().getComponent<RectTransform>();
    const Rect r = rt->screenRect();
    if (events->controlAt(r.center()) == &b->gameObject()) out.push_back(r);
  }
  return out;
}

bool overlaps(const Rect& a, const Rect& b) { return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax(); }

TEST_F(PainterFixture, ToastsStandWhereTheyHideNoControl) {
  ads->runtime.configs()["netG"].fill = false;
  openPainter(5);
  auto toastHidesNothing = [&](const char* when) {
    ASSERT_TRUE(shown("toast")) << when;
    const Rect toast = object("toast").getComponent<RectTransform>()->screenRect();
    const auto controls = reachableControls(engine);
    ASSERT_FALSE(controls.empty()) << when;
    for (const Rect& c : controls) EXPECT_FALSE(overlaps(toast, c)) << when << ": a control at " << c.x << "," << c.y;
  };
  // On the painting screen: no video is ready yet for a hint counter at zero.
  useUpHints();
  tap("HintButton0");
  tap("WatchVideoButton");
  backend.frames(1);
  toastHidesNothing("painting");
  backend.seconds(1.6f);

  // Over the result card, and over the finished-picture view.
  paintLikeTheReference();
  tap("DoneeButton");
  backend.seconds(2.5f);
  tap("DownloadButton");
  ASSERT_TRUE(runUntil([&] { return shown("toast"); }, 2));
  toastHidesNothing("result");
  backend.seconds(1.6f);
  tap("ViewButton");
  backend.seconds(2.2f);
  tap("ViewDownloadButton");
  ASSERT_TRUE(runUntil([&] { return shown("toast"); }, 2));
  toastHidesNothing("view");
}

}  // namespace
}  // namespace hb::test
