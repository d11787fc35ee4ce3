// The simulated SDKs: loads on the engine's clock, fills as ads.json says, videos on the overlay.
#include "platform/services/ads/AdSdks.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"

namespace hb::platform {

// Simulates seven ad networks on top of one shared AdRuntime. A load request decides at once
// whether it will fill, then a timer from runtime_.after stores the result in a flag, a set or an
// ad object. A show call uses up that stored video before playVideo puts it on the one screen, and
// results come back later through the runtime's queue. Timers and video callbacks hold the SDK
// objects by plain this, so those must live as long as the queue can run; ad objects are held by
// weak or shared pointers.
std::size_t whiteSpaceAt(std::string_view text, std::size_t i) {
  if (i >= text.size()) return 0;
  // Reads past the end give 0, which matches no continuation byte, so a cut-off sequence such as a
  // final E2 80 counts as no white space.
  auto byte = [&](std::size_t k) { return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u; };
  const unsigned char b0 = byte(0);
  if (b0 == ' ' || (b0 >= '\t' && b0 <= '\r')) return 1;
  if (b0 == 0xC2 && (byte(1) == 0x85 || byte(1) == 0xA0)) return 2;  // U+0085, U+00A0
  if (b0 == 0xE1 && byte(1) == 0x9A && byte(2) == 0x80) return 3;    // U+1680
  if (b0 == 0xE2 && byte(1) == 0x80) {  // U+2000-200A, U+2028, U+2029, U+202F
    // The range ends at 8A, so the zero-width space U+200B (E2 80 8B) is not counted.
    const unsigned char b2 = byte(2);
    if ((b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF) return 3;
  }
  if (b0 == 0xE2 && byte(1) == 0x81 && byte(2) == 0x9F) return 3;  // U+205F
  if (b0 == 0xE3 && byte(1) == 0x80 && byte(2) == 0x80) return 3;  // U+3000
  return 0;
}

// Tries each possible length backwards and accepts one only if the character starting there ends
// exactly at end. For "a" followed by C2 A0 with end 3, length 1 sees a lone A0 and fails, then
// length 2 matches and 2 is returned.
std::size_t whiteSpaceBefore(std::string_view text, std::size_t end) {
  end = std::min(end, text.size());
  for (std::size_t len = 1; len <= 3 && len <= end; ++len)
    if (whiteSpaceAt(text.substr(0, end), end - len) == len) return len;
  return 0;
}

bool isWellFormedAdId(std::string_view id) {
  if (id.empty()) return false;
  // Stepping by bytes is enough: UTF-8 continuation bytes never equal the lead bytes tested, so no
  // match can start inside another character.
  for (std::size_t i = 0; i < id.size(); ++i)
    if (whiteSpaceAt(id, i) > 0) return false;
  return true;
}

namespace {
// The quotes keep an empty id or a trailing space visible in the call log.
std::string inQuotes(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out.append(1, '"').append(s).append(1, '"');
  return out;
}
}  // namespace

// ---- netA ----

NetARewardedAd::NetARewardedAd(AdRuntime& runtime, std::string placementId)
    : runtime_(runtime), placementId_(std::move(placementId)) {}

std::shared_ptr<NetARewardedAd> NetASdk::createRewardedAd(std::string placementId) {
  runtime_.record("netA.createRewardedAd " + inQuotes(placementId));
  return std::make_shared<NetARewardedAd>(runtime_, std::move(placementId));
}

// Callbacks are dropped silently once the ad is disposed, or while no handler component exists.
// Only the callback is held back; the callers update their state themselves.
void NetARewardedAd::fire(const std::function<void()>& fn) const {
  if (fn && !disposed_ && handler_.get()) fn();
}

void NetARewardedAd::registerWith(GameObject& host) {
  runtime_.record("netA.registerWith " + host.name);
  NetAAdHandler& h = host.addComponent<NetAAdHandler>();
  h.placementId = placementId_;
  handler_ = &h;
}

void NetARewardedAd::loadAd() {
  runtime_.record("netA.loadAd " + inQuotes(placementId_));
  const AdNetworkConfig& c = runtime_.config("netA");
  // Weak, so a pending load does not keep alive an ad the game has dropped.
  std::weak_ptr<NetARewardedAd> self = weak_from_this();
  bool fills = c.fill && isWellFormedAdId(placementId_);
  runtime_.after(c.loadSeconds, [self, fills] {
    auto ad = self.lock();
    if (!ad || ad->disposed_) return;
    // Set before the callback, so onAdLoaded may call show() straight away.
    ad->loaded_ = fills;
    if (fills) ad->fire(ad->onAdLoaded);
    else if (ad->onAdFailedToLoad) ad->fire([&] { ad->onAdFailedToLoad("No fill"); });
  });
}

void NetARewardedAd::show() {
  runtime_.record("netA.show " + inQuotes(placementId_));
  // Showing an ad that is not loaded is logged but brings no callback.
  if (!isLoaded()) return;
  loaded_ = false;
  showing_ = true;
  // The SDK keeps a playing ad alive until its video is done, whatever the game drops meanwhile.
  std::shared_ptr<NetARewardedAd> self = shared_from_this();
  runtime_.playVideo("netA", {
      .onStarted = [self] { self->fire(self->onAdImpressionLogged); },
      .onClosed = [self](bool) {
        // Cleared outside fire(), so the flag drops even if the ad was disposed during its video.
        self->showing_ = false;
        self->fire(self->onAdClosed);
      },
  });
}

void NetARewardedAd::dispose() {
  // A repeated dispose leaves no second log entry. A load still pending finds disposed_ set and
  // stops.
  if (disposed_) return;
  runtime_.record("netA.dispose " + inQuotes(placementId_));
  disposed_ = true;
  loaded_ = false;
}

// ---- netB ----

std::string_view showResultName(NetBShowResult r) {
  switch (r) {
    case NetBShowResult::Failed: return "Failed";
    case NetBShowResult::Skipped: return "Skipped";
    case NetBShowResult::Finished: return "Finished";
  }
  return "Failed";
}

void NetBSdk::initialize(std::string gameId, bool testMode) {
  runtime_.record("netB.initialize " + inQuotes(gameId) + (testMode ? " test" : " live"));
  // A malformed id leaves initialized_ false, so a later call with a good id still works. After
  // that, further calls are only logged.
  if (initialized_ || !isWellFormedAdId(gameId)) return;
  initialized_ = true;
  loadAgain(runtime_.config("netB").initSeconds);
}

void NetBSdk::loadAgain(float delay) {
  if (loading_ || ready_) return;
  loading_ = true;
  const AdNetworkConfig& c = runtime_.config("netB");
  // The delays add up: with initSeconds 1 and loadSeconds 2 the first video is ready 3 seconds
  // after initialize.
  runtime_.after(delay + c.loadSeconds, [this, fills = c.fill] {
    loading_ = false;
    ready_ = fills;
  });
}

bool NetBSdk::isReady(std::string_view placementId) const {
  return initialized_ && ready_ && placementId == kRewardedPlacement;
}

void NetBSdk::show(std::string_view placementId, NetBShowOptions options) {
  runtime_.record("netB.show " + inQuotes(placementId));
  // Owns a copy of the callback, so it can run after options is gone, and accepts an empty one.
  auto report = [cb = options.resultCallback](NetBShowResult r) {
    if (cb) cb(r);
  };
  if (!isReady(placementId)) {
    runtime_.post([report] { report(NetBShowResult::Failed); });
    return;
  }
  // Must be cleared before loadAgain runs, which returns early while ready_ is true.
  ready_ = false;
  runtime_.playVideo("netB", {
      .onClosed = [this, report](bool completed) {
        // Reported before the reload starts, so isReady() is still false inside the callback.
        report(completed ? NetBShowResult::Finished : NetBShowResult::Skipped);
        loadAgain(0);
      },
      .onFailed = [this, report] {
        report(NetBShowResult::Failed);
        loadAgain(0);
      },
  });
}

// ---- netC ----

void NetCSdk::start(std::string appId, bool autoRecache) {
  runtime_.record("netC.start " + inQuotes(appId) + (autoRecache ? " autoRecache" : " noAutoRecache"));
  started_ = true;
  // A malformed id still counts as started: requests are accepted and take their load time, but
  // never fill.
  validId_ = isWellFormedAdId(appId);
  autoRecache_ = autoRecache;
}

void NetCSdk::cacheRewardedVideo(std::string_view location) {
  runtime_.record("netC.cacheRewardedVideo " + inQuotes(location));
  // A location holds at most one video, cached or on its way; repeated requests are ignored.
  if (!started_ || cached_.contains(location) || loading_.contains(location)) return;
  std::string loc(location);
  loading_.insert(loc);
  const AdNetworkConfig& c = runtime_.config("netC");
  runtime_.after(c.loadSeconds, [this, loc, fills = c.fill && validId_] {
    loading_.erase(loc);
    if (fills) cached_.insert(loc);
  });
}

bool NetCSdk::hasRewardedVideo(std::string_view location) const { return cached_.contains(location); }

void NetCSdk::showRewardedVideo(std::string_view location) {
  runtime_.record("netC.showRewardedVideo " + inQuotes(location));
  auto it = cached_.find(location);
  if (it == cached_.end()) return;
  // Removed before playing, or the recache on close would find the location still cached and do
  // nothing.
  cached_.erase(it);
  std::string loc(location);
  runtime_.playVideo("netC", {.onClosed = [this, loc](bool) {
                                // The setting is read when the video closes, and the recache is
                                // logged like a call from the game.
                                if (autoRecache_) cacheRewardedVideo(loc);
                              }});
}

// ---- netD ----

void NetDSdk::initialize(std::string appId) {
  runtime_.record("netD.initialize " + inQuotes(appId));
  if (initialized_ || !isWellFormedAdId(appId)) return;
  runtime_.after(runtime_.config("netD").initSeconds, [this] {
    // initialized_ changes only here, so two quick initialize calls both queue a timer; this test
    // makes onInitialized fire once.
    if (initialized_) return;
    initialized_ = true;
    if (onInitialized) onInitialized();
  });
}

void NetDSdk::loadPlacement(std::string_view placementId) {
  runtime_.record("netD.loadPlacement " + inQuotes(placementId));
  if (!initialized_ || available_.contains(placementId) || loading_.contains(placementId)) return;
  std::string id(placementId);
  loading_.insert(id);
  const AdNetworkConfig& c = runtime_.config("netD");
  // The id is checked now, while the caller's view is valid; the timer uses its own copy.
  runtime_.after(c.loadSeconds, [this, id, fills = c.fill && isWellFormedAdId(placementId)] {
    loading_.erase(id);
    if (fills) available_.insert(id);
  });
}

bool NetDSdk::isPlacementAvailable(std::string_view placementId) const { return available_.contains(placementId); }

void NetDSdk::playPlacement(std::string_view placementId) {
  runtime_.record("netD.playPlacement " + inQuotes(placementId));
  auto it = available_.find(placementId);
  if (it == available_.end()) return;
  available_.erase(it);
  // No callbacks are passed, so the game hears nothing about the video, and the placement needs a
  // new loadPlacement.
  runtime_.playVideo("netD", {});
}

// ---- netE ----

void NetESdk::configure(std::string appId, std::string appOptions, std::vector<std::string> zoneIds) {
  std::string zones;
  for (const std::string& z : zoneIds) zones.append(1, ' ').append(inQuotes(z));
  runtime_.record("netE.configure " + inQuotes(appId) + " options " + inQuotes(appOptions) + " zones" + zones);
  // configuring_ is never reset, so the first well-formed call fixes the zones for good.
  if (configuring_ || !isWellFormedAdId(appId)) return;
  configuring_ = true;
  zones_ = std::move(zoneIds);
  runtime_.after(runtime_.config("netE").initSeconds, [this] {
    configured_ = true;
    if (onConfigurationChanged) onConfigurationChanged(zones_);
  });
}

void NetESdk::requestInterstitialAd(std::string zoneId, NetEAdOptions options) {
  runtime_.record("netE.requestInterstitialAd " + inQuotes(zoneId) + " prePopup " + (options.showPrePopup ? "on" : "off") +
                  " postPopup " + (options.showPostPopup ? "on" : "off"));
  const AdNetworkConfig& c = runtime_.config("netE");
  bool knownZone = false;
  for (const std::string& z : zones_) knownZone = knownZone || z == zoneId;
  // Judged at request time. With initSeconds 2 and loadSeconds 1, a request at 1.5 is answered at
  // 2.5 as not filled, although configuration finished at 2.
  bool fills = configured_ && c.fill && knownZone && isWellFormedAdId(zoneId);
  runtime_.after(c.loadSeconds, [this, zoneId, options, fills, expire = c.expireSeconds] {
    if (!fills) {
      if (onRequestNotFilled) onRequestNotFilled(zoneId);
      return;
    }
    auto ad = std::make_shared<NetEAd>(*this, zoneId, options);
    // The expiry clock starts at the fill: loaded after 2 seconds with expireSeconds 10, an ad
    // expires 12 seconds after its request. Zero or less means it never expires.
    if (expire > 0) {
      std::weak_ptr<NetEAd> weak = ad;
      runtime_.after(expire, [this, weak] {
        auto held = weak.lock();
        if (!held || held->shown_ || held->expired_) return;
        // Set before onExpiring, so a show() from that callback does nothing.
        held->expired_ = true;
        if (onExpiring) onExpiring(held);
      });
    }
    if (onRequestFilled) onRequestFilled(ad);
  });
}

void NetEAd::show() { sdk_.showAd(*this); }

void NetESdk::showAd(NetEAd& ad) {
  runtime_.record("netE.show " + inQuotes(ad.zoneId()));
  if (ad.shown_ || ad.expired_) return;  // an ad plays once
  ad.shown_ = true;
  std::shared_ptr<NetEAd> self = ad.shared_from_this();
  // The reward hangs on onCompleted, not on closing. A video that cannot be shown still ends in
  // onClosed, so a waiting game can go on.
  runtime_.playVideo("netE", {
      .onStarted = [this, self] { if (onOpened) onOpened(self); },
      .onCompleted = [this, self] { if (onRewardGranted) onRewardGranted(self->zoneId(), true, "reward", 1); },
      .onClosed = [this, self](bool) { if (onClosed) onClosed(self); },
      .onFailed = [this, self] { if (onClosed) onClosed(self); },
  });
}

// ---- netF ----

void NetFSdk::setAutoCacheAds(bool on) {
  runtime_.record(std::string("netF.setAutoCacheAds ") + (on ? "on" : "off"));
  autoCache_ = on;
}

void NetFSdk::setDataCollectionRestricted(bool restricted) {
  runtime_.record(std::string("netF.setDataCollectionRestricted ") + (restricted ? "on" : "off"));
  // Only stored for the getter; like the consent, it does not affect whether videos fill.
  restricted_ = restricted;
}

void NetFSdk::setPersonalDataConsent(NetFConsent consent) {
  // Indexed by the enum's value, so the names must keep the order of NetFConsent.
  const char* names[] = {"Unknown", "NoBehavioral", "Behavioral"};
  runtime_.record(std::string("netF.setPersonalDataConsent ") + names[static_cast<int>(consent)]);
  consent_ = consent;
}

void NetFSdk::cacheRewardedVideo(std::string_view location) {
  runtime_.record("netF.cacheRewardedVideo " + inQuotes(location));
  // No start call is needed and the location is not checked for white space; only the configured
  // fill decides.
  if (cached_.contains(location) || loading_.contains(location)) return;
  std::string loc(location);
  loading_.insert(loc);
  const AdNetworkConfig& c = runtime_.config("netF");
  runtime_.after(c.loadSeconds, [this, loc, fills = c.fill] {
    loading_.erase(loc);
    if (fills) cached_.insert(loc);
  });
}

bool NetFSdk::hasRewardedVideo(std::string_view location) const { return cached_.contains(location); }

void NetFSdk::showRewardedVideo(std::string_view location) {
  runtime_.record("netF.showRewardedVideo " + inQuotes(location));
  auto it = cached_.find(location);
  if (it == cached_.end()) return;
  cached_.erase(it);
  std::string loc(location);
  runtime_.playVideo("netF", {.onClosed = [this, loc](bool) {
                                // Read at close, so switching auto-caching off during a video
                                // prevents the next load.
                                if (autoCache_) cacheRewardedVideo(loc);
                              }});
}

// ---- netG ----

std::shared_ptr<NetGAd> NetGSdk::createAd() {
  runtime_.record("netG.createAd");
  // Shared ownership is required: show() calls shared_from_this(), which throws for an ad not held
  // by a shared_ptr.
  return std::make_shared<NetGAd>(runtime_);
}

void NetGAd::load(NetGAdType type) {
  runtime_.record(std::string("netG.load ") + (type == NetGAdType::Rewarded ? "Rewarded" : "Interstitial"));
  // A call while loading or ready is logged but brings no further callback. The type affects only
  // the log.
  if (loading_ || ready_) return;
  loading_ = true;
  const AdNetworkConfig& c = runtime_.config("netG");
  std::weak_ptr<NetGAd> self = weak_from_this();
  runtime_.after(c.loadSeconds, [self, fills = c.fill] {
    auto ad = self.lock();  // an ad the game dropped reports nothing
    if (!ad) return;
    // Both flags are settled before the callbacks, so onLoaded may call show() and onLoadFailed
    // may call load() again.
    ad->loading_ = false;
    ad->ready_ = fills;
    if (fills) {
      if (ad->onLoaded) ad->onLoaded();
    } else if (ad->onLoadFailed) {
      ad->onLoadFailed("No fill");
    }
  });
}

void NetGAd::show() {
  runtime_.record("netG.show");
  if (!ready_) return;
  ready_ = false;
  // Held until the video is done: a new request after "completed" must not silence "closed".
  std::shared_ptr<NetGAd> self = shared_from_this();
  // A refused video reports onClosed without onVideoCompleted, and the loaded video is used up all
  // the same.
  runtime_.playVideo("netG", {
      .onCompleted = [self] { if (self->onVideoCompleted) self->onVideoCompleted(); },
      .onClosed = [self](bool) { if (self->onClosed) self->onClosed(); },
      .onFailed = [self] { if (self->onClosed) self->onClosed(); },
  });
}

}  // namespace hb::platform
