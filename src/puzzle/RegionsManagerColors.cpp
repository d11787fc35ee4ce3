// The row of colour buttons, the colour-selection panel with its picker, and the brush toggle.
// A button's selection is its scale and nothing else: 0.8 is unselected, anything else selected.
#include <cmath>

#include "effects/SoundManager.h"
#include "paint/MobilePaint.h"
#include "platform/core/Engine.h"
#include "platform/ui/Builders.h"
#include "puzzle/RegionsManager.h"
#include "state/GameConfig.h"

namespace hb {

using namespace hb::platform;

namespace {

constexpr float kUnselectedScale = 0.8f;
constexpr float kPanelSlideSeconds = 1.5f;
constexpr float kInnerGrowSeconds = 1.0f;

bool isUnselected(const GameObject& button) {
  return Vec3::approxEqual(button.transform().localScale, {kUnselectedScale, kUnselectedScale, kUnselectedScale});
}

UiImage* imageOf(GameObject* go) { return go ? go->getComponent<UiImage>() : nullptr; }

}  // namespace

void RegionsManager::SetColor() {
  EventSystem* events = EventSystem::current(engine());
  GameObject* tapped = events ? events->currentSelectedGameObject() : nullptr;
  if (!tapped) return;
  selectedColorButton = tapped;
  if (!isUnselected(*tapped)) {
    ShowColorPallete();
    return;
  }
  if (Transform* row = tapped->transform().parent())
    for (Transform* sibling : row->children()) sibling->localScale = {kUnselectedScale, kUnselectedScale, kUnselectedScale};
  tapped->transform().localScale = Vec3::one();
  if (mPaintInstance)
    if (UiImage* image = imageOf(tapped)) mPaintInstance->paintColor = Color32::fromColor(image->color);
  playSound(SoundManager::kColorChosen);
}

void RegionsManager::ShowColorPallete() {
  if (!screenCentre) return;
  // The picker opens on the colour it is about to change. Set quietly: nothing was picked yet,
  // so nothing is stored and the paint colour stays.
  if (UiImage* image = imageOf(selectedColorButton)) {
    if (picker) picker->setCurrentColor(image->color, false);
    if (ColorIndicator) ColorIndicator->color = image->color;
  }
  startRoutine(showColorSelectionUI(screenCentre->transform().position()));
}

void RegionsManager::HideColorPallete() { startRoutine(showColorSelectionUI(colorSelectionPosition)); }

Routine RegionsManager::showColorSelectionUI(Vec3 destination) {
  const float scale = destination == colorSelectionPosition ? 0.0f : 1.0f;
  // Off for opening and closing alike; a close turns it back on as its first step below.
  panelAction(false);
  // A closing panel takes no more presses: a stroke begun over it while it slides home paints
  // the picture instead of recolouring the button.
  if (colorSelectionPanel)
    if (auto* group = colorSelectionPanel->getComponent<CanvasGroup>()) group->interactable = group->blocksRaycasts = scale == 1.0f;
  co_await endOfFrame();
  if (overlay) overlay->setActive(scale == 1.0f);
  if (colorSelectionPanel) {
    const Vec3 here = colorSelectionPanel->transform().position();
    engine().tweens().moveTo(*colorSelectionPanel, {destination.x, destination.y, here.z}, {.time = kPanelSlideSeconds});
  }
  startRoutine(showColorSelectionUIOthers(scale, kPanelSlideSeconds));
}

Routine RegionsManager::showColorSelectionUIOthers(float scale, float delay) {
  float executionTime = kInnerGrowSeconds;
  if (scale == 0.0f) {
    // Painting comes back while the panel is still sliding home.
    panelAction(true);
    executionTime = 0;
    delay *= 0.5f;
  }
  co_await seconds(delay);
  for (GameObject* inner : {customButton, OriginalButton, colorSelectionText}) {
    if (!inner) continue;
    const float z = inner->transform().localScale.z;
    engine().tweens().scaleTo(*inner, {scale, scale, z}, {.time = executionTime});
  }
}

void RegionsManager::palletColorChanged(ColorPicker* changed) {
  if (!mPaintInstance || !changed) return;
  const Color c = changed->CurrentColor();
  mPaintInstance->paintColor = Color32::fromColor(c);
  if (UiImage* image = imageOf(selectedColorButton)) image->color = c;
  if (ColorIndicator) ColorIndicator->color = c;
  if (selectedColorButton) GameConfig::setCustomColor(selectedColorButton->transform().siblingIndex(), c);
}

void RegionsManager::ResetAllColorButtons() {
  if (!regionButtonsContent) return;
  Transform& row = regionButtonsContent->transform();
  for (Transform* child : row.children()) {
    child->localScale = {kUnselectedScale, kUnselectedScale, kUnselectedScale};
    if (auto stored = GameConfig::getCustomColor(child->siblingIndex()))
      if (UiImage* image = imageOf(&child->gameObject())) image->color = {stored->r, stored->g, stored->b, 1};
  }
}

void RegionsManager::selectBrushMode() {
  GameConfig::brushEnabled = !GameConfig::brushEnabled;
  if (brush) brush->setSprite(brushes[GameConfig::brushEnabled ? 1 : 0]);
}

}  // namespace hb
