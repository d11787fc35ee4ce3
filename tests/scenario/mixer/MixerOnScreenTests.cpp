// The droppers and the mixer as the painting screen builds them, inside the centred control
// column: a drop on a phone-shaped and on a tablet-shaped screen, and droppers that still go home
// to the right place after the window changes its width.
#include <gtest/gtest.h>

#include <string>

#include "PainterFixture.h"
#include "mixer/ColorMixer.h"
#include "mixer/PointerTest.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace hb::test {
namespace {

using namespace hb::platform;

class MixerOnScreen : public PainterFixture {
 protected:
  Rect rectOf(const std::string& name) const { return object(name).getComponent<RectTransform>()->screenRect(); }
  ColorMixer& mixer() { return *object("Mixer").getComponent<ColorMixer>(); }
  Color colourOf(int dropper) { return object("Dropper" + std::to_string(dropper)).child(0)->getComponent<UiImage>()->color; }
  // The window takes a new width; the canvas lays itself out again on the next frame.
  void resizeTo(int width) {
    engine.screen().width = width;
    backend.frames(2);
  }
  static void expectSameRect(const Rect& a, const Rect& b) {
    EXPECT_NEAR(a.x, b.x, 0.01f);
    EXPECT_NEAR(a.y, b.y, 0.01f);
    EXPECT_NEAR(a.w, b.w, 0.01f);
    EXPECT_NEAR(a.h, b.h, 0.01f);
  }
};

TEST_F(MixerOnScreen, DroppersInTheCentredColumnMixAndGoHomeOnAnyWidth) {
  for (int width : {540, 720}) {
    SCOPED_TRACE(width);
    engine.screen().width = width;
    openPainter(1);
    const Rect home = rectOf("Dropper2");
    dropInMixer(2);
    backend.seconds(1.5f);
    ASSERT_EQ(mixer().allColors, std::vector<Color>{colourOf(2)});
    EXPECT_EQ(paint().paintColor, Color32::fromColor({colourOf(2).r, colourOf(2).g, colourOf(2).b, 1}));
    expectSameRect(rectOf("Dropper2"), home);
    EXPECT_FALSE(object("Dropper2").getComponent<PointerTest>()->IsSelected);
  }
}

TEST_F(MixerOnScreen, ADropperGoesHomeToTheColumnAfterTheWindowWidens) {
  openPainter(1);
  dropInMixer(0);
  backend.seconds(1.5f);
  const Rect narrowHome = rectOf("Dropper1");
  resizeTo(720);
  // The column, droppers at home included, stands 90 pixels further right.
  const Rect wideHome = rectOf("Dropper1");
  EXPECT_NEAR(wideHome.x - narrowHome.x, 90, 0.01f);
  dropInMixer(1);
  backend.seconds(1.5f);
  EXPECT_EQ(mixer().allColors, (std::vector<Color>{colourOf(0), colourOf(1)}));
  expectSameRect(rectOf("Dropper1"), wideHome);
  // And back to the narrow window, with a dropper released away from the mixer.
  resizeTo(540);
  const Rect back = rectOf("Dropper3");
  const Vec2 at = centreOf("Dropper3");
  backend.touchDown(0, at);
  backend.frames(1);
  backend.touchMove(0, at + Vec2{60, -200});
  backend.frames(1);
  backend.touchUp(0, at + Vec2{60, -200});
  backend.seconds(1.0f);
  expectSameRect(rectOf("Dropper3"), back);
  EXPECT_EQ(mixer().allColors.size(), 2u) << "a dropper let go away from the mixer adds nothing";
}

}  // namespace
}  // namespace hb::test
