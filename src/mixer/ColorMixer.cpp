#include "mixer/ColorMixer.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "effects/SoundManager.h"
#include "mixer/PointerTest.h"
#include "paint/MobilePaint.h"
#include "platform/core/Engine.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/TouchSelectable.h"

namespace hb {

using namespace platform;

namespace {

// The colour a dropper adds: the image on its child 0.
UiImage* dropperColorImage(GameObject& dropper) {
  GameObject* body = dropper.child(0);
  return body ? body->getComponent<UiImage>() : nullptr;
}

}  // namespace

void ColorMixer::awake() {
  // The palette is needed as soon as a clear can be pressed; the rest waits for start().
  ColorPalate = gameObject().getComponent<UiImage>();
}

void ColorMixer::start() {
  if (PaintDrop) DropInitialPosition = PaintDrop->transform().localPosition;
  mPaintInstance = engine().findObjectOfType<MobilePaint>();
}

void ColorMixer::onTriggerEnter2D(BoxCollider2D& other) {
  GameObject* dropper = other.gameObject().parent();
  UiImage* colour = dropper ? dropperColorImage(*dropper) : nullptr;
  // Only a dropper's tip (a child of an object whose child 0 is a colour image) can deliver a
  // drop; anything else in the trigger is a scene set-up slip and is left alone.
  if (!colour) return;

  if (ClearButton) ClearButton->setActive(false);
  if (PaintDrop) PaintDrop->transform().localPosition = DropInitialPosition;
  Dropper = dropper;
  allColors.push_back(colour->color);
  if (PaintDrop)
    if (auto* drop = PaintDrop->getComponent<UiImage>()) drop->color = allColors.back();
  if (auto* selectable = dropper->getComponent<TouchSelectable>()) selectable->deselect();
  if (DropPosition) engine().tweens().moveTo(*dropper, DropPosition->position(), {.time = 0.1f, .ease = Ease::spring});
  startRoutine(MixColors());
}

Routine ColorMixer::MixColors() {
  co_await seconds(0.2f);
  if (PaintDrop) engine().tweens().scaleTo(*PaintDrop, Vec3::one(), {.time = 0.2f});
  co_await seconds(0.4f);
  if (PaintDrop)
    engine().tweens().moveLocalTo(*PaintDrop, DropInitialPosition + Vec3{0, -60, 0}, {.time = 0.75f, .ease = Ease::spring});
  if (SoundManager::instance) SoundManager::instance->playSound(SoundManager::kDrop);
  if (GameObject* d = Dropper.get())
    if (auto* pointer = d->getComponent<PointerTest>()) pointer->PlayDropperAnimation();
  co_await seconds(0.4f);

  if (ColorPalate) {
    GameObject* d = Dropper.get();
    UiImage* dropperColour = d ? dropperColorImage(*d) : nullptr;
    std::optional<Color> mixed;
    // An empty palette (alpha exactly 0) takes the drop as it is, alpha included. A clear during
    // this mix empties the list and the palette together, so the mean is never taken over
    // nothing.
    if (ColorPalate->color.a == 0.0f || allColors.empty()) {
      if (dropperColour) mixed = dropperColour->color;
      else if (!allColors.empty()) mixed = allColors.back();  // the dropper is gone: its drop is known
    } else {
      // Every drop weighs the same; the drops' alpha does not count.
      float r = 0, g = 0, b = 0;
      for (const Color& c : allColors) {
        r += c.r;
        g += c.g;
        b += c.b;
      }
      const auto n = static_cast<float>(allColors.size());
      mixed = Color{r / n, g / n, b / n, 1.0f};
    }
    if (mixed) {
      ColorPalate->color = *mixed;
      if (MobilePaint* paint = mPaintInstance.get()) {
        const Color shown = ColorPalate->color;
        // Truncating conversion (0.5 gives 127); the paint is always opaque.
        paint->paintColor = Color32::fromColor({shown.r, shown.g, shown.b, 1.0f});
      }
    }
  }
  if (PaintDrop) engine().tweens().scaleTo(*PaintDrop, Vec3{0, 0, 0}, {.time = 0.2f});
  if (ClearButton) ClearButton->setActive(true);
}

void ColorMixer::ResetColorPellate() {
  if (SoundManager::instance) SoundManager::instance->playSound(SoundManager::kBowlCleared);
  allColors.clear();
  if (ColorPalate) ColorPalate->color = {1, 1, 1, 0};
}

void ColorMixer::dumpState(nlohmann::json& out) const {
  auto& colours = out["allColors"] = nlohmann::json::array();
  for (const Color& c : allColors) colours.push_back({c.r, c.g, c.b, c.a});
  if (ColorPalate) {
    const Color& p = ColorPalate->color;
    out["palette"] = {p.r, p.g, p.b, p.a};
  }
  GameObject* d = Dropper.get();
  out["Dropper"] = d ? d->name : std::string();
}

}  // namespace hb
