// A headless engine with what the menu needs: an in-memory preference store, a fresh data
// folder, the baked assets, file requests decoded inside poll() (reproducible frame by frame)
// and recording outside services. Scenes: the entry scene, "Main", and an empty "Painter" that
// only shows that the menu handed over.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "menu/MainUiHandler.h"
#include "platform/audio/AudioService.h"
#include "platform/services/Analytics.h"
#include "platform/services/AppInfo.h"
#include "platform/services/UrlOpener.h"
#include "platform/services/ads/AdSdks.h"
#include "platform/storage/FileRequests.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Builders.h"
#include "scenes/MainScene.h"

namespace hb::test {

class MenuFixture : public EngineFixture {
 protected:
  MenuFixture();
  ~MenuFixture() override;
  void TearDown() override;

  // Registers "Start", "Main" (with `desc`) and "Painter" and loads `first`.
  void startAt(const std::string& first = "Main", const MainSceneDesc& desc = {});
  // Simulated ad networks where only netG fills, with a 1 s video that plays to its end.
  void provideAds(bool completes = true);
  // Ads from one network only, set up so.
  void provideOnly(std::string_view network, const platform::AdNetworkConfig& settings);

  MainUiHandler& menu();
  platform::GameObject& object(const std::string& path);  // "Canvas/overlay"
  platform::GameObject* tile(const std::string& tag, const std::string& name);
  void tapObject(platform::GameObject& g);
  void longPress(platform::GameObject& g, float seconds = 0.8f);
  // Waits out the loading panel (about 3 s) and closes the tutorial.
  void passLoadingAndTutorial();
  // The menu as a player first meets it: started, its first grid built, loading and tutorial
  // passed.
  MainUiHandler& enterMenu();
  // Writes a valid 256 x 256 picture file for picture n of category "Mixer".
  std::filesystem::path writeSavedPicture(int n, platform::Color32 color = {200, 40, 40, 255});
  // Runs frames until `name` is the active scene, for at most `limit` seconds.
  bool runUntilScene(const std::string& name, float limit = 5);
  std::string activeScene() const { return const_cast<MenuFixture*>(this)->engine.scenes().activeScene().name; }

  TempDir data;
  platform::Prefs prefs = platform::Prefs::inMemory();
  platform::Resources resources{assetDir()};
  platform::FileRequests files{{}, 0};
  platform::RecordingAnalytics analytics;
  platform::RecordingUrlOpener urls;
  platform::AppInfo app;
  std::unique_ptr<platform::AdNetworks> ads;
  platform::SilentAudio audio;
  // What the sound service was asked since the last call, as "effect:click", "music:...".
  std::vector<std::string> takeAudio();

 private:
  std::size_t audioSeen_ = 0;
};

}  // namespace hb::test
