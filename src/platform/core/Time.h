// Frame time as the game sees it: the frame's duration and the time since the engine started.
#pragma once

namespace hb::platform {

struct Time {
  float deltaTime = 0;
  double time = 0;  // seconds since the first frame, at the start of this frame
  long frameCount = 0;
};

}  // namespace hb::platform
