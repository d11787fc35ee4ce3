// Stories of a player on the painting screen, played through the real program with scripts:
// what the dumps, the saved files and the screenshots show afterwards.
#include <set>

#include "ProgramRun.h"
#include "platform/storage/Png.h"

namespace hb {
namespace {

namespace fs = std::filesystem;
using e2e::readDump;
using e2e::RunResult;
using nlohmann::json;
using Painter = e2e::ProgramTest;

// The first object of the tree with this name (depth first), or null.
const json* findObject(const json& objects, const std::string& name) {
  for (const json& o : objects) {
    if (o.value("name", "") == name) return &o;
    if (o.contains("children"))
      if (const json* hit = findObject(o["children"], name)) return hit;
  }
  return nullptr;
}

json objectIn(const json& dump, const std::string& name) {
  const json* o = findObject(dump["objects"], name);
  return o ? *o : json::object();
}

std::string textOf(const json& dump, const std::string& name) { return objectIn(dump, name).value("text", "?"); }
// A button's label: the text of its child 0.
std::string labelOf(const json& dump, const std::string& name) {
  const json o = objectIn(dump, name);
  return o.contains("children") && !o["children"].empty() ? o["children"][0].value("text", "?") : "?";
}
bool activeOf(const json& dump, const std::string& name) { return objectIn(dump, name).value("activeInHierarchy", false); }

// How many of the result panel's stars have their filled image grown in.
int filledStars(const json& dump) {
  int n = 0;
  for (int i = 0; i < 3; ++i) {
    const json star = objectIn(dump, std::string("Star").append(std::to_string(i)));
    if (!star.contains("children") || star["children"].empty()) continue;
    if (star["children"][0]["scale"][0].get<double>() > 0.99) ++n;
  }
  return n;
}

// Stories that need no full-size screenshot run on a small screen: the software renderer's
// cost grows with the pixels, and the game scales its layout and its painting with the screen.
// Script coordinates below are written for 540 x 960 and scaled by `at`.
constexpr float kSmall = 0.4f;
const char* const kSmallSize = "216x384";

// The time-out stories wait out a minute of play and take the smallest screen.
constexpr float kTiny = 0.2f;
const char* const kTinySize = "108x192";

std::string at(float x, float y, float scale = kSmall) {
  std::ostringstream s;
  s << static_cast<int>(x * scale + 0.5f) << ' ' << static_cast<int>(y * scale + 0.5f);
  return s.str();
}

std::string stroke(float x0, float y0, float x1, float y1, float seconds) {
  std::ostringstream s;
  s << "stroke " << at(x0, y0) << ' ' << at(x1, y1) << ' ' << seconds << '\n';
  return s.str();
}

// One finger held down and dragged row by row across the whole picture. The paint lands
// `pointerOffset` above the finger, so the last rows are painted with the finger below the
// picture; the press itself is on the picture.
std::string scribbleOverThePicture(float scale = kSmall) {
  std::ostringstream s;
  s << "touch down 0 " << at(32, 296, scale) << "\nframes 1\n";
  bool leftToRight = true;
  for (float y = 296; y <= 776; y += 17) {
    const float from = leftToRight ? 32 : 508, to = leftToRight ? 508 : 32;
    s << "touch move 0 " << at(from, y, scale) << "\nframes 1\ntouch move 0 " << at(to, y, scale) << "\nframes 1\n";
    leftToRight = !leftToRight;
  }
  s << "touch up 0 " << at(leftToRight ? 32 : 508, 776, scale) << "\nframes 2\n";
  return s.str();
}

// The simulated networks: netA and netB fill at once and their videos play 1 s to the end
// (netA shows only every second time, so the first video is netB's).
std::string quickAds() {
  return R"({"networks": {"netA": {"fill": true, "loadSeconds": 0.2, "videoSeconds": 1, "end": "complete"},
  "netB": {"fill": true, "loadSeconds": 0.2, "initSeconds": 0.1, "videoSeconds": 1, "end": "complete"},
  "netG": {"fill": false}}})";
}

bool looksPainted(const platform::Image& img) {
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i + 3 < img.rgba.size() && colours.size() < 3; i += 4)
    colours.insert(static_cast<std::uint32_t>(img.rgba[i]) << 24 | static_cast<std::uint32_t>(img.rgba[i + 1]) << 16 |
                   static_cast<std::uint32_t>(img.rgba[i + 2]) << 8 | img.rgba[i + 3]);
  return colours.size() >= 3;
}

// On a screen wider than 9:16 (a tablet) the controls keep their places relative to each other
// in a column down the middle, while the bars run the whole width. 180 x 320 and 240 x 320 have
// the same scale (320 / 1920), so every control moves right by half the extra 60 pixels.
TEST_F(Painter, OnAWiderScreenTheControlsStandTogetherInTheMiddle) {
  json dumps[2];
  const char* sizes[2] = {"180x320", "240x320"};
  for (int i = 0; i < 2; ++i) {
    const fs::path out = file(std::string("wide").append(std::to_string(i)).append(".json"));
    RunResult r = run({"--scene", "Painter", "--size", sizes[i], "--script", script("frames 3\ndump " + out.string() + "\n").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    dumps[i] = readDump(out);
  }
  auto rect = [](const json& d, const std::string& name) { return objectIn(d, name).value("rect", json::array({0, 0, 0, 0})); };
  for (const char* name : {"BackButton", "HelpButton", "ColorImageFrame", "HintButton2", "ColorButton0", "ColorButton7",
                           "Dropper0", "MixerBowl", "DoneeButton", "ClearButton"}) {
    SCOPED_TRACE(name);
    const json narrow = rect(dumps[0], name), wide = rect(dumps[1], name);
    ASSERT_GT(narrow[2].get<double>(), 0) << "not found or not laid out";
    EXPECT_NEAR(wide[0].get<double>() - narrow[0].get<double>(), 30, 1);
    EXPECT_NEAR(wide[1].get<double>(), narrow[1].get<double>(), 1);
    EXPECT_NEAR(wide[2].get<double>(), narrow[2].get<double>(), 1);
  }
  for (const char* name : {"TopBar", "BottomArea"}) {
    SCOPED_TRACE(name);
    EXPECT_NEAR(rect(dumps[1], name)[0].get<double>(), 0, 1);
    EXPECT_NEAR(rect(dumps[1], name)[2].get<double>(), 240, 1);
  }
}

// The regions of picture 1 that hold painted pixels.
int regionsReached(const json& dump) {
  int n = 0;
  for (const json& count : dump["components"]["MobilePaint"]["paintedByRegion"]) n += count.get<int>() > 0;
  return n;
}

// A child's scribble, one finger zigzagging over the whole ball from a press on its left stripe.
std::string scribbleOverTheBall() {
  std::ostringstream s;
  s << "touch down 0 " << at(112, 515) << "\nframes 1\n";
  bool right = true;
  for (float y = 420; y <= 620; y += 25) {
    s << "touch move 0 " << at(right ? 470 : 70, y) << "\nframes 1\n";
    right = !right;
  }
  s << "touch up 0 " << at(70, 620) << "\nframes 2\n";
  return s.str();
}

TEST_F(Painter, InsideTheLinesAScribbleOverTheBallPaintsOnlyTheStripeItStartsIn) {
  auto d = [&](int i) { return file(std::string("d").append(std::to_string(i)).append(".json")).string(); };
  std::ostringstream s;
  s << "frames 2\ntap BrushButton\ntap ColorButton4\nframes 1\n" << scribbleOverTheBall() << "dump " << d(0) << '\n';
  s << "tap BrushButton\nframes 1\n" << scribbleOverTheBall() << "dump " << d(1) << '\n';
  s << "key undo\nframes 1\ndump " << d(2) << "\ntap UndoButton\nframes 1\ndump " << d(3) << '\n';
  auto r = run({"--size", kSmallSize, "--scene", "Painter", "--script", script(s.str()).string()});
  ASSERT_EQ(r.status, 0) << r.err;

  const json inside = readDump(d(0)), free = readDump(d(1)), undone = readDump(d(2)), blank = readDump(d(3));
  EXPECT_EQ(inside["components"]["MobilePaint"]["regionCount"], 6);  // the paper and the ball's five stripes
  EXPECT_EQ(objectIn(inside, "BrushButton")["children"][0].value("sprite", ""), "icon_brush_1");
  EXPECT_EQ(regionsReached(inside), 1) << inside["components"]["MobilePaint"]["paintedByRegion"];
  EXPECT_EQ(objectIn(free, "BrushButton")["children"][0].value("sprite", ""), "icon_brush_0");
  EXPECT_GE(regionsReached(free), 4) << free["components"]["MobilePaint"]["paintedByRegion"];
  // Ctrl+Z takes the free scribble back, the undo button the one inside the lines.
  EXPECT_EQ(undone["components"]["MobilePaint"]["paintedByRegion"], inside["components"]["MobilePaint"]["paintedByRegion"]);
  EXPECT_EQ(blank["components"]["MobilePaint"]["coloredPixelsCount"], 0);
  EXPECT_EQ(blank["components"]["MobilePaint"]["undoStrokes"], 0);
}

TEST_F(Painter, APlayerPaintsPictureOneWithEveryKindOfColourFinishesItAndGoesOn) {
  auto d = [&](int i) { return file(std::string("d").append(std::to_string(i)).append(".json")).string(); };
  std::ostringstream s;
  s << "frames 2\ndump " << d(0) << '\n';
  // A colour button, then a stroke down the ball's red stripe on the left.
  s << "tap ColorButton0\nframes 2\n" << stroke(112, 560, 112, 470, 0.2f) << "frames 2\ndump " << d(1) << '\n';
  // The selected button again opens the picker; a drag in its square picks a colour.
  s << "tap ColorButton0\nwait 2.8\n" << stroke(150, 350, 250, 450, 0.3f) << "frames 2\ndump " << d(2) << '\n';
  s << "tap customButton\nwait 1\n" << stroke(160, 560, 160, 470, 0.2f) << "frames 2\n";
  // The white dropper dragged onto the bowl: its colour becomes the mix and the paint colour.
  s << stroke(235, 879, 380, 794, 0.5f) << "wait 2.5\ndump " << d(3) << '\n';
  // White over everything, the usual way to a good likeness of this mostly white picture.
  s << scribbleOverThePicture() << "dump " << d(4) << '\n';
  s << "tap ResultButton\nwait 1.2\ndump " << d(5) << "\nwait 2\ndump " << d(6) << "\nscreenshot " << file("result.png").string() << '\n';
  // Share (a grown-up holds the check's button) and save the painting, then go on to picture 2.
  s << "tap ShareButton\nhold GrownUpHold 3.1\nwait 1\ntap DownloadButton\nwait 1\ndump " << d(7) << '\n';
  s << "tap NextPuzzleButton\nwait 2.5\ndump " << d(8) << '\n';
  RunResult r = run({"--scene", "Painter", "--size", kSmallSize, "--script", script(s.str()).string()});
  ASSERT_EQ(r.status, 0) << r.err;

  const json start = readDump(d(0));
  EXPECT_EQ(textOf(start, "TimeText"), "59");
  EXPECT_EQ(start["components"]["MobilePaint"]["coloredPixelsCount"], 0);

  const json red = readDump(d(1));
  EXPECT_EQ(red["components"]["MobilePaint"]["paintColor"], json({229, 57, 53, 255}));
  const int afterRed = red["components"]["MobilePaint"]["coloredPixelsCount"];
  EXPECT_GT(afterRed, 1000) << "the stroke painted";

  const json picked = readDump(d(2));
  EXPECT_TRUE(picked["components"]["RegionsManager"]["panels"]["colorSelectionOpen"]);
  EXPECT_NE(picked["components"]["MobilePaint"]["paintColor"], red["components"]["MobilePaint"]["paintColor"]);
  EXPECT_TRUE(picked["preferences"].contains("NewColor_0")) << "the picked colour is kept for the button";

  const json mixed = readDump(d(3));
  EXPECT_EQ(mixed["components"]["ColorMixer"]["allColors"].size(), 1u);
  EXPECT_EQ(mixed["components"]["MobilePaint"]["paintColor"], json({255, 255, 255, 255}));
  EXPECT_GT(mixed["components"]["MobilePaint"]["coloredPixelsCount"].get<int>(), afterRed) << "the picked colour painted";
  EXPECT_FALSE(activeOf(mixed, "ResultButton"));

  const json full = readDump(d(4));
  const auto& paint = full["components"]["MobilePaint"];
  EXPECT_GE(paint["coloredPixelsCount"].get<double>() / paint["emptyPixelsCount"].get<double>(), 0.95);
  EXPECT_TRUE(activeOf(full, "ResultButton")) << "95 % painted shows the way to the result";

  const json early = readDump(d(5)), rated = readDump(d(6));
  const int stars = rated["components"]["RegionsManager"]["getStars"];
  EXPECT_GE(stars, 2);
  EXPECT_EQ(filledStars(rated), stars);
  EXPECT_LT(filledStars(early), stars) << "the stars come one after another";
  EXPECT_TRUE(activeOf(rated, "NextPuzzleButton"));
  EXPECT_EQ(rated["preferences"]["CurrentPuzzle"], 2);
  auto saved = platform::Png::readFile(file("data/Mixer/TargetTexture/1.png"));
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_EQ(saved->width, 256);
  EXPECT_EQ(saved->height, 256);
  EXPECT_TRUE(looksPainted(*saved));
  auto shot = platform::Png::readFile(file("result.png"));
  ASSERT_TRUE(shot) << shot.error();
  EXPECT_EQ(shot->width, 216);

  const json shared = readDump(d(7));
  ASSERT_EQ(shared["shares"].size(), 1u) << shared["shares"];
  ASSERT_FALSE(shared["shares"][0]["files"].empty());
  auto sharedImage = platform::Png::readFile(shared["shares"][0]["files"][0].get<std::string>());
  ASSERT_TRUE(sharedImage) << sharedImage.error();
  EXPECT_EQ(sharedImage->width, 1024) << "the painting at the surface's full size";
  EXPECT_TRUE(looksPainted(*sharedImage));
  ASSERT_EQ(shared["gallerySaves"].size(), 1u) << shared["gallerySaves"];
  EXPECT_EQ(shared["gallerySaves"][0]["width"], 1024);
  EXPECT_EQ(shared["gallerySaves"][0]["height"], 1024);

  const json next = readDump(d(8));
  EXPECT_EQ(next["scene"]["name"], "Painter");
  EXPECT_EQ(next["GameConfig"]["regionNumber"], 2);
  EXPECT_EQ(next["components"]["MobilePaint"]["coloredPixelsCount"], 0) << "a fresh picture";
  EXPECT_EQ(next["components"]["RegionsManager"]["getStars"], 1);
}

TEST_F(Painter, TimeRunsOutOnABadPaintingAVideoBuysFifteenSecondsAndClosingTheOfferEndsWithOneStar) {
  auto d = [&](int i) { return file(std::string("t").append(std::to_string(i)).append(".json")).string(); };
  std::ostringstream s;
  // Brown over everything: far from the picture's colouring.
  s << "frames 2\ntap ColorButton7\nframes 2\n" << scribbleOverThePicture(kTiny) << "wait 60\nframes 2\ndump " << d(0) << '\n';
  s << "tap GetTimeBonusButton\nwait 1.6\ndump " << d(1) << '\n';
  s << "wait 15\nframes 2\ndump " << d(2) << "\ntap CloseBonusButton\nwait 2.5\ndump " << d(3) << '\n';
  std::ofstream(file("ads.json")) << quickAds();
  RunResult r = run({"--scene", "Painter", "--size", kTinySize, "--ads", file("ads.json").string(), "--script",
                     script(s.str()).string()});
  ASSERT_EQ(r.status, 0) << r.err;

  const json out = readDump(d(0));
  const json& rm = out["components"]["RegionsManager"];
  EXPECT_EQ(rm["TimeNow"], 0);
  EXPECT_EQ(rm["getStars"], 1);
  EXPECT_EQ(rm["panels"]["GetBonusTime"], rm["panels"]["CenterOfScreen"]) << "the bonus offer stands in the middle";
  EXPECT_FALSE(rm["timerRunning"]);
  EXPECT_FALSE(out["components"]["MobilePaint"]["enableMouse"]);
  EXPECT_FALSE(out["preferences"].contains("CurrentPuzzle"));
  EXPECT_FALSE(fs::exists(file("data/Mixer/TargetTexture/1.png"))) << "nothing is saved for one star";

  const json bonus = readDump(d(1));
  const int left = bonus["components"]["RegionsManager"]["TimeNow"];
  EXPECT_GE(left, 12);
  EXPECT_LE(left, 14);
  EXPECT_EQ(textOf(bonus, "TimeText"), std::to_string(left));
  EXPECT_EQ(objectIn(bonus, "TimerSlider").value("value", 0.0), left) << "the bar counts the new seconds";
  EXPECT_TRUE(bonus["components"]["MobilePaint"]["enableMouse"]) << "painting is back";
  EXPECT_NE(bonus["components"]["RegionsManager"]["panels"]["GetBonusTime"], rm["panels"]["CenterOfScreen"]);

  const json again = readDump(d(2));
  EXPECT_EQ(again["components"]["RegionsManager"]["panels"]["GetBonusTime"], rm["panels"]["CenterOfScreen"]);
  const json final = readDump(d(3));
  const json& frm = final["components"]["RegionsManager"];
  EXPECT_EQ(frm["panels"]["PuzzleCompletionPanel"], frm["panels"]["CenterOfScreen"]);
  EXPECT_EQ(filledStars(final), 1);
  EXPECT_FALSE(activeOf(final, "NextPuzzleButton"));
  EXPECT_EQ(textOf(final, "TimeText"), "0");
  EXPECT_FALSE(final["preferences"].contains("CurrentPuzzle"));
}

TEST_F(Painter, ZoomPanResetTutorialHintVideoAndTheBackKey) {
  auto d = [&](int i) { return file(std::string("g").append(std::to_string(i)).append(".json")).string(); };
  std::ostringstream s;
  s << "frames 2\n";
  // Spread two fingers again and again, then drag with both far to the right: both stop at
  // their bounds.
  for (int i = 0; i < 7; ++i) s << "pinch 108 192 20 200 0.3\nframes 1\n";
  s << "dump " << d(0) << '\n';
  for (int i = 0; i < 4; ++i) s << "pan 60 192 100 0 0.5\nframes 1\n";
  s << "dump " << d(1) << "\ntap ResetViewButton\nframes 2\ndump " << d(2) << "\nwait 1.6\ndump " << d(3) << '\n';
  // The tutorial ignores the back key and pages with its one button.
  s << "tap HelpButton\nframes 2\nkey back\nframes 2\ndump " << d(4) << '\n';
  s << "tap TutorialButton\nframes 1\ntap TutorialButton\nframes 1\ndump " << d(5) << '\n';
  s << "tap TutorialButton\nframes 2\ndump " << d(6) << "\ntap HelpButton\nframes 2\ndump " << d(7) << '\n';
  s << "tap TutorialButton\nframes 1\ntap TutorialButton\nframes 1\ntap TutorialButton\nframes 2\n";
  // The blink hint is used nine times (the stored count); at zero its button offers a video,
  // the back key declines it, and a watched video refills the counter.
  s << "tap HintButton1\nframes 2\ndump " << d(13) << "\nwait 2.1\ndump " << d(14) << '\n';
  for (int i = 1; i < 9; ++i) s << "tap HintButton1\nwait 2.1\n";
  s << "tap HintButton1\nframes 2\ndump " << d(8) << "\nkey back\nframes 2\ndump " << d(9) << '\n';
  s << "tap HintButton1\nframes 2\ntap WatchVideoButton\nwait 2\ndump " << d(10) << '\n';
  // With nothing open, back leads to the menu behind the loading bar.
  s << "key back\nwait 0.5\ndump " << d(11) << "\nwait 2\ndump " << d(12) << '\n';
  std::ofstream(file("ads.json")) << quickAds();
  RunResult r = run({"--scene", "Painter", "--size", kSmallSize, "--ads", file("ads.json").string(), "--script",
                     script(s.str()).string()});
  ASSERT_EQ(r.status, 0) << r.err;

  const json zoomed = readDump(d(0));
  EXPECT_EQ(zoomed["components"]["CameraPan"]["orthographicSize"], 500.0);
  const json panned = readDump(d(1));
  EXPECT_EQ(panned["components"]["CameraPan"]["containerPosition"][0], 490.0);
  EXPECT_EQ(panned["components"]["CameraPan"]["orthographicSize"], 500.0) << "a pan does not zoom";
  const json resetting = readDump(d(2));
  EXPECT_FALSE(resetting["GameConfig"]["zoomPanEnable"]) << "no gestures while the view goes back";
  const double midway = resetting["components"]["CameraPan"]["orthographicSize"];
  EXPECT_GT(midway, 500.0);
  EXPECT_LT(midway, 1300.0);
  const json reset = readDump(d(3));
  EXPECT_EQ(reset["components"]["CameraPan"]["orthographicSize"], 1300.0);
  EXPECT_EQ(reset["components"]["CameraPan"]["containerPosition"], json({0.0, 0.0, 0.0}));
  EXPECT_TRUE(reset["GameConfig"]["zoomPanEnable"]);

  const json tutorial = readDump(d(4));
  EXPECT_EQ(tutorial["scene"]["name"], "Painter");
  EXPECT_TRUE(activeOf(tutorial, "tutorialPanel")) << "back does nothing over the tutorial";
  EXPECT_FALSE(tutorial["components"]["MobilePaint"]["enableMouse"]);
  const json lastPage = readDump(d(5));
  EXPECT_TRUE(activeOf(lastPage, "Page2"));
  EXPECT_FALSE(activeOf(lastPage, "Page1"));
  EXPECT_EQ(labelOf(lastPage, "TutorialButton"), "Done");
  const json closed = readDump(d(6));
  EXPECT_FALSE(activeOf(closed, "tutorialPanel"));
  EXPECT_EQ(closed["preferences"]["tutorial_skip"], 1);
  const json reopened = readDump(d(7));
  EXPECT_TRUE(activeOf(reopened, "Page0"));
  EXPECT_EQ(labelOf(reopened, "TutorialButton"), "Next");

  const json blinking = readDump(d(13));
  EXPECT_TRUE(activeOf(blinking, "blinkOverlay"));
  EXPECT_EQ(textOf(blinking, "userHints1"), "8");
  EXPECT_EQ(blinking["preferences"]["hiddenRegionHints"], 8);
  EXPECT_FALSE(activeOf(blinking, "watchVideo"));
  EXPECT_FALSE(activeOf(readDump(d(14)), "blinkOverlay"));
  const json offer = readDump(d(8));
  EXPECT_TRUE(activeOf(offer, "watchVideo"));
  EXPECT_EQ(offer["components"]["RegionsManager"]["clickedUserHint"], 1);
  EXPECT_EQ(textOf(offer, "userHints1"), "0") << "the stored count shows";
  const json declined = readDump(d(9));
  EXPECT_FALSE(activeOf(declined, "watchVideo"));
  EXPECT_TRUE(declined["components"]["MobilePaint"]["enableMouse"]);
  const json refilled = readDump(d(10));
  EXPECT_EQ(textOf(refilled, "userHints1"), "3");
  EXPECT_EQ(refilled["preferences"]["hiddenRegionHints"], 3);
  EXPECT_EQ(refilled["components"]["RegionsManager"]["toastsShown"].back(), "Hints have been Rewarded");

  const json leaving = readDump(d(11));
  EXPECT_TRUE(activeOf(leaving, "loadingPanel"));
  EXPECT_EQ(textOf(leaving, "LoadingText"), "Loading . . .");
  EXPECT_EQ(readDump(d(12))["scene"]["name"], "Main");
}

}  // namespace
}  // namespace hb
