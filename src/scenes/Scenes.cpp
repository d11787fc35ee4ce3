#include "scenes/Scenes.h"

#include "platform/core/Engine.h"
#include "scenes/WidgetsScene.h"

namespace hb {

void registerScenes(platform::Engine& engine) {
  // The game's scenes go first: their build indices are the game's own.

  // A scene with nothing in it, last so that it takes no build index the game uses: the program
  // always has something to start, and tests of the program itself need none of the screens.
  engine.scenes().registerScene("Empty", [](platform::Engine&) {});
  engine.scenes().registerScene("Widgets", buildWidgetsScene);  // the UI toolkit's showroom
}

}  // namespace hb
