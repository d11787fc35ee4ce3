/*
 * Builds the painting screen in code: the camera and picture, the HUD, the bottom area with the
 * colour row and mixer, and the panels, from the values in PainterSceneDesc. buildPainterScene
 * loads the palette and builds the world first, because that yields the RegionsManager which the
 * later builders fill with pointers to the widgets they make. Button callbacks capture that
 * manager by reference, so presses flow from the UI into it and it has to outlive the buttons.
 * Creation order within the canvas is also drawing order, so the builder calls cannot be freely
 * reordered. preparePainterScene prefetches the two images of the region currently set in
 * GameConfig.
 */
#include "scenes/PainterScene.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "camera/CameraPan.h"
#include "effects/AdaptingEventSystemDragThreshold.h"
#include "effects/ShineEffect.h"
#include "mixer/ColorMixer.h"
#include "mixer/PointerTest.h"
#include "paint/MobilePaint.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/storage/Resources.h"
#include "platform/text/Translations.h"
#include "platform/ui/Builders.h"
#include "puzzle/RegionsManager.h"
#include "scenes/PersistentObjects.h"
#include "share/Share.h"
#include "state/GameConfig.h"

namespace hb {

namespace {

using namespace platform;
using ui::Anchor;
namespace colors = ui::colors;

// The centre of a box, as the anchored position of a centre-pivoted object anchored at its
// parent's top-left corner.
constexpr Vec2 centreOf(const LayoutBox& b) { return {b.x + b.w * 0.5f, -(b.y + b.h * 0.5f)}; }
// Used together with centreOf: a LayoutBox starts at its top-left corner with y growing downwards.
// {100, 40, 700, 90} gives the size {700, 90} and the centre {450, -85}.
constexpr Vec2 sizeOf(const LayoutBox& b) { return {b.w, b.h}; }

// A square quad of side `side` facing the camera, in the object's own space.
std::shared_ptr<Mesh> quad(float side, float z) {
  auto mesh = std::make_shared<Mesh>();
  const float h = side * 0.5f;
  // Corners run bottom left, top left, top right, bottom right, and the uv list below follows the
  // same order. Changing one list without the other would flip or turn a texture drawn on the
  // quad.
  mesh->vertices = {{-h, -h, z}, {-h, h, z}, {h, h, z}, {h, -h, z}};
  mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  // Both triangles wind the same way and share the diagonal 0-2, so the normals computed from them
  // next agree. Reversing one would turn half of the quad away.
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  mesh->recalculateNormals();
  return mesh;
}

// The reference colouring shrunk by a whole factor (a box average) for the small preview: a
// 1024 x 1024 texture drawn 240 px wide costs the renderer its own 4 MiB copy and a slow
// sampling walk every frame. Sizes that do not divide evenly keep the texture as it is.
std::shared_ptr<Texture> previewOf(std::shared_ptr<Texture> full, int side) {
  // A null texture comes back as null, so callers may pass one. The side <= 0 test stands before
  // the remainder and so also prevents a division by zero. With side 256 a 1024 square is shrunk
  // by 4; with side 300 it comes back unshrunk, as does one that is not square or is already small
  // enough.
  if (!full || side <= 0 || full->width() != full->height() || full->width() <= side || full->width() % side != 0) return full;
  const int f = full->width() / side, w = full->width();
  const auto src = full->data();
  // Four bytes per pixel. The casts come before the multiplications so that the products are
  // formed in size_t and not in int.
  std::vector<std::uint8_t> out(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      for (int c = 0; c < 4; ++c) {
        // Sums one channel over an f x f block of the source. With f = 4 that is 16 samples and at
        // most 4080, far within an int. Alpha is averaged like the colours, without weighting them
        // by it.
        int sum = 0;
        for (int dy = 0; dy < f; ++dy)
          for (int dx = 0; dx < f; ++dx)
            sum += src[(static_cast<std::size_t>(y * f + dy) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x * f + dx)) * 4 +
                       static_cast<std::size_t>(c)];
        // The integer division rounds down: a block summing to 4079 over 16 samples becomes 254,
        // not 255.
        out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(side) + static_cast<std::size_t>(x)) * 4 + static_cast<std::size_t>(c)] =
            static_cast<std::uint8_t>(sum / (f * f));
      }
  // The small copy is a new texture and the full one is left untouched, since others may share it.
  auto preview = std::make_shared<Texture>(side, side, std::move(out));
  preview->name = full->name + " (preview)";
  return preview;
}

// The order of buttons is the order of the colour row, and the "Original" button finds a colour
// again by that index. The droppers run from left to right.
struct Palette {
  std::vector<Color> buttons, droppers;
};

// The colours of the colour row and the droppers; the built-in ones when the file is missing
// or damaged (one log line).
Palette loadPalette(Engine& engine, const PainterSceneDesc& desc) {
  // Starting from the built-in colours means that each early return below already holds a usable
  // palette. Without a Resources service it returns them without a log line.
  Palette p{desc.fallbackButtons, desc.fallbackDroppers};
  auto* res = engine.services().get<Resources>();
  if (!res) return p;
  auto bytes = res->loadFile(desc.paletteAsset);
  if (!bytes.ok()) {
    engine.log().warning("Painter: " + desc.paletteAsset + " unreadable (" + bytes.error() + "); built-in colours used");
    return p;
  }
  // Fills one list completely or not at all. Colours gather in a local vector and replace the old
  // list at the end, so an entry that is not an array of at least three items leaves the fallback
  // whole instead of half overwritten.
  auto read = [](const nlohmann::json& list, std::vector<Color>& out) {
    std::vector<Color> got;
    for (const auto& c : list) {
      if (!c.is_array() || c.size() < 3) return;
      // Maps 0..255 to 0..1 after clamping: [255, 128, 300] gives 1, about 0.502 and 1. An item
      // that is not a number makes get throw, which leads to the catch below.
      auto ch = [&](int i) { return static_cast<float>(std::clamp(c[static_cast<std::size_t>(i)].get<double>(), 0.0, 255.0) / 255.0); };
      got.push_back({ch(0), ch(1), ch(2), 1});
    }
    // An empty list in the file counts as absent, because a row without colours would leave the
    // player nothing to choose.
    if (!got.empty()) out = std::move(got);
  };
  try {
    const auto json = nlohmann::json::parse(bytes.value().begin(), bytes.value().end());
    // A missing key leaves its own list at the fallback while the other is still read. A document
    // that is valid JSON but not an object contains neither key, so both fallbacks stay.
    if (json.contains("buttons")) read(json["buttons"], p.buttons);
    if (json.contains("droppers")) read(json["droppers"], p.droppers);
  } catch (const std::exception& e) {
    engine.log().warning("Painter: " + desc.paletteAsset + " is not valid (" + e.what() + "); built-in colours used");
    // Both lists are reset, because the buttons may already have been replaced when the droppers
    // threw. Otherwise the palette would mix colours of the file with built-in ones, against what
    // the log line says.
    p = {desc.fallbackButtons, desc.fallbackDroppers};
  }
  // Longer lists lose their tail here and shorter ones are not padded, so the builders loop over
  // the actual size instead of a fixed count.
  if (p.buttons.size() > 8) p.buttons.resize(8);
  if (p.droppers.size() > 6) p.droppers.resize(6);
  return p;
}

// Panels that slide in over the screen: a full-screen dimming root (it also keeps presses
// from reaching what is under it) carrying a card.
GameObject& slidingPanel(Engine& e, GameObject& parent, const std::string& name, float hiddenOffset) {
  // A flat colour (no sprite): one untextured quad, however large.
  return ui::makeImage(e, parent, {.name = name, .color = colors::kShade, .anchor = Anchor::Stretch,
                                   .anchoredPosition = {0, -hiddenOffset}, .size = {0, 0}});
}

// Boxes are given on a 1080 x 1920 layout, so 540 and 960 turn the box's centre into an offset
// from the middle of the panel, with y upwards. {140, 560, 800, 800} gives {0, 0}; the same box
// with y = 660 gives {0, -100}.
GameObject& card(Engine& e, GameObject& parent, const std::string& name, const LayoutBox& box) {
  // Centred in the panel so that the card sits in the middle of the screen whatever its height.
  return ui::makeImage(e, parent, {.name = name, .sprite = "panel", .color = colors::kCream, .anchor = Anchor::Center,
                                   .anchoredPosition = {box.x + box.w * 0.5f - 540, 960 - (box.y + box.h * 0.5f)},
                                   .size = sizeOf(box)});
}

// The screen's controls are laid out on the 1080-unit-wide reference: on a screen wider than 9:16
// (a tablet) they stay together in a column of that width down the middle, over bars and areas
// that run the whole width.
constexpr float kLayoutWidth = 1080;
GameObject& layoutColumn(Engine& e, GameObject& parent, const std::string& name) {
  // The anchors meet at x = 0.5 and span the full height, so the width is absolute while the
  // height of 0 means "as tall as the parent". Children anchored at the top left therefore count
  // from the column's left edge, not the screen's.
  return ui::makeNode(e, parent, {.name = name, .anchorMin = Vec2{0.5f, 0}, .anchorMax = Vec2{0.5f, 1}, .size = {kLayoutWidth, 0}});
}

// The icon image is the button's child 0. buildHud fetches it that way to let the brush icon
// change, so nothing may be inserted before it.
GameObject& roundButton(Engine& e, GameObject& parent, const std::string& name, const LayoutBox& box, const std::string& icon,
                        Color color, std::function<void()> onClick) {
  return ui::makeButton(e, parent, {.name = name, .sprite = "button_round", .color = color, .icon = icon,
                                    .iconScale = 0.55f, .anchor = Anchor::TopLeft, .anchoredPosition = centreOf(box),
                                    .size = sizeOf(box), .onClick = {std::move(onClick)}});
}

// The label is the button's child 0, which videoButton relies on when it moves the text aside.
GameObject& labelButton(Engine& e, GameObject& parent, const std::string& name, const LayoutBox& box, const std::string& label,
                        Color color, std::function<void()> onClick, float labelSize = 52) {
  return ui::makeButton(e, parent, {.name = name, .sprite = "button", .color = color, .label = label, .labelSize = labelSize,
                                    .anchor = Anchor::TopLeft, .anchoredPosition = centreOf(box), .size = sizeOf(box),
                                    .onClick = {std::move(onClick)}});
}

// A label button that offers a video: the video icon at its left, the label beside it.
GameObject& videoButton(Engine& e, GameObject& parent, const std::string& name, const LayoutBox& box, const std::string& label,
                        std::function<void()> onClick) {
  GameObject& b = labelButton(e, parent, name, box, label, colors::kMint, std::move(onClick), 50);
  const float icon = box.h * 0.5f;
  // The label stretches with the button, so its size is a difference from the button's. For a box
  // 120 high the icon is 60: the label shifts right by 38 and narrows by 100, so it starts 88 from
  // the left, just where the icon ends, and stops 12 short of the right edge.
  if (GameObject* t = b.child(0)) {
    auto* rt = t->getComponent<RectTransform>();
    rt->setAnchoredPosition({icon * 0.5f + 8, 0});
    rt->setSizeDelta({-(icon + 40), 0});
  }
  // Added after the label so that the label stays child 0. Its left edge lies at 28 whatever the
  // icon's size, and the label's shift above counts on that margin.
  ui::makeImage(e, b, {.name = "Icon", .sprite = "icon_video", .preserveAspect = true, .raycastTarget = false,
                       .anchor = Anchor::Left, .anchoredPosition = {28 + icon * 0.5f, 2}, .size = {icon, icon}});
  return b;
}

GameObject& text(Engine& e, GameObject& parent, const std::string& name, const LayoutBox& box, const std::string& s,
                 float size, Color color = colors::kInk, bool bold = true) {
  return ui::makeText(e, parent, {.name = name, .text = s, .fontSize = size, .color = color, .bold = bold,
                                  .anchor = Anchor::TopLeft, .anchoredPosition = centreOf(box), .size = sizeOf(box)});
}

// The world: main camera with the gestures, the picture on its paper with the paint surface,
// the controller and sharing, and the camera of the finished-picture view.
RegionsManager& buildWorld(Engine& e, const PainterSceneDesc& d) {
  const PainterWorldDesc& w = d.world;
  GameObject& camGo = e.createObject(w.cameraName);
  camGo.tag = "MainCamera";
  camGo.transform().localPosition = w.cameraPosition;
  auto& cam = camGo.addComponent<Camera>();
  cam.orthographicSize = w.cameraSize;
  cam.minViewAspect = w.narrowestView;
  cam.backgroundColor = w.background;
  auto& pan = camGo.addComponent<CameraPan>();

  GameObject& picture = e.createObject(w.pictureName);
  picture.layer = w.pictureLayer;
  // The pan is given the picture's transform, so the paper, the shadow, the hint overlay and the
  // second camera, being its children, move along with it.
  pan.Container = &picture.transform();
  picture.addComponent<MeshFilter>();
  picture.addComponent<MeshRenderer>();
  auto& paint = picture.addComponent<MobilePaint>();
  // Turns the layer's number into a bit mask: layer 8 becomes 256. The number has to lie in 0..31,
  // since a larger shift of a 32-bit value is undefined.
  paint.paintLayerMask = 1u << w.pictureLayer;
  paint.brushSize = d.paint.brushSize;
  paint.pointerOffset = d.paint.pointerOffset;
  paint.doneLimit = d.paint.doneLimit;
  // The cast keeps the low eight bits, so the setting has to lie in 0..255; 256 would turn into 0.
  paint.differenceThreshold = static_cast<std::uint8_t>(d.paint.differenceThreshold);
  auto& manager = picture.addComponent<RegionsManager>();
  // A plain pointer without ownership. Both components sit on the picture object, which is also
  // how buildPainterScene gets from the manager back to the paint surface.
  paint.instance = &manager;
  picture.addComponent<Share>();

  // The picture quad (built by the paint surface) has side = camera size at z = near + 0.1;
  // paper and shadow sit at the same distance and draw before it by their sorting order.
  const float z = cam.nearClipPlane + 0.1f;
  // Flat colour, no texture: the software renderer fills an untextured quad at about twice the
  // speed of a textured one, and these two cover a quarter of the screen every frame.
  auto layer = [&](const std::string& name, Vec2 offset, Color color, int order) {
    GameObject& go = e.createObject(name, &picture.transform());
    go.layer = w.pictureLayer;
    go.transform().localPosition = {offset.x, offset.y, 0};
    // The border is added on both sides: a camera size of 10 with a border of 0.5 gives a sheet 11
    // wide around a picture of 10.
    go.addComponent<MeshFilter>().sharedMesh = quad(w.cameraSize + 2 * w.paperBorder, z);
    auto& r = go.addComponent<MeshRenderer>();
    r.material->color = color;
    r.sortingOrder = order;
  };
  layer("PaperShadow", w.shadowOffset, w.shadowColor, -2);
  layer("Paper", {0, 0}, w.paperColor, -1);
  GameObject& blink = e.createObject("blinkOverlay", &picture.transform());
  // The finished-picture camera below draws the picture's layer alone, so hints stay out of that
  // view as long as the two layer numbers differ.
  blink.layer = w.hintLayer;
  blink.addComponent<MeshFilter>().sharedMesh = quad(w.cameraSize, z);
  // Order 1 lifts the hint over the picture. It lies at the same depth, so the sorting order has
  // to settle which is on top.
  blink.addComponent<MeshRenderer>().sortingOrder = 1;
  blink.setActive(false);
  manager.blinkOverlay = &blink;

  // A child of the picture, so the finished-picture view frames the picture wherever the
  // player has panned it.
  GameObject& renderGo = e.createObject(w.renderCameraName, &picture.transform());
  // Zero x and y centre the view on the picture. Taking over the main camera's z keeps the same
  // distance to the quads, which lie just 0.1 beyond the near plane and would be clipped if this
  // camera moved closer.
  renderGo.transform().localPosition = {0, 0, w.cameraPosition.z};
  auto& renderCam = renderGo.addComponent<Camera>();
  // The orthographic size is half the height seen. A camera size of 10 and a border of 0.5 give
  // 5.5, a view 11 high, which is exactly the height of the paper.
  renderCam.orthographicSize = w.cameraSize * 0.5f + w.paperBorder;
  renderCam.backgroundColor = w.renderBackground;
  renderCam.cullingMask = 1u << w.pictureLayer;
  // Off from the start, so that the main camera alone draws the game; the controller receives this
  // one through manager.render.
  renderCam.enabled = false;
  manager.render = &renderCam;
  return manager;
}

void buildHud(Engine& e, GameObject& canvas, RegionsManager& m, MobilePaint& paint, const PainterSceneDesc& d) {
  const PainterHudDesc& h = d.hud;
  GameObject& hud = ui::makeNode(e, canvas, {.name = "HUD", .anchor = Anchor::Stretch, .size = {0, 0}});

  ui::makeImage(e, hud, {.name = "TopBar", .color = h.barColor, .anchor = Anchor::StretchTop,
                         .pivot = {0.5f, 1}, .anchoredPosition = {0, 0}, .size = {0, h.topBar.h}});
  GameObject& column = layoutColumn(e, hud, "HudColumn");
  roundButton(e, column, "BackButton", h.backButton, "icon_back", colors::kCoral, [&m] { m.onBackClick(); });

  GameObject& frame = ui::makeImage(e, column, {.name = "TimerFrame", .sprite = "circle", .border = ui::kPillBorder,
                                                .color = h.timerFrameColor, .raycastTarget = false, .anchor = Anchor::TopLeft,
                                                .anchoredPosition = centreOf(h.timerFrame), .size = sizeOf(h.timerFrame)});
  // Track and text both start at 60, so the clock looks full before the controller first writes to
  // it. The slider is a display: interactable is false, so the player cannot drag the time.
  GameObject& slider = ui::makeSlider(e, frame, {.name = "TimerSlider", .backgroundColor = h.timerTrackColor,
                                                 .fillColor = colors::kMint, .anchor = Anchor::TopLeft,
                                                 .anchoredPosition = centreOf(h.timerSlider), .size = sizeOf(h.timerSlider),
                                                 .minValue = 0, .maxValue = 60, .value = 60, .interactable = false});
  m.TimerSlider = slider.getComponent<Slider>();
  m.TimeText = text(e, frame, "TimeText", h.timeText, "60", h.timeTextSize).getComponent<Text>();

  // A flat pill with ink on it, like the clock's own frame: a note of what a video buys, not a
  // button (it takes no presses).
  GameObject& bonus = ui::makeImage(e, column, {.name = "TimeBonus", .sprite = "circle", .border = ui::kPillBorder,
                                                .color = h.timeBonusColor, .raycastTarget = false, .anchor = Anchor::TopLeft,
                                                .anchoredPosition = centreOf(h.timeBonus), .size = sizeOf(h.timeBonus)});
  ui::makeImage(e, bonus, {.name = "Icon", .sprite = "icon_video", .color = colors::kInk, .preserveAspect = true,
                           .raycastTarget = false, .anchor = Anchor::Left, .anchoredPosition = {38, 0}, .size = {46, 46}});
  text(e, bonus, "Label", {66, 4, 84, 76}, h.timeBonusLabel, 34, colors::kInk);
  m.TimeBonus = &bonus;
  roundButton(e, column, "HelpButton", h.helpButton, "icon_help", colors::kGrape, [&m] { m.showTutorial(); });

  // The reference colouring, for the player to copy.
  GameObject& goalFrame = ui::makeImage(e, column, {.name = "ColorImageFrame", .sprite = "panel", .anchor = Anchor::TopLeft,
                                                    .anchoredPosition = centreOf(h.colorImageFrame), .size = sizeOf(h.colorImageFrame)});
  // Taken from the frame's width alone and used for both sides, so the image stays square. A frame
  // 260 wide with an inset of 10 leaves 240.
  const float inner = h.colorImageFrame.w - 2 * h.colorImageInset;
  GameObject& goal = ui::makeRawImage(e, goalFrame, {.name = "ColorImage", .anchor = Anchor::Center, .size = {inner, inner}});
  auto* goalImage = goal.getComponent<RawImage>();
  const int previewSide = static_cast<int>(h.colorImagePreviewSide);
  // Captures the image pointer and the side by value, because this function has returned by the
  // time the paint surface calls it. A null texture passes through previewOf unchanged and empties
  // the image.
  paint.ColorImage = [goalImage, previewSide](std::shared_ptr<Texture> t) { goalImage->texture = previewOf(std::move(t), previewSide); };
  // The caption sits on its badge, centre on centre, and shrinks to the badge's width.
  constexpr float kBadgeW = 112, kBadgeH = 50, kBadgeCentreX = 62, kBadgeCentreY = 6;
  ui::makeImage(e, goalFrame, {.name = "GoalBadge", .sprite = "button", .color = colors::kSky, .raycastTarget = false,
                               .anchor = Anchor::BottomLeft, .anchoredPosition = {kBadgeCentreX, kBadgeCentreY},
                               .size = {kBadgeW, kBadgeH}});
  // The badge counts from the bottom of the frame upwards, this box from the top downwards. In a
  // frame 260 high the caption starts at x = 12, y = 229 and is 100 x 50, so its centre lies at x
  // = 62, 6 above the bottom edge, like the badge's.
  text(e, goalFrame, "GoalCaption",
       {kBadgeCentreX - kBadgeW / 2 + 6, h.colorImageFrame.h - kBadgeCentreY - kBadgeH / 2, kBadgeW - 12, kBadgeH},
       h.colorImageCaption, 30, colors::kWhite);

  // k picks the box, icon and colour and is also the number given to onHintClick, so these arrays
  // share one order. The callback copies k, as the loop variable is gone when the button is
  // pressed.
  for (int k = 0; k < 3; ++k) {
    GameObject& b = roundButton(e, column, "HintButton" + std::to_string(k), h.hintButtons[static_cast<std::size_t>(k)],
                                h.hintIcons[static_cast<std::size_t>(k)], h.hintColors[static_cast<std::size_t>(k)],
                                [&m, k] { m.onHintClick(k); });
    GameObject& badge = ui::makeImage(e, b, {.name = "CountBadge", .sprite = "circle", .color = colors::kWhite, .raycastTarget = false,
                                             .anchor = Anchor::TopRight, .anchoredPosition = {-6, -6}, .size = {h.hintBadge, h.hintBadge}});
    GameObject& count = ui::makeText(e, badge, {.name = "userHints" + std::to_string(k), .text = "9", .fontSize = 32,
                                                .color = colors::kInk, .bold = true, .anchor = Anchor::Stretch, .size = {0, 0}});
    // Pushed in loop order, so userHints[k] is the count on the button that calls onHintClick(k).
    // Another entry added before the loop would shift that match.
    m.userHints.push_back(count.getComponent<Text>());
  }
  GameObject& undo = roundButton(e, column, "UndoButton", h.undoButton, "icon_undo", colors::kCoral, [&m] { m.onUndoClick(); });
  m.undoButton = undo.getComponent<Button>();
  m.undoButton->interactable = false;  // nothing painted yet
  roundButton(e, column, "ResetViewButton", h.resetViewButton, "icon_reset_view", colors::kSky, [&m] { m.resetCamera(); });
  GameObject& brushButton =
      roundButton(e, column, "BrushButton", h.brushButton, h.brushIcons[0], colors::kMint, [&m] { m.selectBrushMode(); });
  // Child 0 is the button's icon. The controller gets the image and the list of icons together;
  // the button starts with entry 0, so that entry should picture the mode the game starts in.
  m.brush = brushButton.child(0)->getComponent<UiImage>();
  m.brushes = h.brushIcons;

  GameObject& result = labelButton(e, column, "ResultButton", h.resultButton, h.resultLabel, colors::kCoral, [&m] { m.DonePaint(); }, 56);
  // Starts hidden and is handed to the paint surface, not to the controller, although a press runs
  // the controller's DonePaint.
  result.setActive(false);
  paint.resultButton = &result;

  // Four ticks around the paint point leave the point itself, and the paint landing there, in view.
  GameObject& pointer = ui::makeNode(e, hud, {.name = "pointer", .anchor = Anchor::BottomLeft, .size = {h.pointerSize, h.pointerSize}});
  // The outer ends of the ticks lie on the edge of the pointer's square. For a size of 100 a tick
  // is 32 long and its centre 34 from the middle, so it covers 18 to 50 and leaves a free circle
  // of radius 18.
  const float tick = h.pointerSize * 0.32f, thick = 9, reach = h.pointerSize * 0.5f - tick * 0.5f;
  const std::array<Vec2, 4> dirs{{{0, 1}, {0, -1}, {-1, 0}, {1, 0}}};
  for (std::size_t i = 0; i < dirs.size(); ++i) {
    // The ticks above and below have x = 0 and stand upright; the other two lie flat.
    const Vec2 size = dirs[i].x == 0 ? Vec2{thick, tick} : Vec2{tick, thick};
    // Six units larger in both directions, which shows as a rim of 3 around the tick. It has to be
    // created before the tick or it would cover it; the rim keeps the mark visible on dark paint.
    GameObject& outline = ui::makeImage(e, pointer, {.name = "TickOutline" + std::to_string(i), .color = colors::kWhite,
                                                     .raycastTarget = false, .anchor = Anchor::Center,
                                                     .anchoredPosition = {dirs[i].x * reach, dirs[i].y * reach},
                                                     .size = {size.x + 6, size.y + 6}});
    (void)outline;
    ui::makeImage(e, pointer, {.name = "Tick" + std::to_string(i), .color = colors::kInk, .raycastTarget = false,
                               .anchor = Anchor::Center, .anchoredPosition = {dirs[i].x * reach, dirs[i].y * reach}, .size = size});
  }
  // The pointer hangs in the full-screen HUD and not in the centred column, so its position counts
  // from the screen's bottom-left corner on wide screens too.
  paint.pointer = &pointer.transform();
}

void buildBottom(Engine& e, GameObject& canvas, RegionsManager& m, const PainterSceneDesc& d, const Palette& palette) {
  const PainterBottomDesc& b = d.bottom;
  GameObject& area = ui::makeImage(e, canvas, {.name = "BottomArea", .color = b.areaColor,
                                               .anchor = Anchor::StretchBottom, .pivot = {0.5f, 0},
                                               .anchoredPosition = {0, 0}, .size = {0, b.areaHeight}});

  // The row's frame stands at anchored position (0, 0), where the controller's start puts it.
  GameObject& rowFrame = ui::makeNode(e, area, {.name = "ColorRowFrame", .anchor = Anchor::Top, .pivot = {0.5f, 1},
                                                .anchoredPosition = {0, 0},
                                                .size = {kLayoutWidth, b.colorRow.y * 2 + b.colorRow.h}});
  ui::makeImage(e, rowFrame, {.name = "ColorRow", .sprite = "button", .color = {0.93f, 0.93f, 1.0f, 1}, .raycastTarget = false,
                              .anchor = Anchor::TopLeft, .anchoredPosition = centreOf(b.colorRow), .size = sizeOf(b.colorRow)});
  // The colour buttons get a node of their own beside the pill image, so that child i is palette
  // colour i. Any other child placed among them would shift the index by which "Original" looks up
  // a colour.
  GameObject& row = ui::makeNode(e, rowFrame, {.name = "regionButtonsContent", .anchor = Anchor::TopLeft,
                                               .anchoredPosition = centreOf(b.colorRow), .size = sizeOf(b.colorRow)});
  auto& layout = row.addComponent<HorizontalLayoutGroup>();
  layout.spacing = b.colorButtonSpacing;
  layout.alignment = RowAlignment::Middle;
  for (std::size_t i = 0; i < palette.buttons.size(); ++i) {
    // No position is given because the layout group places the buttons. All of them run the same
    // SetColor without an argument, so the slot is not part of the callback.
    ui::makeButton(e, row, {.name = "ColorButton" + std::to_string(i), .sprite = "circle", .color = palette.buttons[i],
                            .size = {b.colorButtonSize, b.colorButtonSize}, .onClick = {[&m] { m.SetColor(); }}});
  }
  m.regionButtonsContent = row.getComponent<RectTransform>();

  // Two strips of equal height lie at the foot of the area: this empty node, which hands the
  // controller a rectangle, and the faintly dark adBase below, which is the visible one. Change
  // their heights together.
  GameObject& banner = ui::makeNode(e, area, {.name = "bannerSpace", .anchor = Anchor::StretchBottom, .pivot = {0.5f, 0},
                                              .size = {0, b.banner.h}});
  m.bannerSpace = banner.getComponent<RectTransform>();
  GameObject& adBase = ui::makeImage(e, area, {.name = "adBase", .color = {0, 0, 0, 0.1f}, .raycastTarget = false,
                                               .anchor = Anchor::StretchBottom, .pivot = {0.5f, 0}, .size = {0, b.banner.h}});
  m.adBase = &adBase;

  // The mixer: the bowl, the mix in its opening (palette image, trigger, ColorMixer), the drop.
  GameObject& column = layoutColumn(e, area, "BottomColumn");
  ui::makeImage(e, column, {.name = "MixerBowl", .sprite = "mixer_bowl", .raycastTarget = false, .anchor = Anchor::TopLeft,
                            .anchoredPosition = centreOf(b.bowl), .size = sizeOf(b.bowl)});
  // The mix starts with alpha 0, so the bowl looks empty although the image is already in place.
  GameObject& mixer = ui::makeImage(e, column, {.name = "Mixer", .sprite = "mixer_palette", .color = {1, 1, 1, 0}, .raycastTarget = false,
                                                .anchor = Anchor::TopLeft, .anchoredPosition = centreOf(b.palette),
                                                .size = sizeOf(b.palette)});
  // A trigger reports overlaps without pushing anything away, so a dropper's tip can enter the mix
  // freely.
  mixer.addComponent<BoxCollider2D>().isTrigger = true;
  // A point and not a box, so it skips centreOf; its y is negated because the layout counts
  // downwards and anchored positions count upwards.
  GameObject& dropPos = ui::makeNode(e, column, {.name = "DropPosition", .anchor = Anchor::TopLeft,
                                                 .anchoredPosition = {b.dropPosition.x, -b.dropPosition.y}, .size = {10, 10}});
  GameObject& drop = ui::makeImage(e, column, {.name = "PaintDrop", .sprite = "drop", .raycastTarget = false, .anchor = Anchor::TopLeft,
                                               .anchoredPosition = centreOf(b.paintDrop), .size = sizeOf(b.paintDrop)});
  // The drop stays active but has no size, so it is invisible until something scales it up.
  drop.transform().localScale = {0, 0, 0};
  // The ColorMixer does not exist yet and itself needs a pointer to this button, so the button is
  // made first and its handler is added once the component is there.
  GameObject& clear = roundButton(e, column, "ClearButton", b.clearButton, "icon_clear", colors::kCoral, {});
  auto& colorMixer = mixer.addComponent<ColorMixer>();
  colorMixer.DropPosition = &dropPos.transform();
  colorMixer.PaintDrop = &drop;
  colorMixer.ClearButton = &clear;
  clear.getComponent<Button>()->onClick.push_back([&colorMixer] { colorMixer.ResetColorPellate(); });

  // Droppers, tips down: the body takes the presses, child 0 is the colour it drops, child 2 the
  // tip whose collider enters the mix.
  for (std::size_t i = 0; i < palette.droppers.size(); ++i) {
    // Left edge of dropper i. With a left of 60, a width of 120 and a spacing of 40, dropper 2
    // starts at 380 and its centre lies at 440.
    const float x = b.dropperLeft + static_cast<float>(i) * (b.dropperWidth + b.dropperSpacing);
    const float height = b.dropperBodyHeight + b.dropperTipHeight;
    GameObject& dropper = ui::makeImage(e, column, {.name = "Dropper" + std::to_string(i), .sprite = "dropper_body",
                                                    .anchor = Anchor::TopLeft,
                                                    .anchoredPosition = {x + b.dropperWidth * 0.5f, -(b.dropperTop + height * 0.5f)},
                                                    .size = {b.dropperWidth, height}});
    // The body is drawn at the top of the object's rectangle; the rectangle is the whole dropper.
    dropper.getComponent<UiImage>()->color = {1, 1, 1, 0};
    // Created before the body so that the body is drawn over the colour. Swapping the two would
    // change the picture as well as which child holds the colour.
    ui::makeImage(e, dropper, {.name = "Color", .sprite = "dropper_color", .color = palette.droppers[i], .raycastTarget = false,
                               .anchor = Anchor::Top, .pivot = {0.5f, 1}, .size = {b.dropperWidth, b.dropperBodyHeight}});
    ui::makeImage(e, dropper, {.name = "Body", .sprite = "dropper_body", .raycastTarget = false, .anchor = Anchor::Top,
                               .pivot = {0.5f, 1}, .size = {b.dropperWidth, b.dropperBodyHeight}});
    // Shows the same colour as the dropper's filling and is narrower than the body: 72 for a body
    // 120 wide. It is anchored at the bottom, right under the body, as the rectangle's height is
    // the sum of the two.
    GameObject& tip = ui::makeImage(e, dropper, {.name = "Tip", .sprite = "dropper_tip", .color = palette.droppers[i],
                                                 .raycastTarget = false, .anchor = Anchor::Bottom, .pivot = {0.5f, 0},
                                                 .size = {b.dropperWidth * 0.6f, b.dropperTipHeight}});
    // The collider sits on the tip alone, so a body passing over the bowl does not count as
    // dipping.
    tip.addComponent<BoxCollider2D>();
    dropper.addComponent<TouchSelectable>();
    dropper.addComponent<PointerTest>();
  }

  // Runs the same DonePaint as the HUD's ResultButton. This one goes to the controller, that one
  // to the paint surface, so hiding one leaves the other as it is.
  GameObject& done = labelButton(e, column, "DoneeButton", b.doneButton, b.doneLabel, colors::kMint, [&m] { m.DonePaint(); }, 50);
  m.DoneeButton = &done;
}

void buildColorSelection(Engine& e, GameObject& canvas, RegionsManager& m, const PainterSceneDesc& d, const Palette& palette) {
  const PainterPanelsDesc& p = d.panels;
  GameObject& panel = card(e, canvas, "colorSelectionPanel", p.colorCard);
  // Waits below the screen; the controller records this as its closed place.
  panel.getComponent<RectTransform>()->setAnchoredPosition(
      {p.colorCard.x + p.colorCard.w * 0.5f - 540, 960 - (p.colorCard.y + p.colorCard.h * 0.5f) - p.hiddenOffset});
  m.colorSelectionPanel = &panel;
  // Closed, it takes no presses; the controller opens it to them as it slides in.
  auto& group = panel.addComponent<CanvasGroup>();
  group.interactable = group.blocksRaycasts = false;
  m.colorSelectionText = &text(e, panel, "colorSelectionText", {100, 40, 700, 90}, p.colorTitle, 62);
  GameObject& picker = ui::makeColorPicker(e, panel, {.name = "picker", .anchor = Anchor::TopLeft, .anchoredPosition = centreOf(p.picker),
                                                      .size = sizeOf(p.picker),
                                                      .onValueChanged = {[&m](ColorPicker& c) { m.palletColorChanged(&c); }}});
  m.picker = picker.getComponent<ColorPicker>();
  GameObject& indicator = ui::makeImage(e, panel, {.name = "ColorIndicator", .sprite = "circle", .color = colors::kCoral,
                                                   .raycastTarget = false, .anchor = Anchor::TopLeft,
                                                   .anchoredPosition = centreOf(p.indicator), .size = sizeOf(p.indicator)});
  m.ColorIndicator = indicator.getComponent<UiImage>();
  // "Use" and the close button both run HideColorPallete and pass no colour: picker changes have
  // already reached the controller through onValueChanged, so closing is not a cancel.
  GameObject& use = labelButton(e, panel, "customButton", p.customButton, p.customLabel, colors::kMint, [&m] { m.HideColorPallete(); });
  // "Original" gives the chosen button its colour from the palette back (and stores that).
  std::vector<Color> originals = palette.buttons;
  // The list is captured by value because the palette is a local of buildPainterScene and is gone
  // when the button is pressed.
  GameObject& original = labelButton(e, panel, "OriginalButton", p.originalButton, p.originalLabel, colors::kSky, [&m, originals] {
    GameObject* button = m.selectedButton();
    // Without a chosen button there is no slot to look up, so the press does nothing.
    if (!button || !m.picker) return;
    const int slot = button->transform().siblingIndex();
    // The sibling index equals the palette index, and a slot outside the list is ignored. The
    // colour is set on the picker; the button itself is not touched here.
    if (slot >= 0 && slot < static_cast<int>(originals.size())) m.picker->setCurrentColor(originals[static_cast<std::size_t>(slot)]);
  });
  // These three start without width or height and appear once they are scaled up. The close
  // button, made afterwards, is not among them and keeps its full size.
  for (GameObject* inner : {m.colorSelectionText, &use, &original}) inner->transform().localScale = {0, 0, 1};
  m.customButton = &use;
  m.OriginalButton = &original;
  roundButton(e, panel, "CloseColorSelection", p.closeButton, "icon_close", colors::kCoral, [&m] { m.HideColorPallete(); });
}

void buildResultPanels(Engine& e, GameObject& canvas, RegionsManager& m, const PainterSceneDesc& d) {
  const PainterPanelsDesc& p = d.panels;
  // The panel stays active and merely waits below the screen, and its card moves with it as a
  // child. Because it stretches over the whole canvas, hiddenOffset has to be at least the canvas
  // height or its top edge would show.
  GameObject& result = slidingPanel(e, canvas, "PuzzleCompletionPanel", p.hiddenOffset);
  GameObject& rc = card(e, result, "ResultCard", p.resultCard);
  // Built before the stars, so the stars draw over them.
  for (std::size_t i = 0; i < p.shines.size(); ++i) {
    const PainterPanelsDesc::Shine& s = p.shines[i];
    GameObject& go = ui::makeImage(e, rc, {.name = "Shine" + std::to_string(i), .sprite = "star_filled", .color = s.color,
                                           .raycastTarget = false, .anchor = Anchor::TopLeft,
                                           .anchoredPosition = centreOf(s.box), .size = sizeOf(s.box)});
    go.transform().localScale = {0.5f, 0.5f, 0.5f};
    auto& shine = go.addComponent<ShineEffect>();
    shine.zSpeed = s.zSpeed;
    // A delay of zero or less means this shine never gets the call. The method is named by a
    // string, so the compiler will not notice if hideShow is renamed in ShineEffect.
    if (s.blinkAfter > 0) shine.invoke("hideShow", s.blinkAfter);
  }
  for (std::size_t i = 0; i < p.stars.size(); ++i) {
    GameObject& slot = ui::makeImage(e, rc, {.name = "Star" + std::to_string(i), .sprite = "star_empty", .raycastTarget = false,
                                             .anchor = Anchor::TopLeft, .anchoredPosition = centreOf(p.stars[i]),
                                             .size = sizeOf(p.stars[i])});
    // Covers the empty star exactly and starts at zero scale, so an earned star is revealed by
    // scaling this child up while the empty one stays behind it.
    GameObject& filled = ui::makeImage(e, slot, {.name = "Filled", .sprite = "star_filled", .raycastTarget = false,
                                                 .anchor = Anchor::Stretch, .size = {0, 0}});
    filled.transform().localScale = {0, 0, 0};
    // The controller receives the empty slots in layout order; the filled star is reached as child
    // 0 of its slot.
    m.Stars.push_back(&slot);
  }
  GameObject& message = ui::makeImage(e, rc, {.name = "PuzzleMessage", .sprite = p.messages[0], .preserveAspect = true,
                                              .raycastTarget = false, .anchor = Anchor::TopLeft,
                                              .anchoredPosition = centreOf(p.message), .size = sizeOf(p.message)});
  m.PuzzleMessage = message.getComponent<UiImage>();
  m.Messages = p.messages;
  // The words ride on the ribbon as a label, so that they come in the player's language.
  GameObject& words = ui::makeText(e, message, {.name = "Text", .text = p.messageTexts[0], .fontSize = 72, .color = colors::kWhite,
                                                .bold = true, .wrap = false, .anchoredPosition = {0, -3}, .size = {520, 120}});
  m.PuzzleMessageText = words.getComponent<Text>();
  // Entry 0 of both lists was paired on the ribbon above, so Messages and MessageTexts should keep
  // the same length and order.
  m.MessageTexts = p.messageTexts;
  // A row that centres what it shows: after one star the next-picture button is hidden and
  // menu and restart close up in the middle.
  const LayoutBox rowBox{p.menuButton.x, p.menuButton.y, p.nextButton.x + p.nextButton.w - p.menuButton.x, p.menuButton.h};
  GameObject& row = ui::makeNode(e, rc, {.name = "ResultButtons", .anchor = Anchor::TopLeft, .anchoredPosition = centreOf(rowBox),
                                         .size = sizeOf(rowBox)});
  // The gap between menu and restart serves the whole row. With menu at 100 and 160 wide and
  // restart at 320 it is 60, so next belongs at 540 for the three to fill the row exactly.
  row.addComponent<HorizontalLayoutGroup>().spacing = p.restartButton.x - (p.menuButton.x + p.menuButton.w);
  // The layout group positions these three buttons, so the x and y of their boxes matter for the
  // row's measurements above while the sizes still apply to the buttons.
  roundButton(e, row, "MenuButton", p.menuButton, "icon_home", colors::kGrape, [&m] { m.loadMainScene(); });
  roundButton(e, row, "RestartButton", p.restartButton, "icon_restart", colors::kSky, [&m] { m.RestartPuzzle(); });
  m.NextPuzzleButton = &roundButton(e, row, "NextPuzzleButton", p.nextButton, "icon_next", colors::kMint, [&m] { m.NextPuzzle(); });

  // One row of the table below per small button. The plain char pointers suffice because they
  // point at string literals, which last for the whole run.
  struct Small {
    const char* name;
    const char* icon;
    Color color;
    std::function<void()> action;
  };
  // Adding or removing a row is enough to change the buttons, as the placement below works from
  // the table's size. onShareDownloadClick takes 0 for sharing and 1 for downloading, the same
  // values the finished-picture view uses.
  const std::vector<Small> smalls = {
      {"ViewButton", "icon_view", colors::kSky, [&m] { m.Done(); }},
      {"ShareButton", "icon_share", colors::kMint, [&m] { m.onShareDownloadClick(0); }},
      {"DownloadButton", "icon_download", colors::kSun, [&m] { m.onShareDownloadClick(1); }},
      {"ShareGameButton", "icon_invite", colors::kGrape, [&m] { m.ShareGame(); }},
      {"RateButton", "icon_rate", colors::kSun, [&m] { m.onRateClick(); }},
      {"LikeButton", "icon_like", colors::kCoral, [&m] { m.onLikeClick(); }},
  };
  for (std::size_t i = 0; i < smalls.size(); ++i) {
    // The row is centred on the card.
    const float rowWidth = static_cast<float>(smalls.size()) * p.smallButton + static_cast<float>(smalls.size() - 1) * p.smallSpacing;
    // Six buttons of 100 with gaps of 20 take 700; on a card 800 wide the first starts at 50 and
    // the second at 170.
    const float x = (p.resultCard.w - rowWidth) * 0.5f + static_cast<float>(i) * (p.smallButton + p.smallSpacing);
    roundButton(e, rc, smalls[i].name, {x, p.smallTop, p.smallButton, p.smallButton}, smalls[i].icon, smalls[i].color, smalls[i].action);
  }
  text(e, rc, "ShareCaption", p.rowCaption, p.shareCaption, 36, colors::kInk, false);
  m.PuzzleCompletionPanel = &result;

  GameObject& bonus = slidingPanel(e, canvas, "GetBonusTime", p.hiddenOffset);
  GameObject& bc = card(e, bonus, "BonusCard", p.bonusCard);
  // The title keeps clear of the close button in the card's corner, however long it runs.
  text(e, bc, "BonusTitle", {120, 60, 560, 100}, p.bonusTitle, 70);
  text(e, bc, "BonusText", {60, 180, 680, 200}, p.bonusText, 42, colors::kInk, false);
  videoButton(e, bc, "GetTimeBonusButton", p.bonusWatch, p.bonusWatchLabel, [&m] { m.GetTimeBonus(); });
  roundButton(e, bc, "CloseBonusButton", p.bonusClose, "icon_close", colors::kCoral, [&m] { m.hideGetBonusTimePanel(); });
  m.GetBonusTime = &bonus;
}

void buildOfferPanels(Engine& e, GameObject& canvas, RegionsManager& m, const PainterSceneDesc& d) {
  const PainterPanelsDesc& p = d.panels;
  // Unlike the sliding panels, this card has no dimming root and stands in its final place from
  // the start; it is hidden by being inactive.
  GameObject& watch = card(e, canvas, "watchVideo", p.watchCard);
  text(e, watch, "WatchTitle", {40, 60, 720, 100}, p.watchTitle, 70);
  text(e, watch, "WatchText", {60, 180, 680, 180}, p.watchText, 44, colors::kInk, false);
  videoButton(e, watch, "WatchVideoButton", p.watchButton, p.watchLabel, [&m] { m.onWatchVideo(); });
  labelButton(e, watch, "NotNowButton", p.notNowButton, p.notNowLabel, colors::kCoral, [&m] { m.onNotNow(); }, 50);
  watch.setActive(false);
  m.watchVideo = &watch;

  GameObject& tutorial = card(e, canvas, "tutorialPanel", p.tutorialCard);
  for (std::size_t i = 0; i < 3; ++i) {
    // Children 0, 1 and 2 are the pages.
    GameObject& page = ui::makeNode(e, tutorial, {.name = "Page" + std::to_string(i), .anchor = Anchor::Stretch, .size = {0, 0}});
    // Each page's picture is loaded once the page is first on show (1.8 MiB each).
    ui::makeImage(e, page, {.name = "Picture", .sprite = p.tutorialSprites[i], .loadWhenShown = true,
                            .preserveAspect = true, .raycastTarget = false,
                            .anchor = Anchor::TopLeft, .anchoredPosition = centreOf(p.tutorialImage), .size = sizeOf(p.tutorialImage)});
    text(e, page, "Caption", p.tutorialCaption, p.tutorialCaptions[i], 44, colors::kInk, false);
    // The pages fill the same rectangle, so two active ones would lie over each other.
    page.setActive(i == 0);
  }
  // One button serves all three pages. It is created after them, which keeps them at children 0 to
  // 2.
  GameObject& next = labelButton(e, tutorial, "TutorialButton", p.tutorialButton, N_("Next"), colors::kGrape,
                                 [&m] { m.onShowNextTutorialClick(); });
  m.tutorialButton = &next;
  // The panel is switched off while page 0 stays active inside it, so turning the panel on shows
  // the first page without further steps.
  tutorial.setActive(false);
  m.tutorialPanel = &tutorial;
}

void buildViewAndStatus(Engine& e, GameObject& canvas, RegionsManager& m, const PainterSceneDesc& d) {
  const PainterPanelsDesc& p = d.panels;
  // Opaque, so the view hides the play area and the panels built before it.
  GameObject& view = ui::makeImage(e, canvas, {.name = "completePanel", .color = {0.89f, 0.91f, 0.99f, 1},
                                               .anchor = Anchor::Stretch, .size = {0, 0}});
  GameObject& image = ui::makeRawImage(e, view, {.name = "ViewImage", .anchor = Anchor::TopLeft,
                                                 .anchoredPosition = centreOf(p.viewImage), .size = sizeOf(p.viewImage)});
  // Has no texture yet and no size, so opening the view shows the plain background until the image
  // is set and scaled up.
  image.transform().localScale = {0, 0, 0};
  roundButton(e, view, "BackToColoringButton", p.viewBack, "icon_close", colors::kCoral, [&m] { m.BackToColoring(); });
  roundButton(e, view, "ViewShareButton", p.viewShare, "icon_share", colors::kMint, [&m] { m.onShareDownloadClick(0); });
  roundButton(e, view, "ViewDownloadButton", p.viewDownload, "icon_download", colors::kSun, [&m] { m.onShareDownloadClick(1); });
  view.setActive(false);
  m.completePanel = &view;

  // Takes no presses, so a message on show does not block the buttons under it.
  GameObject& toast = ui::makeImage(e, canvas, {.name = "toast", .sprite = "pill", .color = {1, 1, 1, 0.92f}, .raycastTarget = false,
                                                .anchor = Anchor::TopLeft, .anchoredPosition = centreOf(d.panels.toast),
                                                .size = sizeOf(d.panels.toast)});
  // The text keeps 20 units clear at either end of the pill. No text is set here, since it changes
  // with each message.
  ui::makeText(e, toast, {.name = "ToastText", .fontSize = 42, .color = colors::kWhite, .bold = true, .anchor = Anchor::Stretch,
                          .size = {-40, 0}});
  toast.setActive(false);
  m.toast = &toast;
  // Converts each top edge into the anchored centre the toast can move to, in the order of
  // toastTops. A toast at x = 140 and 800 x 100 in size with top 300 gives {540, -350}.
  for (float top : p.toastTops) m.toastPlaces.push_back(centreOf({p.toast.x, top, p.toast.w, p.toast.h}));

  // The last object in the canvas, so it covers all the rest, and as a raycast target it keeps
  // presses from the controls beneath while loading.
  GameObject& loadingPanel = ui::makeGradient(e, canvas, {.name = "loadingPanel", .colors = {colors::kSky, colors::kGrape, colors::kMint, colors::kSky},
                                                          .raycastTarget = true});
  GameObject& content = ui::makeNode(e, loadingPanel, {.name = "LoadingContent", .anchor = Anchor::Stretch, .size = {0, 0}});
  ui::makeImage(e, content, {.name = "LoadingIndicator", .sprite = "loading_indicator", .raycastTarget = false,
                             .anchor = Anchor::TopLeft, .anchoredPosition = centreOf(p.loadingIndicator),
                             .size = sizeOf(p.loadingIndicator)});
  text(e, content, "LoadingText", p.loadingText, N_("Loading . . ."), 64, colors::kWhite);
  GameObject& bar = ui::makeImage(e, loadingPanel, {.name = "LoadingBar", .sprite = "circle", .border = ui::kPillBorder,
                                                    .color = {1, 1, 1, 0.35f}, .raycastTarget = false, .anchor = Anchor::TopLeft,
                                                    .anchoredPosition = centreOf(p.loadingBar), .size = sizeOf(p.loadingBar)});
  // Progress is shown through fillAmount, from 0 for empty to 1 for full; the image itself always
  // keeps the size of the bar.
  GameObject& fill = ui::makeImage(e, bar, {.name = "loading", .sprite = "circle", .border = ui::kPillBorder,
                                            .color = colors::kSun, .filled = true, .fillAmount = 0, .raycastTarget = false,
                                            .anchor = Anchor::Stretch, .size = {0, 0}});
  m.loading = fill.getComponent<UiImage>();
  loadingPanel.setActive(false);
  m.loadingPanel = &loadingPanel;
}

}  // namespace

void buildPainterScene(Engine& engine, const PainterSceneDesc& d) {
  ensurePersistentObjects(engine);
  // Loaded once and shared, so the colour row, the droppers and the "Original" button cannot
  // disagree about the colours.
  const Palette palette = loadPalette(engine, d);

  RegionsManager& m = buildWorld(engine, d);
  // Dereferenced without a test because buildWorld has just put a MobilePaint on the manager's own
  // object.
  MobilePaint& paint = *m.gameObject().getComponent<MobilePaint>();
  // The icon is optional: without the service or the image GameIcon stays unset and the scene is
  // built all the same.
  if (auto* res = engine.services().get<Resources>())
    if (auto icon = res->loadImage("UI/" + d.gameIcon)) m.GameIcon = Texture::fromImage(*icon);

  GameObject& canvas = ui::makeCanvas(engine, {.name = "Canvas"});
  AdaptingEventSystemDragThreshold::attach(ui::makeEventSystem(engine), d.referenceDPI, d.referencePixelDrag);

  // First in the canvas: the number hint's labels lie on the picture, under every control.
  m.hintLabels = &ui::makeNode(engine, canvas, {.name = "hintLabels", .anchor = Anchor::Stretch, .size = {0, 0}});
  buildHud(engine, canvas, m, paint, d);
  buildBottom(engine, canvas, m, d, palette);

  // Everything below draws over the play area, in this order.
  GameObject& overlay = ui::makeImage(engine, canvas, {.name = "overlay", .color = colors::kShade,
                                                       .anchor = Anchor::Stretch, .size = {0, 0}});
  // Its place between the play area and the panels matters: switched on, it dims the HUD and the
  // bottom area while the panels made after it stay bright.
  overlay.setActive(false);
  m.overlay = &overlay;
  m.screenCentre = ui::makeNode(engine, canvas, {.name = "screenCentre", .anchor = Anchor::Center}).getComponent<RectTransform>();
  m.CenterOfScreen = &ui::makeNode(engine, canvas, {.name = "CenterOfScreen", .anchor = Anchor::Center}).transform();
  // The same offset that slidingPanel starts with, so a full-screen panel sent to this marker ends
  // exactly where it was waiting.
  m.OutOfScreen = &ui::makeNode(engine, canvas, {.name = "OutOfScreen", .anchor = Anchor::Center,
                                                 .anchoredPosition = {0, -d.panels.hiddenOffset}})
                       .transform();

  buildColorSelection(engine, canvas, m, d, palette);
  buildOfferPanels(engine, canvas, m, d);
  buildResultPanels(engine, canvas, m, d);
  // Has to stay last, so that the toast and the loading panel end up over every other panel.
  buildViewAndStatus(engine, canvas, m, d);
}

std::function<bool()> preparePainterScene(Engine& engine) {
  auto* res = engine.services().get<Resources>();
  // Returns an empty function when there is no Resources service; calling that would throw, so the
  // caller has to test it first.
  if (!res) return {};
  // Read at the moment of the call, so the region has to be chosen before. A later change would
  // leave the wrong pair of images prefetched.
  const int n = GameConfig::regionNumber;
  return res->prefetch({MobilePaint::maskAsset(n) + ".png", MobilePaint::referenceAsset(n) + ".png"});
}

}  // namespace hb
