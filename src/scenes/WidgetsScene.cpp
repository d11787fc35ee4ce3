// "Widgets": the toolkit's showroom. Positions are reference pixels from the top-left corner of
// the 1080 x 1920 layout, like SCREENS.md; every control is at least 96 across.
#include "scenes/WidgetsScene.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Builders.h"

namespace hb {

namespace {

using namespace platform;
using ui::Anchor;
namespace colors = ui::colors;

// anchoredPosition of a top-left-pivoted object whose corner sits x right and y down from the
// parent's top-left corner.
constexpr Vec2 at(float x, float y) { return {x, -y}; }

std::string percent(float v) { return std::to_string(static_cast<int>(v * 100 + 0.5f)) + " %"; }

// Formats red, green and blue as 0 to 255 for channels between 0 and 1, leaving out alpha. The
// casts cut off rather than round, so 0.5 becomes 127.
std::string colorText(Color c) {
  // Three ints of at most 11 characters, two separators and the terminator need 38 bytes, so 64
  // holds any result.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d, %d, %d", static_cast<int>(c.r * 255), static_cast<int>(c.g * 255),
                static_cast<int>(c.b * 255));
  return buf;
}

// Keeps the captions in step with the widgets: the selection, the slider, the picked colour,
// and a loading bar that fills over two seconds and starts again.
class WidgetsShowcase : public Component {
 public:
  // The three pointers are set by buildWidgetsScene after the component is added. They refer to
  // objects owned elsewhere, and a null one makes update skip the part that needs it.
  EventSystem* events = nullptr;
  Text* selectionText = nullptr;
  UiImage* loadingBar = nullptr;

  void update() override {
    if (selectionText && events) {
      // The selection is read anew on each update instead of being reported by the buttons, so any
      // selected object shows up here, including the pills and grid cells, with no handler of
      // their own. The name shown is the object's name, not its label.
      GameObject* sel = events->currentSelectedGameObject();
      selectionText->text = sel ? "Selected:  " + sel->name : "Nothing selected";
    }
    if (loadingBar) {
      // Adds frame time rather than counting frames, so the bar's speed does not depend on the
      // frame rate.
      elapsed_ += engine().time().deltaTime;
      // The limit is half a second longer than the fill, so the full bar stays visible for a
      // moment before it restarts from empty.
      if (elapsed_ > 2.5f) elapsed_ = 0;
      // At 1 second the bar is half full. At 2.2 seconds the quotient is 1.1, and the minimum
      // holds it at 1 until the restart.
      loadingBar->fillAmount = std::min(1.0f, elapsed_ / 2.0f);
    }
  }
  std::string_view typeName() const override { return "WidgetsShowcase"; }

 private:
  float elapsed_ = 0;
};

// A dropper that the finger carries; let go, it springs home.
class ShowcaseDropper : public Component, public PointerDownHandler, public PointerUpHandler {
 public:
  // Both values are read once, before the first drag. The home must be taken while the dropper
  // still lies where the scene put it, and it is local, so it stays right if the card around it
  // moves.
  void start() override {
    home_ = transform().localPosition;
    // Null when the object has no TouchSelectable; the dropper then still springs home but the
    // presses pass nothing on.
    drag_ = gameObject().getComponent<TouchSelectable>();
  }
  // This class does not move the dropper while it is held. It tells the TouchSelectable on the
  // same object when the hold begins and ends.
  void onPointerDown(const PointerEventData&) override {
    if (drag_) drag_->select();
  }
  void onPointerUp(const PointerEventData&) override {
    // Deselected before the tween starts, so that the drag and the way home do not both set the
    // position.
    if (drag_) drag_->deselect();
    // Runs on every release, whether or not the dropper reached the bowl. The bowl counts on
    // contact, so letting go over it is not required.
    engine().tweens().moveLocalTo(gameObject(), home_, {.time = 0.5f, .ease = Ease::spring});
  }
  std::string_view typeName() const override { return "ShowcaseDropper"; }

 private:
  Vec3 home_{};
  TouchSelectable* drag_ = nullptr;
};

// The bowl counts the drops that land in it and takes the colour of the last one.
class ShowcaseBowl : public Component, public TriggerHandler {
 public:
  // Either pointer may stay null: without the counter the drops are still counted, and without the
  // paint the mix keeps its colour.
  Text* counter = nullptr;
  UiImage* paint = nullptr;
  int drops = 0;
  // Called when a collider enters the bowl's trigger box. Nothing checks which collider it is, so
  // each entry counts as a drop, and a dropper carried out and back in counts twice.
  void onTriggerEnter2D(BoxCollider2D& other) override {
    ++drops;
    if (counter) counter->text = "Drops:  " + std::to_string(drops);
    // The collider sits on the tip, so the colour is found by going up to the dropper and down to
    // its first child, the "Color" image. If a link is missing the paint is left alone, though the
    // drop has already been counted. The whole colour is copied, alpha included, which is what
    // makes the clear mix visible.
    if (GameObject* dropper = other.gameObject().parent())
      if (auto* colour = dropper->child(0) ? dropper->child(0)->getComponent<UiImage>() : nullptr)
        if (paint) paint->color = colour->color;
  }
  std::string_view typeName() const override { return "ShowcaseBowl"; }
  void dumpState(nlohmann::json& out) const override;
};

// Writes the number itself, so a reader of the state need not parse the "Drops:" caption.
void ShowcaseBowl::dumpState(nlohmann::json& out) const { out["drops"] = drops; }

// Makes a translucent white panel placed by its top-left corner. The returned object is used as
// the parent of the card's contents, so their coordinates start again at the card's own corner:
// 40, 40 in a card at 40, 180 is 80, 220 in the layout.
GameObject& card(Engine& e, GameObject& parent, const std::string& name, float x, float y, float w, float h) {
  return ui::makeImage(e, parent,
                       {.name = name,
                        .sprite = "panel",
                        .color = {1, 1, 1, 0.92f},
                        .anchor = Anchor::TopLeft,
                        .pivot = {0, 1},
                        .anchoredPosition = at(x, y),
                        .size = {w, h}});
}

// Adds a bold line of text that does not wrap, so w should be wide enough for it. Nothing is
// returned, as the captions are not changed later.
void caption(Engine& e, GameObject& parent, const std::string& text, float x, float y, float w) {
  ui::makeText(e, parent,
               {.name = "Caption",
                .text = text,
                .fontSize = 40,
                .color = colors::kInk,
                .bold = true,
                .alignment = TextAlign::MiddleLeft,
                .wrap = false,
                .anchor = Anchor::TopLeft,
                .pivot = {0, 1},
                .anchoredPosition = at(x, y),
                .size = {w, 56}});
}

}  // namespace

// Builds the scene from top to bottom and connects the live parts as it goes. Widgets that react
// to each other must exist before the handler or component that points to them, so labels come
// before the slider and picker, and the showcase component comes last. The cards are 20 apart: 180
// to 480, 500 to 760, 780 to 930, 950 to 1470 and 1490 to 1890, so a change in one height moves
// everything below it.
void buildWidgetsScene(Engine& engine) {
  // Must come before the lookup by type below, whose result is dereferenced without a null check.
  engine.createObject("EventSystem").addComponent<EventSystem>();
  GameObject& canvas = ui::makeCanvas(engine, {.name = "Canvas"});
  auto& events = *engine.findObjectOfType<EventSystem>();

  // A soft four-corner sky behind everything.
  ui::makeGradient(engine, canvas,
                   {.name = "Background",
                    .colors = {Color{0.55f, 0.80f, 1.00f, 1}, Color{0.78f, 0.66f, 1.00f, 1},
                               Color{0.66f, 0.95f, 0.80f, 1}, Color{1.00f, 0.90f, 0.60f, 1}}});
  // The layout keeps its reference 1080 x 1920 and sits in the middle of a wider or taller
  // window; only the sky stretches to the edges.
  GameObject& layout = ui::makeNode(engine, canvas, {.name = "Layout", .size = {1080, 1920}});
  // Stretched across the layout with no width of its own, the title is centred over the full 1080
  // and ends at 160, above the first card at 180.
  ui::makeText(engine, layout,
               {.name = "Title",
                .text = "Widgets",
                .fontSize = 96,
                .color = colors::kWhite,
                .bold = true,
                .anchor = Anchor::StretchTop,
                .pivot = {0.5f, 1},
                .anchoredPosition = {0, -30},
                .size = {0, 130}});

  // Buttons: a labelled one and round icon buttons; the caption shows what the tap selected.
  GameObject& buttons = card(engine, layout, "ButtonsCard", 40, 180, 1000, 300);
  // Covers 40 to 340 across, which leaves 40 before the first round button at 380.
  ui::makeButton(engine, buttons,
                 {.name = "TapMeButton",
                  .sprite = "button",
                  .color = colors::kCoral,
                  .label = "Tap me",
                  .anchor = Anchor::TopLeft,
                  .pivot = {0, 1},
                  .anchoredPosition = at(40, 40),
                  .size = {300, 130}});
  // Icons and tints are read with the same index, so both need four entries in matching order. The
  // tints are used again for the strip and the grid.
  const char* icons[] = {"icon_like", "icon_share", "icon_help", "icon_music_on"};
  const Color tints[] = {colors::kSun, colors::kSky, colors::kMint, colors::kGrape};
  for (int i = 0; i < 4; ++i) {
    // Dropping the first five characters removes "icon_", so "icon_like" names its button
    // "likeButton" and "icon_music_on" gives "music_onButton". An icon without that prefix would
    // lose part of its name. The buttons start at 380, 530, 680 and 830, and the last ends at 960
    // in a card 1000 wide.
    ui::makeButton(engine, buttons,
                   {.name = std::string(icons[i]).substr(5) + "Button",
                    .sprite = "button_round",
                    .color = tints[i],
                    .icon = icons[i],
                    .anchor = Anchor::TopLeft,
                    .pivot = {0, 1},
                    .anchoredPosition = at(380 + 150.0f * static_cast<float>(i), 35),
                    .size = {130, 130}});
  }
  // Starts with the same words that the showcase writes when nothing is selected, so the text does
  // not jump on the first update.
  GameObject& selection = ui::makeText(engine, buttons,
                                       {.name = "SelectionText",
                                        .text = "Nothing selected",
                                        .fontSize = 40,
                                        .alignment = TextAlign::MiddleLeft,
                                        .wrap = false,
                                        .anchor = Anchor::TopLeft,
                                        .pivot = {0, 1},
                                        .anchoredPosition = at(40, 200),
                                        .size = {920, 70}});

  // A slider with its value, and a loading bar filling from the left.
  GameObject& bars = card(engine, layout, "BarsCard", 40, 500, 1000, 260);
  caption(engine, bars, "Slider", 40, 30, 300);
  // Uses the same 0.6 as the slider's starting value, so the two agree before the slider is first
  // moved. Change both together.
  GameObject& valueText = ui::makeText(engine, bars,
                                       {.name = "SliderValue",
                                        .text = percent(0.6f),
                                        .fontSize = 40,
                                        .alignment = TextAlign::MiddleRight,
                                        .wrap = false,
                                        .anchor = Anchor::TopRight,
                                        .pivot = {1, 1},
                                        .anchoredPosition = {-40, -30},
                                        .size = {200, 56}});
  // The handler keeps this pointer, so the label must exist before the slider and live as long as
  // it.
  auto* valueLabel = valueText.getComponent<Text>();
  // The label is written from the handler alone; the showcase component takes no part in it.
  ui::makeSlider(engine, bars,
                 {.name = "Slider",
                  .backgroundColor = {0.2f, 0.17f, 0.33f, 0.15f},
                  .fillColor = colors::kSky,
                  .handleSprite = "circle",
                  .handleColor = {0.20f, 0.48f, 0.86f, 1},  // a deeper blue than the fill, seen on the white card
                  .trackFraction = 0.6f,
                  .anchor = Anchor::TopLeft,
                  .pivot = {0, 1},
                  .anchoredPosition = at(60, 80),
                  .size = {880, 100},
                  .value = 0.6f,
                  .onValueChanged = {[valueLabel](float v) { valueLabel->text = percent(v); }}});
  // Made before the bar and with the same place and size, so the bar covers it as it fills and the
  // unfilled part shows through as the track.
  ui::makeImage(engine, bars,
                {.name = "LoadingTrack",
                 .sprite = "circle",
                 .border = ui::kPillBorder,
                 .color = {0.2f, 0.17f, 0.33f, 0.15f},
                 .raycastTarget = false,
                 .anchor = Anchor::TopLeft,
                 .pivot = {0, 1},
                 .anchoredPosition = at(60, 190),
                 .size = {880, 44}});
  // Starts empty, and the showcase component sets its fill amount from then on. Its place and size
  // must follow the track's.
  GameObject& loading = ui::makeImage(engine, bars,
                                      {.name = "LoadingBar",
                                       .sprite = "circle",
                                       .border = ui::kPillBorder,
                                       .color = colors::kMint,
                                       .filled = true,
                                       .fillAmount = 0,
                                       .raycastTarget = false,
                                       .anchor = Anchor::TopLeft,
                                       .pivot = {0, 1},
                                       .anchoredPosition = at(60, 190),
                                       .size = {880, 44}});

  // A horizontal strip of pills and a vertical grid: drag them; a tap on an item selects it.
  GameObject& strip = ui::makeScrollView(engine, layout,
                                         {.name = "CategoryStrip",
                                          .sprite = "panel",
                                          .color = {1, 1, 1, 0.6f},
                                          .anchor = Anchor::TopLeft,
                                          .pivot = {0, 1},
                                          .anchoredPosition = at(40, 780),
                                          .size = {1000, 150},
                                          .horizontal = true,
                                          .vertical = false,
                                          .layout = ui::ContentLayout::Row,
                                          .padding = {.left = 20, .right = 20},
                                          .spacing = {20, 0}});
  // The loop below runs to a fixed 10, so its limit has to change with this list.
  const char* names[] = {"Animals", "Vehicles", "Flowers", "Sea", "Space", "Food", "Castles", "Dinos", "Birds", "Toys"};
  for (int i = 0; i < 10; ++i) {
    // The pills go under the scroll view's content, not the view itself, so that they are laid out
    // in the row and move with it. Ten pills of 240, nine gaps of 20 and the padding of 40 make
    // 2620, so 1620 lies outside the 1000 wide view. The tints repeat every four: "Food" at index
    // 5 takes the second one.
    ui::makeButton(engine, strip.getComponent<ScrollRect>()->content->gameObject(),
                   {.name = names[i],
                    .sprite = "circle",
                    .border = ui::kPillBorder,
                    .color = tints[i % 4],
                    .label = names[i],
                    .labelSize = 40,
                    .size = {240, 110}});
  }
  GameObject& grid = ui::makeScrollView(engine, layout,
                                        {.name = "Grid",
                                         .sprite = "panel",
                                         .color = {1, 1, 1, 0.6f},
                                         .anchor = Anchor::TopLeft,
                                         .pivot = {0, 1},
                                         .anchoredPosition = at(40, 950),
                                         .size = {500, 520},
                                         .layout = ui::ContentLayout::Grid,
                                         .padding = {.top = 20, .bottom = 20},
                                         .spacing = {16, 16},
                                         .cellSize = {140, 140},
                                         .columns = 3});
  // Fifteen cells in three columns make five rows: 5 * 140 + 4 * 16 + 40 = 804 high in a view of
  // 520, enough to have something to scroll. Across, 3 * 140 + 2 * 16 = 452 fits the width of 500.
  for (int i = 0; i < 15; ++i) {
    // No size is given, since the grid's cell size decides it. Name, label and tint all use the
    // number counted from 1, so cell 1 takes the second tint and cell 4 the first.
    ui::makeButton(engine, grid.getComponent<ScrollRect>()->content->gameObject(),
                   {.name = std::to_string(i + 1),
                    .tag = "Normal",
                    .sprite = "button",
                    .color = tints[(i + 1) % 4],
                    .label = std::to_string(i + 1),
                    .labelSize = 52});
  }

  // The colour picker with a swatch of its colour.
  GameObject& pickerCard = card(engine, layout, "PickerCard", 560, 950, 480, 520);
  // Swatch, text and picker all start from the same coral, so they match before the picker is
  // first used.
  GameObject& swatch = ui::makeImage(engine, pickerCard,
                                     {.name = "ColorIndicator",
                                      .sprite = "circle",
                                      .color = colors::kCoral,
                                      .raycastTarget = false,
                                      .anchor = Anchor::TopLeft,
                                      .pivot = {0, 1},
                                      .anchoredPosition = at(30, 24),
                                      .size = {96, 96}});
  GameObject& swatchText = ui::makeText(engine, pickerCard,
                                        {.name = "ColorText",
                                         .text = colorText(colors::kCoral),
                                         .fontSize = 36,
                                         .alignment = TextAlign::MiddleLeft,
                                         .wrap = false,
                                         .anchor = Anchor::TopLeft,
                                         .pivot = {0, 1},
                                         .anchoredPosition = at(150, 44),
                                         .size = {300, 56}});
  // Fetched once here and captured by value, so the picker's handler needs no lookup while a
  // finger drags across it.
  auto* swatchImage = swatch.getComponent<UiImage>();
  auto* swatchLabel = swatchText.getComponent<Text>();
  ui::makeColorPicker(engine, pickerCard,
                      {.name = "picker",
                       .color = colors::kCoral,
                       .anchor = Anchor::TopLeft,
                       .pivot = {0, 1},
                       .anchoredPosition = at(30, 140),
                       .size = {420, 350},
                       .onValueChanged = {[swatchImage, swatchLabel](ColorPicker& p) {
                         // Image and text are both set from the picker's current colour in one
                         // call, so they cannot show different colours.
                         swatchImage->color = p.CurrentColor();
                         swatchLabel->text = colorText(p.CurrentColor());
                       }}});

  // The tutorial clip, and a dropper to carry into the bowl.
  GameObject& videoCard = card(engine, layout, "VideoCard", 40, 1490, 400, 400);
  // A negative size on a stretched object shrinks it: the clip is 360 square in the 400 card, with
  // a margin of 20 all round.
  ui::makeVideo(engine, videoCard, {.name = "tutorialVideo", .anchor = Anchor::Stretch, .size = {-40, -40}});
  GameObject& mixCard = card(engine, layout, "MixerCard", 460, 1490, 580, 400);
  // Covers 270 to 550 across and 90 to 370 down in its card, clear of the resting dropper.
  GameObject& bowl = ui::makeImage(engine, mixCard,
                                   {.name = "Mixer",
                                    .sprite = "mixer_bowl",
                                    .preserveAspect = true,
                                    .anchor = Anchor::BottomRight,
                                    .pivot = {1, 0},
                                    .anchoredPosition = {-30, 30},
                                    .size = {280, 280}});
  // The mix lies in the bowl's opening (the ellipse at the top of the bowl art) and shows only
  // once a drop has coloured it.
  GameObject& palette = ui::makeImage(engine, bowl,
                                      {.name = "Palette",
                                       .sprite = "mixer_palette",
                                       .color = {1, 1, 1, 0},
                                       .raycastTarget = false,
                                       .anchoredPosition = {0, 35},
                                       .size = {232, 76}});
  // As a trigger the box reports the tip entering it and does not act as a solid obstacle.
  auto& bowlBox = bowl.addComponent<BoxCollider2D>();
  bowlBox.isTrigger = true;
  GameObject& drops = ui::makeText(engine, mixCard,
                                   {.name = "DropsText",
                                    .text = "Drops:  0",
                                    .fontSize = 40,
                                    .alignment = TextAlign::MiddleLeft,
                                    .wrap = false,
                                    .anchor = Anchor::TopLeft,
                                    .pivot = {0, 1},
                                    .anchoredPosition = at(30, 24),
                                    .size = {260, 56}});
  // On the same object as the trigger box, which is where the entry is reported.
  auto& bowlLogic = bowl.addComponent<ShowcaseBowl>();
  bowlLogic.counter = drops.getComponent<Text>();
  bowlLogic.paint = palette.getComponent<UiImage>();

  // The pivot is the centre, so at 120, 230 the dropper covers 60 to 180 across and 120 to 340
  // down. Its tip ends up between 100 and 140, well left of the bowl at 270, so no drop is counted
  // until it is carried over.
  GameObject& dropper = ui::makeNode(engine, mixCard,
                                     {.name = "Dropper",
                                      .anchor = Anchor::TopLeft,
                                      .pivot = {0.5f, 0.5f},
                                      .anchoredPosition = at(120, 230),
                                      .size = {120, 220}});
  // Must stay the dropper's first child: the bowl reads child 0 to learn the colour of the drop.
  // An image added before it would be read instead.
  ui::makeImage(engine, dropper,
                {.name = "Color",
                 .sprite = "dropper_color",
                 .color = colors::kGrape,
                 .preserveAspect = true,
                 .anchor = Anchor::Stretch,
                 .size = {0, 0}});
  ui::makeImage(
      engine, dropper,
      {.name = "Body", .sprite = "dropper_body", .preserveAspect = true, .anchor = Anchor::Stretch, .size = {0, 0}});
  // Ignores pointers, unlike the colour and body images, and is there for contact with the bowl.
  GameObject& tip = ui::makeImage(engine, dropper,
                                  {.name = "Tip",
                                   .sprite = "dropper_tip",
                                   .preserveAspect = true,
                                   .raycastTarget = false,
                                   .anchor = Anchor::Bottom,
                                   .pivot = {0.5f, 0},
                                   .size = {40, 50}});
  // The box is on the tip alone, so the body can pass over the bowl without counting. It also has
  // to be a direct child of the dropper, since the bowl goes up exactly one parent.
  tip.addComponent<BoxCollider2D>();
  // ShowcaseDropper looks for this component on its own object when it starts, so the two must be
  // added together.
  dropper.addComponent<TouchSelectable>();
  dropper.addComponent<ShowcaseDropper>();

  // Sits on the canvas rather than on one card because it serves widgets from two of them. The
  // fields are filled straight after it is added, and its null checks cover the time before.
  auto& showcase = canvas.addComponent<WidgetsShowcase>();
  showcase.events = &events;
  showcase.selectionText = selection.getComponent<Text>();
  showcase.loadingBar = loading.getComponent<UiImage>();
}

}  // namespace hb
