// "Widgets": every UI widget on one screen, for people trying the toolkit and for tests.
#pragma once

namespace hb::platform {
class Engine;
}

namespace hb {

// Builds the scene's objects into the engine's active scene.
void buildWidgetsScene(platform::Engine& engine);

}  // namespace hb
