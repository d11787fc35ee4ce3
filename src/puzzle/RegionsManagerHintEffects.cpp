// What a hint does to the picture: the fill paints the largest region still wrong with its
// reference colour as one brushed, undoable step; the blink pulses the regions still wrong
// through a striped layer over the picture for two seconds; the numbers label every region,
// for five seconds, with the colour button that paints it (or a swatch of the mix it needs),
// each label following the region through zoom and pan.
#include <cmath>
#include <cstring>
#include <limits>

#include "paint/MobilePaint.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/text/Translations.h"
#include "platform/ui/Builders.h"
#include "puzzle/RegionsManager.h"

namespace hb {

using namespace hb::platform;

namespace {

// Diagonal stripes this many texels wide, alternating with clear ones: they read as "here" on
// white paper and on any colour alike.
constexpr int kStripe = 12;

float colourDistance(Color32 a, Color32 b) {
  const float dr = static_cast<float>(a.r) - b.r, dg = static_cast<float>(a.g) - b.g, db = static_cast<float>(a.b) - b.b;
  return std::sqrt(dr * dr + dg * dg + db * db);
}

}  // namespace

bool RegionsManager::useHint(int hintType) {
  switch (hintType) {
    case 0: return floodFillHint();
    case 1: return blinkHint();
    case 2: return numberHint();
    default: return false;
  }
}

bool RegionsManager::floodFillHint() {
  const std::vector<std::uint32_t> wrong = mPaintInstance->regionsStillWrong();
  if (wrong.empty()) {
    showToast(N_("Everything is painted right!"));
    return false;
  }
  const std::uint32_t label = wrong.front();
  return mPaintInstance->fillRegion(label, mPaintInstance->regionReference().region(label).colour);
}

bool RegionsManager::blinkHint() {
  if (blinking_ || !blinkOverlay) return false;
  const std::vector<std::uint32_t> wrong = mPaintInstance->regionsStillWrong();
  if (wrong.empty()) {
    showToast(N_("Everything is painted right!"));
    return false;
  }
  const RegionLabels& regions = mPaintInstance->regions();
  const int w = regions.width(), h = regions.height();
  std::vector<std::uint8_t> marks(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
  const std::uint8_t stripe[4] = {255, 255, 255, 255};  // white: the material's colour tints it
  for (const std::uint32_t label : wrong) {
    const RegionLabels::Info& box = regions.info(label);
    for (int y = box.minY; y <= box.maxY; ++y)
      for (const RegionLabels::Run& r : regions.row(y)) {
        if (r.label != label) continue;
        std::uint8_t* row = marks.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
        for (int x = r.x0; x < r.x1; ++x)
          if (((x + y) / kStripe) % 2 == 0) std::memcpy(row + static_cast<std::size_t>(x) * 4, stripe, 4);
      }
  }
  auto* renderer = blinkOverlay->getComponent<MeshRenderer>();
  if (!renderer) return false;
  auto tex = std::make_shared<Texture>(w, h, std::move(marks));
  tex->name = "blink hint";
  renderer->material->setMainTexture(std::move(tex));
  startRoutine(blinkRegions(kBlinkSeconds));
  return true;
}

Routine RegionsManager::blinkRegions(float seconds) {
  blinking_ = true;
  auto* renderer = blinkOverlay->getComponent<MeshRenderer>();
  // One tint throughout, the layer shown and hidden: the software renderer keeps a resampled
  // copy of a layer drawn alike frame after frame, where a tint that changed every frame would
  // make it resample the whole picture every frame.
  renderer->material->color = blinkTint;
  for (float t = 0; t < seconds && !pictureRated(); t += engine().time().deltaTime) {
    // On for the first 60 % of each blink, kBlinkRate blinks a second.
    const float phase = t * kBlinkRate - std::floor(t * kBlinkRate);
    blinkOverlay->setActive(phase < 0.6f);
    co_await nextFrame();
  }
  blinkOverlay->setActive(false);
  // 4 MiB that no one shows: let it go.
  renderer->material->setMainTexture(nullptr);
  blinking_ = false;
}

bool RegionsManager::numberHint() {
  if (numbersShown_ || !hintLabels) return false;
  // The colour row as it stands: a button the player made their own is named by what it paints now.
  std::vector<Color32> buttons;
  if (regionButtonsContent)
    for (Transform* b : regionButtonsContent->gameObject().transform().children())
      if (auto* image = b->gameObject().getComponent<UiImage>()) buttons.push_back(Color32::fromColor(image->color));
  const RegionReference& want = mPaintInstance->regionReference(true);
  for (std::uint32_t label = 1; label <= static_cast<std::uint32_t>(want.count()); ++label)
    if (want.region(label).testedPixels > 0) makeRegionLabel(label, buttons);
  if (regionLabels_.empty()) return false;
  placeRegionLabels();
  startRoutine(showRegionNumbers(kNumberSeconds));
  return true;
}

void RegionsManager::makeRegionLabel(std::uint32_t label, const std::vector<Color32>& buttons) {
  const Color32 colour = mPaintInstance->regionReference().region(label).colour;
  int closest = -1;
  float best = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (const float d = colourDistance(buttons[i], colour); d < best) {
      best = d;
      closest = static_cast<int>(i);
    }
  Engine& e = engine();
  const float s = hintLabelSize;
  // A white badge with an ink ring, so that it reads on paper and on paint of any colour.
  GameObject& ring = ui::makeImage(e, *hintLabels, {.name = "RegionLabel" + std::to_string(label), .sprite = "circle",
                                                    .color = ui::colors::kInk, .raycastTarget = false,
                                                    .anchor = ui::Anchor::BottomLeft, .size = {s, s}});
  GameObject& badge = ui::makeImage(e, ring, {.name = "Badge", .sprite = "circle", .raycastTarget = false,
                                              .anchor = ui::Anchor::Center, .size = {s - 8, s - 8}});
  if (closest >= 0 && best <= kCloseColour) {
    ui::makeText(e, badge, {.name = "RegionNumber", .text = std::to_string(closest + 1), .fontSize = s * 0.62f,
                            .color = ui::colors::kInk, .bold = true, .wrap = false, .anchor = ui::Anchor::Stretch, .size = {0, 0}});
  } else {
    // No button paints it: a swatch of the colour to mix, ringed so that white shows too.
    GameObject& edge = ui::makeImage(e, badge, {.name = "SwatchRing", .sprite = "circle", .color = ui::colors::kInk,
                                                .raycastTarget = false, .anchor = ui::Anchor::Center, .size = {s - 22, s - 22}});
    ui::makeImage(e, edge, {.name = "RegionSwatch", .sprite = "circle", .color = colour.toColor(), .raycastTarget = false,
                            .anchor = ui::Anchor::Center, .size = {s - 28, s - 28}});
  }
  regionLabels_.push_back({&ring, label});
}

void RegionsManager::placeRegionLabels() {
  Camera* cam = Camera::main(engine());
  if (!cam) return;
  const RegionReference& want = mPaintInstance->regionReference();
  for (auto& [go, label] : regionLabels_) {
    const RegionReference::Region& r = want.region(label);
    const Vec3 screen = cam->worldToScreenPoint(mPaintInstance->texelToWorld(r.centreX, r.centreY));
    // UI objects have their world position in screen pixels.
    go->transform().setPosition({screen.x, screen.y, 0});
  }
}

Routine RegionsManager::showRegionNumbers(float seconds) {
  numbersShown_ = true;
  for (float t = 0; t < seconds && !pictureRated(); t += engine().time().deltaTime) {
    placeRegionLabels();
    co_await nextFrame();
  }
  for (auto& entry : regionLabels_) engine().destroy(*entry.first);
  regionLabels_.clear();
  numbersShown_ = false;
}

}  // namespace hb
