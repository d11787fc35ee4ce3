// Paint mixing on the headless engine: droppers dragged by a finger onto the mixer, drops mixed
// into the palette, the paint colour that results, the clear button, and droppers going home.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "mixer/ColorMixer.h"
#include "mixer/PointerTest.h"
#include "paint/MobilePaint.h"
#include "platform/ui/Builders.h"
#include "state/GameConfig.h"

namespace hb {
namespace {

using platform::BoxCollider2D;
using platform::Color;
using platform::Color32;
using platform::GameObject;
using platform::RectTransform;
using platform::TouchSelectable;
using platform::UiImage;
using platform::Vec2;
using platform::Vec3;
namespace ui = platform::ui;

constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kYellow{1, 1, 0, 1}, kGreen{0, 1, 0, 1};
constexpr Color kGlaze{0.5f, 0.25f, 1, 0.5f};  // a see-through colour

// The painting screen's mixing corner: a mixer with its palette, drop and clear button, and
// one dropper per colour standing in a row above it.
class MixerFixture : public test::EngineFixture {
 protected:
  MixerFixture() {
    GameConfig::restoreInitialState();
    paint = &engine.createObject("Picture").addComponent<MobilePaint>();
    paint->paintColor = {255, 255, 255, 255};
    GameObject& canvas = ui::makeCanvas(engine);
    ui::makeEventSystem(engine);

    mixerObject = &ui::makeImage(engine, canvas, {.name = "Mixer", .color = {1, 1, 1, 0}, .anchoredPosition = {0, -700},
                                                  .size = {300, 300}});
    auto& trigger = mixerObject->addComponent<BoxCollider2D>();
    trigger.isTrigger = true;
    mixer = &mixerObject->addComponent<ColorMixer>();
    mixer->DropPosition = &ui::makeNode(engine, canvas, {.name = "DropPosition", .anchoredPosition = {0, -430}}).transform();
    mixer->PaintDrop = &ui::makeImage(engine, *mixerObject, {.name = "Drop", .raycastTarget = false, .anchoredPosition = {0, 100},
                                                             .size = {60, 60}});
    mixer->PaintDrop->transform().localScale = {0, 0, 0};
    mixer->ClearButton = &ui::makeButton(engine, canvas, {.name = "ClearButton", .label = "Clear", .anchoredPosition = {400, -700},
                                                          .onClick = {[this] { mixer->ResetColorPellate(); }}});
    const Color colours[] = {kRed, kBlue, kYellow, kGreen, kGlaze};
    for (int i = 0; i < 5; ++i) droppers.push_back(&makeDropper(canvas, i, colours[i]));
    backend.frames(1);
  }
  ~MixerFixture() override { GameConfig::restoreInitialState(); }

  GameObject& makeDropper(GameObject& canvas, int i, Color colour) {
    GameObject& d = ui::makeNode(engine, canvas, {.name = "Dropper" + std::to_string(i),
                                                  .anchoredPosition = {-440.0f + 220.0f * static_cast<float>(i), -150},
                                                  .size = {120, 240}});
    ui::makeImage(engine, d, {.name = "Color", .color = colour, .size = {100, 160}});
    ui::makeImage(engine, d, {.name = "Body", .color = {1, 1, 1, 0.3f}, .size = {120, 200}});
    auto& tip = ui::makeImage(engine, d, {.name = "Tip", .anchoredPosition = {0, -110}, .size = {40, 40}});
    tip.addComponent<BoxCollider2D>();
    d.addComponent<TouchSelectable>();
    d.addComponent<PointerTest>();
    return d;
  }

  static Vec2 centre(GameObject& g) { return g.getComponent<RectTransform>()->screenRect().center(); }
  PointerTest& pointer(int i) { return *droppers[static_cast<std::size_t>(i)]->getComponent<PointerTest>(); }
  BoxCollider2D& tip(int i) { return *droppers[static_cast<std::size_t>(i)]->child(2)->getComponent<BoxCollider2D>(); }
  UiImage& palette() { return *mixerObject->getComponent<UiImage>(); }
  Vec3 local(int i) { return droppers[static_cast<std::size_t>(i)]->transform().localPosition; }

  // Dropper i put with its tip over the bowl, as a finger would leave it; the event system
  // reports the contact at the end of the next frame.
  void place(int i) {
    GameObject& d = *droppers[static_cast<std::size_t>(i)];
    const Vec2 tipOffset = centre(*d.child(2)) - centre(d);
    const Vec2 at = centre(*mixerObject) - tipOffset;
    d.transform().setPosition({at.x, at.y, d.transform().position().z});
  }
  // A drop from dropper i, then time for the whole mix and the way home.
  void drop(int i) {
    place(i);
    backend.seconds(1.5f);
  }
  // A tap at a point in engine pixels (the backend takes top-left ones).
  void tapAt(Vec2 p) { backend.tap({p.x, static_cast<float>(engine.screen().height) - p.y}); }

  // Finger 0 (engine pixels): presses at `from`, moves to `to` in `steps` frames.
  void pressAndDrag(Vec2 from, Vec2 to, int steps) {
    engine.input().touchDown(0, from);
    backend.frames(1);
    for (int s = 1; s <= steps; ++s) {
      engine.input().touchMove(0, from + (to - from) * (static_cast<float>(s) / static_cast<float>(steps)));
      backend.frames(1);
    }
    finger = to;
  }
  void lift() {
    engine.input().touchUp(0, finger);
    backend.frames(1);
  }

  MobilePaint* paint = nullptr;
  GameObject* mixerObject = nullptr;
  ColorMixer* mixer = nullptr;
  std::vector<GameObject*> droppers;
  Vec2 finger;
};

TEST_F(MixerFixture, DraggingADropperOntoTheMixerMixesItsColourIntoThePaint) {
  const Vec3 home = local(0);
  const Vec3 dropStart = mixer->PaintDrop->transform().localPosition;
  const Vec2 tipOffset = centre(*droppers[0]->child(2)) - centre(*droppers[0]);
  // The player picks up the red dropper and drags it until its tip is over the bowl.
  Vec2 start = centre(*droppers[0]);
  pressAndDrag(start, centre(*mixerObject) - tipOffset, 20);
  ASSERT_TRUE(pointer(0).IsSelected);
  ASSERT_EQ(mixer->allColors, std::vector<Color>{kRed}) << "the tip's contact delivered one drop";
  EXPECT_FALSE(mixer->ClearButton->activeSelf()) << "no clearing while a drop is mixed";
  EXPECT_FALSE(droppers[0]->getComponent<TouchSelectable>()->isSelected()) << "the drop ends the drag";
  EXPECT_EQ(mixer->PaintDrop->getComponent<UiImage>()->color, kRed);

  // It snaps to the drop point over the bowl although the finger is still down.
  backend.seconds(0.15f);
  EXPECT_EQ(droppers[0]->transform().position(), mixer->DropPosition->position());
  EXPECT_TRUE(tip(0).enabled);

  // The drop swells at the mouth of the mixer, then falls 60 units into it.
  backend.seconds(0.3f);  // 0.45 s after the contact
  EXPECT_EQ(mixer->PaintDrop->transform().localScale, Vec3::one());
  EXPECT_EQ(mixer->PaintDrop->transform().localPosition, dropStart);

  // The paint colour changes 1.0 s after the contact, not before.
  backend.seconds(0.4f);  // 0.85 s after the contact
  EXPECT_EQ(paint->paintColor, (Color32{255, 255, 255, 255}));
  EXPECT_FALSE(mixer->ClearButton->activeSelf());
  EXPECT_FALSE(tip(0).enabled) << "once the drop falls the mixer sends the dropper home, finger down or not";
  backend.seconds(0.2f);  // 1.05 s
  EXPECT_EQ(paint->paintColor, (Color32{255, 0, 0, 255}));
  EXPECT_EQ(palette().color, kRed) << "the first drop in an empty palette is copied as it is";
  EXPECT_TRUE(mixer->ClearButton->activeSelf());

  // The mixer sent the dropper home; the finger lifting sends it once more, to the same place.
  lift();
  EXPECT_FALSE(tip(0).enabled) << "no drops on the way home";
  backend.seconds(0.8f);
  EXPECT_EQ(local(0), home);
  EXPECT_FALSE(pointer(0).IsSelected);
  EXPECT_TRUE(tip(0).enabled);
  EXPECT_EQ(mixer->allColors.size(), 1u) << "the way home adds nothing";
  EXPECT_EQ(mixer->PaintDrop->transform().localPosition, dropStart + Vec3(0, -60, 0));
  EXPECT_EQ(mixer->PaintDrop->transform().localScale, (Vec3{0, 0, 0})) << "the drop vanishes into the mix";
}

struct MixCase {
  const char* name;
  std::vector<int> drops;  // dropper indices: 0 red, 1 blue, 2 yellow, 3 green, 4 glaze
  Color palette;
  Color32 paint;
};

TEST_F(MixerFixture, ThePaletteIsTheMeanOfTheDropsAndThePaintItsTruncatedBytes) {
  const MixCase cases[] = {
      {"red", {0}, kRed, {255, 0, 0, 255}},
      {"red blue", {0, 1}, {0.5f, 0, 0.5f, 1}, {127, 0, 127, 255}},  // 0.5 gives 127, not 128
      {"red red blue", {0, 0, 1}, {2.0f / 3.0f, 0, 1.0f / 3.0f, 1}, {170, 0, 85, 255}},
      {"red yellow", {0, 2}, {1, 0.5f, 0, 1}, {255, 127, 0, 255}},
      {"green thrice", {3, 3, 3}, kGreen, {0, 255, 0, 255}},
      // A first drop is taken whole, alpha too; the paint is opaque all the same.
      {"glaze", {4}, kGlaze, {127, 63, 255, 255}},
      // Later mixes ignore the drops' alpha and are opaque.
      {"glaze red", {4, 0}, {0.75f, 0.125f, 0.5f, 1}, {191, 31, 127, 255}},
  };
  for (const MixCase& c : cases) {
    SCOPED_TRACE(c.name);
    mixer->ResetColorPellate();
    for (int i : c.drops) drop(i);
    EXPECT_FLOAT_EQ(palette().color.r, c.palette.r);
    EXPECT_FLOAT_EQ(palette().color.g, c.palette.g);
    EXPECT_FLOAT_EQ(palette().color.b, c.palette.b);
    EXPECT_FLOAT_EQ(palette().color.a, c.palette.a);
    EXPECT_EQ(paint->paintColor, c.paint);
    EXPECT_EQ(mixer->allColors.size(), c.drops.size());
  }
}

TEST_F(MixerFixture, ADropDuringAMixJoinsIt) {
  // Blue lands while red's drop is still falling; both mixes end on the mean of both drops.
  const Vec3 blueHome = local(1);
  place(0);
  backend.seconds(0.3f);
  place(1);
  backend.seconds(0.1f);
  EXPECT_EQ(mixer->lastDropper(), droppers[1]);
  EXPECT_EQ(mixer->PaintDrop->getComponent<UiImage>()->color, kBlue) << "the second contact restarts the drop";
  backend.seconds(1.5f);
  EXPECT_EQ(mixer->allColors, (std::vector<Color>{kRed, kBlue}));
  EXPECT_EQ(palette().color, (Color{0.5f, 0, 0.5f, 1}));
  EXPECT_EQ(paint->paintColor, (Color32{127, 0, 127, 255}));
  EXPECT_TRUE(mixer->ClearButton->activeSelf());
  EXPECT_EQ(local(1), blueHome);
  EXPECT_TRUE(tip(1).enabled);
}

TEST_F(MixerFixture, SomethingThatIsNoDropperInTheMixerIsLeftAlone) {
  // A stray collider whose parent has no colour image on child 0: nothing to drop, and nothing
  // about the mixer changes.
  GameObject& stray = ui::makeNode(engine, *mixerObject->parent(), {.name = "Stray", .size = {40, 40}});
  ui::makeNode(engine, stray, {.name = "StrayTip", .size = {40, 40}}).addComponent<BoxCollider2D>();
  stray.transform().setPosition(mixerObject->transform().position());
  backend.seconds(1.5f);
  EXPECT_TRUE(mixer->allColors.empty());
  EXPECT_EQ(palette().color, (Color{1, 1, 1, 0}));
  EXPECT_EQ(paint->paintColor, (Color32{255, 255, 255, 255}));
  EXPECT_TRUE(mixer->ClearButton->activeSelf());
  EXPECT_EQ(stray.transform().position(), mixerObject->transform().position()) << "not pulled to the drop point";

  drop(0);  // a dropper still mixes as usual
  EXPECT_EQ(palette().color, kRed);
}

TEST_F(MixerFixture, ClearEmptiesTheMixButKeepsThePaint) {
  drop(0);
  drop(1);
  ASSERT_EQ(paint->paintColor, (Color32{127, 0, 127, 255}));
  tapAt(centre(*mixer->ClearButton));
  EXPECT_TRUE(mixer->allColors.empty());
  EXPECT_EQ(palette().color, (Color{1, 1, 1, 0}));
  EXPECT_EQ(paint->paintColor, (Color32{127, 0, 127, 255})) << "a clear does not touch the paint";
  EXPECT_TRUE(mixer->ClearButton->activeSelf());

  drop(2);  // a new mix starts from the yellow drop alone
  EXPECT_EQ(palette().color, kYellow);
  EXPECT_EQ(paint->paintColor, (Color32{255, 255, 0, 255}));
}

TEST_F(MixerFixture, ADropperOnItsWayHomeCannotBePickedUp) {
  const Vec3 home = local(1);
  const Vec2 at = centre(*droppers[1]);
  pressAndDrag(at, at + Vec2{0, 100}, 5);
  ASSERT_TRUE(pointer(1).IsSelected);
  lift();  // released away from the mixer: it starts home
  EXPECT_FALSE(tip(1).enabled);

  backend.seconds(0.1f);
  const Vec2 now = centre(*droppers[1]);
  pressAndDrag(now, now + Vec2{100, 0}, 5);  // pressed again on the way: not picked up
  EXPECT_FALSE(droppers[1]->getComponent<TouchSelectable>()->isSelected());
  EXPECT_TRUE(pointer(1).IsSelected);
  lift();  // one more return, to the same home
  backend.seconds(0.5f);
  EXPECT_TRUE(pointer(1).IsSelected) << "not usable before the first move home (0.25 s + 0.5 s after the release) ends";
  backend.seconds(0.5f);
  EXPECT_EQ(local(1), home);
  EXPECT_FALSE(pointer(1).IsSelected);
  EXPECT_TRUE(tip(1).enabled);

  // Home again, the dropper is picked up by the next press.
  engine.input().touchDown(0, centre(*droppers[1]));
  backend.frames(1);
  EXPECT_TRUE(droppers[1]->getComponent<TouchSelectable>()->isSelected());
  finger = centre(*droppers[1]);
  lift();
}

TEST_F(MixerFixture, ADropperReleasedBeyondTheMixerCrossesItWithoutADrop) {
  // The finger jumps from above the bowl's left to beyond its right in one frame, so the tip
  // never rests in the trigger; the way home then runs straight across the bowl.
  const Vec3 home = local(0);
  const Vec2 at = centre(*droppers[0]);
  const Vec2 beyond{centre(*mixerObject).x + 200, centre(*mixerObject).y + 55};
  engine.input().touchDown(0, at);
  backend.frames(1);
  engine.input().touchMove(0, beyond);
  backend.frames(1);
  finger = beyond;
  lift();
  const Vec3 released = local(0);
  ASSERT_NE(released, home);
  backend.seconds(0.2f);
  EXPECT_EQ(local(0), released) << "it rests 0.25 s before it starts home";
  backend.seconds(0.5f);  // 0.7 s: still on its way
  EXPECT_TRUE(pointer(0).IsSelected);
  EXPECT_FALSE(tip(0).enabled);
  backend.seconds(0.1f);  // 0.8 s: the 0.5 s move has ended
  EXPECT_EQ(local(0), home);
  EXPECT_FALSE(pointer(0).IsSelected);
  EXPECT_TRUE(tip(0).enabled);
  EXPECT_TRUE(mixer->allColors.empty());
  EXPECT_EQ(palette().color.a, 0.0f);
}

}  // namespace
}  // namespace hb
