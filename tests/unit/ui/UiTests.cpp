// The UI toolkit on the headless engine: 540 x 960 screen, so one reference unit is half a pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "platform/ui/Builders.h"

namespace hb::platform {
namespace {

using ui::Anchor;

class UiTest : public test::EngineFixture {
 protected:
  UiTest() {
    canvas = &ui::makeCanvas(engine);
    events = &engine.createObject("EventSystem").addComponent<EventSystem>();
    engine.step(platform::HeadlessBackend::kStep);
  }
  static void expectRect(const Rect& r, Rect want, const char* what) {
    EXPECT_NEAR(r.x, want.x, 0.01f) << what;
    EXPECT_NEAR(r.y, want.y, 0.01f) << what;
    EXPECT_NEAR(r.w, want.w, 0.01f) << what;
    EXPECT_NEAR(r.h, want.h, 0.01f) << what;
  }
  Rect topLeftRect(GameObject& go) { return go.getComponent<RectTransform>()->screenRectTopLeft(); }

  GameObject* canvas = nullptr;
  EventSystem* events = nullptr;
};

TEST_F(UiTest, AnchorsAndPivotGiveTheScreenRectAtHalfTheReferenceSize) {
  struct Case {
    const char* what;
    Anchor anchor;
    Vec2 pivot, pos, size;
    Rect want;  // top-left screen pixels
  };
  const Case cases[] = {
      {"centred", Anchor::Center, {0.5f, 0.5f}, {0, 0}, {200, 100}, {220, 455, 100, 50}},
      {"picture area by its top-left corner", Anchor::TopLeft, {0, 1}, {60, -480}, {960, 960}, {30, 240, 480, 480}},
      {"full screen stretch", Anchor::Stretch, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 540, 960}},
      {"bottom strip inset by 50 each side",
       Anchor::StretchBottom,
       {0.5f, 0},
       {0, 40},
       {-100, 160},
       {25, 860, 490, 80}},
      {"corner button", Anchor::BottomRight, {1, 0}, {-20, 20}, {220, 120}, {420, 890, 110, 60}},
  };
  for (const Case& c : cases) {
    GameObject& go =
        ui::makeNode(engine, *canvas,
                     {.name = c.what, .anchor = c.anchor, .pivot = c.pivot, .anchoredPosition = c.pos, .size = c.size});
    expectRect(topLeftRect(go), c.want, c.what);
  }

  GameObject& panel = ui::makeImage(engine, *canvas, {.name = "Panel", .size = {800, 600}});
  GameObject& close = ui::makeNode(engine, panel,
                                   {.name = "Close",
                                    .anchor = Anchor::TopRight,
                                    .pivot = {1, 1},
                                    .anchoredPosition = {-10, -10},
                                    .size = {100, 100}});
  expectRect(topLeftRect(close), {415, 335, 50, 50}, "child in a panel's corner");

  // World position is screen pixels (bottom-left origin), and a move made from outside the
  // layout (a tween, a finger) survives the next layout pass instead of snapping back.
  Vec3 centre = panel.transform().position();
  EXPECT_NEAR(centre.x, 270, 0.01f);
  EXPECT_NEAR(centre.y, 480, 0.01f);
  panel.transform().setPosition({270, 100, 0});
  backend.frames(2);
  EXPECT_NEAR(panel.transform().position().y, 100, 0.01f);
  expectRect(topLeftRect(close), {415, 960 - 100 - 150 + 5, 50, 50}, "child moved with its panel");
}

TEST_F(UiTest, GridPlacesCellsRowByRowAndFitsItsHeight) {
  GameObject& view = ui::makeScrollView(engine, *canvas,
                                        {.name = "Grid",
                                         .size = {1080, 1400},
                                         .layout = ui::ContentLayout::Grid,
                                         .padding = {.top = 10, .bottom = 30},
                                         .spacing = {20, 20},
                                         .cellSize = {320, 320},
                                         .columns = 3});
  RectTransform* content = view.getComponent<ScrollRect>()->content;
  std::vector<GameObject*> tiles;
  for (int i = 0; i < 7; ++i)
    tiles.push_back(&ui::makeImage(engine, content->gameObject(), {.name = std::to_string(i)}));
  canvas->getComponent<Canvas>()->layoutNow();

  EXPECT_NEAR(content->rect().h, 10 + 3 * 320 + 2 * 20 + 30, 0.01f);
  // Three columns of 320 with gaps of 20 are 1000 wide, centred in 1080: the first starts at 40.
  // The view is 1400 tall and centred, so its top is at (1920 - 1400) / 2 = 260 reference units.
  struct Cell {
    int index;
    float x, y;  // reference units from the screen's top-left
  };
  for (Cell c : {Cell{0, 40, 270}, Cell{2, 720, 270}, Cell{4, 380, 610}, Cell{6, 40, 950}}) {
    Rect r = topLeftRect(*tiles[static_cast<std::size_t>(c.index)]);
    expectRect(r, {c.x / 2, c.y / 2, 160, 160}, ("tile " + std::to_string(c.index)).c_str());
  }
  // A hidden tile leaves no hole.
  tiles[1]->setActive(false);
  canvas->getComponent<Canvas>()->layoutNow();
  expectRect(topLeftRect(*tiles[2]), {380 / 2.0f, 270 / 2.0f, 160, 160}, "tile 2 moves up into the gap");
}

TEST_F(UiTest, TapSelectsTheButtonBeforeItsClickRunsAndAPressElsewhereClearsIt) {
  GameObject* seenSelected = nullptr;
  int clicks = 0;
  GameObject& button = ui::makeButton(
      engine, *canvas,
      {.name = "DoneeButton", .anchoredPosition = {0, 0}, .size = {220, 120}, .onClick = {[&] {
                                                                                ++clicks;
                                                                                seenSelected =
                                                                                    events->currentSelectedGameObject();
                                                                              }}});
  EXPECT_EQ(engine.services().get<SelectionQuery>(), events);

  backend.tap({270, 480});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(seenSelected, &button);
  EXPECT_TRUE(engine.services().get<SelectionQuery>()->hasSelection()) << "the selection outlives the release";

  // A press on empty screen (the picture) clears it in the very frame of the press, before the
  // paint surface asks.
  bool paintedSelectedFrame = true;
  backend.touchDown(0, {270, 100});
  engine.step(HeadlessBackend::kStep);
  paintedSelectedFrame = engine.services().get<SelectionQuery>()->hasSelection();
  backend.touchUp(0, {270, 100});
  backend.frames(1);
  EXPECT_FALSE(paintedSelectedFrame);
  EXPECT_EQ(clicks, 1);

  // A press that slides off the button before the release is not a click; a disabled button
  // neither clicks nor takes the selection.
  backend.drag({270, 480}, {270, 700}, 0.2f);
  EXPECT_EQ(clicks, 1);
  button.getComponent<Button>()->interactable = false;
  backend.tap({270, 480});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
}

// A mouse press already held goes on to its release while fingers touch the screen (a laptop
// with a touch screen), so the button does not stay pressed (and drawn pressed) for good.
TEST_F(UiTest, AMousePressHeldWhileTouchesArriveStillEnds) {
  int clicks = 0;
  GameObject& button = ui::makeButton(engine, *canvas, {.name = "Play", .size = {220, 120}, .onClick = {[&] { ++clicks; }}});
  auto* b = button.getComponent<Button>();
  backend.mouseDown({270, 480});
  backend.frames(1);
  ASSERT_TRUE(b->isPressed());
  backend.touchDown(0, {100, 100});
  backend.touchDown(1, {200, 100});
  backend.frames(1);
  backend.mouseUp({270, 480});
  backend.frames(1);
  EXPECT_FALSE(b->isPressed());
  EXPECT_EQ(clicks, 1) << "released on the button it pressed";
  // A new mouse press while the fingers are down is not taken.
  backend.mouseDown({270, 480});
  backend.frames(1);
  EXPECT_FALSE(b->isPressed());
  backend.touchUp(0, {100, 100});
  backend.touchUp(1, {200, 100});
  backend.mouseUp({270, 480});
  backend.frames(2);
  EXPECT_EQ(clicks, 1);
}

// A slider follows the finger from the press on (no drag threshold), stays inside its range,
// reports each change once, and a display slider ignores fingers.
TEST_F(UiTest, ASliderFollowsTheFingerInsideItsRange) {
  std::vector<float> reported;
  GameObject& go = ui::makeSlider(engine, *canvas,
                                  {.name = "Volume", .minValue = 0, .maxValue = 10, .value = 5, .wholeNumbers = true,
                                   .onValueChanged = {[&](float v) { reported.push_back(v); }}});
  auto* slider = go.getComponent<Slider>();
  backend.frames(1);
  // 600 x 60 reference units: 300 pixels wide from x 120 to 420.
  backend.touchDown(0, {195, 480});  // a quarter along: 2.5 rounds to 3
  backend.frames(1);
  EXPECT_EQ(slider->value(), 3);
  backend.touchMove(0, {201, 480});  // a small move is not lost to a threshold: 2.7 -> 3, no report
  backend.frames(1);
  backend.touchMove(0, {390, 480});  // 9
  backend.frames(1);
  backend.touchMove(0, {600, 480});  // past the end
  backend.frames(1);
  backend.touchUp(0, {600, 480});
  backend.frames(1);
  EXPECT_EQ(reported, (std::vector<float>{3, 9, 10}));
  slider->setMaxValue(8);
  EXPECT_EQ(slider->value(), 8) << "a smaller range keeps the value inside";
  EXPECT_NEAR(slider->normalizedValue(), 1, 1e-6f);

  slider->interactable = false;
  backend.drag({195, 480}, {300, 480}, 0.1f);
  EXPECT_EQ(slider->value(), 8);
  EXPECT_EQ(reported.back(), 8);
}

// A press taken away (the window lost focus) ends the press without a click.
TEST_F(UiTest, ACanceledPressIsNoClick) {
  int clicks = 0;
  GameObject& button = ui::makeButton(engine, *canvas, {.name = "Play", .size = {220, 120}, .onClick = {[&] { ++clicks; }}});
  auto* b = button.getComponent<Button>();
  Input& in = engine.input();
  in.touchDown(0, backend.toEngine({270, 480}));
  backend.frames(1);
  ASSERT_TRUE(b->isPressed());
  in.touchCancel(0, backend.toEngine({270, 480}));
  backend.frames(2);
  EXPECT_FALSE(b->isPressed());
  backend.mouseDown({270, 480});
  backend.frames(1);
  ASSERT_TRUE(b->isPressed());
  in.mouseCancel(0, backend.toEngine({270, 480}));
  backend.frames(2);
  EXPECT_FALSE(b->isPressed());
  EXPECT_EQ(clicks, 0);
  backend.tap({270, 480});
  EXPECT_EQ(clicks, 1) << "the next tap clicks as usual";
}

// The wheel's pinch and the right-drag's pan arrive as two fingers for the game's zoom; over a
// button they are no tap: nothing is pressed, selected or clicked, and the mouse keeps working.
TEST_F(UiTest, DesktopGestureFingersDoNotPressTheUi) {
  int clicks = 0;
  GameObject& button = ui::makeButton(engine, *canvas, {.name = "Play", .size = {220, 120}, .onClick = {[&] { ++clicks; }}});
  const int a = Input::kFirstGestureFingerId, b = a + 1;
  backend.touchDown(a, {250, 480});
  backend.touchDown(b, {290, 480});
  backend.frames(1);
  EXPECT_FALSE(button.getComponent<Button>()->isPressed());
  EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
  backend.mouseDown({270, 480});  // a left click while the pinch's fingers still rest
  backend.frames(1);
  backend.mouseUp({270, 480});
  backend.frames(1);
  EXPECT_EQ(clicks, 1);
  backend.touchUp(a, {250, 480});
  backend.touchUp(b, {290, 480});
  backend.frames(2);
  EXPECT_EQ(clicks, 1);
}

class ScrollTest : public UiTest {
 protected:
  ScrollTest() {
    view = &ui::makeScrollView(engine, *canvas,
                               {.name = "Grid",
                                .size = {1080, 1200},
                                .layout = ui::ContentLayout::Grid,
                                .spacing = {20, 20},
                                .cellSize = {320, 320},
                                .columns = 3});
    scroll = view->getComponent<ScrollRect>();
    for (int i = 0; i < 30; ++i)
      ui::makeButton(engine, scroll->content->gameObject(),
                     {.name = std::to_string(i), .onClick = {[this] { ++clicks; }}});
    backend.frames(1);
  }
  GameObject* view = nullptr;
  ScrollRect* scroll = nullptr;
  int clicks = 0;
};

TEST_F(ScrollTest, ADragPastTheThresholdScrollsInsteadOfClicking) {
  ASSERT_NEAR(scroll->normalizedPosition().y, 1, 1e-4f) << "starts at the top";
  // The first tile's centre: x 40 + 160 reference units, y (1920 - 1200) / 2 + 160 from the top.
  Vec2 tile{100, 260};
  // A wobble below the threshold is still a tap.
  backend.drag(tile, tile + Vec2{0, 4}, 0.1f);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(events->currentSelectedGameObject()->name, "0");

  Vec3 before = scroll->content->transform().position();
  backend.drag(tile, tile + Vec2{0, -200}, 0.4f);  // the finger moves up: the grid follows it up
  EXPECT_EQ(clicks, 1) << "a scroll is not a click";
  EXPECT_GT(scroll->content->transform().position().y, before.y + 150);
  EXPECT_LT(scroll->normalizedPosition().y, 1);
}

TEST_F(ScrollTest, AFlingGlidesAndComesToRestInsideTheBounds) {
  for (float dir : {-1.0f, 1.0f}) {  // towards the end, then back past the start
    for (int i = 0; i < 3; ++i) backend.drag({270, 480}, {270, 480 + dir * 300}, 0.05f);
    EXPECT_NE(scroll->velocity().y, 0) << "released while moving: it glides on";
    backend.seconds(4);
    EXPECT_EQ(scroll->velocity().y, 0);
    // At rest against the edge it was flung at, exactly: no overshoot is left.
    Rect content = scroll->content->screenRect(), port = scroll->viewport->screenRect();
    if (dir < 0) {
      EXPECT_NEAR(content.y, port.y, 0.01f);
      EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-4f);
    } else {
      EXPECT_NEAR(content.yMax(), port.yMax(), 0.01f);
      EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-4f);
    }
  }
  scroll->setNormalizedPosition({0, 0.5f});
  EXPECT_NEAR(scroll->normalizedPosition().y, 0.5f, 1e-4f);
  EXPECT_EQ(clicks, 0);
}

// Two fingers on one scroll view: the first moves the content, the second does not make it jump
// to itself, and when the first lifts the second carries on without a jump or a lost move.
TEST_F(ScrollTest, ASecondFingerNeitherJumpsTheContentNorStopsItWhenTheFirstLifts) {
  scroll->setNormalizedPosition({0, 0.5f});
  scroll->inertia = false;
  auto top = [&] { return scroll->content->screenRect().yMax(); };
  auto step = [&] { engine.step(HeadlessBackend::kStep); };
  backend.touchDown(0, {200, 600});
  step();
  backend.touchMove(0, {200, 550});
  step();
  const float start = top();
  backend.touchDown(1, {350, 600});
  step();
  backend.touchMove(1, {350, 500});
  step();
  EXPECT_NEAR(top(), start, 0.01f) << "the second finger is not in charge";
  backend.touchMove(0, {200, 530});
  step();
  EXPECT_NEAR(top(), start + 20, 0.01f) << "the first finger still is, from where it was";
  backend.touchUp(0, {200, 530});
  backend.touchMove(1, {350, 460});
  step();
  EXPECT_NEAR(top(), start + 60, 0.01f) << "the second finger takes over, its move counted";
  backend.touchMove(1, {350, 440});
  step();
  EXPECT_NEAR(top(), start + 80, 0.01f);
  backend.touchUp(1, {350, 440});
  backend.frames(2);
  EXPECT_FALSE(scroll->isDragging());
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, PickerReportsEveryChangeWithItself) {
  std::vector<Color> reported;
  ColorPicker* sender = nullptr;
  GameObject& go = ui::makeColorPicker(
      engine, *canvas,
      {.name = "picker", .color = {1, 0, 0, 1}, .size = {700, 560}, .onValueChanged = {[&](ColorPicker& p) {
                                                                      sender = &p;
                                                                      reported.push_back(p.CurrentColor());
                                                                    }}});
  auto* picker = go.getComponent<ColorPicker>();
  backend.frames(1);
  ASSERT_TRUE(reported.empty()) << "setting up reports nothing";
  Rect sq = go.getComponent<RectTransform>()->screenRectTopLeft();
  // The square takes the left 79 % of the widget; its top-right corner is pure hue (red here).
  float svW = sq.w * (1 - picker->hueBarFraction - picker->gapFraction);
  Vec2 a{sq.x + svW * 0.25f, sq.y + sq.h * 0.5f}, b{sq.x + svW - 1, sq.y + 1};
  backend.drag(a, b, 0.2f);  // press + 12 moves
  ASSERT_EQ(reported.size(), 13u) << "the press and each move";
  EXPECT_EQ(sender, picker);
  EXPECT_EQ(events->currentSelectedGameObject(), &go);
  Color last = reported.back();
  EXPECT_NEAR(last.r, 1, 0.01f);
  EXPECT_NEAR(last.g, 0, 0.01f);
  EXPECT_NEAR(last.b, 0, 0.01f);
  EXPECT_EQ(picker->CurrentColor(), last);

  // Halfway up the hue bar is cyan; a press there alone is a change.
  backend.tap({sq.x + sq.w - 5, sq.y + sq.h * 0.5f});
  ASSERT_EQ(reported.size(), 14u);
  EXPECT_NEAR(reported.back().r, 0, 0.02f);
  EXPECT_NEAR(reported.back().g, 1, 0.02f);
  EXPECT_NEAR(reported.back().b, 1, 0.02f);
}

TEST_F(UiTest, DrawingSlicesFillsClipsAndFades) {
  // A 128-pixel sprite with 40-pixel borders on a 400 x 200 image, filled to 0.75: at half scale
  // the corner columns are 20 px wide and the fill ends 150 px from the left edge.
  GameObject& bar = ui::makeImage(engine, *canvas,
                                  {.name = "Bar",
                                   .filled = true,
                                   .fillAmount = 0.75f,
                                   .anchor = Anchor::TopLeft,
                                   .pivot = {0, 1},
                                   .anchoredPosition = {100, -100},
                                   .size = {400, 200}});
  auto* img = bar.getComponent<UiImage>();
  img->sprite = std::make_shared<Texture>(128, 128);
  img->border = {40, 40, 40, 40};
  GameObject& faded = ui::makeImage(engine, *canvas, {.name = "Faded", .color = {1, 1, 1, 1}, .size = {100, 100}});
  faded.addComponent<CanvasGroup>().alpha = 0.5f;
  ui::makeImage(engine, *canvas, {.name = "Hidden", .size = {100, 100}, .active = false});
  GameObject& view = ui::makeScrollView(engine, *canvas,
                                        {.name = "Strip",
                                         .anchor = Anchor::TopLeft,
                                         .pivot = {0, 1},
                                         .anchoredPosition = {0, -1000},
                                         .size = {1080, 200},
                                         .horizontal = true,
                                         .vertical = false,
                                         .layout = ui::ContentLayout::Row});
  ui::makeImage(engine, view.getComponent<ScrollRect>()->content->gameObject(), {.name = "Item", .size = {300, 200}});

  DrawList list;
  canvas->getComponent<Canvas>()->drawOverlay(list, 540, 960);
  // The bar; the faded square (nothing for the hidden image, nor for the clear scroll
  // background); the clipped item.
  ASSERT_EQ(list.commands().size(), 3u);
  EXPECT_EQ(list.commands()[1].vertices.size(), 4u);

  const DrawCommand& barCmd = list.commands()[0];
  float minX = 1e9f, maxX = -1e9f;
  std::vector<float> xs;
  for (const DrawVertex& v : barCmd.vertices) {
    minX = std::min(minX, v.position.x);
    maxX = std::max(maxX, v.position.x);
    xs.push_back(v.position.x);
  }
  EXPECT_NEAR(minX, 50, 0.01f);
  EXPECT_NEAR(maxX, 50 + 150, 0.01f);
  EXPECT_NE(std::find_if(xs.begin(), xs.end(), [](float x) { return std::abs(x - 70) < 0.01f; }), xs.end())
      << "the left corner column ends 20 px in";
  EXPECT_EQ(barCmd.indices.size(), 6u * 6u) << "the right column is cut off: two columns of three quads";

  EXPECT_NEAR(list.commands()[1].vertices[0].color.a, 0.5f, 1e-6f);
  const DrawCommand& item = list.commands()[2];
  ASSERT_TRUE(item.clip.has_value());
  EXPECT_EQ(item.clip->x, 0);
  EXPECT_EQ(item.clip->y, 500);
  EXPECT_EQ(item.clip->w, 540);
  EXPECT_EQ(item.clip->h, 100);
}

// An image keeps its mesh between frames; each change must still show in the next one. After
// every change the drawn image must match a twin that has never been drawn, made with the same
// settings.
TEST_F(UiTest, AnImageDrawsAgainAfterEveryChangeOfWhatItShows) {
  GameObject& shown = ui::makeImage(engine, *canvas, {.name = "Shown", .size = {400, 200}});
  auto* img = shown.getComponent<UiImage>();
  auto wide = std::make_shared<Texture>(128, 64);
  auto tall = std::make_shared<Texture>(64, 128);
  auto meshOf = [](UiImage& image) {
    DrawList list;
    UiDrawContext ctx{list, 960, Mat4{}, Color::white(), 0.5f};
    image.populate(ctx);
    std::pair<const Texture*, std::vector<DrawVertex>> out;
    for (const DrawCommand& c : list.commands()) {
      out.first = c.texture.get();
      for (int i : c.indices) out.second.push_back(c.vertices[static_cast<std::size_t>(i)]);
    }
    return out;
  };
  using Mesh = decltype(meshOf(*img));
  auto sameMesh = [](const Mesh& a, const Mesh& b) {
    return a.first == b.first && a.second.size() == b.second.size() &&
           std::equal(a.second.begin(), a.second.end(), b.second.begin(), [](const DrawVertex& x, const DrawVertex& y) {
             return x.position == y.position && x.uv == y.uv && x.color == y.color;
           });
  };
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"a sprite", [&] { img->setTexture(wide); }},
      {"nine-slice borders", [&] { img->border = {20, 20, 20, 20}, img->type = ImageType::Sliced; }},
      {"filled to a third", [&] { img->type = ImageType::Filled, img->fillAmount = 0.33f; }},
      {"filled further", [&] { img->fillAmount = 0.8f; }},
      {"a new colour", [&] { img->color = {0.2f, 0.4f, 0.6f, 0.8f}; }},
      {"resized", [&] { shown.getComponent<RectTransform>()->setSizeDelta({300, 260}); }},
      {"simple with its aspect kept", [&] { img->type = ImageType::Simple, img->preserveAspect = true; }},
      {"a sprite of another shape", [&] { img->setTexture(tall); }},
      {"a gradient", [&] {
         auto& g = shown.addComponent<UiGradient>();
         g.colors[UiGradient::kTopLeft] = {1, 0, 0, 1};
         g.apply();
       }},
      {"the gradient re-applied", [&] {
         auto* g = shown.getComponent<UiGradient>();
         g->colors[UiGradient::kBottomRight] = {0, 0, 1, 1};
         g->apply();
       }},
      {"the gradient switched off", [&] { shown.getComponent<UiGradient>()->enabled = false; }},
      {"no sprite", [&] { img->setTexture(nullptr); }},
  };
  Mesh before = meshOf(*img);
  for (const Step& s : steps) {
    s.change();
    GameObject& twin = ui::makeImage(engine, *canvas, {.name = "Twin", .size = {1, 1}});
    twin.getComponent<RectTransform>()->setSizeDelta(shown.getComponent<RectTransform>()->sizeDelta);
    auto* t = twin.getComponent<UiImage>();
    t->sprite = img->sprite;
    t->border = img->border;
    t->type = img->type;
    t->fillAmount = img->fillAmount;
    t->preserveAspect = img->preserveAspect;
    t->color = img->color;
    if (auto* g = shown.getComponent<UiGradient>()) {
      auto& tg = twin.addComponent<UiGradient>();
      tg.colors = g->appliedColors();
      tg.apply();
      tg.enabled = g->enabled;
    }
    const Mesh now = meshOf(*img);
    EXPECT_TRUE(sameMesh(now, meshOf(*t))) << s.what;
    EXPECT_FALSE(sameMesh(now, before)) << s.what << " changed nothing drawn";
    before = now;
    engine.destroy(twin);
    backend.frames(1);
  }
}

// What the canvas remembers of its objects (their components, whether they are shown) must
// follow changes made after it has drawn them.
TEST_F(UiTest, TheCanvasDrawsTheTreeAsItIsNow) {
  GameObject& left = ui::makeNode(
      engine, *canvas, {.name = "Left", .anchor = Anchor::TopLeft, .pivot = {0, 1}, .size = {200, 200}});
  GameObject& right = ui::makeNode(
      engine, *canvas, {.name = "Right", .anchor = Anchor::TopRight, .pivot = {1, 1}, .size = {200, 200}});
  GameObject& dot = ui::makeImage(engine, left, {.name = "Dot", .anchor = Anchor::Stretch, .size = {0, 0}});
  auto draw = [&] {
    DrawList list;
    canvas->getComponent<Canvas>()->drawOverlay(list, 540, 960);
    return list.commands().empty() ? std::vector<DrawVertex>{} : list.commands()[0].vertices;
  };
  ASSERT_EQ(draw().size(), 4u);
  EXPECT_NEAR(draw()[0].position.x, 0, 0.01f) << "on the left";

  left.addComponent<CanvasGroup>().alpha = 0.25f;
  EXPECT_NEAR(draw()[0].color.a, 0.25f, 1e-6f) << "a group added after the first draw fades it";

  dot.transform().setParent(&right.transform());
  backend.frames(1);
  ASSERT_EQ(draw().size(), 4u);
  EXPECT_NEAR(draw()[0].position.x, 440, 0.01f) << "moved under the right node, it fills that one";
  EXPECT_NEAR(draw()[0].color.a, 1, 1e-6f) << "and the left node's group no longer fades it";

  right.setActive(false);
  EXPECT_TRUE(draw().empty()) << "its new parent hidden";
  right.setActive(true);
  right.getComponent<RectTransform>()->setSizeDelta({400, 400});
  ASSERT_EQ(draw().size(), 4u);
  EXPECT_NEAR(draw()[0].position.x, 340, 0.01f) << "its parent grown";
  dot.removeComponent(*dot.getComponent<UiImage>());
  EXPECT_TRUE(draw().empty()) << "its image removed";
}

// Inside a mask, an image wholly beyond it draws nothing (the tiles of a scrolled grid); one
// that reaches in, or moves in, draws; without the mask every image draws.
TEST_F(UiTest, ImagesBeyondTheirMaskDrawNothingUntilTheyComeIntoIt) {
  GameObject& view = ui::makeNode(
      engine, *canvas, {.name = "View", .anchor = Anchor::TopLeft, .pivot = {0, 1}, .size = {200, 200}});
  auto& mask = view.addComponent<RectMask2D>();
  auto image = [&](const char* name, float x) -> GameObject& {
    return ui::makeImage(engine, view, {.name = name, .anchor = Anchor::TopLeft, .pivot = {0, 1}, .anchoredPosition = {x, 0},
                                        .size = {100, 100}});
  };
  image("Inside", 0);
  image("Across", 150);
  GameObject& beyond = image("Beyond", 300);
  auto corners = [&] {
    DrawList list;
    canvas->getComponent<Canvas>()->drawOverlay(list, 540, 960);
    std::size_t n = 0;
    for (const DrawCommand& c : list.commands()) n += c.vertices.size();
    return n;
  };
  EXPECT_EQ(corners(), 8u) << "the image beyond the mask is left out";
  beyond.getComponent<RectTransform>()->setAnchoredPosition({100, -100});
  EXPECT_EQ(corners(), 12u) << "moved into the mask, it draws";
  beyond.getComponent<RectTransform>()->setAnchoredPosition({300, 0});
  mask.enabled = false;
  EXPECT_EQ(corners(), 12u) << "with no mask, nothing is left out";
}

// The layout pass remembers the tree it walks; a change of shape, order or components must
// still be laid out.
TEST_F(UiTest, LayoutFollowsGroupsAddedAndChildrenReordered) {
  GameObject& row = ui::makeNode(
      engine, *canvas, {.name = "Row", .anchor = Anchor::TopLeft, .pivot = {0, 1}, .size = {600, 100}});
  GameObject& a = ui::makeNode(engine, row, {.name = "A", .size = {100, 100}});
  GameObject& b = ui::makeNode(engine, row, {.name = "B", .size = {200, 100}});
  auto layout = [&] { canvas->getComponent<Canvas>()->layoutNow(); };
  layout();
  EXPECT_NEAR(topLeftRect(a).x, 125, 0.01f) << "without a group both sit in the middle";
  EXPECT_NEAR(topLeftRect(b).x, 100, 0.01f);

  auto& group = row.addComponent<HorizontalLayoutGroup>();
  group.fitWidth = false;
  layout();
  EXPECT_NEAR(topLeftRect(a).x, 0, 0.01f) << "a group added later arranges the row";
  EXPECT_NEAR(topLeftRect(b).x, 50, 0.01f);

  b.transform().setAsFirstSibling();
  layout();
  EXPECT_NEAR(topLeftRect(b).x, 0, 0.01f) << "reordered";
  EXPECT_NEAR(topLeftRect(a).x, 100, 0.01f);

  GameObject& c = ui::makeNode(engine, *canvas, {.name = "C", .size = {100, 100}});
  c.transform().setParent(&row.transform());
  layout();
  EXPECT_NEAR(topLeftRect(c).x, 150, 0.01f) << "a child moved in joins the end of the row";
  a.setActive(false);
  layout();
  EXPECT_NEAR(topLeftRect(c).x, 100, 0.01f) << "a hidden child leaves the row";
}

struct TriggerLog : Component, TriggerHandler {
  std::vector<BoxCollider2D*> entered;
  void onTriggerEnter2D(BoxCollider2D& other) override { entered.push_back(&other); }
};

// A finger already resting on the screen (the other hand on the picture) must not steal the
// dropper from the finger that grabbed it, nor take it over when that finger lifts.
TEST_F(UiTest, TheSelectedObjectFollowsTheFingerThatGrabbedIt) {
  GameObject& dropper = ui::makeImage(
      engine, *canvas,
      {.name = "Dropper", .anchor = Anchor::TopLeft, .pivot = {0.5f, 0.5f}, .anchoredPosition = {200, -400}, .size = {120, 200}});
  auto& drag = dropper.addComponent<TouchSelectable>();
  backend.frames(1);
  const Vec2 grab{100, 200};  // top-left pixels, the dropper's centre
  backend.touchDown(3, {450, 900});
  backend.frames(1);
  backend.touchDown(0, grab);
  engine.step(HeadlessBackend::kStep);
  drag.select();  // from the press's handler, in the frame of the press
  backend.touchMove(0, grab + Vec2{40, 0});
  backend.touchMove(3, {400, 850});
  backend.frames(1);
  EXPECT_NEAR(dropper.transform().position().x, 140, 0.01f);
  EXPECT_NEAR(dropper.transform().position().y, 760, 0.01f);

  backend.touchUp(0, grab + Vec2{40, 0});
  backend.frames(1);
  backend.touchMove(3, {300, 800});
  backend.frames(2);
  EXPECT_NEAR(dropper.transform().position().x, 140, 0.01f) << "the resting finger does not take it over";
  // A new press grabs it afresh, where it lands.
  backend.touchDown(0, {140, 200});
  backend.frames(1);
  backend.touchMove(0, {160, 220});
  backend.frames(1);
  EXPECT_NEAR(dropper.transform().position().x, 160, 0.01f);
  EXPECT_NEAR(dropper.transform().position().y, 740, 0.01f);
}

TEST_F(UiTest, ADraggedDropperEntersTheMixerOncePerContact) {
  // The mixer: a trigger at the bottom centre; the dropper is grabbed off-centre and dragged.
  GameObject& mixer = ui::makeImage(engine, *canvas,
                                    {.name = "Mixer",
                                     .anchor = Anchor::Bottom,
                                     .pivot = {0.5f, 0},
                                     .anchoredPosition = {0, 100},
                                     .size = {300, 300}});
  auto& mixerBox = mixer.addComponent<BoxCollider2D>();
  mixerBox.isTrigger = true;
  auto& mixerLog = mixer.addComponent<TriggerLog>();
  GameObject& dropper = ui::makeImage(engine, *canvas,
                                      {.name = "Dropper",
                                       .anchor = Anchor::TopLeft,
                                       .pivot = {0.5f, 0.5f},
                                       .anchoredPosition = {200, -400},
                                       .size = {120, 200}});
  auto& tip = dropper.addComponent<BoxCollider2D>();
  tip.size = {40, 40};
  auto& tipLog = dropper.addComponent<TriggerLog>();
  auto& drag = dropper.addComponent<TouchSelectable>();
  backend.frames(1);

  Vec2 grab{100 + 10, 200 + 20};  // top-left pixels, 10 right of and 20 below the centre
  Vec3 start = dropper.transform().position();
  backend.touchDown(0, grab);
  backend.frames(1);
  drag.select();
  Vec2 over{270, 960 - 100};  // the mixer's middle
  for (int i = 1; i <= 20; ++i) {
    backend.touchMove(0, grab + (over - grab) * (static_cast<float>(i) / 20));
    backend.frames(1);
  }
  // It kept the grab offset: the finger is still 10 px right of and 20 px below its centre.
  Vec3 now = dropper.transform().position();
  EXPECT_NEAR(now.x, 270 - 10, 0.01f);
  EXPECT_NEAR(now.y, 100 + 20, 0.01f);
  ASSERT_EQ(mixerLog.entered.size(), 1u);
  EXPECT_EQ(mixerLog.entered[0], &tip);
  ASSERT_EQ(tipLog.entered.size(), 1u);
  EXPECT_EQ(tipLog.entered[0], &mixerBox);
  backend.frames(10);
  EXPECT_EQ(mixerLog.entered.size(), 1u) << "staying inside is the same contact";

  // Disabled on the way home, the tip ends the contact; enabled again inside, it is a new one.
  tip.enabled = false;
  backend.frames(2);
  tip.enabled = true;
  backend.frames(2);
  EXPECT_EQ(mixerLog.entered.size(), 2u);

  drag.deselect();
  backend.touchUp(0, over);
  backend.frames(1);
  dropper.transform().setPosition(start);
  backend.frames(2);
  dropper.transform().setPosition(mixer.transform().position() + Vec3{0, 150, 0});
  backend.frames(2);
  EXPECT_EQ(mixerLog.entered.size(), 3u) << "leaving and coming back is a new contact";
}

}  // namespace
}  // namespace hb::platform
