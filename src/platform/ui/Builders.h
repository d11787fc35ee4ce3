// Widgets from description structs, so that a scene file reads like an inspector:
//
//   auto& canvas = ui::makeCanvas(engine);
//   ui::makeButton(engine, canvas, {.name = "DoneeButton", .sprite = "button", .label = "Done",
//                                   .anchor = ui::Anchor::BottomRight, .anchoredPosition = {-160, 140},
//                                   .size = {220, 120}, .onClick = {[&] { ... }}});
//
// Designated initialisers must follow declaration order; every struct lists its fields as
// name (and tag), what it shows, where it sits (anchor, anchorMin, anchorMax, pivot,
// anchoredPosition, size), what it does, and finally `active`. Positions and sizes are in
// reference units of the 1080 x 1920 layout; `size` is the RectTransform's sizeDelta, so on a
// stretched axis it is added to the span of the anchors (0 fills it exactly).
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroups.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchSelectable.h"
#include "platform/ui/VideoPlayer.h"

namespace hb::platform::ui {

// Anchor presets: a point of the parent, or a stretch along one or both axes.
enum class Anchor {
  Center,
  Top,
  Bottom,
  Left,
  Right,
  TopLeft,
  TopRight,
  BottomLeft,
  BottomRight,
  Stretch,  // both axes
  StretchTop,
  StretchMiddle,
  StretchBottom,  // full width at the top / middle / bottom
  StretchLeft,
  StretchCenter,
  StretchRight,  // full height at the left / centre / right
};
void anchorsOf(Anchor a, Vec2& min, Vec2& max);

// Slicing the 128-pixel "circle" sprite through its middle gives a white pill of any length
// (bars, chips) that takes any tint.
inline constexpr SliceBorder kPillBorder{64, 64, 64, 64};

// Our palette: bright, friendly colours shared by the screens.
namespace colors {
inline constexpr Color kInk{0.20f, 0.17f, 0.33f, 1};  // text on light backgrounds
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kSky{0.36f, 0.70f, 0.98f, 1};
inline constexpr Color kSun{1.00f, 0.80f, 0.20f, 1};
inline constexpr Color kCoral{1.00f, 0.45f, 0.42f, 1};
inline constexpr Color kMint{0.35f, 0.85f, 0.62f, 1};
inline constexpr Color kGrape{0.62f, 0.45f, 0.95f, 1};
inline constexpr Color kCream{1.00f, 0.97f, 0.90f, 1};
inline constexpr Color kShade{0, 0, 0, 0.45f};  // dimming overlay
}  // namespace colors

struct CanvasDesc {
  std::string name = "Canvas";
  int sortOrder = 0;
  Vec2 referenceResolution{1080, 1920};
  CanvasScaleMode scaleMode = CanvasScaleMode::Expand;
  float matchWidthOrHeight = 0.5f;
};
GameObject& makeCanvas(Engine& engine, const CanvasDesc& d = {});

struct EventSystemDesc {
  std::string name = "EventSystem";
  int pixelDragThreshold = 10;
};
GameObject& makeEventSystem(Engine& engine, const EventSystemDesc& d = {});

// An empty rectangle (a container, a marker position).
struct NodeDesc {
  std::string name;
  std::string tag = "Untagged";
  Anchor anchor = Anchor::Center;
  std::optional<Vec2> anchorMin, anchorMax;
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 size{100, 100};
  bool active = true;
};
GameObject& makeNode(Engine& engine, GameObject& parent, const NodeDesc& d);

struct ImageDesc {
  std::string name;
  std::string tag = "Untagged";
  std::string sprite;                 // "UI/<sprite>"; empty: flat colour
  bool loadWhenShown = false;         // the sprite is loaded when the image is first drawn
  std::shared_ptr<Texture> texture;   // instead of a sprite (thumbnails)
  std::optional<SliceBorder> border;  // overrides UI/slices.json (kPillBorder makes a circle a pill)
  Color color = colors::kWhite;
  bool filled = false;  // horizontal fill from the left by fillAmount
  float fillAmount = 1;
  bool preserveAspect = false;
  bool raycastTarget = true;
  Anchor anchor = Anchor::Center;
  std::optional<Vec2> anchorMin, anchorMax;
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 size{100, 100};
  bool active = true;
};
GameObject& makeImage(Engine& engine, GameObject& parent, const ImageDesc& d);

struct RawImageDesc {
  std::string name;
  std::shared_ptr<Texture> texture;
  Color color = colors::kWhite;
  UvRect uvRect;
  bool raycastTarget = false;
  Anchor anchor = Anchor::Center;
  std::optional<Vec2> anchorMin, anchorMax;
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 size{100, 100};
  bool active = true;
};
GameObject& makeRawImage(Engine& engine, GameObject& parent, const RawImageDesc& d);

struct TextDesc {
  std::string name;
  std::string text;
  float fontSize = 48;
  Color color = colors::kInk;
  bool bold = false;
  TextAlign alignment = TextAlign::MiddleCenter;
  bool wrap = true;
  Anchor anchor = Anchor::Center;
  std::optional<Vec2> anchorMin, anchorMax;
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 size{400, 80};
  bool active = true;
};
GameObject& makeText(Engine& engine, GameObject& parent, const TextDesc& d);

// A button: a sprite, optionally an icon ("Icon" child) and a label ("Text" child).
struct ButtonDesc {
  std::string name;
  std::string tag = "Untagged";
  std::string sprite = "button";
  std::optional<SliceBorder> border;
  Color color = colors::kWhite;
  std::string icon;  // sprite name of the icon
  Color iconColor = colors::kWhite;
  float iconScale = 0.6f;  // of the button's smaller side
  std::string label;
  float labelSize = 48;
  Color labelColor = colors::kWhite;
  bool labelBold = true;
  Anchor anchor = Anchor::Center;
  std::optional<Vec2> anchorMin, anchorMax;
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 size{220, 120};
  std::vector<std::function<void()>> onClick;
  bool interactable = true;
  bool active = true;
};
GameObject& makeButton(Engine& engine, GameObject& parent, const ButtonDesc& d);

// A bar: "Background" image, "Fill Area/Fill" image stretched over the value, optional
// "Fill Area/Handle" knob. The whole rectangle takes presses.
struct SliderDesc {
  std::string name;
  std::string backgroundSprite = "circle";  // sliced into a rounded bar by kPillBorder
  Color backgroundColor{1, 1, 1, 0.55f};
  std::string fillSprite = "circle";
  Color fillColor = colors::kMint;
  std::string handleSprite;  // empty: no knob
  Color handleColor = colors::kWhite;
  // Share of the height the bar takes, centred: a thin bar can keep a thumb-sized touch area.
  float trackFraction = 1;
  Anchor anchor = Anchor::Center;
  std::optional<Vec2> anchorMin, anchorMax;
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 size{600, 60};
  float minValue = 0, maxValue = 1, value = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  std::vector<std::function<void(float)>> onValueChanged;
  bool active = true;
};
GameObject& makeSlider(Engine& engine, GameObject& parent, const SliderDesc& d);

enum class ContentLayout { None, Row, Grid };

// A scroll view: the object (ScrollRect, background image) holds "Viewport" (clipping), which
// holds "Content"; put the items into ScrollRect::content. With a Row or Grid layout the
// content sizes itself to its items.
struct ScrollViewDesc {
  std::string name;
  std::string sprite;  // background; empty with a clear colour: invisible
  Color color = Color::clear();
  Anchor anchor = Anchor::Center;
  std::optional<Vec2> anchorMin, anchorMax;
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 size{1000, 1200};
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;
  ContentLayout layout = ContentLayout::None;
  Padding padding;
  Vec2 spacing{20, 20};     // row: x only
  Vec2 cellSize{320, 320};  // grid
  int columns = 3;          // grid
  GridAlignment gridAlignment = GridAlignment::UpperCenter;
  bool active = true;
};
GameObject& makeScrollView(Engine& engine, GameObject& parent, const ScrollViewDesc& d);

struct ColorPickerDesc {
  std::string name;
  Color color = colors::kCoral;  // starting colour (not reported)
  Anchor anchor = Anchor::Center;
  std::optional<Vec2> anchorMin, anchorMax;
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 size{700, 560};
  std::vector<std::function<void(ColorPicker&)>> onValueChanged;
  bool active = true;
};
GameObject& makeColorPicker(Engine& engine, GameObject& parent, const ColorPickerDesc& d);

// An image with four corner colours (top-left, top-right, bottom-left, bottom-right).
struct GradientDesc {
  std::string name;
  std::string sprite = "white";
  std::array<Color, 4> colors{colors::kSky, colors::kGrape, colors::kMint, colors::kSun};
  bool raycastTarget = false;
  Anchor anchor = Anchor::Stretch;
  std::optional<Vec2> anchorMin, anchorMax;
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 size{0, 0};
  bool active = true;
};
GameObject& makeGradient(Engine& engine, GameObject& parent, const GradientDesc& d);

// A raw image playing a frame sequence.
struct VideoDesc {
  std::string name;
  std::string folder = "Tutorial";
  bool loop = true;
  bool playOnAwake = true;
  Anchor anchor = Anchor::Center;
  std::optional<Vec2> anchorMin, anchorMax;
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 size{600, 600};
  bool active = true;
};
GameObject& makeVideo(Engine& engine, GameObject& parent, const VideoDesc& d);

// Places any RectTransform like the descriptions do (for objects built by hand).
void place(RectTransform& rt, Anchor anchor, std::optional<Vec2> anchorMin, std::optional<Vec2> anchorMax, Vec2 pivot,
           Vec2 anchoredPosition, Vec2 size);
// A fresh object with a RectTransform under `parent`.
GameObject& makeRectObject(Engine& engine, GameObject& parent, const std::string& name);

}  // namespace hb::platform::ui
