/*
 * Builds ready-made UI objects from plain description structs. Most builders create a child with
 * makeRectObject, position it through placeFrom and place, then add and configure components;
 * buttons, sliders and scroll views assemble their inner parts with the same builders. Where a
 * description has an active flag, it is applied last, after components and children exist. The
 * returned references are to objects created through the engine.
 */
#include "platform/ui/Builders.h"

#include <algorithm>

namespace hb::platform::ui {

// Anchors are fractions of the parent's rectangle, with y growing upwards, so Top is y = 1. Equal
// min and max pin the object to a point; where they differ, it spans the parent along that axis.
void anchorsOf(Anchor a, Vec2& min, Vec2& max) {
  switch (a) {
    case Anchor::Center:
      min = max = {0.5f, 0.5f};
      break;
    case Anchor::Top:
      min = max = {0.5f, 1};
      break;
    case Anchor::Bottom:
      min = max = {0.5f, 0};
      break;
    case Anchor::Left:
      min = max = {0, 0.5f};
      break;
    case Anchor::Right:
      min = max = {1, 0.5f};
      break;
    case Anchor::TopLeft:
      min = max = {0, 1};
      break;
    case Anchor::TopRight:
      min = max = {1, 1};
      break;
    case Anchor::BottomLeft:
      min = max = {0, 0};
      break;
    case Anchor::BottomRight:
      min = max = {1, 0};
      break;
    case Anchor::Stretch:
      min = {0, 0}, max = {1, 1};
      break;
    case Anchor::StretchTop:
      min = {0, 1}, max = {1, 1};
      break;
    case Anchor::StretchMiddle:
      min = {0, 0.5f}, max = {1, 0.5f};
      break;
    case Anchor::StretchBottom:
      min = {0, 0}, max = {1, 0};
      break;
    case Anchor::StretchLeft:
      min = {0, 0}, max = {0, 1};
      break;
    case Anchor::StretchCenter:
      min = {0.5f, 0}, max = {0.5f, 1};
      break;
    case Anchor::StretchRight:
      min = {1, 0}, max = {1, 1};
      break;
  }
}

// An explicit anchorMin or anchorMax replaces just its own half of the preset: Center with only
// anchorMax {1, 0.5} runs from {0.5, 0.5} to {1, 0.5}. The position is set last, after layoutSelf
// has run with the new anchors, pivot and size.
void place(RectTransform& rt, Anchor anchor, std::optional<Vec2> anchorMin, std::optional<Vec2> anchorMax, Vec2 pivot,
           Vec2 anchoredPosition, Vec2 size) {
  Vec2 mn, mx;
  anchorsOf(anchor, mn, mx);
  rt.anchorMin = anchorMin.value_or(mn);
  rt.anchorMax = anchorMax.value_or(mx);
  rt.pivot = pivot;
  rt.sizeDelta = size;
  rt.layoutSelf();
  rt.setAnchoredPosition(anchoredPosition);
}

// The layer is copied from the parent once, at creation, so set a parent's layer before building
// its children. This is how the canvas's UI layer reaches everything built below it.
GameObject& makeRectObject(Engine& engine, GameObject& parent, const std::string& name) {
  GameObject& go = engine.createObject(name, &parent.transform());
  go.layer = parent.layer;
  go.addComponent<RectTransform>();
  return go;
}

namespace {

// Accepts any description with these seven fields. The object must already have its RectTransform,
// since the pointer is dereferenced unchecked; makeRectObject adds it.
template <class D>
void placeFrom(GameObject& go, const D& d) {
  place(*go.getComponent<RectTransform>(), d.anchor, d.anchorMin, d.anchorMax, d.pivot, d.anchoredPosition, d.size);
}

}  // namespace

GameObject& makeCanvas(Engine& engine, const CanvasDesc& d) {
  GameObject& go = engine.createObject(d.name);
  go.layer = 5;  // the UI layer, out of the world cameras' masks
  go.addComponent<RectTransform>();
  auto& c = go.addComponent<Canvas>();
  c.sortOrder = d.sortOrder;
  c.referenceResolution = d.referenceResolution;
  c.scaleMode = d.scaleMode;
  c.matchWidthOrHeight = d.matchWidthOrHeight;
  // Runs after the scaling fields are filled in, so this first layout uses the description's
  // values and not the component's defaults.
  c.layoutNow();
  return go;
}

GameObject& makeEventSystem(Engine& engine, const EventSystemDesc& d) {
  GameObject& go = engine.createObject(d.name);
  go.addComponent<EventSystem>().pixelDragThreshold = d.pixelDragThreshold;
  return go;
}

GameObject& makeNode(Engine& engine, GameObject& parent, const NodeDesc& d) {
  GameObject& go = makeRectObject(engine, parent, d.name);
  go.tag = d.tag;
  placeFrom(go, d);
  go.setActive(d.active);
  return go;
}

GameObject& makeImage(Engine& engine, GameObject& parent, const ImageDesc& d) {
  GameObject& go = makeRectObject(engine, parent, d.name);
  go.tag = d.tag;
  placeFrom(go, d);
  auto& img = go.addComponent<UiImage>();
  // A ready texture wins over a sprite name, and loadWhenShown matters only when the name is used.
  // With neither, the image gets no picture and just its colour and flags.
  if (d.texture)
    img.setTexture(d.texture);
  else if (!d.sprite.empty() && d.loadWhenShown)
    img.setSpriteWhenShown(d.sprite);
  else if (!d.sprite.empty())
    img.setSprite(d.sprite);
  if (d.border) {
    img.border = *d.border;
    img.type = ImageType::Sliced;
  }
  img.color = d.color;
  // Comes after the border step on purpose: an image with both a border and filled ends up as
  // Filled, though its border stays stored.
  if (d.filled) img.type = ImageType::Filled;
  img.fillAmount = d.fillAmount;
  img.preserveAspect = d.preserveAspect;
  img.raycastTarget = d.raycastTarget;
  go.setActive(d.active);
  return go;
}

GameObject& makeRawImage(Engine& engine, GameObject& parent, const RawImageDesc& d) {
  GameObject& go = makeRectObject(engine, parent, d.name);
  placeFrom(go, d);
  auto& img = go.addComponent<RawImage>();
  img.texture = d.texture;
  img.color = d.color;
  img.uvRect = d.uvRect;
  img.raycastTarget = d.raycastTarget;
  go.setActive(d.active);
  return go;
}

GameObject& makeText(Engine& engine, GameObject& parent, const TextDesc& d) {
  GameObject& go = makeRectObject(engine, parent, d.name);
  placeFrom(go, d);
  auto& t = go.addComponent<Text>();
  t.text = d.text;
  t.fontSize = d.fontSize;
  t.color = d.color;
  t.bold = d.bold;
  t.alignment = d.alignment;
  t.wrap = d.wrap;
  go.setActive(d.active);
  return go;
}

GameObject& makeButton(Engine& engine, GameObject& parent, const ButtonDesc& d) {
  GameObject& go = makeRectObject(engine, parent, d.name);
  go.tag = d.tag;
  placeFrom(go, d);
  auto& img = go.addComponent<UiImage>();
  if (!d.sprite.empty()) img.setSprite(d.sprite);
  if (d.border) {
    img.border = *d.border;
    img.type = ImageType::Sliced;
  }
  img.color = d.color;
  auto& b = go.addComponent<Button>();
  b.onClick = d.onClick;
  b.interactable = d.interactable;
  if (!d.icon.empty()) {
    // The icon is a square based on the shorter side of the description's size, not on the
    // laid-out rectangle: a 200 by 80 button with iconScale 0.5 gets a 40 by 40 icon. It takes no
    // raycasts, so it does not intercept presses meant for the button.
    float side = std::min(d.size.x, d.size.y) * d.iconScale;
    makeImage(engine, go,
              {.name = "Icon",
               .sprite = d.icon,
               .color = d.iconColor,
               .preserveAspect = true,
               .raycastTarget = false,
               .size = {side, side}});
  }
  // The label stretches over the button but is 24 units narrower, so a 200 wide button leaves 176
  // for text. With wrapping off, a longer label does not break into lines.
  if (!d.label.empty()) {
    makeText(engine, go,
             {.name = "Text",
              .text = d.label,
              .fontSize = d.labelSize,
              .color = d.labelColor,
              .bold = d.labelBold,
              .wrap = false,
              .anchor = Anchor::Stretch,
              .size = {-24, 0}});
  }
  go.setActive(d.active);
  return go;
}

GameObject& makeSlider(Engine& engine, GameObject& parent, const SliderDesc& d) {
  GameObject& go = makeRectObject(engine, parent, d.name);
  placeFrom(go, d);
  go.addComponent<UiImage>().color = Color::clear();  // the touch area: the whole rectangle
  // The visible track is a centred band of the slider's height. A trackFraction of 0.4 gives an
  // inset of 0.3, so the band runs from 0.3 to 0.7. The lower clamp keeps the band at least 5%
  // high, even for zero or negative fractions.
  float inset = (1 - std::clamp(d.trackFraction, 0.05f, 1.0f)) * 0.5f;
  Vec2 trackMin{0, inset}, trackMax{1, 1 - inset};
  std::optional<SliceBorder> bgBorder, fillBorder;
  // Only the sprite named "circle" gets a slice border here, which makes makeImage switch it to
  // Sliced; stretched along the track, its ends then keep their shape.
  if (d.backgroundSprite == "circle") bgBorder = kPillBorder;
  if (d.fillSprite == "circle") fillBorder = kPillBorder;
  makeImage(engine, go,
            {.name = "Background",
             .sprite = d.backgroundSprite,
             .border = bgBorder,
             .color = d.backgroundColor,
             .raycastTarget = false,
             .anchorMin = trackMin,
             .anchorMax = trackMax,
             .size = {0, 0}});
  // Fill and handle are both children of this area, so their anchors are relative to the track
  // band and not to the taller touch area.
  GameObject& area =
      makeNode(engine, go, {.name = "Fill Area", .anchorMin = trackMin, .anchorMax = trackMax, .size = {0, 0}});
  GameObject& fill = makeImage(engine, area,
                               {.name = "Fill",
                                .sprite = d.fillSprite,
                                .border = fillBorder,
                                .color = d.fillColor,
                                .raycastTarget = false,
                                .anchor = Anchor::Stretch,
                                .size = {0, 0}});
  auto& s = go.addComponent<Slider>();
  s.fillRect = fill.getComponent<RectTransform>();
  if (!d.handleSprite.empty()) {
    // The handle is one and a half times the track's height, capped at the slider's own: with
    // size.y 40, a fraction of 0.4 gives 24, while 0.8 would give 48 and is held to 40.
    float side = d.size.y * std::min(1.0f, std::clamp(d.trackFraction, 0.05f, 1.0f) * 1.5f);
    GameObject& handle = makeImage(engine, area,
                                   {.name = "Handle",
                                    .sprite = d.handleSprite,
                                    .color = d.handleColor,
                                    .raycastTarget = false,
                                    .size = {side, side}});
    s.handleRect = handle.getComponent<RectTransform>();
  }
  s.wholeNumbers = d.wholeNumbers;
  s.interactable = d.interactable;
  // The limits and wholeNumbers are set before the value, so the initial value meets the final
  // range and not the component's defaults.
  s.setMinValue(d.minValue);
  s.setMaxValue(d.maxValue);
  s.setValue(d.value);
  s.onValueChanged = d.onValueChanged;  // after the initial value: setting up reports nothing
  go.setActive(d.active);
  return go;
}

GameObject& makeScrollView(Engine& engine, GameObject& parent, const ScrollViewDesc& d) {
  GameObject& go = makeRectObject(engine, parent, d.name);
  placeFrom(go, d);
  // The background catches presses between the items, so the gaps scroll too.
  auto& bg = go.addComponent<UiImage>();
  if (!d.sprite.empty()) bg.setSprite(d.sprite);
  bg.color = d.color;
  GameObject& viewport = makeNode(engine, go, {.name = "Viewport", .anchor = Anchor::Stretch, .size = {0, 0}});
  viewport.addComponent<RectMask2D>();
  GameObject& content = makeRectObject(engine, viewport, "Content");
  auto& crt = *content.getComponent<RectTransform>();
  // A list scrolling one way spans the viewport across that direction and starts with zero length
  // along it. Scrolling both ways, or neither, starts the content at the view's own size. The
  // pivot {0, 1} holds the content's top left corner in each case.
  if (d.vertical && !d.horizontal)
    place(crt, Anchor::StretchTop, {}, {}, {0, 1}, {}, {0, 0});
  else if (d.horizontal && !d.vertical)
    place(crt, Anchor::StretchLeft, {}, {}, {0, 1}, {}, {0, 0});
  else
    place(crt, Anchor::TopLeft, {}, {}, {0, 1}, {}, d.size);
  if (d.layout == ContentLayout::Row) {
    auto& row = content.addComponent<HorizontalLayoutGroup>();
    row.padding = d.padding;
    row.spacing = d.spacing.x;
  } else if (d.layout == ContentLayout::Grid) {
    auto& grid = content.addComponent<GridLayoutGroup>();
    grid.padding = d.padding;
    grid.spacing = d.spacing;
    grid.cellSize = d.cellSize;
    grid.constraintCount = d.columns;
    grid.alignment = d.gridAlignment;
  }
  auto& sr = go.addComponent<ScrollRect>();
  // This stores the address of a component fetched before the layout group was added, so adding
  // components to an object must not move its existing ones.
  sr.content = &crt;
  sr.viewport = viewport.getComponent<RectTransform>();
  sr.horizontal = d.horizontal;
  sr.vertical = d.vertical;
  sr.inertia = d.inertia;
  sr.decelerationRate = d.decelerationRate;
  go.setActive(d.active);
  return go;
}

GameObject& makeColorPicker(Engine& engine, GameObject& parent, const ColorPickerDesc& d) {
  GameObject& go = makeRectObject(engine, parent, d.name);
  placeFrom(go, d);
  auto& p = go.addComponent<ColorPicker>();
  // The handler is attached after the starting colour is set, so this call cannot reach it.
  p.setCurrentColor(d.color, false);
  p.onValueChanged = d.onValueChanged;
  go.setActive(d.active);
  return go;
}

GameObject& makeGradient(Engine& engine, GameObject& parent, const GradientDesc& d) {
  GameObject& go = makeRectObject(engine, parent, d.name);
  placeFrom(go, d);
  auto& img = go.addComponent<UiImage>();
  if (!d.sprite.empty()) img.setSprite(d.sprite);
  img.raycastTarget = d.raycastTarget;
  auto& g = go.addComponent<UiGradient>();
  g.colors = d.colors;
  // Needs the colours assigned first, and follows the image the gradient shares its object with.
  g.apply();
  go.setActive(d.active);
  return go;
}

GameObject& makeVideo(Engine& engine, GameObject& parent, const VideoDesc& d) {
  GameObject& go = makeRectObject(engine, parent, d.name);
  placeFrom(go, d);
  go.addComponent<RawImage>();
  auto& v = go.addComponent<VideoPlayer>();
  v.folder = d.folder;
  v.isLooping = d.loop;
  v.playOnAwake = d.playOnAwake;
  go.setActive(d.active);
  return go;
}

}  // namespace hb::platform::ui
