// The seven ad-network SDKs, simulated: each offers the calls and callbacks its real SDK has
// for rewarded videos, loads on the engine's clock as ads.json says, and shows its videos on
// the shared video overlay. Callbacks arrive on the main thread at the start of a frame.
// An identifier that is empty or holds white space is refused the way a real service refuses
// an unknown id: that network never fills.
#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/services/ads/AdRuntime.h"

namespace hb::platform {

class GameObject;

// True for an identifier a service would know: not empty, no white space anywhere.
bool isWellFormedAdId(std::string_view id);

// White space as identifiers pasted into the editor bring it along: ASCII white space and the
// Unicode spaces (no-break, ideographic, en/em spaces...) in UTF-8. The length in bytes of the
// white-space character that starts at text[i], or that ends just before text[end]; 0 if none.
std::size_t whiteSpaceAt(std::string_view text, std::size_t i);
std::size_t whiteSpaceBefore(std::string_view text, std::size_t end);

// ---- netA: one rewarded-video ad object per placement ----

// The component the netA SDK attaches to the object an ad is registered with; the ad's
// callbacks are delivered only while it exists.
class NetAAdHandler : public Component {
 public:
  std::string_view typeName() const override { return "NetAAdHandler"; }
  std::string placementId;
};

class NetARewardedAd : public std::enable_shared_from_this<NetARewardedAd> {
 public:
  NetARewardedAd(AdRuntime& runtime, std::string placementId);

  std::function<void()> onAdLoaded;
  std::function<void(const std::string& error)> onAdFailedToLoad;
  std::function<void()> onAdImpressionLogged;
  std::function<void()> onAdClicked;
  std::function<void()> onHostActivityDestroyed;
  std::function<void()> onAdClosed;

  const std::string& placementId() const { return placementId_; }
  // Attaches the handler component to `host`; needed before any callback is delivered.
  void registerWith(GameObject& host);
  NetAAdHandler* handler() const { return handler_.get(); }
  void loadAd();
  bool isLoaded() const { return loaded_ && !disposed_; }
  void show();
  void dispose();
  bool disposed() const { return disposed_; }
  bool isShowing() const { return showing_; }

 private:
  void fire(const std::function<void()>& fn) const;
  AdRuntime& runtime_;
  std::string placementId_;
  Ref<NetAAdHandler> handler_;
  bool loaded_ = false;
  bool disposed_ = false;
  bool showing_ = false;
};

class NetASdk {
 public:
  explicit NetASdk(AdRuntime& runtime) : runtime_(runtime) {}
  std::shared_ptr<NetARewardedAd> createRewardedAd(std::string placementId);

 private:
  AdRuntime& runtime_;
};

// ---- netB: initialised with a game id, loads its placements by itself ----

enum class NetBShowResult { Failed, Skipped, Finished };
std::string_view showResultName(NetBShowResult r);

struct NetBShowOptions {
  std::function<void(NetBShowResult)> resultCallback;
};

class NetBSdk {
 public:
  static constexpr const char* kRewardedPlacement = "rewardedVideo";
  explicit NetBSdk(AdRuntime& runtime) : runtime_(runtime) {}
  void initialize(std::string gameId, bool testMode);
  bool isInitialized() const { return initialized_; }
  bool isReady(std::string_view placementId) const;
  void show(std::string_view placementId, NetBShowOptions options);

 private:
  void loadAgain(float delay);
  AdRuntime& runtime_;
  bool initialized_ = false;
  bool ready_ = false;
  bool loading_ = false;
};

// ---- netC: started with an app id; caches and shows named locations ----

class NetCSdk {
 public:
  explicit NetCSdk(AdRuntime& runtime) : runtime_(runtime) {}
  void start(std::string appId, bool autoRecache);
  void cacheRewardedVideo(std::string_view location);
  bool hasRewardedVideo(std::string_view location) const;
  void showRewardedVideo(std::string_view location);

 private:
  AdRuntime& runtime_;
  bool started_ = false;
  bool validId_ = false;
  bool autoRecache_ = true;
  std::set<std::string, std::less<>> cached_, loading_;
};

// ---- netD: an initialised event, then placements that become available ----

class NetDSdk {
 public:
  explicit NetDSdk(AdRuntime& runtime) : runtime_(runtime) {}
  std::function<void()> onInitialized;
  void initialize(std::string appId);
  bool isInitialized() const { return initialized_; }
  void loadPlacement(std::string_view placementId);
  bool isPlacementAvailable(std::string_view placementId) const;
  void playPlacement(std::string_view placementId);

 private:
  AdRuntime& runtime_;
  bool initialized_ = false;
  std::set<std::string, std::less<>> available_, loading_;
};

// ---- netE: configured with an app id and zones; requests fill ad objects per zone ----

struct NetEAdOptions {
  bool showPrePopup = true;   // the SDK's own dialog before the video
  bool showPostPopup = true;  // and after it
};

class NetESdk;

class NetEAd : public std::enable_shared_from_this<NetEAd> {
 public:
  NetEAd(NetESdk& sdk, std::string zoneId, NetEAdOptions options) : sdk_(sdk), zoneId_(std::move(zoneId)), options_(options) {}
  const std::string& zoneId() const { return zoneId_; }
  const NetEAdOptions& options() const { return options_; }
  bool expired() const { return expired_; }
  bool shown() const { return shown_; }
  void show();

 private:
  friend class NetESdk;
  NetESdk& sdk_;
  std::string zoneId_;
  NetEAdOptions options_;
  bool expired_ = false;
  bool shown_ = false;
};

class NetESdk {
 public:
  explicit NetESdk(AdRuntime& runtime) : runtime_(runtime) {}

  std::function<void(const std::vector<std::string>& zoneIds)> onConfigurationChanged;
  std::function<void(std::shared_ptr<NetEAd>)> onRequestFilled;
  std::function<void(const std::string& zoneId)> onRequestNotFilled;
  std::function<void(std::shared_ptr<NetEAd>)> onOpened;
  std::function<void(std::shared_ptr<NetEAd>)> onClosed;
  std::function<void(std::shared_ptr<NetEAd>)> onExpiring;
  std::function<void(const std::string& zoneId, bool success, const std::string& name, int amount)> onRewardGranted;

  // `appOptions` may be empty (no options).
  void configure(std::string appId, std::string appOptions, std::vector<std::string> zoneIds);
  bool isConfigured() const { return configured_; }
  void requestInterstitialAd(std::string zoneId, NetEAdOptions options);

 private:
  friend class NetEAd;
  void showAd(NetEAd& ad);
  AdRuntime& runtime_;
  bool configured_ = false;
  bool configuring_ = false;
  std::vector<std::string> zones_;
};

// ---- netF: its own settings; caches rewarded videos at locations ----

enum class NetFConsent { Unknown, NoBehavioral, Behavioral };

class NetFSdk {
 public:
  static constexpr const char* kDefaultLocation = "Default";
  explicit NetFSdk(AdRuntime& runtime) : runtime_(runtime) {}
  void setAutoCacheAds(bool on);
  void setDataCollectionRestricted(bool restricted);
  void setPersonalDataConsent(NetFConsent consent);
  NetFConsent consent() const { return consent_; }
  bool dataCollectionRestricted() const { return restricted_; }
  void cacheRewardedVideo(std::string_view location = kDefaultLocation);
  bool hasRewardedVideo(std::string_view location = kDefaultLocation) const;
  void showRewardedVideo(std::string_view location = kDefaultLocation);

 private:
  AdRuntime& runtime_;
  bool autoCache_ = true;
  bool restricted_ = false;
  NetFConsent consent_ = NetFConsent::Unknown;
  std::set<std::string, std::less<>> cached_, loading_;
};

// ---- netG: ad objects with loaded / load-failed / video-completed / closed events ----

enum class NetGAdType { Interstitial, Rewarded };

class NetGAd : public std::enable_shared_from_this<NetGAd> {
 public:
  explicit NetGAd(AdRuntime& runtime) : runtime_(runtime) {}
  std::function<void()> onLoaded;
  std::function<void(const std::string& message)> onLoadFailed;
  std::function<void()> onVideoCompleted;
  std::function<void()> onClosed;
  void load(NetGAdType type);
  bool isReady() const { return ready_; }
  void show();

 private:
  AdRuntime& runtime_;
  bool ready_ = false;
  bool loading_ = false;
};

class NetGSdk {
 public:
  explicit NetGSdk(AdRuntime& runtime) : runtime_(runtime) {}
  std::shared_ptr<NetGAd> createAd();

 private:
  AdRuntime& runtime_;
};

// The seven SDKs and what they share, as the program hands them to the game through
// engine.services().provide<AdNetworks>(...). Must outlive every object that uses them.
class AdNetworks {
 public:
  AdNetworks(Engine& engine, AdsConfig config)
      : runtime(engine, std::move(config)),
        netA(runtime), netB(runtime), netC(runtime), netD(runtime), netE(runtime), netF(runtime), netG(runtime) {}
  AdNetworks(const AdNetworks&) = delete;
  AdNetworks& operator=(const AdNetworks&) = delete;
  void dump(nlohmann::json& out) const { runtime.dump(out); }

  AdRuntime runtime;
  NetASdk netA;
  NetBSdk netB;
  NetCSdk netC;
  NetDSdk netD;
  NetESdk netE;
  NetFSdk netF;
  NetGSdk netG;
};

}  // namespace hb::platform
