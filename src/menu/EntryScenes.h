// The small components of an entry scene (a welcome screen shown before the menu): making sure
// the kept ad object exists, a rewarded video that raises an amount on screen, and buttons that
// move on to another scene.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/text/Translations.h"

namespace hb::platform {
class Button;
class Text;
}  // namespace hb::platform

namespace hb {

class sceneloader : public platform::Component {
 public:
  platform::Template mediationTemplate;
  platform::GameObject* Toast = nullptr;  // child 0 holds the text
  platform::Text* amount = nullptr;       // a decimal integer that a watched video raises
  platform::Button* videoBtn = nullptr;

  static constexpr std::string_view kVideoNotAvailable = N_("Video Not Available");
  static constexpr std::string_view kRewarded = N_("You have been Rewarded");
  static constexpr std::string_view kSkipped = N_("Video Skipped");

  void start() override;
  void onDestroy() override;
  std::string_view typeName() const override { return "sceneloader"; }
  void dumpState(nlohmann::json& out) const override;

  void loadScene(const std::string& scene);
  void videoAd();
  void videoCallback(bool isCompleted);
  void showToast(std::string msg);

  const std::vector<std::string>& toastsShown() const { return toastsShown_; }

 private:
  platform::Routine toastRoutine(std::string msg);
  std::vector<std::string> toastsShown_;
  bool subscribed_ = false;
};

class uihandler : public platform::Component {
 public:
  // Loads the scene that follows the entry scene in the build order (build index 1).
  void onStartClick();
  std::string_view typeName() const override { return "uihandler"; }
};

class LevelLoader : public platform::Component {
 public:
  void LoadLevel(const std::string& levelName);
  std::string_view typeName() const override { return "LevelLoader"; }
};

}  // namespace hb
