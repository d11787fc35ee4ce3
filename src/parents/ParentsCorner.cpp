// The parents' corner: its switches, the progress reset and its confirmation.
#include "parents/ParentsCorner.h"

#include <nlohmann/json.hpp>

#include "effects/SoundManager.h"
#include "parents/GrownUpCheck.h"
#include "platform/core/Engine.h"
#include "platform/text/Translations.h"
#include "platform/ui/Builders.h"
#include "state/GameConfig.h"

namespace hb {

using namespace hb::platform;

namespace {

// The knob sits at +50 or -50, so a flip moves it by 100.
constexpr float kKnobTravel = 50;  // from the pill's centre, left when off, right when on
constexpr Color kOffColor{0.72f, 0.70f, 0.78f, 1};

// Expects a child "Knob" holding a child "Tick". Missing parts are skipped, so a switch without a
// knob still changes colour.
void showSwitch(GameObject* sw, bool on) {
  if (!sw) return;
  if (auto* img = sw->getComponent<UiImage>()) img->color = on ? ui::colors::kMint : kOffColor;
  Transform* knob = sw->transform().find("Knob");
  if (!knob) return;
  if (auto* rt = knob->gameObject().getComponent<RectTransform>()) rt->setAnchoredPosition({on ? kKnobTravel : -kKnobTravel, 0});
  if (Transform* tick = knob->find("Tick")) tick->gameObject().setActive(on);
}

}  // namespace

void ParentsCorner::click() {
  if (SoundManager::instance) SoundManager::instance->playSound(0);
}

void ParentsCorner::open() {
  click();
  // The panel opens inside the callback, which runs at once when the check is off and otherwise
  // only after the hold. By then the corner may be gone, hence the Ref.
  GrownUpCheck::ask(engine(), [self = Ref<ParentsCorner>(this)] {
    ParentsCorner* c = self.get();
    if (!c || !c->panel) return;
    // The switches are brought up to date before the panel shows, since settings may have changed
    // while it was closed.
    c->refresh();
    c->panel->setActive(true);
    if (c->confirmPanel) c->confirmPanel->setActive(false);
  });
}

void ParentsCorner::close() {
  click();
  if (confirmPanel) confirmPanel->setActive(false);
  if (panel) panel->setActive(false);
}

bool ParentsCorner::isOpen() const { return panel && panel->activeSelf(); }

// Closes one layer a press: with the confirmation up, the first press cancels it and the second
// closes the corner.
void ParentsCorner::onBack() {
  if (confirmPanel && confirmPanel->activeSelf()) cancelReset();
  else close();
}

// A stored 1 becomes 0 and any other value becomes 1, so the setting settles on 0 or 1 after one
// flip.
void ParentsCorner::flip(std::string_view key) {
  GameConfig::setRegionProgress(key, GameConfig::getRegionProgress(key) == 1 ? 0 : 1);
}

void ParentsCorner::toggleRelaxed() {
  click();
  flip(GameConfig::kRelaxedModeKey);
  // Has to follow flip(), because refresh() reads the stored setting back.
  refresh();
}

void ParentsCorner::toggleCheck() {
  click();
  flip(GameConfig::kGrownUpCheckKey);
  refresh();
}

// Neither clicks nor stores anything itself: both are left to the handler, and with none set the
// switch stays as it was.
void ParentsCorner::toggleMusic() {
  if (toggleMusicSound) toggleMusicSound(0);
  refresh();
}

void ParentsCorner::toggleSound() {
  if (toggleMusicSound) toggleMusicSound(1);
  refresh();
}

void ParentsCorner::nextLanguage() {
  click();
  auto* translations = engine().services().get<Translations>();
  if (languages.empty() || !translations) return;
  // A choice that is not in the list (a --language run) starts the round again.
  std::size_t next = 0;
  // The step wraps round: with three languages, index 2 gives (2 + 1) % 3 = 0.
  for (std::size_t i = 0; i < languages.size(); ++i)
    if (languages[i].code == translations->choice()) next = (i + 1) % languages.size();
  GameConfig::setLanguage(languages[next].code);
  // Comes before refresh(), which takes the label from the service's current choice and not from
  // the stored one.
  translations->choose(languages[next].code);
  refresh();
}

void ParentsCorner::askReset() {
  click();
  if (confirmPanel) confirmPanel->setActive(true);
}

void ParentsCorner::cancelReset() {
  click();
  if (confirmPanel) confirmPanel->setActive(false);
}

// Progress is cleared before the callback runs, so what the menu redraws from is already reset.
// The corner itself stays open.
void ParentsCorner::confirmReset() {
  click();
  GameConfig::resetAllProgress();
  if (confirmPanel) confirmPanel->setActive(false);
  if (onProgressReset) onProgressReset();
}

void ParentsCorner::refresh() {
  showSwitch(relaxedSwitch, GameConfig::isRelaxedMode());
  showSwitch(checkSwitch, GameConfig::isGrownUpCheckOn());
  // Music and sound are stored the other way round from a plain on flag: 0 shows the switch on,
  // and anything else shows it off.
  showSwitch(musicSwitch, GameConfig::getRegionProgress(GameConfig::kMusicKey) == 0);
  showSwitch(soundSwitch, GameConfig::getRegionProgress(GameConfig::kSoundKey) == 0);
  const auto* translations = engine().services().get<Translations>();
  Transform* label = languageButton ? languageButton->transform().find("Text") : nullptr;
  Text* text = label ? label->gameObject().getComponent<Text>() : nullptr;
  if (!text) return;
  const std::string choice = translations ? translations->choice() : std::string{};
  // A choice missing from the list matches nothing, and the label keeps its earlier text.
  for (const LanguageChoice& l : languages)
    if (l.code == choice) text->text = l.name;
}

void ParentsCorner::dumpState(nlohmann::json& out) const {
  const auto* translations = engine().services().get<Translations>();
  out = {{"open", isOpen()},
         {"confirming", confirmPanel && confirmPanel->activeSelf()},
         {"relaxedMode", GameConfig::isRelaxedMode()},
         {"grownUpCheck", GameConfig::isGrownUpCheckOn()},
         {"language", translations ? translations->choice() : std::string{}}};
}

}  // namespace hb
