// The menu fixture: services, scenes and the player's gestures.
#include "MenuFixture.h"

#include "ads/AdsMediation.h"
#include "platform/services/ads/AdsConfig.h"
#include "platform/storage/Png.h"
#include "scenes/EntryScene.h"
#include "state/GameConfig.h"

namespace hb::test {

using namespace hb::platform;

// Static game state survives from test to test in one process, so it is reset before GameConfig is
// bound to this fixture's own store and folder. The services are handed over as pointers to
// fixture members. No ad networks are among them: a test that wants ads calls provideAds or
// provideOnly.
MenuFixture::MenuFixture() {
  GameConfig::restoreInitialState();
  MainUiHandler::restoreInitialState();
  GameConfig::bind(prefs, data.path());
  auto& s = engine.services();
  s.provide<Resources>(&resources);
  s.provide<FileRequests>(&files);
  s.provide<Analytics>(&analytics);
  s.provide<UrlOpener>(&urls);
  s.provide<AppInfo>(&app);
  s.provide<AudioService>(&audio);
  // Polling at the start of a frame ties the answers to file requests to frame numbers, not to the
  // speed of the machine.
  engine.addFrameStartHook([this] { files.poll(); });
}

// Undoes the static state the constructor set up, and drops reward subscribers that a test left
// behind.
MenuFixture::~MenuFixture() {
  GameConfig::unbind();
  GameConfig::restoreInitialState();
  MainUiHandler::restoreInitialState();
  AdsMediation::rewardUserNow.clear();
}

void MenuFixture::TearDown() {
  // Kept objects too: the next test starts a fresh process.
  EngineFixture::TearDown();
  // The networks belong to this fixture and go away with it, so the engine's pointer to them is
  // cleared once the base class has torn down the scenes.
  engine.services().provide<AdNetworks>(nullptr);
}

void MenuFixture::provideAds(bool completes) {
  provideOnly("netG", {.fill = true, .loadSeconds = 0.1f, .videoSeconds = 1.0f,
                       .end = completes ? VideoEnd::Complete : VideoEnd::Skip, .skipAfterSeconds = 0.5f});
}

// Every network is switched off before the named one gets its settings, so a video can come from
// that one alone. The fixture keeps ownership and the engine gets a plain pointer.
void MenuFixture::provideOnly(std::string_view network, const AdNetworkConfig& settings) {
  AdsConfig config;
  for (auto& n : config.networks) n.fill = false;
  config[network] = settings;
  ads = std::make_unique<AdNetworks>(engine, config);
  engine.services().provide<AdNetworks>(ads.get());
}

// The order of registration sets the build index: Start is 0, Main 1, Painter 2. The start button
// goes to index 1, so Main has to stay second.
void MenuFixture::startAt(const std::string& first, const MainSceneDesc& desc) {
  auto& scenes = engine.scenes();
  scenes.registerScene("Start", [](Engine& e) { buildEntryScene(e); });
  // Captured by value, since the builder runs again at later loads of Main, when the caller's desc
  // may be gone.
  scenes.registerScene("Main", [desc](Engine& e) { buildMainScene(e, desc); });
  scenes.registerScene("Painter", [](Engine& e) { e.createObject("PainterStandIn"); });
  scenes.loadScene(first);
  backend.frames(2);
}

// Call this only while Main is running. A fatal assertion cannot be used in a function that
// returns a reference.
MainUiHandler& MenuFixture::menu() {
  auto* m = engine.findObjectOfType<MainUiHandler>();
  EXPECT_NE(m, nullptr) << "the menu is not running";
  return *m;
}

// Splits at the first slash: "Canvas/RewardCard/videoBtn" looks for the root "Canvas", then for
// "RewardCard/videoBtn" below it. A path without a slash names a root object.
GameObject& MenuFixture::object(const std::string& path) {
  auto slash = path.find('/');
  GameObject* root = nullptr;
  for (GameObject* r : engine.rootObjects())
    if (r->name == path.substr(0, slash)) root = r;
  EXPECT_NE(root, nullptr) << path;
  if (slash == std::string::npos) return *root;
  Transform* t = root->transform().find(path.substr(slash + 1));
  EXPECT_NE(t, nullptr) << path;
  return t->gameObject();
}

// Tiles already marked for destruction can still hang under the content with the same tag and
// name, so they are passed over. Null means there is no such tile, which a test may check for.
GameObject* MenuFixture::tile(const std::string& tag, const std::string& name) {
  for (Transform* t : menu().scrollerContent->children())
    if (t->gameObject().tag == tag && t->gameObject().name == name && !t->gameObject().isDestroying())
      return &t->gameObject();
  return nullptr;
}

// Goes in as a touch at the middle of the object's current screen rectangle, not as a call to its
// handler. A failed assertion leaves only this helper, and the calling test goes on.
void MenuFixture::tapObject(GameObject& g) {
  auto* rt = g.getComponent<RectTransform>();
  ASSERT_NE(rt, nullptr) << g.name;
  Rect r = rt->screenRectTopLeft();
  backend.tap(r.center());
}

void MenuFixture::longPress(GameObject& g, float seconds) {
  Rect r = g.getComponent<RectTransform>()->screenRectTopLeft();
  backend.touchDown(1, r.center());
  backend.seconds(seconds);
  backend.touchUp(1, r.center());
  // One more frame lets the game handle the release before the test looks at the result.
  backend.frames(1);
}

void MenuFixture::passLoadingAndTutorial() {
  backend.seconds(3.3f);
  // The tutorial is not up in every run, and tapping its close button is only right when it is.
  if (menu().tutorialPanel->activeSelf()) {
    tapObject(object("Canvas/tutorialPanel/TutorialCard/CloseTutorial"));
    backend.frames(1);
  }
}

MainUiHandler& MenuFixture::enterMenu() {
  startAt();
  backend.frames(4);
  passLoadingAndTutorial();
  return menu();
}

// Checks before each frame, so a scene that is already active costs no frame. The check after the
// loop catches a switch made in the last one.
bool MenuFixture::runUntilScene(const std::string& name, float limit) {
  for (float t = 0; t < limit; t += HeadlessBackend::kStep) {
    if (activeScene() == name) return true;
    backend.frames(1);
  }
  return activeScene() == name;
}

// Remembers how far the journal was read: with 5 entries and 3 already seen, it returns the last
// two. Calling it and ignoring the result skips earlier sounds.
std::vector<std::string> MenuFixture::takeAudio() {
  std::vector<std::string> out;
  const auto& j = audio.journal();
  for (std::size_t i = audioSeen_; i < j.size(); ++i)
    out.push_back(std::string(audioEventKindName(j[i].kind)) + ":" + j[i].clip);
  audioSeen_ = j.size();
  return out;
}

std::filesystem::path MenuFixture::writeSavedPicture(int n, Color32 color) {
  std::filesystem::path dir = std::filesystem::path(data.path()) / "Mixer" / "TargetTexture";
  std::filesystem::create_directories(dir);
  Image img;
  img.width = img.height = 256;
  img.rgba.resize(256 * 256 * 4);
  for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
    img.rgba[i] = color.r;
    img.rgba[i + 1] = color.g;
    img.rgba[i + 2] = color.b;
    img.rgba[i + 3] = color.a;
  }
  auto file = dir / (std::to_string(n) + ".png");
  EXPECT_TRUE(Png::writeFile(file, img).ok());
  return file;
}

}  // namespace hb::test
