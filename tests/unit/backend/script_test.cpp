// The script runner on the headless engine with real UI widgets: taps find their object by
// name (and tag) and land on its centre; ambiguous or hidden targets stop the run with the
// candidates; gestures arrive as the touches a player's fingers would make; the dump shows
// the widgets.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/StateDump.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Canvas.h"

namespace hb::app {
namespace {

using platform::Touch;
using platform::TouchPhase;
using platform::Vec2;

// Files saved by other editors: a byte-order mark and Windows line ends change neither the
// commands nor the line numbers errors report.
TEST(ScriptParse, ByteOrderMarkAndWindowsLineEnds) {
  // A hex escape swallows every hex digit after it, so the mark can sit directly before "wait" and
  // "#" here, but a script starting with a letter from a to f would need the literal split in two.
  ParsedScript ok = parseScript("\xEF\xBB\xBFwait 1\r\nframes 2\r\n");
  ASSERT_FALSE(ok.error) << ok.error->message;
  ASSERT_EQ(ok.commands.size(), 2u);
  EXPECT_EQ(ok.commands[0].kind, ScriptCommand::Kind::Wait);
  EXPECT_EQ(ok.commands[1].line, 2);
  ParsedScript bad = parseScript("\xEF\xBB\xBF# setup\r\nwait 1\r\nfly away\r\n");
  ASSERT_TRUE(bad.error);
  EXPECT_EQ(bad.error->line, 3);
  EXPECT_EQ(bad.error->message, "fly: unknown command");
}

// Keeps one entry per engine update, empty when no finger is down. Tests clear it just before
// playing a script, so frames[0] is the first frame that script stepped and back() the last.
class TouchLog : public platform::Component {
 public:
  std::vector<std::vector<Touch>> frames;
  void update() override { frames.push_back(engine().input().touches()); }
};

// Runs scripts against a live canvas, with an event system to turn touches into clicks. A test
// places its widgets with button(), steps the backend, plays a script, then checks click counts,
// the touch log or the result.
class Runner : public test::EngineFixture {
 protected:
  Runner() {
    auto& canvas = platform::ui::makeCanvas(engine);
    platform::ui::makeEventSystem(engine);
    root = &canvas;
    log = &engine.createObject("TouchLog").addComponent<TouchLog>();
  }
  // Each step the script asks for advances the test backend by exactly one frame. Screenshots and
  // dumps report success without writing a file, so scripts here cannot check their output.
  struct Host : ScriptHost {
    explicit Host(Runner& r) : runner(r) {}
    platform::Engine& engine() override { return runner.engine; }
    bool stepFrame() override {
      runner.backend.frames(1);
      return true;
    }
    bool writeScreenshot(const std::string&, std::string&) override { return true; }
    bool writeDump(const std::string&, std::string&) override { return true; }
    Runner& runner;
  } host{*this};

  // Every call gets a new ScriptRunner and counts lines from 1 again, while the engine, widgets
  // and log carry over from the call before. A parse error is recorded as a failure but does not
  // stop the function.
  ScriptResult play(const std::string& text) {
    ParsedScript s = parseScript(text);
    EXPECT_FALSE(s.error) << s.error->message;
    ScriptRunner runner(host);
    return runner.run(s.commands);
  }
  // The parent is whatever root points to at the time of the call. The click handler keeps the raw
  // clicks pointer, so the counter has to outlive any frame in which the button can be pressed.
  platform::GameObject& button(const std::string& name, Vec2 at, int* clicks, const std::string& tag = "Untagged") {
    return platform::ui::makeButton(engine, *root,
                                    {.name = name, .tag = tag, .label = name, .anchoredPosition = at,
                                     .size = {300, 150}, .onClick = {[clicks] { ++*clicks; }}});
  }

  // The parent for new buttons: the canvas at first, until a test points it at another container.
  platform::GameObject* root = nullptr;
  TouchLog* log = nullptr;
};

TEST_F(Runner, TapFindsTheOneVisibleObjectAndClicksIt) {
  // The local play hides the fixture's method of the same name, which is why the calls below are
  // written Runner::play.
  int play = 0, other = 0, adTwin = 0, plainTwin = 0, hidden = 0;
  button("Play", {0, 300}, &play);
  button("Other", {0, -300}, &other);
  button("Twin", {-300, 0}, &plainTwin);
  // Same name as the button before it; only the tag differs, so "Ad:Twin" picks this one and a
  // bare "Twin" matches both.
  button("Twin", {300, 0}, &adTwin, "Ad");
  button("Hidden", {0, -600}, &hidden).setActive(false);
  backend.frames(2);

  ScriptResult r = Runner::play("tap Play\ntap Ad:Twin\n");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(play, 1);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(adTwin, 1);
  EXPECT_EQ(plainTwin, 0);

  r = Runner::play("frames 1\ntap Twin\n");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.line, 2);
  EXPECT_NE(r.message.find("2 objects match"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("Canvas/Twin"), std::string::npos) << r.message;

  // An inactive object is still found and named as the reason, unlike an unknown name, which gets
  // its own message below.
  r = Runner::play("tap Hidden\n");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("inactive"), std::string::npos) << r.message;
  EXPECT_EQ(hidden, 0);

  r = Runner::play("tap Nobody\n");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("no object has that name"), std::string::npos) << r.message;
}

// A scroll view clips its content: a tap lands on the visible part of a half-hidden button and
// refuses one scrolled wholly out of view, as a player could not press it either.
TEST_F(Runner, TapKeepsInsideTheScrollViewThatClipsTheObject) {
  // In reference units the view spans y -200 to 200. A button 150 high at y 200 covers 125 to 275,
  // so only 125 to 200 shows; one at y 700 covers 625 to 775 and shows nothing.
  auto& view = platform::ui::makeImage(engine, *root, {.name = "Viewport", .anchoredPosition = {0, 0}, .size = {600, 400}});
  view.addComponent<platform::RectMask2D>();
  // Later buttons become children of the view, so the mask clips them and their positions are
  // relative to it.
  root = &view;
  int half = 0, gone = 0;
  button("HalfShown", {0, 200}, &half);  // its lower half is inside the view
  button("ScrolledAway", {0, 700}, &gone);
  backend.frames(2);
  const auto viewRect = view.getComponent<platform::RectTransform>()->screenRectTopLeft();

  log->frames.clear();
  ScriptResult r = Runner::play("tap HalfShown\n");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(half, 1);
  ASSERT_FALSE(log->frames.empty());
  ASSERT_EQ(log->frames[0].size(), 1u);
  // Logged touches count y from the bottom of the 960 pixel high screen, while the view's
  // rectangle counts from the top.
  const float scriptY = 960 - log->frames[0][0].position.y;
  // The button's own centre lies on the view's top edge, so a tap aimed there would not pass this
  // strict comparison.
  EXPECT_GT(scriptY, viewRect.y);
  EXPECT_LT(scriptY, viewRect.yMax());

  r = Runner::play("tap ScrolledAway\n");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("scrolled out of view"), std::string::npos) << r.message;
  EXPECT_EQ(gone, 0);
}

TEST_F(Runner, TapLandsOnTheCentreInTopLeftScriptPixels) {
  int clicks = 0;
  auto& b = button("Play", {0, 300}, &clicks);
  backend.frames(2);
  // At half scale the button's centre is 150 pixels above the middle: y 330 from the top, which is
  // 630 in engine coordinates.
  const auto rect = b.getComponent<platform::RectTransform>()->screenRectTopLeft();
  log->frames.clear();
  ASSERT_TRUE(Runner::play("tap Play\n").ok);
  ASSERT_FALSE(log->frames.empty());
  ASSERT_EQ(log->frames[0].size(), 1u);
  const Vec2 engineCentre = log->frames[0][0].position;
  // Script space is top-left; the engine's origin is bottom-left.
  EXPECT_NEAR(engineCentre.x, rect.center().x, 0.5f);
  EXPECT_NEAR(engineCentre.y, 960 - rect.center().y, 0.5f);
  EXPECT_GT(engineCentre.y, 480) << "the button sits above the middle of the screen";
}

// A finger the script holds down stays where it is while a tap or a stroke happens: those use
// another finger, as a player's second hand would.
TEST_F(Runner, TapsAndStrokesUseAFingerTheScriptDoesNotHold) {
  int clicks = 0;
  button("Play", {0, 300}, &clicks);
  backend.frames(2);
  log->frames.clear();
  // The first and last commands bracket the others, so finger 0 must appear in every logged frame;
  // its script y of 900 becomes engine y 60.
  ASSERT_TRUE(Runner::play("touch down 0 20 900\ntap Play\nstroke 100 100 200 100 0.1\ntouch up 0 20 900\n").ok);
  EXPECT_EQ(clicks, 1);
  for (const auto& frame : log->frames) {
    auto held = std::find_if(frame.begin(), frame.end(), [](const Touch& t) { return t.fingerId == 0; });
    ASSERT_NE(held, frame.end());
    EXPECT_EQ(held->position, (Vec2{20, 60})) << "the held finger never moves";
    // Comparing addresses singles out the last frame, the only one where the held finger may have
    // ended.
    if (&frame != &log->frames.back()) {
      EXPECT_NE(held->phase, TouchPhase::Ended);
    }
  }
  // Frame 0 holds the touch down alone; frame 1 is the tap's first, with the held finger listed
  // before the new one.
  const auto& tapFrame = log->frames[1];
  ASSERT_EQ(tapFrame.size(), 2u);
  EXPECT_EQ(tapFrame[1].fingerId, 1);
}

TEST_F(Runner, PinchAndPanMoveTwoFingers) {
  log->frames.clear();
  // The arguments are the centre, the starting and final spread, and the seconds. A spread of 100
  // around x 270 puts the first finger at 220; y 480 is mid-screen and reads the same from either
  // end.
  ASSERT_TRUE(Runner::play("pinch 270 480 100 300 0.5\n").ok);
  ASSERT_GE(log->frames.size(), 3u);
  // Indexes two touches without checking, so the size is asserted before each use.
  auto spreadOf = [](const std::vector<Touch>& t) { return Vec2::distance(t[0].position, t[1].position); };
  ASSERT_EQ(log->frames.front().size(), 2u);
  EXPECT_EQ(log->frames.front()[0].phase, TouchPhase::Began);
  EXPECT_NEAR(spreadOf(log->frames.front()), 100, 0.01f);
  EXPECT_EQ(log->frames.front()[0].position, (Vec2{220, 480}));
  ASSERT_EQ(log->frames.back().size(), 2u);
  EXPECT_EQ(log->frames.back()[0].phase, TouchPhase::Ended);
  EXPECT_NEAR(spreadOf(log->frames.back()), 300, 0.01f);
  EXPECT_EQ(log->frames.size(), 32u) << "down, 30 moves over half a second, up";

  log->frames.clear();
  ASSERT_TRUE(Runner::play("pan 200 100 50 -40 0.25\n").ok);
  const auto& first = log->frames.front();
  const auto& last = log->frames.back();
  for (int f = 0; f < 2; ++f) {
    const Vec2 moved = last[static_cast<std::size_t>(f)].position - first[static_cast<std::size_t>(f)].position;
    EXPECT_EQ(moved, (Vec2{50, 40})) << "script DY -40 is up the screen: engine +40";
  }
}

TEST_F(Runner, WaitCountsEngineTimeAndKeysShowTheirPress) {
  const double start = engine.time().time;
  ASSERT_TRUE(Runner::play("wait 0.5\n").ok);
  // Time advances in whole frames, so the wait may miss its length by up to one frame.
  EXPECT_NEAR(engine.time().time - start, 0.5, 1.0 / 60);
  bool sawBack = false;
  struct BackWatch : platform::Component {
    // update() dereferences this unconditionally, so it must be set before the next frame runs.
    // The flag latches, because the press may be gone by the time the script returns.
    bool* saw = nullptr;
    void update() override { *saw = *saw || engine().input().getKeyDown(platform::Key::Back); }
  };
  engine.createObject("Watch").addComponent<BackWatch>().saw = &sawBack;
  ASSERT_TRUE(Runner::play("key back\n").ok);
  EXPECT_TRUE(sawBack);
}

TEST_F(Runner, DumpShowsWidgetsWithTheirRectanglesAndText) {
  int clicks = 0;
  button("DoneeButton", {0, 0}, &clicks);
  backend.frames(2);
  platform::DumpSections sections;
  sections.add("toasts", [](nlohmann::json& s) { s["shown"] = {"Solve Previous Puzzle"}; });
  sections.add("frame", [](nlohmann::json& s) { s["bogus"] = true; });  // reserved: ignored
  nlohmann::json d = buildStateDump(engine, &sections);
  EXPECT_EQ(d["toasts"]["shown"][0], "Solve Previous Puzzle");
  EXPECT_TRUE(d["frame"].is_number());
  // Points into d, so d has to stay alive and unchanged while found is in use.
  const nlohmann::json* found = nullptr;
  // A std::function lets the lambda call itself. Reading a missing key from const json is not
  // allowed, so this relies on every dumped object having both "name" and "children".
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& n) {
    if (n["name"] == "DoneeButton") found = &n;
    for (const auto& c : n["children"]) walk(c);
  };
  for (const auto& r : d["objects"]) walk(r);
  ASSERT_TRUE(found);
  const auto& rect = (*found)["rect"];
  ASSERT_EQ(rect.size(), 4u);
  // 300 x 150 reference units at the 540 / 1080 scale, centred.
  EXPECT_NEAR(rect[2].get<float>(), 150, 0.5);
  EXPECT_NEAR(rect[3].get<float>(), 75, 0.5);
  // The rectangle is x, y, width, height; x plus half the width gives 270, the middle of a 540
  // pixel wide screen.
  EXPECT_NEAR(rect[0].get<float>() + rect[2].get<float>() / 2, 270, 0.5);
  EXPECT_TRUE((*found)["active"].get<bool>());
  EXPECT_EQ((*found)["sprite"], "button");
  bool labelled = false;
  // The label is a child object, and value() supplies an empty string for children without text.
  for (const auto& c : (*found)["children"]) labelled = labelled || c.value("text", "") == "DoneeButton";
  EXPECT_TRUE(labelled) << "the label's text is on its object";
  EXPECT_TRUE(d["components"].contains("Button"));
}

// A hold keeps its finger on the control for the seconds given, then lets go there; the wheel
// turns over a point for one frame.
TEST_F(Runner, HoldRestsOnTheControlAndTheWheelTurnsAtItsPoint) {
  int clicks = 0;
  button("Play", {0, 300}, &clicks);
  backend.frames(2);
  log->frames.clear();
  ASSERT_TRUE(Runner::play("hold Play 0.5\n").ok);
  EXPECT_EQ(clicks, 1);
  ASSERT_GE(log->frames.size(), 31u) << "down, half a second held, up";
  EXPECT_EQ(log->frames.front()[0].phase, TouchPhase::Began);
  EXPECT_EQ(log->frames.back()[0].phase, TouchPhase::Ended);
  EXPECT_EQ(log->frames.front()[0].position, log->frames.back()[0].position);

  float seen = 0;
  platform::Vec2 at{};
  struct WheelLog : platform::Component {
    // Summed over all frames, so a turn delivered twice would read -5 instead of -2.5.
    float* notches;
    platform::Vec2* at;
    void update() override {
      *notches += engine().input().mouseScrollDelta();
      // Takes the pointer position only in a frame where the wheel moved, so later frames cannot
      // overwrite it.
      if (engine().input().mouseScrollDelta() != 0) *at = engine().input().mousePosition();
    }
  };
  auto& w = engine.createObject("WheelLog").addComponent<WheelLog>();
  w.notches = &seen;
  w.at = &at;
  // The two extra frames give a repeated turn the chance to show up in the sum.
  ASSERT_TRUE(Runner::play("wheel 100 200 -2.5\nframes 2\n").ok);
  EXPECT_FLOAT_EQ(seen, -2.5f) << "one frame's worth, not repeated";
  EXPECT_EQ(at, (Vec2{100, 760}));

  // Rejected while parsing, before any frame runs: no seconds, seconds that are not a number, no
  // notches, and an empty tag before the colon.
  for (const char* bad : {"hold Play\n", "hold Play soon\n", "wheel 1 2\n", "hold :Play 1\n"})
    EXPECT_TRUE(parseScript(bad).error) << bad;
}

}  // namespace
}  // namespace hb::app
