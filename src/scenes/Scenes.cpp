#include "scenes/Scenes.h"

#include "platform/core/Engine.h"
#include "scenes/EntryScene.h"
#include "scenes/MainScene.h"
#include "scenes/PainterScene.h"
#include "scenes/WidgetsScene.h"

namespace hb {

void registerScenes(platform::Engine& engine) {
  // The game's scenes go first: their build indices are the game's own. The entry scene is
  // index 0 and the menu index 1, the scene its start button loads; the program itself starts
  // at "Main".
  engine.scenes().registerScene("Start", [](platform::Engine& e) { buildEntryScene(e); });
  engine.scenes().registerScene("Main", [](platform::Engine& e) { buildMainScene(e); });
  engine.scenes().registerScene("Painter", [](platform::Engine& e) { buildPainterScene(e); }, preparePainterScene);

  // A scene with nothing in it, last so that it takes no build index the game uses: the program
  // always has something to start, and tests of the program itself need none of the screens.
  engine.scenes().registerScene("Empty", [](platform::Engine&) {});
  engine.scenes().registerScene("Widgets", buildWidgetsScene);  // the UI toolkit's showroom
}

}  // namespace hb
