// The painting screen, "Painter": the picture on its paper in the middle, the timer bar and the
// round tool buttons above it, the colour row, the droppers, the mixer and the Done control
// below it, and every panel of the screen. Every value an editor would set is in
// PainterSceneDesc, so this header reads like the scene's inspector.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/text/Translations.h"

namespace hb {

// A rectangle of the 1080 x 1920 reference layout, from its top-left corner (as SCREENS.md
// draws it). Objects are placed by their centre, so scale tweens grow them in place.
struct LayoutBox {
  float x = 0, y = 0, w = 100, h = 100;
};

struct PainterWorldDesc {
  std::string cameraName = "Main Camera";
  platform::Vec3 cameraPosition{0, 0, -10};
  // Half the view height in world units at start: the widest zoom, which shows the whole
  // 1300-unit picture across 960 of the 1080 reference pixels with room for the tool rows.
  float cameraSize = 1300;
  // On a window narrower than the 9:16 reference layout (a tall phone) the view grows in height
  // rather than losing the picture's sides: the picture keeps its place in the layout's width.
  float narrowestView = 9.0f / 16.0f;
  platform::Color background{0.89f, 0.91f, 0.99f, 1};
  int pictureLayer = 8;
  // The blink hint's layer over the picture: a layer of its own, which the finished-picture
  // camera does not draw, so a blink never reaches a saved picture.
  int hintLayer = 9;
  std::string pictureName = "Picture";
  // The white paper behind the picture (its paintable pixels are transparent) and its shadow.
  // Thin enough that the paper stays inside the picture area (480-1440) with a hairline to spare.
  float paperBorder = 12;
  platform::Color paperColor{1, 1, 1, 1};
  platform::Vec2 shadowOffset{10, -14};
  // A soft lavender shadow, opaque: it only ever lies on the background, and the software
  // renderer fills an opaque rectangle several times faster than it blends one.
  platform::Color shadowColor{0.78f, 0.79f, 0.88f, 1};
  // The camera that draws the finished picture for the full-size view.
  std::string renderCameraName = "render";
  platform::Color renderBackground{1, 1, 1, 1};
};

struct PainterPaintDesc {
  int brushSize = 24;
  // 150 world units: about 110 reference pixels above the finger at the widest view (clear of
  // a fingertip), growing to about 290 at the closest zoom.
  float pointerOffset = 150;
  float doneLimit = 95;
  int differenceThreshold = 128;
};

struct PainterHudDesc {
  LayoutBox topBar{0, 0, 1080, 170};
  platform::Color barColor{1, 1, 1, 1};  // opaque, like the shadow: no blending every frame
  LayoutBox backButton{28, 25, 120, 120};
  // A lavender pill holding the bar (a darker track under the fill) and the seconds.
  LayoutBox timerFrame{168, 38, 574, 94};
  platform::Color timerFrameColor{0.91f, 0.91f, 0.99f, 1};
  LayoutBox timerSlider{22, 29, 430, 36};  // inside the frame
  platform::Color timerTrackColor{0.20f, 0.17f, 0.33f, 0.16f};
  LayoutBox timeText{456, 0, 110, 94};     // inside the frame
  float timeTextSize = 64;
  // A label beside the clock (a flat pill, no button face: tapping it does nothing).
  LayoutBox timeBonus{758, 43, 156, 84};
  std::string timeBonusLabel = N_("+15s");
  platform::Color timeBonusColor{1.00f, 0.95f, 0.78f, 1};
  LayoutBox helpButton{932, 25, 120, 120};

  LayoutBox colorImageFrame{28, 196, 264, 264};
  float colorImageInset = 12;
  float colorImagePreviewSide = 256;  // texels of the preview (the reference shrunk to it)
  std::string colorImageCaption = N_("Goal");
  std::array<LayoutBox, 3> hintButtons{{{632, 200, 110, 110}, {772, 200, 110, 110}, {912, 200, 110, 110}}};
  std::array<std::string, 3> hintIcons{"icon_hint_0", "icon_hint_1", "icon_hint_2"};
  std::array<platform::Color, 3> hintColors{{{1.00f, 0.80f, 0.20f, 1}, {0.36f, 0.70f, 0.98f, 1}, {0.62f, 0.45f, 0.95f, 1}}};
  float hintBadge = 54;
  LayoutBox undoButton{632, 340, 110, 110};
  LayoutBox resetViewButton{772, 340, 110, 110};
  LayoutBox brushButton{912, 340, 110, 110};
  // Off: the brush paints wherever it goes. On: it keeps inside the lines of the shape it starts in.
  std::array<std::string, 2> brushIcons{"icon_brush_0", "icon_brush_1"};
  // Shown once 95 % of the picture is painted: the way to the rating besides the Done control.
  // In the free middle of the tool rows, where it does not cover the picture.
  LayoutBox resultButton{322, 262, 290, 112};
  std::string resultLabel = N_("Finished!");
  float pointerSize = 80;
};

struct PainterBottomDesc {
  float areaHeight = 470;  // from the bottom of the screen: 1450-1920
  platform::Color areaColor{1, 1, 1, 1};
  // Inside the area (y from the area's top).
  LayoutBox colorRow{16, 10, 1048, 136};
  // Unselected buttons stand at 0.8 of this: 96, still a finger wide.
  float colorButtonSize = 120;
  float colorButtonSpacing = 8;
  LayoutBox banner{0, 400, 1080, 70};
  float dropperWidth = 96;
  float dropperBodyHeight = 240;
  float dropperTipHeight = 64;
  float dropperLeft = 14;
  float dropperTop = 156;
  float dropperSpacing = 6;
  LayoutBox bowl{630, 236, 262, 182};
  LayoutBox palette{661, 238, 200, 74};   // the mix, a disc in the bowl's opening
  platform::Vec2 dropPosition{761, 24};   // where a dropper snaps (its centre), above the bowl
  LayoutBox paintDrop{745, 182, 32, 48};
  // The right-hand column: Done on top, the mixer's clear button under it, inside the screen
  // even at the top of Done's pulse (scale 1.2).
  LayoutBox doneButton{896, 172, 150, 116};
  std::string doneLabel = N_("Done");
  LayoutBox clearButton{916, 318, 110, 110};
};

struct PainterPanelsDesc {
  float hiddenOffset = 2600;  // how far below the centre the sliding panels wait
  // Colour selection.
  LayoutBox colorCard{90, 480, 900, 960};
  std::string colorTitle = N_("Pick a colour");
  LayoutBox picker{100, 150, 700, 560};
  LayoutBox indicator{100, 740, 160, 160};
  LayoutBox customButton{290, 760, 230, 120};
  std::string customLabel = N_("Use it");
  LayoutBox originalButton{540, 760, 260, 120};
  std::string originalLabel = N_("Original");
  LayoutBox closeButton{780, 20, 100, 100};
  // Result.
  LayoutBox resultCard{90, 420, 900, 1060};
  std::array<LayoutBox, 3> stars{{{160, 90, 170, 170}, {365, 50, 170, 170}, {570, 90, 170, 170}}};
  LayoutBox message{150, 300, 600, 174};
  // The result's ribbon and what it says, in the same order: two or three stars, then one.
  std::array<std::string, 2> messages{"msg_success", "msg_try_again"};
  std::array<std::string, 2> messageTexts{N_("Well done!"), N_("Try again!")};
  LayoutBox menuButton{150, 540, 150, 150};
  LayoutBox restartButton{375, 540, 150, 150};
  LayoutBox nextButton{600, 540, 150, 150};
  float smallButton = 110;
  float smallTop = 790;
  float smallSpacing = 20;
  LayoutBox rowCaption{0, 930, 900, 70};
  // Sparkles around the stars (ShineEffect); the blinking ones start "hideShow" after `blinkAfter`.
  struct Shine {
    LayoutBox box;
    float zSpeed = 90;
    platform::Color color{1, 0.93f, 0.55f, 1};
    float blinkAfter = 0;  // 0: spins and pulses only
  };
  std::vector<Shine> shines{{{56, 40, 110, 110}, 80, {1, 0.93f, 0.55f, 1}, 0},
                            {{282, 14, 86, 86}, -110, {1, 0.97f, 0.80f, 1}, 1.0f},
                            {{534, 12, 92, 92}, 95, {1, 0.85f, 0.35f, 1}, 0},
                            {{740, 44, 116, 116}, -85, {1, 0.97f, 0.80f, 1}, 1.5f},
                            {{86, 236, 80, 80}, 120, {1, 0.97f, 0.80f, 1}, 2.0f},
                            {{738, 246, 86, 86}, -100, {1, 0.93f, 0.55f, 1}, 0}};
  std::string shareCaption = N_("View, share or save your picture");
  // Bonus time.
  LayoutBox bonusCard{140, 620, 800, 680};
  std::string bonusTitle = N_("Time is up!");
  std::string bonusText = N_("Watch a short video and get 15 more seconds to finish your picture.");
  LayoutBox bonusWatch{170, 420, 460, 130};
  std::string bonusWatchLabel = N_("+15 seconds");
  LayoutBox bonusClose{680, 20, 100, 100};
  // Watch video for hints.
  LayoutBox watchCard{140, 640, 800, 640};
  std::string watchTitle = N_("More hints");
  std::string watchText = N_("Watch a short video to refill your hints.");
  LayoutBox watchButton{90, 400, 300, 130};
  std::string watchLabel = N_("Watch");
  LayoutBox notNowButton{410, 400, 300, 130};
  std::string notNowLabel = N_("Not now");
  // Tutorial.
  LayoutBox tutorialCard{90, 300, 900, 1240};
  LayoutBox tutorialImage{50, 90, 800, 600};
  LayoutBox tutorialCaption{50, 720, 800, 280};
  std::array<std::string, 3> tutorialSprites{"tutorial_0", "tutorial_1", "tutorial_2"};
  std::array<std::string, 3> tutorialCaptions{
      N_("Paint with your finger: the paint lands just above it. Turn on the brush button to keep the paint inside the lines."),
      N_("Drag a dropper into the bowl to mix a new colour. Tap a chosen colour again to make your own."),
      N_("Paint before the time runs out, then tap Done to see how many stars you earned.")};
  LayoutBox tutorialButton{300, 1060, 300, 130};
  // Finished-picture view.
  LayoutBox viewImage{60, 300, 960, 960};
  LayoutBox viewBack{150, 1380, 150, 150};
  LayoutBox viewShare{465, 1380, 150, 150};
  LayoutBox viewDownload{780, 1380, 150, 150};
  // Toast and loading. The toast takes the first of these places (its top edge) where it
  // covers no control that could be tapped: over the picture, under the cards, at the top.
  LayoutBox toast{140, 1290, 800, 110};
  std::vector<float> toastTops{1290, 1530, 1700, 1265, 190, 40};
  LayoutBox loadingIndicator{440, 700, 200, 200};
  LayoutBox loadingText{240, 930, 600, 100};
  LayoutBox loadingBar{190, 1080, 700, 60};
};

struct PainterSceneDesc {
  PainterWorldDesc world;
  PainterPaintDesc paint;
  PainterHudDesc hud;
  PainterBottomDesc bottom;
  PainterPanelsDesc panels;
  // Colours of the colour row and the droppers when palette.json cannot be read.
  std::string paletteAsset = "palette.json";
  std::vector<platform::Color> fallbackButtons{
      {0.90f, 0.22f, 0.21f, 1}, {0.98f, 0.55f, 0.00f, 1}, {0.99f, 0.85f, 0.21f, 1}, {0.26f, 0.63f, 0.28f, 1},
      {0.12f, 0.53f, 0.90f, 1}, {0.56f, 0.14f, 0.67f, 1}, {0.47f, 0.33f, 0.28f, 1}, {0.13f, 0.13f, 0.13f, 1}};
  std::vector<platform::Color> fallbackDroppers{
      {0.90f, 0.22f, 0.21f, 1}, {0.99f, 0.85f, 0.21f, 1}, {0.12f, 0.53f, 0.90f, 1},
      {0.26f, 0.63f, 0.28f, 1}, {1, 1, 1, 1}, {0.13f, 0.13f, 0.13f, 1}};
  std::string gameIcon = "game_icon";
  // The event system's drag threshold follows the screen's density from these reference values.
  int referenceDPI = 100;
  float referencePixelDrag = 8;
};

// Builds the scene (registered as "Painter"). Starting it directly first makes the kept
// "Mediation" and "GameSounds" objects, as the menu's first start would.
void buildPainterScene(platform::Engine& engine, const PainterSceneDesc& desc = {});
// Before the scene is built: fetches the picture of GameConfig.regionNumber where assets come on
// demand. Answers whether it is there.
std::function<bool()> preparePainterScene(platform::Engine& engine);

}  // namespace hb
