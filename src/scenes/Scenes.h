// Every scene of the game, registered with the engine in build order (the build index is the
// registration order). The program calls this once at start.
#pragma once

namespace hb::platform {
class Engine;
}

namespace hb {

void registerScenes(platform::Engine& engine);

}  // namespace hb
