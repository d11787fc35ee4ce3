// The parents' corner of the menu, behind the grown-up check: relaxed mode (no clock), the
// grown-up check itself, music and sound, the game's language, and resetting all progress after
// a confirmation.
// Each switch is a pill whose knob sits right (and wears a tick) when the setting is on.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace hb {

class ParentsCorner : public platform::Component {
 public:
  // ---- Set by the scene ----
  platform::GameObject* panel = nullptr;         // full-screen shade with the corner's card
  platform::GameObject* confirmPanel = nullptr;  // "Reset all progress?" over the card
  platform::GameObject* relaxedSwitch = nullptr;
  platform::GameObject* checkSwitch = nullptr;
  platform::GameObject* musicSwitch = nullptr;
  platform::GameObject* soundSwitch = nullptr;
  // The language button steps through these; its label names the one in use. An empty code
  // follows the system's languages.
  struct LanguageChoice {
    std::string code;
    std::string name;  // in its own language
  };
  std::vector<LanguageChoice> languages;
  platform::GameObject* languageButton = nullptr;
  // The menu's own switch handler (type 0 music, 1 sound), so the bottom bar follows, and what
  // the menu does once progress is gone (its grid shows every picture locked again).
  std::function<void(int type)> toggleMusicSound;
  std::function<void()> onProgressReset;

  // The corner's button: the grown-up check, then the corner.
  void open();
  void close();
  bool isOpen() const;
  // The back key while the corner is open: the confirmation first, then the corner.
  void onBack();

  void toggleRelaxed();
  void toggleCheck();
  void toggleMusic();
  void toggleSound();
  // The next language of the list, stored and shown at once.
  void nextLanguage();
  void askReset();
  void confirmReset();
  void cancelReset();

  // Every switch shows its stored setting.
  void refresh();
  std::string_view typeName() const override { return "ParentsCorner"; }
  void dumpState(nlohmann::json& out) const override;

 private:
  void click();
  void flip(std::string_view key);
};

}  // namespace hb
