// The menu scene "Main": category strip, picture grid, bottom bar, loading, tutorial, rate,
// continue / restart / unlock panels, overlay and toast, driven by MainUiHandler.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/text/Translations.h"
#include "scenes/ParentsCornerPanel.h"

namespace hb {

// What the editor would hold for the menu: everything the scene sets, in one place.
struct MainSceneDesc {
  // The catalogue. Masks and references always come from "Mixer"; a category name is also the
  // folder of its small images and of the player's saved pictures.
  std::vector<std::string> categoryNames = {N_("Mixer")};
  std::vector<int> imagesCount = {106};

  // Switch images: [0] on, [1] off.
  std::array<std::string, 2> musicRef = {"icon_music_on", "icon_music_off"};
  std::array<std::string, 2> soundRef = {"icon_sound_on", "icon_sound_off"};

  // Look.
  std::string backgroundSprite = "menu_background";
  std::array<platform::Color, 4> gradientColors = {platform::Color{0.55f, 0.80f, 1.00f, 1},
                                                   platform::Color{0.80f, 0.66f, 1.00f, 1},
                                                   platform::Color{1.00f, 0.78f, 0.88f, 1},
                                                   platform::Color{1.00f, 0.90f, 0.70f, 1}};
  float gradientAlpha = 0.3f;  // the drifting colours over the background art
  float cameraSize = 5;         // orthographic size of the background camera

  // Texts on the panels.
  std::string rateTitle = N_("Enjoying  Huebrush?");
  std::string rateBody = N_("A quick rating in the store helps other families find us.");
  std::string continueTitle = N_("Your painting");
  std::string continueBody = N_("Carry on with this picture, or start it afresh.");
  std::string restartTitle = N_("Start again?");
  std::string restartBody = N_("Your painting of this picture will be deleted.");
  std::string unlockTitle = N_("Locked picture");
  std::string unlockBody = N_("Finish the picture before it, or watch a short video to open it now.");
  std::string tutorialTitle = N_("How to play");
  ParentsCornerDesc parents;

  // Input.
  float longPressSeconds = 0.6f;
  int referenceDPI = 100;
  float referencePixelDrag = 8;
};

void buildMainScene(platform::Engine& engine, const MainSceneDesc& desc = {});

}  // namespace hb
