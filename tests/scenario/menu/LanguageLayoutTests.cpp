// Every text of the welcome screen and the menu (its panels, the tutorial, the parents' corner,
// the grown-up check and the toasts) fits its box in each language the game ships, so a
// translation that runs too long fails here rather than on a child's screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LabelFit.h"
#include "MenuFixture.h"
#include "menu/EntryScenes.h"
#include "parents/GrownUpCheck.h"

namespace hb::test {
namespace {

using namespace hb::platform;
using ::testing::IsEmpty;

class LanguageLayoutTest : public MenuFixture {
 protected:
  // The label of the object called `name`, wherever it is: on it, or its "Text" child.
  Text* labelOf(const std::string& name) {
    for (Text* t : engine.findObjectsOfType<Text>(true)) {
      const GameObject* up = t->gameObject().parent();
      if (t->gameObject().name == name || (up && up->name == name && t->gameObject().name == "Text")) return t;
    }
    ADD_FAILURE() << "no label " << name;
    return nullptr;
  }
  LanguageLayoutCheck check{engine};
};

TEST_F(LanguageLayoutTest, TheMenuItsPanelsTheParentsCornerAndTheGrownUpCheckHoldTheirTexts) {
  enterMenu();
  tapObject(object("Canvas/ParentsButton"));
  backend.frames(1);
  ASSERT_NE(GrownUpCheck::current(engine), nullptr);
  const std::vector<LanguageLayoutCheck::Messages> messages = {
      {labelOf("ToastText"),
       {std::string(MainUiHandler::kSolvePrevious), std::string(MainUiHandler::kVideoNotAvailable),
        std::string(MainUiHandler::kWatchComplete), std::string(MainUiHandler::kProgressNotKept)}},
      {labelOf("GrownUpHow"), {std::string(GrownUpCheck::kHowText), std::string(GrownUpCheck::kTooSoonText)}},
      {labelOf("LanguageButton"), {"Automatic", "English", "Deutsch", "Français", "Español"}}};
  ASSERT_TRUE(messages[0].label && messages[1].label && messages[2].label);
  EXPECT_THAT(check.spilling(messages), IsEmpty());
}

TEST_F(LanguageLayoutTest, TheWelcomeScreenAndItsToastsHoldTheirTexts) {
  startAt("Start");
  backend.frames(2);
  Text* toast = labelOf("ToastText");
  ASSERT_TRUE(toast);
  EXPECT_THAT(check.spilling({{toast,
                               {std::string(sceneloader::kVideoNotAvailable), std::string(sceneloader::kRewarded),
                                std::string(sceneloader::kSkipped)}}}),
              IsEmpty());
}

}  // namespace
}  // namespace hb::test
