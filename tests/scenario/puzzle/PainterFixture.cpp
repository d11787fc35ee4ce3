#include "PainterFixture.h"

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
  for (auto& n : c.networks) n = {.fill = false, .loadSeconds = 0.05f, .videoSeconds = 1.0f, .initSeconds = 0.05f};
  c["netG"] = {.fill = true, .loadSeconds = 0.05f, .videoSeconds = 1.0f, .end = VideoEnd::Complete, .initSeconds = 0.05f};
  return c;
}

}  // namespace

PainterFixture::PainterFixture() : resources(assetDir()) {
  GameConfig::restoreInitialState();
  AdsMediation::rewardUserNow.clear();
  folder = std::make_unique<DataFolder>(data.path());
  GameConfig::bind(prefs, data.path());
  ads = std::make_unique<AdNetworks>(engine, readyAtOnce());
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
  engine.scenes().registerScene("Main", [this](Engine&) { ++mainLoads; });
  engine.scenes().registerScene("Painter", [](Engine& e) { buildPainterScene(e); });
}

PainterFixture::~PainterFixture() {
  GameConfig::unbind();
  GameConfig::restoreInitialState();
}

void PainterFixture::TearDown() {
  EngineFixture::TearDown();  // kept objects included: the next test makes its own
  AdsMediation::rewardUserNow.clear();
}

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
  EXPECT_TRUE(object(name).activeInHierarchy()) << name << " is not on show";
  backend.tap(centreOf(name));
  backend.frames(1);
}

void PainterFixture::dropInMixer(int dropper) {
  GameObject& d = object("Dropper" + std::to_string(dropper));
  const Vec3 tip = d.child(2)->transform().position();
  const Vec3 mix = object("Mixer").transform().position();
  const Vec2 from = centreOf(d.name);
  // Screen y runs down in top-left pixels.
  const Vec2 to = from + Vec2{mix.x - tip.x, -(mix.y - tip.y)};
  backend.touchDown(0, from);
  backend.frames(1);
  for (int i = 1; i <= 12; ++i) {
    backend.touchMove(0, from + (to - from) * (static_cast<float>(i) / 12.0f));
    backend.frames(1);
  }
  backend.touchUp(0, to);
  backend.frames(1);
}

void PainterFixture::paintWholePicture() {
  // The picture covers x 30-510, y 240-720 of the 540 x 960 screen; the paint point sits
  // pointerOffset (55 px here) above the finger, so a stroke from y 296 down to 782 reaches
  // every row, its press landing on the picture.
  for (float x = 32; x <= 510; x += 18) backend.drag({x, 296}, {x, 782}, 0.2f);
}

void PainterFixture::paintLikeTheReference() {
  MobilePaint& p = paint();
  MobilePaintAccess::pixels(p) = MobilePaintAccess::reference(p);
  p.textureNeedsUpdate = true;
  backend.frames(1);
}

bool PainterFixture::runUntil(const std::function<bool()>& cond, float limit) {
  const int frames = static_cast<int>(limit / HeadlessBackend::kStep) + 1;
  for (int i = 0; i < frames; ++i) {
    if (cond()) return true;
    backend.frames(1);
  }
  return cond();
}

RegionsManager& PainterFixture::manager() const {
  auto* m = engine.findObjectOfType<RegionsManager>();
  if (!m) throw std::runtime_error("no RegionsManager in the scene");
  return *m;
}

MobilePaint& PainterFixture::paint() const {
  auto* p = engine.findObjectOfType<MobilePaint>();
  if (!p) throw std::runtime_error("no MobilePaint in the scene");
  return *p;
}

Camera& PainterFixture::mainCamera() const { return *Camera::main(engine); }

}  // namespace hb::test
