// The entry scene: build index 0, before "Main" (index 1), so that its start button leads to
// the menu. Positions are reference pixels of the 1080 x 1920 portrait layout.
#include "scenes/EntryScene.h"

#include "effects/AdaptingEventSystemDragThreshold.h"
#include "effects/BackGroundEffect.h"
#include "menu/EntryScenes.h"
#include "platform/ui/Builders.h"
#include "scenes/PersistentObjects.h"

namespace hb {

using namespace platform;
using ui::Anchor;
namespace colors = ui::colors;

// Builds the whole screen in one pass. The controller components come before the buttons, because
// the click handlers need their pointers, and the loader gets its references last, when the
// objects it points to exist. Canvas children are drawn in the order they are made, so the
// background comes first and the toast last.
void buildEntryScene(Engine& engine, const EntrySceneDesc& d) {
  AdaptingEventSystemDragThreshold::attach(ui::makeEventSystem(engine), d.referenceDPI, d.referencePixelDrag);

  GameObject& canvas = ui::makeCanvas(engine, {.name = "Canvas"});
  ui::makeImage(engine, canvas, {.name = "Background", .sprite = "menu_background", .raycastTarget = false,
                                 .anchor = Anchor::Stretch, .size = {0, 0}});
  GameObject& gradient = ui::makeGradient(engine, canvas, {.name = "BackgroundGradient"});
  // The tint lets the menu art through: at 0.35 opacity the gradient colours the background
  // without hiding it.
  gradient.getComponent<UiImage>()->color = {1, 1, 1, 0.35f};
  gradient.addComponent<BackGroundEffect>();

  // One object carries the three controllers of this screen: the video reward, the start button's
  // flow and the named scene change.
  GameObject& controller = engine.createObject("sceneloader");
  auto& loader = controller.addComponent<sceneloader>();
  auto& flow = controller.addComponent<uihandler>();
  auto& levels = controller.addComponent<LevelLoader>();

  ui::makeImage(engine, canvas, {.name = "Title", .sprite = "title", .preserveAspect = true, .raycastTarget = false,
                                 .anchor = Anchor::Top, .pivot = {0.5f, 1}, .anchoredPosition = {0, -160},
                                 .size = {860, 230}});
  ui::makeImage(engine, canvas, {.name = "GameIcon", .sprite = "game_icon", .preserveAspect = true,
                                                    .raycastTarget = false, .anchoredPosition = {0, 300},
                                                    .size = {460, 460}});

  // The reward card: the amount and the video button.
  GameObject& card = ui::makeImage(engine, canvas, {.name = "RewardCard", .sprite = "panel", .color = {1, 1, 1, 0.94f},
                                                    .anchoredPosition = {0, -180}, .size = {860, 380}});
  // The label's box runs from 40 to 110 below the card's top edge, and the amount's box starts at
  // exactly 110. A taller label needs the amount moved down by the same distance.
  ui::makeText(engine, card, {.name = "AmountLabel", .text = d.amountLabel, .fontSize = 48, .color = colors::kInk,
                              .anchor = Anchor::Top, .pivot = {0.5f, 1}, .anchoredPosition = {0, -40},
                              .size = {700, 70}});
  // The text doubles as the counter's starting value, so the description must supply a plain
  // decimal integer here, not a formatted or translated one.
  GameObject& amount = ui::makeText(engine, card, {.name = "amount", .text = d.initialAmount, .fontSize = 96,
                                                   .color = colors::kGrape, .bold = true, .anchor = Anchor::Top,
                                                   .pivot = {0.5f, 1}, .anchoredPosition = {0, -110},
                                                   .size = {600, 120}});
  // The handler runs long after this function has returned, so it keeps a copy of the pointer. The
  // component must therefore live as long as the button can be pressed; the same holds for the two
  // buttons below.
  sceneloader* l = &loader;
  GameObject& videoBtn = ui::makeButton(engine, card, {.name = "videoBtn", .sprite = "button", .color = colors::kSky,
                                                       .label = d.videoLabel, .labelSize = 44, .anchor = Anchor::Bottom,
                                                       .pivot = {0.5f, 0}, .anchoredPosition = {0, 36},
                                                       .size = {520, 120}, .onClick = {[l] { l->videoAd(); }}});

  uihandler* f = &flow;
  ui::makeButton(engine, canvas, {.name = "PlayButton", .sprite = "button", .color = colors::kMint, .label = d.playLabel,
                                  .labelSize = 72, .anchor = Anchor::Bottom, .pivot = {0.5f, 0},
                                  .anchoredPosition = {0, 380}, .size = {560, 170}, .onClick = {[f] { f->onStartClick(); }}});
  LevelLoader* lv = &levels;
  // The description may be a temporary, as it is with the default argument, so the handler takes
  // its own copy of the scene name and never refers back to d.
  const std::string menuScene = d.menuScene;
  ui::makeButton(engine, canvas, {.name = "PicturesButton", .sprite = "button", .color = colors::kSun,
                                  .label = d.menuLabel, .labelSize = 52, .anchor = Anchor::Bottom, .pivot = {0.5f, 0},
                                  .anchoredPosition = {0, 200}, .size = {420, 130},
                                  .onClick = {[lv, menuScene] { lv->LoadLevel(menuScene); }}});

  // The toast sits below the buttons, where it hides nothing the player may want to tap.
  GameObject& toast = ui::makeImage(engine, canvas, {.name = "Toast", .sprite = "circle", .border = ui::kPillBorder,
                                                     .color = {0.20f, 0.17f, 0.33f, 0.88f}, .raycastTarget = false,
                                                     .anchor = Anchor::Bottom, .pivot = {0.5f, 0},
                                                     .anchoredPosition = {0, 40}, .size = {860, 130}, .active = false});
  // On a stretched element the size is added to the parent's: -60 leaves 30 free at each side, 800
  // of the pill's 860 for the text.
  ui::makeText(engine, toast, {.name = "ToastText", .fontSize = 46, .color = colors::kWhite, .bold = true,
                               .anchor = Anchor::Stretch, .size = {-60, 0}});

  // The template ignores the parent it is given; the mediation object is made by its own builder
  // from the engine alone.
  loader.mediationTemplate = [](Engine& e, Transform*) -> GameObject& { return makeMediationObject(e); };
  // The toast is handed over inactive, so it stays hidden until it is switched on.
  loader.Toast = &toast;
  loader.amount = amount.getComponent<Text>();
  loader.videoBtn = videoBtn.getComponent<Button>();
}

}  // namespace hb
