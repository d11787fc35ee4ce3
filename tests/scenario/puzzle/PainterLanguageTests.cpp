// Every text of the painting screen (its bar and buttons, the colour panel, the tutorial pages,
// the result card, the time-up and hint panels, loading and the toasts) fits its box in each
// language the game ships.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LabelFit.h"
#include "PainterFixture.h"

namespace hb::test {
namespace {

using namespace hb::platform;
using ::testing::IsEmpty;

class PainterLanguageTest : public PainterFixture {
 protected:
  LanguageLayoutCheck check{engine};
};

TEST_F(PainterLanguageTest, ThePaintingScreenItsPanelsAndToastsHoldTheirTexts) {
  openPainter(1);
  Text* toast = object("ToastText").getComponent<Text>();
  Text* tutorialButton = object("TutorialButton").transform().find("Text")->gameObject().getComponent<Text>();
  Text* ribbon = object("PuzzleMessage").transform().find("Text")->gameObject().getComponent<Text>();
  ASSERT_TRUE(toast && tutorialButton && ribbon);
  EXPECT_THAT(check.spilling({{toast,
                               {"Image   saved   in   Phone   Gallery", "Everything is painted right!", "Video Ad Not Available",
                                "Hints have been Rewarded", "Video Skipped", "Video  Not  Available",
                                "Congrats! +15 seconds added", "Watch  Complete  Video To Get Reward"}},
                              {tutorialButton, {"Next", "Done"}},
                              {ribbon, {"Well done!", "Try again!"}}}),
              IsEmpty());
}

}  // namespace
}  // namespace hb::test
