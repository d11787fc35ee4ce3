// Taking strokes back: the picture, its painted flags and its progress come back exactly, for
// the last twenty strokes, within the history's memory, and not once the picture is rated.
#include <gtest/gtest.h>

#include "PaintFixture.h"

namespace hb::test {
namespace {

using namespace hb::platform;

struct Snapshot {
  std::vector<std::uint8_t> pixels, marked;
  int colored = 0;
  bool operator==(const Snapshot&) const = default;
};

class UndoTest : public PaintFixture {
 protected:
  MobilePaint& open(int side = 240) {
    writePicture(1, side, side, [](int x, int y) { return (x + y) % 40 == 0 ? outline() : paintable(); },
                 [](int, int) { return Color32{0, 0, 255, 255}; });
    return openPicture(1);
  }
  Snapshot snapshot() const {
    return {MobilePaintAccess::pixels(*paint), MobilePaintAccess::marked(*paint), MobilePaintAccess::colored(*paint)};
  }
  // One stroke made of stamps, as a finger's press, moves and release would make it.
  void stroke(std::initializer_list<std::pair<int, int>> points, Color32 colour, int radius = 24) {
    paint->paintColor = colour;
    paint->brushSize = radius;
    paint->beginStroke();
    for (auto [x, y] : points) paint->DrawCircle(x, y);
    paint->endStroke();
  }
};

TEST_F(UndoTest, EachUndoPutsBackThePictureAsItWasBeforeTheStroke) {
  MobilePaint& p = open();
  const Snapshot bare = snapshot();
  EXPECT_FALSE(p.canUndo());
  // Finger strokes: the press opens a stroke, the release closes it.
  p.paintColor = {255, 0, 0, 255};
  backend.drag(screenOf(30, 60), screenOf(200, 90), 0.2f);
  const Snapshot afterFirst = snapshot();
  p.paintColor = {0, 200, 0, 255};
  backend.drag(screenOf(100, 20), screenOf(120, 220), 0.2f);
  ASSERT_NE(snapshot(), afterFirst);

  EXPECT_TRUE(p.undoLastStroke());
  EXPECT_EQ(snapshot(), afterFirst);
  EXPECT_TRUE(p.textureNeedsUpdate);
  backend.frames(1);  // the restored rows reach the texture
  EXPECT_TRUE(std::equal(p.tex->data().begin(), p.tex->data().end(), afterFirst.pixels.begin()));
  EXPECT_TRUE(p.undoLastStroke());
  EXPECT_EQ(snapshot(), bare);
  EXPECT_FALSE(p.undoLastStroke());
}

TEST_F(UndoTest, AStrokeThatChangedNothingIsNoStepToTakeBack) {
  MobilePaint& p = open();
  stroke({{50, 50}}, {255, 0, 0, 255});
  const Snapshot painted = snapshot();
  stroke({{50, 50}}, {255, 0, 0, 255});  // the same colour over the same pixels
  EXPECT_EQ(snapshot(), painted);
  EXPECT_TRUE(p.undoLastStroke());
  EXPECT_EQ(MobilePaintAccess::colored(p), 0);
  EXPECT_FALSE(p.canUndo());
}

TEST_F(UndoTest, TheResultButtonHidesWhenTheProgressFallsBelowItsLimitAndReturns) {
  MobilePaint& p = open();
  p.doneLimit = 50;
  stroke({{120, 120}, {0, 0}}, {255, 0, 0, 255}, 200);  // everything, then a stamp past the limit
  ASSERT_TRUE(resultButton->activeSelf());
  stroke({{10, 10}}, {0, 0, 255, 255});
  EXPECT_TRUE(p.undoLastStroke());  // still everything painted: the button stays
  EXPECT_TRUE(resultButton->activeSelf());
  EXPECT_TRUE(p.undoLastStroke());
  EXPECT_FALSE(resultButton->activeSelf());
  EXPECT_FALSE(MobilePaintAccess::canShowResult(p));
  stroke({{120, 120}, {0, 0}}, {255, 0, 0, 255}, 200);
  EXPECT_TRUE(resultButton->activeSelf());
}

TEST_F(UndoTest, OnlyTheLastTwentyStrokesCanBeTakenBack) {
  MobilePaint& p = open();
  stroke({{10, 10}}, {1, 0, 0, 255});
  const Snapshot afterFirst = snapshot();
  for (int k = 1; k <= 20; ++k) stroke({{10 + 10 * k, 10 + 10 * k}}, {static_cast<std::uint8_t>(k + 1), 0, 0, 255});
  int undone = 0;
  while (p.undoLastStroke()) ++undone;
  EXPECT_EQ(undone, 20);
  EXPECT_EQ(snapshot(), afterFirst);
}

TEST_F(UndoTest, TwentyStrokesOverAWholeLargePictureStayWithinTheMemory) {
  MobilePaint& p = open(1024);
  for (int k = 0; k < 20; ++k) stroke({{512, 512}}, {static_cast<std::uint8_t>(k * 12), 90, 200, 255}, 800);
  EXPECT_EQ(MobilePaintAccess::undo(p).strokes(), 20u);
  EXPECT_LE(MobilePaintAccess::undo(p).bytes(), UndoHistory::kMaxBytes);

  // A picture full of detail does not pack: the oldest strokes make room for the newest, and
  // those still come back exactly.
  auto& px = MobilePaintAccess::workingPixels(p);
  Snapshot before;
  for (int k = 0; k < 5; ++k) {
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>((i * 2654435761u + static_cast<std::size_t>(k)) >> 13);
    before = snapshot();
    stroke({{512, 512}}, {7, static_cast<std::uint8_t>(k), 7, 255}, 800);
    EXPECT_LE(MobilePaintAccess::undo(p).bytes(), UndoHistory::kMaxBytes);
  }
  EXPECT_LT(static_cast<int>(MobilePaintAccess::undo(p).strokes()), 20);
  EXPECT_TRUE(p.undoLastStroke());
  EXPECT_EQ(snapshot(), before);
}

TEST(UndoHistory, AStrokeLargerThanTheWholeMemoryStartsTheHistoryAfresh) {
  // 64 x 64 pixels, all paintable: a row kept whole takes 64 x 5 bytes and a little more.
  std::vector<std::uint8_t> mask(64 * 64 * 4, 0), pixels(64 * 64 * 4, 0), marked(64 * 64, 0);
  RegionLabels regions;
  regions.build(mask, 64, 64, 128);
  UndoHistory history(40 * 64 * 5);
  auto stroke = [&](int rows, std::uint8_t value) {
    history.beginStroke(0);
    for (int y = 0; y < rows; ++y) {
      history.keepRow(y, pixels, marked);
      std::fill(pixels.begin() + y * 64 * 4, pixels.begin() + (y + 1) * 64 * 4, value);
      EXPECT_LE(history.bytes(), 40u * 64 * 5);
    }
    history.endStroke(pixels, marked);
  };
  history.reset(64, 64, &regions);
  stroke(10, 1);
  stroke(10, 2);
  EXPECT_EQ(history.strokes(), 2u);
  stroke(64, 3);  // more rows than the memory holds
  EXPECT_EQ(history.strokes(), 0u);
  EXPECT_FALSE(history.undo(pixels, marked));
  EXPECT_EQ(pixels[0], 3);
  // Afterwards strokes are kept again.
  stroke(5, 4);
  ASSERT_TRUE(history.undo(pixels, marked));
  EXPECT_EQ(pixels[0], 3);
}

TEST_F(UndoTest, ARatedPictureKeepsItsStrokes) {
  MobilePaint& p = open();
  stroke({{50, 50}}, {255, 0, 0, 255});
  p.calculateResult();
  const Snapshot rated = snapshot();
  EXPECT_FALSE(p.canUndo());
  EXPECT_FALSE(p.undoLastStroke());
  EXPECT_EQ(snapshot(), rated);
}

}  // namespace
}  // namespace hb::test
