// The painting screen's animated view reset on the headless engine: the picture object and the
// camera's zoom glide back to their start values at fixed speeds, and two-finger gestures stay
// off until both have arrived, whichever of the two is slower.
#include <gtest/gtest.h>

#include <algorithm>

#include "PainterFixture.h"
#include "platform/render/Camera.h"
#include "state/GameConfig.h"

namespace hb::test {
namespace {

using namespace hb::platform;

struct ResetCase {
  const char* name;
  Vec3 offset;          // where the picture stands, from its start position
  float size;           // the camera's size when the reset starts
  float positionTime;   // distance / 750
  float sizeTime;       // size change / 750
};

TEST_F(PainterFixture, TheViewResetGivesGesturesBackWhenTheSlowerPartHasArrived) {
  const ResetCase cases[] = {
      // The zoom is the slower part: 800 / 750 s against 500 / 750 s.
      {"zoom slower", {400, 300, 0}, 500, 500.0f / 750, 800.0f / 750},
      // The position is the slower part: the zoom is back after 0.2 s, the picture after 0.93 s.
      {"position slower", {-420, 560, 0}, 1150, 700.0f / 750, 150.0f / 750},
  };
  openPainter(1);
  RegionsManager& m = manager();
  Camera& cam = mainCamera();
  Transform& picture = m.transform();
  const Vec3 home = m.camDefaultPos;
  ASSERT_FLOAT_EQ(m.camDefaultSize, 1300);
  for (const ResetCase& c : cases) {
    SCOPED_TRACE(c.name);
    picture.setPosition(home + c.offset);
    cam.orthographicSize = c.size;
    backend.frames(1);
    const int clicks = effectCount("click");
    tap("ResetViewButton");
    EXPECT_EQ(effectCount("click"), clicks + 1);
    EXPECT_FALSE(GameConfig::zoomPanEnable);

    const float faster = std::min(c.positionTime, c.sizeTime), slower = std::max(c.positionTime, c.sizeTime);
    backend.seconds(faster + 0.05f);
    const bool sizeBack = cam.orthographicSize == 1300, positionBack = Vec3::approxEqual(picture.position(), home);
    EXPECT_NE(sizeBack, positionBack) << "only the faster part has arrived";
    EXPECT_FALSE(GameConfig::zoomPanEnable) << "gestures wait for the slower part";
    backend.seconds(slower - faster - 0.1f);
    EXPECT_FALSE(GameConfig::zoomPanEnable);
    backend.seconds(0.1f);
    EXPECT_TRUE(GameConfig::zoomPanEnable);
    EXPECT_FLOAT_EQ(cam.orthographicSize, 1300);
    EXPECT_TRUE(Vec3::approxEqual(picture.position(), home));
    EXPECT_FALSE(m.waitForOther);
  }
}

TEST_F(PainterFixture, AResetAskedForDuringAResetTakesOverAndLaterResetsStillWaitForTheirZoom) {
  openPainter(1);
  RegionsManager& m = manager();
  Camera& cam = mainCamera();
  Transform& picture = m.transform();
  const Vec3 home = m.camDefaultPos;
  // Twice: the second press while the first reset runs, then a reset like the first case of
  // the table above, which must still wait for its slower zoom.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    picture.setPosition(home + Vec3{400, 300, 0});
    cam.orthographicSize = 500;
    backend.frames(1);
    tap("ResetViewButton");
    if (round == 0) {
      backend.seconds(0.3f);
      tap("ResetViewButton");
      EXPECT_FALSE(GameConfig::zoomPanEnable);
    }
    // The picture is back (500 / 750 s in all); the zoom is not (800 / 750 s in all).
    backend.seconds(round == 0 ? 0.6f : 0.75f);
    EXPECT_TRUE(Vec3::approxEqual(picture.position(), home));
    EXPECT_LT(cam.orthographicSize, 1300);
    EXPECT_FALSE(GameConfig::zoomPanEnable) << "gestures came back before the zoom";
    backend.seconds(0.4f);
    EXPECT_FLOAT_EQ(cam.orthographicSize, 1300);
    EXPECT_TRUE(GameConfig::zoomPanEnable);
    EXPECT_FALSE(m.waitForOther);
  }
}

TEST_F(PainterFixture, AViewResetFromTheStartViewEndsAtOnce) {
  openPainter(1);
  tap("ResetViewButton");
  // Both parts are already there: their first steps, run at the tap, end the reset.
  EXPECT_TRUE(GameConfig::zoomPanEnable);
  EXPECT_FALSE(manager().waitForOther);
  EXPECT_FLOAT_EQ(mainCamera().orthographicSize, 1300);
}

}  // namespace
}  // namespace hb::test
