// Passing the grown-up check as a grown-up does: the finger rests on its hold button for the
// full three seconds.
#pragma once
#include <gtest/gtest.h>

#include "parents/GrownUpCheck.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/RectTransform.h"

namespace hb::test {

// False (and a test failure) when no check is on screen.
inline bool holdGrownUpCheck(platform::Engine& engine, platform::HeadlessBackend& backend,
                             float seconds = GrownUpCheck::kHoldSeconds + 0.1f) {
  GrownUpCheck* check = GrownUpCheck::current(engine);
  EXPECT_NE(check, nullptr) << "no grown-up check on screen";
  if (!check) return false;
  platform::Transform* hold = check->transform().find(std::string("GrownUpCard/") + GrownUpCheck::kHoldButtonName);
  EXPECT_NE(hold, nullptr);
  if (!hold) return false;
  const platform::Vec2 at = hold->gameObject().getComponent<platform::RectTransform>()->screenRectTopLeft().center();
  backend.touchDown(7, at);
  backend.seconds(seconds);
  backend.touchUp(7, at);
  backend.frames(1);
  return true;
}

}  // namespace hb::test
