/*
 * Sets up the painting screen for scenario tests, then drives and inspects it. The constructor
 * puts the static game state back to its start, wires the services to objects the fixture owns and
 * registers the scenes; openPainter must then load a picture before the helpers that look up scene
 * objects can work. Tests act either through touches sent to the backend, which run frames, or by
 * writing the surface's buffers directly and uploading them. Lookups throw when nothing matches,
 * so a misspelt name ends the test with a message.
 */
#include "PainterFixture.h"

#include <algorithm>
#include <cstring>

#include "ads/AdsMediation.h"
#include "effects/SoundManager.h"
#include "mixer/ColorMixer.h"
#include "platform/render/Camera.h"
#include "scenes/PainterScene.h"
#include "state/GameConfig.h"

namespace hb::test {

using namespace hb::platform;

namespace {

// Only netG fills: its video is ready a moment after start and plays one second to its end.
AdsConfig readyAtOnce() {
  AdsConfig c;
  // The loop covers netG too, so the line that gives netG its fill has to come after it.
  for (auto& n : c.networks) n = {.fill = false, .loadSeconds = 0.05f, .videoSeconds = 1.0f, .initSeconds = 0.05f};
  c["netG"] = {.fill = true, .loadSeconds = 0.05f, .videoSeconds = 1.0f, .end = VideoEnd::Complete, .initSeconds = 0.05f};
  return c;
}

}  // namespace

PainterFixture::PainterFixture() : resources(assetDir()) {
  // GameConfig and rewardUserNow are static and outlive a fixture, so what an earlier test left is
  // dropped before anything is bound.
  GameConfig::restoreInitialState();
  AdsMediation::rewardUserNow.clear();
  folder = std::make_unique<DataFolder>(data.path());
  GameConfig::bind(prefs, data.path());
  ads = std::make_unique<AdNetworks>(engine, readyAtOnce());
  // The services are handed plain pointers while the fixture keeps ownership, so replacing ads or
  // writer also means providing the new one.
  auto& s = engine.services();
  s.provide<Prefs>(&prefs);
  s.provide<DataFolder>(folder.get());
  s.provide<Resources>(&resources);
  s.provide<AudioService>(&audio);
  s.provide<Analytics>(&analytics);
  s.provide<ShareSheet>(&shares);
  s.provide<Gallery>(&gallery);
  s.provide<UrlOpener>(&urls);
  s.provide<Clock>(&clock);
  s.provide<AppInfo>(&app);
  s.provide<AdNetworks>(ads.get());
  s.provide<BackgroundWriter>(writer.get());
  // The hook reaches writer through the fixture on each frame, so a writer swapped in later is
  // polled without another hook.
  engine.addFrameStartHook([this] { writer->poll(); });
  engine.scenes().registerScene("Main", [this](Engine&) { ++mainLoads; });
  engine.scenes().registerScene("Painter", [this](Engine& e) {
    ++painterLoads;
    buildPainterScene(e);
  });
}

PainterFixture::~PainterFixture() {
  // Members are destroyed only after this body, so prefs and the data folder still exist while
  // GameConfig lets go of them.
  GameConfig::unbind();
  GameConfig::restoreInitialState();
}

void PainterFixture::TearDown() {
  EngineFixture::TearDown();  // kept objects included: the next test makes its own
  AdsMediation::rewardUserNow.clear();
}

void PainterFixture::saveOnAThread() {
  // The assignment destroys the previous writer, so the new one must be provided before another
  // frame runs.
  writer = std::make_unique<BackgroundWriter>(true);
  engine.services().provide<BackgroundWriter>(writer.get());
}

// A failed ASSERT leaves only this function, not the test that called it. The picture number is
// set before the load so that it is in place when the scene is built.
void PainterFixture::openPainter(int picture) {
  ASSERT_FALSE(assetDir().empty()) << "HB_ASSET_DIR must name the baked assets";
  GameConfig::regionNumber = picture;
  engine.scenes().loadScene("Painter");
  backend.frames(2);
  ASSERT_EQ(sceneName(), "Painter");
  ASSERT_TRUE(paint().usable()) << "picture " << picture << " did not open";
}

GameObject& PainterFixture::object(const std::string& name) const {
  GameObject* found = nullptr;
  // Objects being destroyed are skipped, inactive ones are not, and with duplicate names the last
  // match wins.
  for (const auto& o : engine.allObjects())
    if (o->name == name && !o->isDestroying()) found = o.get();
  if (!found) throw std::runtime_error("no object named " + name);
  return *found;
}

Vec2 PainterFixture::centreOf(const std::string& name) const {
  auto* rt = object(name).getComponent<RectTransform>();
  if (!rt) throw std::runtime_error(name + " is not a UI object");
  const Rect r = rt->screenRectTopLeft();
  return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

void PainterFixture::tap(const std::string& name) {
  // A hidden object is recorded as a failure, but the touch is still sent.
  EXPECT_TRUE(object(name).activeInHierarchy()) << name << " is not on show";
  backend.tap(centreOf(name));
  backend.frames(1);
}

void PainterFixture::dropInMixer(int dropper) {
  GameObject& d = object("Dropper" + std::to_string(dropper));
  // The finger holds the dropper by its centre, not its tip, so it travels the distance from tip
  // to mixer. With the tip at (100, 200) and the mixer at (300, 500), it moves 200 right and 300
  // up, which is -300 in screen y.
  const Vec3 tip = d.child(2)->transform().position();
  const Vec3 mix = object("Mixer").transform().position();
  const Vec2 from = centreOf(d.name);
  // Screen y runs down in top-left pixels.
  const Vec2 to = from + Vec2{mix.x - tip.x, -(mix.y - tip.y)};
  backend.touchDown(0, from);
  backend.frames(1);
  // One frame per step makes this a gradual drag; at i = 12 the finger is already at the target
  // before it lifts.
  for (int i = 1; i <= 12; ++i) {
    backend.touchMove(0, from + (to - from) * (static_cast<float>(i) / 12.0f));
    backend.frames(1);
  }
  backend.touchUp(0, to);
  backend.frames(1);
}

// The strokes run at x = 33, 47 and so on to 495, 34 in all. With the 55 px offset the paint point
// goes from y 242 to 735, past the picture's bottom at 720.
void PainterFixture::paintWholePicture() {
  // The picture covers x 30-510, y 240-720 of the 540 x 960 screen, and the paint point sits
  // pointerOffset (55 px here) above the finger. Each stroke starts with both the finger and
  // the paint point on the picture and moves slowly enough for the first stamp to land near
  // the top edge; the last reaches below the bottom edge.
  for (float x = 33; x <= 508; x += 14) backend.drag({x, 297}, {x, 790}, 0.5f);
}

void PainterFixture::paintLikeTheReference() {
  paintEveryPaintablePixel([](const std::uint8_t* ref, std::uint8_t* px) { std::copy(ref, ref + 4, px); });
}

void PainterFixture::paintUnlikeTheReference() {
  paintEveryPaintablePixel([](const std::uint8_t* ref, std::uint8_t* px) {
    // Each channel jumps to its farther end: 100 becomes 255 and 200 becomes 0, so the difference
    // is at least 128.
    for (std::size_t c = 0; c < 3; ++c) px[c] = ref[c] < 128 ? 255 : 0;
    px[3] = 255;
  });
}

// The mask and both images hold four bytes per pixel, marked holds one, hence the 4 * i.
void PainterFixture::paintEveryPaintablePixel(const std::function<void(const std::uint8_t* ref, std::uint8_t* px)>& colour) {
  MobilePaint& p = paint();
  const auto ref = MobilePaintAccess::reference(p);
  const auto& mask = MobilePaintAccess::maskPixels(p);
  auto& px = MobilePaintAccess::pixels(p);
  auto& marked = MobilePaintAccess::marked(p);
  for (std::size_t i = 0; i < marked.size(); ++i) {
    if (mask[4 * i + 3] > 128) continue;  // outlines are never painted
    colour(ref.data() + 4 * i, px.data() + 4 * i);
    marked[i] = 1;
  }
  // Set outright instead of added to, so pixels painted earlier are not counted twice.
  MobilePaintAccess::coloredCount(p) = MobilePaintAccess::empty(p);
  uploadPainting();
}

void PainterFixture::uploadPainting() {
  MobilePaint& p = paint();
  // The surface uploads only the rows its brush marked, and no brush marked these.
  p.tex->loadRawTextureData(MobilePaintAccess::pixels(p));
  p.tex->apply();
  backend.frames(1);
}

bool PainterFixture::runUntil(const std::function<bool()>& cond, float limit) {
  // The division rounds down and one frame is added: with a step of 0.25, a limit of 1 gives 5
  // frames. The condition is tested before each frame and once after the last, so one that already
  // holds costs no frame.
  const int frames = static_cast<int>(limit / HeadlessBackend::kStep) + 1;
  for (int i = 0; i < frames; ++i) {
    if (cond()) return true;
    backend.frames(1);
  }
  return cond();
}

void PainterFixture::waitForVideo() {
  // Testing instance first lets the wait begin before any mediation object exists.
  ASSERT_TRUE(runUntil([] { return AdsMediation::instance && AdsMediation::instance->isRewardedVideoReady(); }, 5))
      << "no rewarded video became ready";
}

void PainterFixture::useUpHints() {
  for (int kind = 0; kind < 3; ++kind) GameConfig::setUserHints(kind, 0);
}

// The paint point, 55 px above the finger, runs from y 325 to 585.
void PainterFixture::strokeOnPicture(float x) { backend.drag({x, 380}, {x, 640}, 0.25f); }

// Compares all four channels and does not consult the marks, so an unpainted pixel of the same
// colour counts too.
int PainterFixture::pixelsOf(Color32 c) {
  const auto& px = MobilePaintAccess::pixels(paint());
  int n = 0;
  for (std::size_t i = 0; i + 3 < px.size(); i += 4)
    if (px[i] == c.r && px[i + 1] == c.g && px[i + 2] == c.b && px[i + 3] == c.a) ++n;
  return n;
}

// Returns a copy, so a caller can keep the old text and compare it after more frames.
std::string PainterFixture::textOf(const std::string& name) const {
  auto* t = object(name).getComponent<Text>();
  if (!t) throw std::runtime_error(name + " has no text");
  return t->text;
}

std::vector<std::string> PainterFixture::effects() const {
  std::vector<std::string> out;
  for (const AudioEvent& e : audio.journal())
    if (e.kind == AudioEvent::Kind::Effect) out.push_back(e.clip);
  return out;
}

int PainterFixture::effectCount(const std::string& clip) const {
  int n = 0;
  // Matches part of a clip's name, and an effect adds at most one however often the text occurs in
  // it.
  for (const std::string& e : effects()) n += e.find(clip) != std::string::npos;
  return n;
}

// The whole line must match, unlike the partial match in effectCount.
bool PainterFixture::logged(const std::string& line) {
  for (const auto& l : engine.log().lines())
    if (l.text == line) return true;
  return false;
}

// Stops as soon as `enough` colours are found, which caps the result and keeps the linear search
// short. Alpha is part of the compared value, so equal RGB with different alpha makes two colours;
// an empty image gives 0.
int distinctColours(const Image& image, int enough) {
  std::vector<std::uint32_t> seen;
  for (std::size_t i = 0; i + 3 < image.rgba.size() && static_cast<int>(seen.size()) < enough; i += 4) {
    std::uint32_t v;
    std::memcpy(&v, &image.rgba[i], 4);
    if (std::find(seen.begin(), seen.end(), v) == seen.end()) seen.push_back(v);
  }
  return static_cast<int>(seen.size());
}

// Looked up afresh on each call; fetch it again after openPainter instead of keeping a reference
// from the previous scene.
RegionsManager& PainterFixture::manager() {
  auto* m = engine.findObjectOfType<RegionsManager>();
  if (!m) throw std::runtime_error("no RegionsManager in the scene");
  return *m;
}

MobilePaint& PainterFixture::paint() {
  auto* p = engine.findObjectOfType<MobilePaint>();
  if (!p) throw std::runtime_error("no MobilePaint in the scene");
  return *p;
}

// Needs a scene with a main camera, so call it after openPainter.
Camera& PainterFixture::mainCamera() { return *Camera::main(engine); }

}  // namespace hb::test
