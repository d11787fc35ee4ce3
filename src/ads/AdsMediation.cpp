// Mediation of rewarded videos: start-up order, trial order, and each network's way of saying
// that a video ended, turned into one raise of rewardUserNow.
#include "ads/AdsMediation.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "ads/AdIds.h"
#include "platform/core/Engine.h"

namespace hb {

using platform::Ref;

namespace {

constexpr const char* kNetBPlacement = platform::NetBSdk::kRewardedPlacement;  // "rewardedVideo"
constexpr const char* kNetCLocation = "reward";

// Identifiers, trimmed on every use. Without an AdIds every id is empty, which no network
// accepts: the networks that need ids then simply never fill.
const AdIds* ids() { return AdIds::instance; }
// Each helper reads AdIds again at every call, so a changed identifier applies from the next
// request or show on.
std::string netAPlacement() { return ids() ? trimmed(ids()->netA.androidRewarded) : ""; }
std::string netBGameId() { return ids() ? trimmed(ids()->netB.androidGameId) : ""; }
std::string netCAppId() { return ids() ? trimmed(ids()->netC.appid) : ""; }
std::string netDAppId() { return ids() ? trimmed(ids()->netD.appid) : ""; }
std::string netDPlacement() { return ids() ? trimmed(ids()->netD.androidRewarded) : ""; }
std::string netEAppId() { return ids() ? trimmed(ids()->netE.appid) : ""; }
std::string netEZone() { return ids() ? trimmed(ids()->netE.androidRewarded) : ""; }

}  // namespace

// ---- videoCompleted and the event ----

AdsMediation::videoCompleted::videoCompleted(const platform::Object* target, std::string method,
                                             std::function<void(bool)> fn)
    : target_(static_cast<const void*>(target)), method_(std::move(method)), fn_(std::move(fn)) {
  // A target that is a platform::Object hands over its life token, which lets the event notice
  // that the object was destroyed. A null target has no token to give and is not tracked.
  if (target) {
    life_ = target->lifeToken();
    tracked_ = true;
  }
}

// A bare address carries no life token, so the end of such a target cannot be noticed here. Its
// owner must unsubscribe before it goes.
AdsMediation::videoCompleted::videoCompleted(const void* target, std::string method, std::function<void(bool)> fn)
    : target_(target), method_(std::move(method)), fn_(std::move(fn)) {}

// The published list is never changed in place: a new one is built and swapped in. raise may be
// walking the old list at that moment, and adding to it would invalidate its iteration.
void AdsMediation::RewardEvent::subscribe(videoCompleted callback) {
  auto next = std::make_shared<std::vector<videoCompleted>>();
  if (list_)
    for (const videoCompleted& c : *list_)
      if (!c.targetGone()) next->push_back(c);  // a destroyed screen's leftovers go now
  next->push_back(std::move(callback));
  list_ = std::move(next);
}

// Does nothing when an entry equal by sameAs is already listed; plain subscribe would add a second
// one, and the callback would then run twice per raise.
void AdsMediation::RewardEvent::subscribeOnce(videoCompleted callback) {
  if (list_ && std::any_of(list_->begin(), list_->end(), [&](const videoCompleted& c) { return c.sameAs(callback); })) return;
  subscribe(std::move(callback));
}

// Removes one entry, the latest equal one, so a callback subscribed twice stays subscribed once.
// An unknown callback changes nothing.
void AdsMediation::RewardEvent::unsubscribe(const videoCompleted& callback) {
  if (!list_) return;
  auto it = std::find_if(list_->rbegin(), list_->rend(), [&](const videoCompleted& c) { return c.sameAs(callback); });
  if (it == list_->rend()) return;
  auto next = std::make_shared<std::vector<videoCompleted>>(*list_);
  // Turns the reverse iterator into a forward index. With the list a, b, a and callback a, the
  // search stops at the last element, the distance to rend is 3, and index 2 is erased.
  next->erase(next->begin() + (std::distance(it, list_->rend()) - 1));
  // An empty list is stored as null, which lets raise and the unsubscribe methods return at once.
  list_ = next->empty() ? nullptr : std::move(next);
}

// Drops every entry of the target, whatever its method, again on a copy so that a raise in
// progress keeps its own list.
void AdsMediation::RewardEvent::unsubscribeAll(const void* target) {
  if (!list_) return;
  auto next = std::make_shared<std::vector<videoCompleted>>(*list_);
  std::erase_if(*next, [&](const videoCompleted& c) { return c.target() == target; });
  list_ = next->empty() ? nullptr : std::move(next);
}

void AdsMediation::RewardEvent::raise(bool status) {
  // The list as it is now; changes made by the callbacks apply from the next raise on.
  std::shared_ptr<const std::vector<videoCompleted>> snapshot = list_;
  if (!snapshot) return;
  // The check for a destroyed target is made just before each call, because an earlier callback in
  // the same raise may have destroyed a later one's target. A callback unsubscribed during the
  // raise is still called this time.
  for (const videoCompleted& c : *snapshot)
    if (!c.targetGone()) c(status);
}

// ---- the component ----

AdsMediation::AdsMediation() {
  instance = this;
  // The name is the link to the delayed invoke in showRewardedVideo; both strings must stay the
  // same.
  registerCall("giveUserReward", [this] { giveUserReward(); });
}

AdsMediation::~AdsMediation() {
  // A newer component may have taken over the static pointer already, and it must not be cleared
  // then.
  if (instance == this) instance = nullptr;
}

bool AdsMediation::isVideoOnScreen() {
  // Looks the service up directly rather than through sdks(), so asking this without ad networks
  // logs no error.
  auto* s = engine().services().get<platform::AdNetworks>();
  return s && s->runtime.currentVideo() != nullptr;
}

// The lookup is repeated on every call, but its failure is logged once per component. Callers must
// handle null.
platform::AdNetworks* AdsMediation::sdks() {
  auto* s = engine().services().get<platform::AdNetworks>();
  if (!s && !missingReported_) {
    missingReported_ = true;
    engine().log().error("AdsMediation: no ad networks were provided; no rewarded video can be shown");
  }
  return s;
}

void AdsMediation::start() {
  platform::AdNetworks* s = sdks();
  if (!s) return;
  // Network callbacks may arrive after this component is destroyed, so they hold a Ref and test it
  // on each call instead of capturing this.
  Ref<AdsMediation> self(this);
  netA_RequestRewardBasedVideo();
  netG_RequestRewardBasedVideo();
  netE_configureSDK();
  s->netB.initialize(netBGameId(), /*testMode=*/false);
  s->netD.initialize(netDAppId());
  // The first netD load waits for this callback, unlike netA, netG, netC and netF, whose first
  // requests are made directly in start.
  s->netD.onInitialized = [self] {
    if (auto* m = self.get()) m->netD_RequestRewardBasedVideo();
  };
  // With automatic recaching off, the next video is requested by netC_ShowRewardedVideo after each
  // attempt. netF is set up the same way below.
  s->netC.start(netCAppId(), /*autoRecache=*/false);
  netC_RequestRewardBasedVideo();
  s->netF.setAutoCacheAds(false);
  s->netF.setDataCollectionRestricted(true);
  s->netF.setPersonalDataConsent(platform::NetFConsent::NoBehavioral);
  netF_RequestRewardBasedVideo();
}

bool AdsMediation::isRewardedVideoReady() {
  platform::AdNetworks* s = sdks();
  if (!s) return false;
  // netD is always asked, before the others.
  bool netDReady = s->netD.isPlacementAvailable(netDPlacement());
  // The order of these tests does not affect the answer, and it is not the order in which
  // showRewardedVideo tries the networks.
  if (netA_RewardLoaded) return true;
  if (s->netB.isReady(kNetBPlacement)) return true;
  if (netE_RewardedVideo) return true;
  if (netDReady) return true;
  if (netG_RewardedLoaded) return true;
  if (s->netC.hasRewardedVideo(kNetCLocation)) return true;
  if (s->netF.hasRewardedVideo(platform::NetFSdk::kDefaultLocation)) return true;
  return false;
}

// Tries netA, netB, netC, netD, netE, netF and netG in that order and stops at the first that
// shows a video. The show methods of netC to netG request a new video when they have none, so a
// pass that shows nothing still prepares later attempts.
void AdsMediation::showRewardedVideo() {
  platform::AdNetworks* s = sdks();
  if (!s) return;
  if (netA_ShowRewardedVideo()) return;
  if (s->netB.isReady(kNetBPlacement)) {
    netB_ShowRewardedVideo();
    return;
  }
  // netC, netD and netF tell nothing about the end of their videos: the reward follows 1.0 s
  // after the show starts, whatever the player does.
  bool rewardLater = netC_ShowRewardedVideo() || netD_ShowRewardedVideo();
  // netE and netG report through their own callbacks and therefore return without the timed
  // reward. Falling through to the invoke for them would raise the event a second time for one
  // video.
  if (!rewardLater) {
    if (netE_ShowRewardedVideo()) return;
    rewardLater = netF_ShowRewardedVideo();
  }
  if (!rewardLater) {
    netG_ShowRewardedVideo();
    return;
  }
  invoke("giveUserReward", 1.0f);
}

void AdsMediation::giveUserReward() {
  // The caller may have unsubscribed during the second of delay; nothing happens then.
  if (rewardUserNow.subscriberCount() > 0) rewardUserNow.raise(true);
}

// Each netB result becomes a single raise, and subscribers cannot tell a skipped video from a
// failed one.
void AdsMediation::HandleShowResult(platform::NetBShowResult result) {
  switch (result) {
    case platform::NetBShowResult::Finished: rewardUserNow.raise(true); break;
    case platform::NetBShowResult::Skipped:
    case platform::NetBShowResult::Failed: rewardUserNow.raise(false); break;
  }
}

// ---- netA ----

void AdsMediation::netA_RequestRewardBasedVideo() {
  platform::AdNetworks* s = sdks();
  if (!s) return;
  // The ad being replaced is dropped with its handler component, so that repeated requests do
  // not pile handlers up on the Mediation object. One still on screen is left alone: its close
  // must still reach us.
  if (auto& old = netA_RewardedVideo; old && !old->isShowing()) {
    old->dispose();
    if (auto* h = old->handler()) gameObject().removeComponent(*h);
  }
  auto ad = s->netA.createRewardedAd(netAPlacement());
  netA_RewardedVideo = ad;
  ad->registerWith(gameObject());
  Ref<AdsMediation> self(this);
  // The ad owns the closing callback, so a shared pointer captured there would keep the ad alive
  // through itself. The weak one also names the ad that really closed, which may no longer be
  // netA_RewardedVideo if a request replaced it while it was on screen.
  std::weak_ptr<platform::NetARewardedAd> weakAd = ad;
  ad->onAdLoaded = [self] {
    if (auto* m = self.get()) m->netA_RewardLoaded = true;
  };
  ad->onAdFailedToLoad = [self](const std::string&) {
    if (auto* m = self.get()) m->netA_RewardLoaded = false;
  };
  ad->onAdImpressionLogged = [] {};
  ad->onAdClicked = [] {};
  ad->onHostActivityDestroyed = [] {};
  ad->onAdClosed = [self, weakAd] {
    if (auto* m = self.get()) m->netA_AdClosed(weakAd.lock());
  };
  // Loading starts after the callbacks are in place, so a result that comes back at once is not
  // missed.
  ad->loadAd();
}

bool AdsMediation::netA_ShowRewardedVideo() {
  // An attempt without a loaded video starts a request and leaves the counter alone.
  if (!netA_RewardLoaded) {
    netA_RequestRewardBasedVideo();
    return false;
  }
  // netA shows on every second attempt that finds its video loaded.
  if (netAVideoCounter % 2 != 0) {
    // Starting from 0, the first loaded attempt shows and makes the counter 1, the second passes
    // to the other networks and makes it 2, and the third shows again. The loaded video is kept
    // while its turn is passed over.
    ++netAVideoCounter;
    return false;
  }
  netA_RewardedVideo->show();
  netA_RewardLoaded = false;
  ++netAVideoCounter;
  return true;
}

void AdsMediation::netA_AdClosed(const std::shared_ptr<platform::NetARewardedAd>& ad) {
  Ref<AdsMediation> self(this);
  // Every close rewards, however much of the video was watched.
  if (netA_RewardedVideo) rewardUserNow.raise(true);
  // A subscriber may have destroyed this component during the raise, so no member may be touched
  // before this check.
  if (!self.get()) return;
  // The pointer is null when the closed ad no longer exists; there is nothing to clean up then,
  // but a new video is still requested.
  if (ad) {
    ad->dispose();
    if (auto* h = ad->handler()) gameObject().removeComponent(*h);
  }
  netA_RequestRewardBasedVideo();
}

// ---- netB ----

void AdsMediation::netB_ShowRewardedVideo() {
  platform::AdNetworks* s = sdks();
  if (!s) return;
  Ref<AdsMediation> self(this);
  s->netB.show(kNetBPlacement, {.resultCallback = [self](platform::NetBShowResult r) {
                                  if (auto* m = self.get()) m->HandleShowResult(r);
                                }});
}

// ---- netC ----

void AdsMediation::netC_RequestRewardBasedVideo() {
  if (platform::AdNetworks* s = sdks()) s->netC.cacheRewardedVideo(kNetCLocation);
}

bool AdsMediation::netC_ShowRewardedVideo() {
  platform::AdNetworks* s = sdks();
  if (!s) return false;
  // Readiness is read before the show and the new request, because the return value must tell
  // whether this attempt showed a video. The request follows in either case.
  bool ready = s->netC.hasRewardedVideo(kNetCLocation);
  if (ready) s->netC.showRewardedVideo(kNetCLocation);
  netC_RequestRewardBasedVideo();
  return ready;
}

// ---- netD ----

void AdsMediation::netD_RequestRewardBasedVideo() {
  if (platform::AdNetworks* s = sdks()) s->netD.loadPlacement(netDPlacement());
}

bool AdsMediation::netD_ShowRewardedVideo() {
  platform::AdNetworks* s = sdks();
  if (!s) return false;
  // Same order as for netC: the answer is taken first, then the placement is played, then loaded
  // again.
  bool ready = s->netD.isPlacementAvailable(netDPlacement());
  if (ready) s->netD.playPlacement(netDPlacement());
  netD_RequestRewardBasedVideo();
  return ready;
}

// ---- netE ----

void AdsMediation::netE_configureSDK() {
  platform::AdNetworks* s = sdks();
  if (!s) return;
  s->netE.configure(netEAppId(), /*appOptions=*/"", {netEZone()});
  Ref<AdsMediation> self(this);
  // A configuration change triggers the first request; a fill stores the ad, and its closing,
  // expiry or reward drops it and requests the next.
  s->netE.onConfigurationChanged = [self](const std::vector<std::string>&) {
    if (auto* m = self.get()) m->netE_RequestRewardBasedVideo();
  };
  s->netE.onRequestFilled = [self](std::shared_ptr<platform::NetEAd> ad) {
    auto* m = self.get();
    // Both zone ids are trimmed before comparing, so stray spaces on either side do not reject a
    // fill. An ad for another zone is ignored.
    if (m && ad && trimmed(ad->zoneId()) == netEZone()) m->netE_RewardedVideo = std::move(ad);
  };
  s->netE.onRequestNotFilled = [self](const std::string& zoneId) {
    auto* m = self.get();
    if (m && trimmed(zoneId) == netEZone()) m->netE_RewardedVideo = nullptr;
  };
  s->netE.onOpened = [](std::shared_ptr<platform::NetEAd>) {};
  s->netE.onClosed = [self](std::shared_ptr<platform::NetEAd> ad) {
    if (auto* m = self.get()) m->netE_AdStatus(ad);
  };
  s->netE.onExpiring = [self](std::shared_ptr<platform::NetEAd> ad) {
    if (auto* m = self.get()) m->netE_AdStatus(ad);
  };
  s->netE.onRewardGranted = [self](const std::string&, bool, const std::string&, int) {
    auto* m = self.get();
    if (!m) return;
    rewardUserNow.raise(true);
    // The pointer m was taken before the raise, and a subscriber may have destroyed the component
    // since. The Ref is asked again before m is used.
    if (!self.get()) return;
    m->netE_RewardedVideo = nullptr;
    m->netE_RequestRewardBasedVideo();
  };
}

void AdsMediation::netE_RequestRewardBasedVideo() {
  if (platform::AdNetworks* s = sdks())
    s->netE.requestInterstitialAd(netEZone(), {.showPrePopup = false, .showPostPopup = false});
}

bool AdsMediation::netE_ShowRewardedVideo() {
  if (netE_RewardedVideo) {
    netE_RewardedVideo->show();  // held until closed, expiring or reward granted clears it
    return true;
  }
  netE_RequestRewardBasedVideo();
  return false;
}

// Serves both closing and expiry and raises nothing; for netE the event comes from onRewardGranted
// alone. A null ad or another zone leaves the stored ad as it is.
void AdsMediation::netE_AdStatus(const std::shared_ptr<platform::NetEAd>& ad) {
  if (ad && trimmed(ad->zoneId()) == netEZone()) {
    netE_RewardedVideo = nullptr;
    netE_RequestRewardBasedVideo();
  }
}

// ---- netF ----

void AdsMediation::netF_RequestRewardBasedVideo() {
  if (platform::AdNetworks* s = sdks()) s->netF.cacheRewardedVideo(platform::NetFSdk::kDefaultLocation);
}

bool AdsMediation::netF_ShowRewardedVideo() {
  platform::AdNetworks* s = sdks();
  if (!s) return false;
  // Works like netC: the true result makes showRewardedVideo schedule the reward.
  bool ready = s->netF.hasRewardedVideo(platform::NetFSdk::kDefaultLocation);
  if (ready) s->netF.showRewardedVideo(platform::NetFSdk::kDefaultLocation);
  netF_RequestRewardBasedVideo();
  return ready;
}

// ---- netG ----

void AdsMediation::netG_RequestRewardBasedVideo() {
  platform::AdNetworks* s = sdks();
  if (!s) return;
  // Every request creates a fresh ad object with its own callbacks and replaces the stored one.
  netG_RewardedVideo = s->netG.createAd();
  Ref<AdsMediation> self(this);
  netG_RewardedVideo->onLoaded = [self] {
    auto* m = self.get();
    // The load counts only if the ad stored now is ready, since the stored one may have been
    // replaced meanwhile.
    if (m && m->netG_RewardedVideo && m->netG_RewardedVideo->isReady()) m->netG_RewardedLoaded = true;
  };
  netG_RewardedVideo->onLoadFailed = [self](const std::string&) {
    if (auto* m = self.get()) m->netG_RewardedLoaded = false;
  };
  // Completed and closed raise independently: a caller that unsubscribes on its first call
  // sees only the first of them.
  netG_RewardedVideo->onVideoCompleted = [self] {
    // The flag is cleared before the raise, so a subscriber that asks isRewardedVideoReady does
    // not count the video just used.
    if (auto* m = self.get()) m->netG_RewardedLoaded = false;
    // The event is static, so this raise reaches subscribers even when the component is gone; only
    // the flag and the next request depend on it.
    rewardUserNow.raise(true);
    if (auto* m = self.get()) m->netG_RequestRewardBasedVideo();
  };
  netG_RewardedVideo->onClosed = [self] {
    if (auto* m = self.get()) m->netG_RewardedLoaded = false;
    rewardUserNow.raise(false);
    if (auto* m = self.get()) m->netG_RequestRewardBasedVideo();
  };
  netG_RewardedVideo->load(platform::NetGAdType::Rewarded);
}

bool AdsMediation::netG_ShowRewardedVideo() {
  if (netG_RewardedLoaded) {
    netG_RewardedVideo->show();
    netG_RewardedLoaded = false;
    return true;
  }
  // netG is tried last, so this request helps a later attempt, not the current one.
  netG_RequestRewardBasedVideo();
  return false;
}

void AdsMediation::dumpState(nlohmann::json& out) const {
  // The netE ad is written as present or absent, and the subscriber count is that of the event
  // shared by all instances.
  out = {{"netAVideoCounter", netAVideoCounter},
         {"netA_RewardLoaded", netA_RewardLoaded},
         {"netE_RewardedVideo", netE_RewardedVideo != nullptr},
         {"netG_RewardedLoaded", netG_RewardedLoaded},
         {"rewardUserNowSubscribers", rewardUserNow.subscriberCount()}};
}

}  // namespace hb
