// The parents' corner of the menu: its button in the top-right corner (out of a child's way),
// the corner's card with its four switches and the reset, and the reset's confirmation.
#pragma once
#include <string>
#include <vector>

#include "parents/ParentsCorner.h"
#include "platform/core/Engine.h"
#include "platform/text/Translations.h"

namespace hb {

struct ParentsCornerDesc {
  std::string title = N_("Parents'  corner");
  std::string relaxedLabel = N_("Relaxed mode");
  std::string relaxedNote = N_("No clock. The picture is rated when Done is pressed.");
  std::string checkLabel = N_("Grown-up check");
  std::string checkNote = N_("Asked before store pages, links, sharing and this corner.");
  std::string musicLabel = N_("Music");
  std::string soundLabel = N_("Sounds");
  std::string languageLabel = N_("Language");
  // What the language button steps through: following the system first, then each language
  // the game speaks, named in that language so that anyone can find their own.
  std::vector<ParentsCorner::LanguageChoice> languages = {
      {"", N_("Automatic")}, {"en", "English"}, {"de", "Deutsch"}, {"fr", "Français"}, {"es", "Español"}};
  std::string resetLabel = N_("Reset all progress");
  std::string confirmTitle = N_("Reset all progress?");
  std::string confirmBody = N_("Every picture but the first is locked again, and every painting and star is deleted.");
  std::string confirmYes = N_("Reset");
  std::string confirmNo = N_("Keep");
};

// Builds the corner under `canvas` (hidden) and its button; returns the component, whose
// callbacks the caller wires.
ParentsCorner& buildParentsCorner(platform::Engine& engine, platform::GameObject& canvas,
                                  const ParentsCornerDesc& desc = {});

}  // namespace hb
