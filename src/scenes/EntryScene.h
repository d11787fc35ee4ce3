// "Start", the welcome screen before the menu: the game's title, a video reward counter and
// the buttons that move on to the menu.
#pragma once
#include <string>

#include "platform/core/Engine.h"
#include "platform/text/Translations.h"

namespace hb {

// What the editor would hold for the entry scene.
struct EntrySceneDesc {
  std::string name = "Start";
  std::string amountLabel = N_("Reward  points");
  std::string initialAmount = "0";  // a decimal integer: what a watched video raises
  std::string playLabel = N_("Play");
  std::string menuLabel = N_("Pictures");
  std::string menuScene = "Main";  // where the pictures button goes, by name
  std::string videoLabel = N_("Watch  a  video");
  int referenceDPI = 100;
  float referencePixelDrag = 8;
};

void buildEntryScene(platform::Engine& engine, const EntrySceneDesc& desc = {});

}  // namespace hb
