// "Main", the menu. Positions are reference pixels from the top-left corner of the 1080 x 1920
// portrait layout (SCREENS.md); every control is at least 96 across and nothing a thumb needs
// sits in the top corners.
#include "scenes/MainScene.h"

#include <algorithm>
#include <cmath>

#include "effects/AdaptingEventSystemDragThreshold.h"
#include "effects/BackGroundEffect.h"
#include "effects/IconRotater.h"
#include "effects/ScreenFitter.h"
#include "menu/MainUiHandler.h"
#include "parents/ParentsCorner.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/text/Translations.h"
#include "platform/ui/Builders.h"
#include "scenes/GameSoundsTemplate.h"
#include "scenes/ParentsCornerPanel.h"
#include "scenes/PersistentObjects.h"

namespace hb {

namespace {

using namespace platform;
using ui::Anchor;
namespace colors = ui::colors;

// Layout of the screen, top to bottom.
constexpr float kTitleTop = 24, kTitleHeight = 176;
// The title ends at 24 + 176 = 200, so the strip starts 10 below it; the strip ends at 210 + 124 =
// 334, which leaves 12 before the grid.
constexpr float kStripTop = 210, kStripHeight = 124;
constexpr float kReferenceHeight = 1920;
// The grid's bottom is the reference height less the bar: 1920 - 168 = 1752. The two are not
// derived from each other, so a new bar height needs a new value here too.
constexpr float kGridTop = 346, kGridBottom = 1752;
constexpr float kBarHeight = 168;
// Three tiles and two gaps take 3 * 320 + 2 * 20 = 1000 of the 1040 the grid has on the reference
// width; a tile more than 13 wider would no longer fit three times.
constexpr Vec2 kTileSize{320, 320};
// Both sides together: 18 on each edge, which leaves a picture of 284.
constexpr float kTileInset = 36;  // the tile's frame round its picture
constexpr float kTileGap = 20;
// Diameter of the coloured circle behind a bar button. The button itself is 28 smaller, 96, which
// is the least a control may measure here, so this value cannot shrink alone.
constexpr float kSwitchSize = 124;
constexpr float kPromoFrame = 10;  // width of the frame round a promotion tile
constexpr float kBadgeSize = 104;  // a tile's corner badge: a thumb's width
constexpr Color kCard{1, 1, 1, 0.96f};
constexpr Color kVeil{0.20f, 0.17f, 0.33f, 0.50f};  // dims a locked picture under its lock

// A world quad at the far end of the background camera, sized like the reference layout; the
// ScreenFitter stretches it over whatever window shape the player has.
void buildBackground(Engine& engine, const MainSceneDesc& d) {
  GameObject& cam = engine.createObject("Main Camera");
  cam.tag = "MainCamera";
  auto& camera = cam.addComponent<Camera>();
  // The orthographic size is half the visible height, which is why the quad below uses the same
  // value as its half height.
  camera.orthographicSize = d.cameraSize;
  camera.backgroundColor = {0.62f, 0.78f, 1.0f, 1};
  cam.transform().localPosition = {0, 0, -10};

  GameObject& bg = engine.createObject("BackgroundArt");
  // The camera stands at -10 and looks along +z, so the art lies 20 units in front of it, behind
  // anything placed nearer.
  bg.transform().localPosition = {0, 0, 10};
  auto& filter = bg.addComponent<MeshFilter>();
  // Half extents, with the width taken from the portrait ratio: a camera size of 16 gives a half
  // width of 9.
  const float h = d.cameraSize, w = d.cameraSize * 1080.0f / 1920.0f;
  Mesh& mesh = filter.mesh();
  // The corners go bottom left, top left, top right, bottom right, and the texture coordinates
  // follow the same order. The two triangles share the diagonal from corner 0 to corner 2 and run
  // the same way round; turning one over would make it face away from the camera.
  mesh.vertices = {{-w, -h, 0}, {-w, h, 0}, {w, h, 0}, {w, -h, 0}};
  mesh.uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  mesh.triangles = {0, 1, 2, 0, 2, 3};
  auto& renderer = bg.addComponent<MeshRenderer>();
  // The fitter stretches the art (drawn for the 1080 x 1920 reference) over the screen: kept at
  // the size that covers the screen, a small screen holds no more of it than it shows (the full
  // picture is 8 MiB a copy).
  const Screen& screen = engine.screen();
  // The larger of the two ratios covers the screen in both directions; the smaller would leave a
  // strip without art. A 1080 x 2400 screen gives max(1, 1.25) and a height of 2400; a 1536 x 2048
  // one gives max(1.42, 1.07) and 2731, rounded up so that it never falls short.
  const float cover = std::max(static_cast<float>(screen.width) / 1080.0f, static_cast<float>(screen.height) / kReferenceHeight);
  renderer.material->setMainTexture(
      loadTextureAsset(engine, "UI/" + d.backgroundSprite, static_cast<int>(std::ceil(cover * kReferenceHeight))));
  // The fitter works on the renderer it is given, so this comes after the renderer has been added.
  bg.addComponent<ScreenFitter>().spriteRenderer = &renderer;
}

// A white card with a title and a line of text, for the panels.
GameObject& makeCard(Engine& e, GameObject& parent, const std::string& name, Vec2 size, Vec2 pos,
                     const std::string& title, const std::string& body, bool active = true) {
  // The title becomes child 0 and the body child 1; buttons added by the callers follow. The
  // position is the card's centre relative to the middle of the parent.
  GameObject& card = ui::makeImage(e, parent, {.name = name, .sprite = "panel", .color = kCard, .anchor = Anchor::Center,
                                                .anchoredPosition = pos, .size = size, .active = active});
  ui::makeText(e, card, {.name = "Title", .text = title, .fontSize = 64, .color = colors::kInk, .bold = true,
                         .anchor = Anchor::Top, .pivot = {0.5f, 1}, .anchoredPosition = {0, -48},
                         .size = {size.x - 80, 90}});
  // The body's box runs from 150 to 310 below the top edge. On a panel 560 high, a button 130 high
  // standing 60 above the bottom starts at 370, so a longer body has 60 to grow into.
  ui::makeText(e, card, {.name = "Body", .text = body, .fontSize = 42, .color = colors::kInk, .anchor = Anchor::Top,
                         .pivot = {0.5f, 1}, .anchoredPosition = {0, -150}, .size = {size.x - 120, 160}});
  return card;
}

// The position counts from the middle of the card's bottom edge to the middle of the button's. Two
// buttons of the default width at -200 and 200 span -370 to -30 and 30 to 370, with a gap of 60
// between them.
GameObject& makeCardButton(Engine& e, GameObject& card, const std::string& name, const std::string& label, Color color,
                           Vec2 pos, std::function<void()> onClick, Vec2 size = {340, 130}) {
  return ui::makeButton(e, card, {.name = name, .sprite = "button", .color = color, .label = label, .labelSize = 48,
                                  .anchor = Anchor::Bottom, .pivot = {0.5f, 0}, .anchoredPosition = pos, .size = size,
                                  .onClick = {std::move(onClick)}});
}

// The offsets are negative because they count inward from the card's top right corner.
GameObject& makeCloseButton(Engine& e, GameObject& card, std::function<void()> onClick) {
  return ui::makeButton(e, card, {.name = "CloseButton", .sprite = "button_round", .color = colors::kCoral,
                                  .icon = "icon_close", .iconScale = 0.5f, .anchor = Anchor::TopRight,
                                  .anchoredPosition = {-20, -20}, .size = {110, 110}, .onClick = {std::move(onClick)}});
}

// A grid tile: the root button carries kind tag and index name; child 0 is the thumbnail, whose
// child 0 is the promotion badge and child 1 the lock (a veil and the padlock). Over the
// thumbnail: the best stars of a rated picture, and the corner badge that offers what a long
// press would (continue or restart a painting, a video for a locked picture).
Template tileTemplate() {
  // The parent is dereferenced at once, so this template must be called with a real one. It
  // captures nothing, which lets it be called for any number of tiles after the scene is built.
  return [](Engine& e, Transform* parent) -> GameObject& {
    GameObject& holder = parent->gameObject();
    GameObject& tile = ui::makeButton(e, holder, {.name = "Tile", .sprite = "panel", .color = colors::kWhite,
                                                  .size = kTileSize});
    // It starts fully transparent, as it has no sprite yet: whoever sets the picture must also set
    // the colour, or the tile looks empty. It takes no raycasts, so a press on the picture reaches
    // the tile's button.
    GameObject& thumb = ui::makeImage(e, tile, {.name = "Thumbnail", .color = Color::clear(), .preserveAspect = true,
                                                .raycastTarget = false, .anchor = Anchor::Stretch, .size = {-kTileInset, -kTileInset}});
    // Promotions wear a coral frame round the whole tile and the "AD" badge, so that nobody
    // takes an advertisement for a picture.
    GameObject& promo = ui::makeNode(e, thumb, {.name = "PromoBadge", .anchor = Anchor::Stretch, .size = {36 - 12, 36 - 12},
                                                .active = false});
    // One side of the promotion frame: the parent's edge it clings to, and its thickness in the
    // direction that is not stretched.
    struct Edge {
      const char* name;
      Anchor anchor;
      Vec2 pivot, size;
    };
    // The badge node is 24 larger than the thumbnail, 284 + 24 = 308, so the frame runs 6 inside
    // the edge of the 320 tile. A zero size means the full length of the stretched side, and each
    // pivot lies on its own edge, so the strips grow inward.
    for (const Edge& edge : {Edge{"FrameTop", Anchor::StretchTop, {0.5f, 1}, {0, kPromoFrame}},
                             Edge{"FrameBottom", Anchor::StretchBottom, {0.5f, 0}, {0, kPromoFrame}},
                             Edge{"FrameLeft", Anchor::StretchLeft, {0, 0.5f}, {kPromoFrame, 0}},
                             Edge{"FrameRight", Anchor::StretchRight, {1, 0.5f}, {kPromoFrame, 0}}})
      ui::makeImage(e, promo, {.name = edge.name, .sprite = "white", .color = colors::kCoral, .raycastTarget = false,
                               .anchor = edge.anchor, .pivot = edge.pivot, .size = edge.size});
    // Made after the four strips, so that it is drawn over the frame where they meet in the
    // corner.
    ui::makeImage(e, promo, {.name = "AdBadge", .sprite = "promo_badge", .preserveAspect = true, .raycastTarget = false,
                             .anchor = Anchor::TopRight, .pivot = {1, 1}, .anchoredPosition = {-4, -4},
                             .size = {128, 64}});
    // It must stay the second child of the thumbnail, after the promotion badge, because the two
    // are told apart by index. The veil fills the thumbnail only and leaves the tile's border
    // bright.
    GameObject& lock = ui::makeImage(e, thumb, {.name = "Lock", .sprite = "white", .color = kVeil, .raycastTarget = false,
                                                .anchor = Anchor::Stretch, .size = {0, 0}, .active = false});
    ui::makeImage(e, lock, {.name = "LockIcon", .sprite = "lock", .preserveAspect = true, .raycastTarget = false,
                            .size = {128, 128}});
    // Second child of the tile, after the thumbnail, and drawn over it. It stays hidden until a
    // rating is to be shown.
    GameObject& stars = ui::makeImage(e, tile, {.name = "Stars", .sprite = "circle", .border = ui::kPillBorder,
                                                .color = {1, 1, 1, 0.9f}, .raycastTarget = false,
                                                .anchor = Anchor::Bottom, .pivot = {0.5f, 0},
                                                .anchoredPosition = {0, 12}, .size = {236, 84}, .active = false});
    // The stars stand at -72, 0 and 72. Being 70 wide, they span 214 of the pill's 236. All three
    // start empty, so filling them means changing the sprite of the first ones.
    for (int k = 0; k < 3; ++k)
      ui::makeImage(e, stars, {.name = "Star" + std::to_string(k), .sprite = "star_empty", .preserveAspect = true,
                               .raycastTarget = false, .anchoredPosition = {static_cast<float>(k - 1) * 72, 0},
                               .size = {70, 70}});
    // The badge is made without a click handler and hidden: whoever fills the grid has to attach
    // the action, choose the icon and switch it on. As a button of its own above the tile, it
    // takes the press in its corner.
    ui::makeButton(e, tile, {.name = "TileBadge", .sprite = "button_round", .color = colors::kGrape, .icon = "icon_video",
                             .iconScale = 0.55f, .anchor = Anchor::TopRight, .pivot = {1, 1},
                             .anchoredPosition = {-6, -6}, .size = {kBadgeSize, kBadgeSize}, .active = false});
    return tile;
  };
}

// A category item: root button named after the category, child 0 the label, child 1 the
// highlight under the label.
Template categoryTemplate() {
  // As with the tiles, the parent must not be null. The item's name here is only a placeholder for
  // the category's own.
  return [](Engine& e, Transform* parent) -> GameObject& {
    GameObject& item = ui::makeButton(e, parent->gameObject(), {.name = "Category", .sprite = "circle",
                                                                .border = ui::kPillBorder, .color = colors::kWhite,
                                                                .size = {300, 104}});
    // Must be made before the highlight: the label is expected at index 0 and the highlight at
    // index 1.
    ui::makeText(e, item, {.name = "Label", .fontSize = 50, .color = colors::kInk, .bold = true,
                           .anchor = Anchor::Stretch, .size = {-20, 0}});
    // A bar 14 high, 10 above the lower edge, hidden until its category is the chosen one.
    ui::makeImage(e, item, {.name = "Highlight", .sprite = "circle", .border = ui::kPillBorder, .color = colors::kSun,
                            .raycastTarget = false, .anchor = Anchor::Bottom, .pivot = {0.5f, 0},
                            .anchoredPosition = {0, 10}, .size = {140, 14}, .active = false});
    return item;
  };
}

}  // namespace

// The order of construction is the drawing order on the canvas: controls first, then the overlay,
// the panels that must lie over it, the tutorial, the parents' corner, the toast and last the
// loading panel, which covers them all. A new element belongs at the layer it should appear in,
// not simply at the end.
void buildMainScene(Engine& engine, const MainSceneDesc& d) {
  AdaptingEventSystemDragThreshold::attach(ui::makeEventSystem(engine), d.referenceDPI, d.referencePixelDrag);

  // This art is a mesh in the world, seen by the camera, and not a child of the canvas, so it has
  // no part in the sibling order below.
  buildBackground(engine, d);

  GameObject& canvas = ui::makeCanvas(engine, {.name = "Canvas"});
  GameObject& handlerObject = engine.createObject("MainUiHandler");
  // The local name does not get in the way of the namespace: a name before :: is looked up among
  // namespaces and types only, so ui::makeImage still works. The component's fields are filled at
  // the end of this function, so nothing it does on being added can count on them.
  auto& ui = handlerObject.addComponent<MainUiHandler>();

  // Drifting colours over the background art; the image's tint keeps them see-through.
  GameObject& gradient = ui::makeGradient(engine, canvas, {.name = "BackgroundGradient", .colors = d.gradientColors});
  // The tint's alpha scales the whole gradient: 1 would hide the art wherever the gradient is
  // opaque, 0 would hide the gradient.
  gradient.getComponent<UiImage>()->color = {1, 1, 1, d.gradientAlpha};
  gradient.addComponent<BackGroundEffect>();

  ui::makeImage(engine, canvas, {.name = "Title", .sprite = "title", .preserveAspect = true, .raycastTarget = false,
                                 .anchor = Anchor::Top, .pivot = {0.5f, 1}, .anchoredPosition = {0, -kTitleTop},
                                 .size = {660, kTitleHeight}});

  // ---- Category strip ----
  GameObject& strip = ui::makeScrollView(engine, canvas, {.name = "CategoryStrip", .anchor = Anchor::StretchTop,
                                                          .pivot = {0.5f, 1}, .anchoredPosition = {0, -kStripTop},
                                                          .size = {-60, kStripHeight}, .horizontal = true,
                                                          .vertical = false, .layout = ui::ContentLayout::Row,
                                                          .padding = {.left = 10, .right = 10, .top = 10, .bottom = 10},
                                                          .spacing = {20, 0}});

  // ---- Picture grid: from under the strip down to the bottom bar, however tall the screen ----
  const float gridBottomInset = kReferenceHeight - kGridBottom;
  // Stretched both ways, so the size holds what is taken off the canvas: 346 above and 168 below,
  // 514 together. The reference screen gets a grid 1406 high and a canvas 2400 high gets 1886,
  // always ending at the bar's top edge. The pivot at the top makes the offset count down from the
  // top of the screen.
  GameObject& grid = ui::makeScrollView(
      engine, canvas,
      {.name = "PictureGrid", .sprite = "panel", .color = {1, 1, 1, 0.35f}, .anchor = Anchor::Stretch,
       .pivot = {0.5f, 1}, .anchoredPosition = {0, -kGridTop}, .size = {-40, -(kGridTop + gridBottomInset)},
       .horizontal = false,
       .vertical = true, .layout = ui::ContentLayout::Grid,
       .padding = {.left = 0, .right = 0, .top = 20, .bottom = 40}, .spacing = {kTileGap, kTileGap},
       .cellSize = kTileSize, .columns = 0});

  // ---- Bottom bar: the backs are drawn first, then bottomHeader with its four buttons
  // (child 0 like, 1 rate, 2 music, 3 sound). ----
  GameObject& barBack = ui::makeImage(engine, canvas, {.name = "BottomBar", .sprite = "panel", .color = kCard,
                                                       .anchor = Anchor::StretchBottom, .pivot = {0.5f, 0},
                                                       .anchoredPosition = {0, -24}, .size = {0, kBarHeight + 24}});
  // Distances from the middle of the bar. Neighbours stand 170 apart, which leaves 46 between
  // circles 124 wide, and the centre keeps 296 free between the two pairs.
  const float xs[4] = {-380, -210, 210, 380};  // music, sound | like, rate: from the centre
  // In the order of the positions above: music, sound, like, rate.
  const Color backs[4] = {colors::kSky, colors::kMint, colors::kCoral, colors::kSun};
  // The bar's back reaches 24 below the screen, which hides its rounded lower corners, so the
  // circles are raised by the same 24. Their centres come out at 84 above the screen's edge, the
  // height of the buttons made below.
  for (int i = 0; i < 4; ++i)
    ui::makeImage(engine, barBack, {.name = "SwitchBack" + std::to_string(i), .sprite = "circle", .color = backs[i],
                                    .raycastTarget = false, .anchor = Anchor::Bottom,
                                    .anchoredPosition = {xs[i], 24 + kBarHeight / 2}, .size = {kSwitchSize, kSwitchSize}});
  // The buttons sit in a node of their own, so that their child indices are not shifted by the
  // backs.
  GameObject& bottomHeader = ui::makeNode(engine, canvas, {.name = "bottomHeader", .anchor = Anchor::StretchBottom,
                                                           .pivot = {0.5f, 0}, .size = {0, kBarHeight}});
  // The buttons go in at the end of bottomHeader, so the order of the calls below decides the
  // child indices, whatever the x positions are.
  auto barButton = [&](const std::string& name, const std::string& sprite, float x, std::function<void()> onClick) {
    ui::makeButton(engine, bottomHeader, {.name = name, .sprite = sprite, .color = colors::kWhite, .anchor = Anchor::Bottom,
                                          .anchoredPosition = {x, kBarHeight / 2}, .size = {kSwitchSize - 28, kSwitchSize - 28},
                                          .onClick = {std::move(onClick)}});
  };
  // The handlers copy this pointer, since they run after this function has returned; the component
  // has to outlive every button that uses it.
  MainUiHandler* h = &ui;
  // Like comes first here although it stands third from the left: the index into the positions
  // follows the screen, the order of the calls follows the child numbers. Reordering the calls
  // would make the controller address the wrong button.
  barButton("LikeButton", "icon_like", xs[2], [h] { h->onLikeClick(); });
  barButton("RateButton", "icon_rate", xs[3], [h] { h->onRateClick(); });
  // The argument tells the two switches apart, 0 for music and 1 for sound. Entry 0 of each sprite
  // pair is only what is shown at first.
  barButton("MusicButton", d.musicRef[0], xs[0], [h] { h->toogleMusicSound(0); });
  barButton("SoundButton", d.soundRef[0], xs[1], [h] { h->toogleMusicSound(1); });

  // ---- Overlay and the sliding panels (home below the screen, open in its middle) ----
  GameObject& overlay = ui::makeImage(engine, canvas, {.name = "overlay", .sprite = "white", .color = colors::kShade,
                                                       .anchor = Anchor::Stretch, .size = {0, 0}, .active = false});
  // An invisible marker in the middle of the canvas. The controller is given its transform as the
  // place where a sliding panel comes to rest.
  GameObject& positionTaker = ui::makeNode(engine, canvas, {.name = "positionTaker", .size = {10, 10}});
  const Vec2 panelSize{900, 560};
  // The resting place of the sliding panels. A panel 560 high centred at -1920 has its top edge at
  // -1640, well under the reference screen's lower edge at -960, and stays out of sight on
  // canvases up to 3280 high.
  const Vec2 home{0, -1920};

  // This panel and the next two are active from the start and hidden only by their position, so a
  // slide has nothing to switch on first.
  GameObject& cont = makeCard(engine, canvas, "continuePanel", panelSize, home, d.continueTitle, d.continueBody);
  makeCardButton(engine, cont, "ContinueButton", N_("Continue"), colors::kMint, {-200, 60}, [h] { h->onContinueRestartClick(0); });
  // Restarting takes two steps: this button goes to onRestartAsk, and only the confirming button
  // on the next panel passes 1, the value for restart. Continuing passes 0 directly.
  makeCardButton(engine, cont, "RestartButton", N_("Restart"), colors::kCoral, {200, 60}, [h] { h->onRestartAsk(); });
  makeCloseButton(engine, cont, [h] { h->onChoiceCloseClick(); });

  GameObject& restart = makeCard(engine, canvas, "restartPanel", panelSize, home, d.restartTitle, d.restartBody);
  makeCardButton(engine, restart, "ConfirmRestartButton", N_("Restart"), colors::kCoral, {-200, 60},
                 [h] { h->onContinueRestartClick(1); });
  // Declining uses the same handler as the round close buttons, so every way out of these panels
  // passes through one place.
  makeCardButton(engine, restart, "CancelRestartButton", N_("Keep it"), colors::kSky, {200, 60}, [h] { h->onChoiceCloseClick(); });

  GameObject& unlock = makeCard(engine, canvas, "unlockPanel", panelSize, home, d.unlockTitle, d.unlockBody);
  ui::makeButton(engine, unlock, {.name = "WatchVideoButton", .sprite = "button", .color = colors::kGrape,
                                  .label = N_("Watch  a  video"), .labelSize = 48,
                                  .anchor = Anchor::Bottom, .pivot = {0.5f, 0}, .anchoredPosition = {0, 60},
                                  .size = {520, 140}, .onClick = {[h] { h->onWatchVideo(); }}});
  makeCloseButton(engine, unlock, [h] { h->onChoiceCloseClick(); });

  // Unlike the sliding panels, this one already stands in the middle and is inactive: it is shown
  // by switching it on, not by moving it.
  GameObject& rate = makeCard(engine, canvas, "ratePanel", panelSize, {0, 0}, d.rateTitle, d.rateBody, false);
  // The argument is the answer: 0 to rate now, 1 to decline.
  makeCardButton(engine, rate, "RateNowButton", N_("Rate  now"), colors::kSun, {-200, 60}, [h] { h->onRatePanelClick(0); });
  makeCardButton(engine, rate, "NotNowButton", N_("Not  now"), colors::kSky, {200, 60}, [h] { h->onRatePanelClick(1); });

  // ---- Tutorial video ----
  GameObject& tutorial = ui::makeImage(engine, canvas, {.name = "tutorialPanel", .sprite = "white", .color = colors::kShade,
                                                        .anchor = Anchor::Stretch, .size = {0, 0}, .active = false});
  // The tutorial brings its own shade as the card's parent, so switching that one object on or off
  // shows or hides everything, without the shared overlay.
  GameObject& tutorialCard = ui::makeImage(engine, tutorial, {.name = "TutorialCard", .sprite = "panel", .color = kCard,
                                                              .size = {940, 1240}});
  ui::makeText(engine, tutorialCard, {.name = "Title", .text = d.tutorialTitle, .fontSize = 68, .color = colors::kInk,
                                      .bold = true, .anchor = Anchor::Top, .pivot = {0.5f, 1},
                                      .anchoredPosition = {0, -50}, .size = {800, 100}});
  // It does not play by itself, so the controller has to start it when the panel opens. The
  // picture runs from 440 above to 360 below the card's middle, between the title's box, which
  // ends at 470, and the button, which starts at -430.
  GameObject& video = ui::makeVideo(engine, tutorialCard, {.name = "tutorialVideo", .loop = true, .playOnAwake = false,
                                                           .anchoredPosition = {0, 40}, .size = {800, 800}});
  ui::makeButton(engine, tutorialCard, {.name = "CloseTutorial", .sprite = "button", .color = colors::kMint,
                                        .label = N_("Let's  paint!"), .labelSize = 52, .anchor = Anchor::Bottom,
                                        .pivot = {0.5f, 0}, .anchoredPosition = {0, 50}, .size = {520, 140},
                                        .onClick = {[h] { h->hideTutorial(); }}});

  // ---- Parents' corner: its button top right, the corner over everything but the toast ----
  ParentsCorner& corner = buildParentsCorner(engine, canvas, d.parents);
  // Its button sits with the screen's own controls: the overlay and the panels cover it.
  if (Transform* button = canvas.transform().find("ParentsButton"))
    button->setSiblingIndex(overlay.transform().siblingIndex());
  // The corner's switches go through the same handler as the bar's buttons, with the same numbers,
  // so there is one path for changing music and sound.
  corner.toggleMusicSound = [h](int type) { h->toogleMusicSound(type); };
  corner.onProgressReset = [h] { h->onProgressReset(); };
  // The link runs both ways: the corner calls the controller through the two callbacks, and the
  // controller reaches the corner through this pointer. Neither may be destroyed while the other
  // is in use.
  ui.parentsCorner = &corner;

  // ---- Toast: a pill above the bottom bar, narrow enough to pass between the corner buttons ----
  GameObject& toast = ui::makeImage(engine, canvas, {.name = "toast", .sprite = "circle", .border = ui::kPillBorder,
                                                     .color = {0.20f, 0.17f, 0.33f, 0.88f}, .raycastTarget = false,
                                                     .anchor = Anchor::Bottom, .pivot = {0.5f, 0},
                                                     .anchoredPosition = {0, kBarHeight + 40}, .size = {760, 130},
                                                     .active = false});
  // 30 is kept free at each side, so a message has 700 of the pill's 760.
  ui::makeText(engine, toast, {.name = "ToastText", .fontSize = 46, .color = colors::kWhite, .bold = true,
                               .anchor = Anchor::Stretch, .size = {-60, 0}});

  // ---- Loading panel: box [0] indicator (hidden), [1] text, then the turning spinner and bar ----
  GameObject& loading = ui::makeImage(engine, canvas, {.name = "loadingPanel", .sprite = d.backgroundSprite,
                                                       .anchor = Anchor::Stretch, .size = {0, 0}, .active = false});
  // The controller reads this box by child index, so new elements go after the first two.
  GameObject& box = ui::makeNode(engine, loading, {.name = "Box", .anchoredPosition = {0, -330}, .size = {800, 360}});
  // Inactive, but still needed: it holds index 0, and without it the loading text would move up
  // into its place.
  ui::makeText(engine, box, {.name = "Indicator", .text = N_("Tap  to  start"), .fontSize = 40, .color = colors::kInk,
                             .anchor = Anchor::Top, .size = {600, 60}, .active = false});
  ui::makeText(engine, box, {.name = "LoadingText", .text = "", .fontSize = 56, .color = colors::kInk, .bold = true,
                             .anchor = Anchor::Top, .pivot = {0.5f, 1}, .anchoredPosition = {0, 0}, .size = {700, 90}});
  // The pivot is in the image's middle, unlike that of other elements anchored to the bottom: a
  // rotation turns about the pivot, and at the lower edge the spinner would swing round instead of
  // turning on the spot.
  GameObject& spinner = ui::makeImage(engine, box, {.name = "LoadingSpinner", .sprite = "loading_indicator",
                                                    .color = colors::kGrape, .preserveAspect = true, .raycastTarget = false,
                                                    .anchor = Anchor::Bottom, .pivot = {0.5f, 0.5f},
                                                    .anchoredPosition = {0, 70}, .size = {120, 120}});
  spinner.addComponent<IconRotater>();
  // The track has the same position and size as the bar and is made before it, so the bar fills
  // exactly over it. Change the two together.
  ui::makeImage(engine, box, {.name = "LoadingTrack", .sprite = "circle", .border = ui::kPillBorder,
                              .color = {0.20f, 0.17f, 0.33f, 0.18f}, .raycastTarget = false,
                              .anchoredPosition = {0, 40}, .size = {720, 56}});
  // Progress is shown through the fill amount, from 0 for nothing to 1 for the full pill; the
  // width stays 720 throughout.
  GameObject& bar = ui::makeImage(engine, box, {.name = "loadProgress", .sprite = "circle", .border = ui::kPillBorder,
                                                .color = colors::kMint, .filled = true, .fillAmount = 0,
                                                .raycastTarget = false, .anchoredPosition = {0, 40}, .size = {720, 56}});
  ui::makeImage(engine, loading, {.name = "GameIcon", .sprite = "game_icon", .preserveAspect = true,
                                  .raycastTarget = false, .anchoredPosition = {0, 260}, .size = {420, 420}});
  ui::makeImage(engine, loading, {.name = "LoadingTitle", .sprite = "title", .preserveAspect = true,
                                  .raycastTarget = false, .anchor = Anchor::Top, .pivot = {0.5f, 1},
                                  .anchoredPosition = {0, -160}, .size = {800, 214}});

  // ---- The controller's references ----
  ui.mediationTemplate = [](Engine& e, Transform*) -> GameObject& { return makeMediationObject(e); };
  // This hands over only the recipe. No sound object exists until the controller calls it.
  ui.gameSounds = makeGameSoundsTemplate();
  ui.loadingPanel = &loading;
  // The two templates, like the one above, are called later with the container as the parent, once
  // for each tile or category.
  ui.buttonTemplate = tileTemplate();
  ui.categoreyTemplate = categoryTemplate();
  ui.ratePanel = &rate;
  ui.continuePanel = &cont;
  ui.restartPanel = &restart;
  ui.overlay = &overlay;
  ui.unlockPanel = &unlock;
  ui.toast = &toast;
  ui.bottomHeader = &bottomHeader;
  ui.tutorialPanel = &tutorial;
  ui.positionTaker = &positionTaker.transform();
  // The controller holds the image and not the object, since the fill amount is a property of the
  // image.
  ui.loadProgress = bar.getComponent<UiImage>();
  // The scroll views' containers are named after the fields that hold them, like every object
  // the controller is given.
  RectTransform* tiles = grid.getComponent<ScrollRect>()->content;
  // Tiles and categories belong under the scroll view's content, not under the scroll view itself,
  // or they would neither be laid out nor scroll.
  RectTransform* items = strip.getComponent<ScrollRect>()->content;
  tiles->gameObject().name = "scrollerContent";
  items->gameObject().name = "categoriesContent";
  ui.scrollerContent = &tiles->transform();
  ui.categoriesContent = &items->transform();
  ui.musicRef = d.musicRef;
  ui.soundRef = d.soundRef;
  ui.category_names = d.categoryNames;
  ui.images_count = d.imagesCount;
  ui.tutorialVideo = video.getComponent<VideoPlayer>();
  ui.longPressSeconds = d.longPressSeconds;
  // The same 320 - 36 = 284 the stretched thumbnail comes to, so the controller knows the
  // picture's size without measuring a tile. It has to follow any change of the inset.
  ui.thumbnailSize = kTileSize.x - kTileInset;
}

}  // namespace hb
