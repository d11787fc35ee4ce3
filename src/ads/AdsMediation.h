// Rewarded videos over seven ad networks: one question (is a video ready anywhere?), one command
// (show one from the first network that can) and one answer (the static event rewardUserNow,
// raised with true when the player earned the reward, false when the video ended without it).
// Lives on the kept "Mediation" object, next to AdIds, for the whole run.
//
// Callers: ask isRewardedVideoReady(); if true, subscribe a videoCompleted to rewardUserNow,
// call showRewardedVideo(), and unsubscribe in the callback whatever the value.
#pragma once
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/services/ads/AdSdks.h"

namespace hb {

class AdsMediation : public platform::Component {
 public:
  // The reward callback: one bool, true = reward earned. A value is identified by its target
  // and method, so a caller unsubscribes with a newly made value for the same pair. When the
  // target is an engine object (a screen's component), the callback is never called once that
  // object is destroyed.
  class videoCompleted {
   public:
    template <class T>
    videoCompleted(T* target, void (T::*method)(bool));
    // Any callable, named by the caller: (target, "onVideoForHint").
    videoCompleted(const platform::Object* target, std::string method, std::function<void(bool)> fn);
    videoCompleted(const void* target, std::string method, std::function<void(bool)> fn);

    void operator()(bool status) const { fn_(status); }
    bool sameAs(const videoCompleted& o) const { return target_ == o.target_ && method_ == o.method_; }
    const void* target() const { return target_; }
    bool targetGone() const { return tracked_ && life_.expired(); }

   private:
    const void* target_ = nullptr;
    std::string method_;
    std::function<void(bool)> fn_;
    std::weak_ptr<void> life_;
    bool tracked_ = false;
  };

  // The static event. Subscribing and unsubscribing replace the list; a raise calls the list as
  // it was when the raise began, in order of subscription, so a callback that unsubscribes
  // itself (or another) during the raise does not disturb the rest of that raise.
  class RewardEvent {
   public:
    void subscribe(videoCompleted callback);
    // The same, unless that target and method already listen: for a screen that may ask for a
    // second video before the first one's result has come (some networks report a second after
    // the show), whose one result must not be handled twice.
    void subscribeOnce(videoCompleted callback);
    // Removes the last subscription with the same target and method; no match, no change.
    void unsubscribe(const videoCompleted& callback);
    // Removes every subscription of `target`: for a screen's onDestroy.
    void unsubscribeAll(const void* target);
    std::size_t subscriberCount() const { return list_ ? list_->size() : 0; }
    void clear() { list_.reset(); }

   private:
    friend class AdsMediation;
    void raise(bool status);
    std::shared_ptr<const std::vector<videoCompleted>> list_;
  };

  static inline AdsMediation* instance = nullptr;
  static inline RewardEvent rewardUserNow;

  int netAVideoCounter = 1;
  std::shared_ptr<platform::NetARewardedAd> netA_RewardedVideo;
  bool netA_RewardLoaded = false;
  std::shared_ptr<platform::NetEAd> netE_RewardedVideo;
  std::shared_ptr<platform::NetGAd> netG_RewardedVideo;
  bool netG_RewardedLoaded = false;

  AdsMediation();
  ~AdsMediation() override;
  std::string_view typeName() const override { return "AdsMediation"; }
  void dumpState(nlohmann::json& out) const override;
  void start() override;

  bool isRewardedVideoReady();
  void showRewardedVideo();
  // A rewarded video covers the screen now (whichever screen asked for it): the clock and the
  // music wait for it.
  bool isVideoOnScreen();

 private:
  void giveUserReward();
  void HandleShowResult(platform::NetBShowResult result);

  void netA_RequestRewardBasedVideo();
  bool netA_ShowRewardedVideo();
  void netA_AdClosed(const std::shared_ptr<platform::NetARewardedAd>& ad);
  void netB_ShowRewardedVideo();
  void netC_RequestRewardBasedVideo();
  bool netC_ShowRewardedVideo();
  void netD_RequestRewardBasedVideo();
  bool netD_ShowRewardedVideo();
  void netE_configureSDK();
  void netE_RequestRewardBasedVideo();
  bool netE_ShowRewardedVideo();
  void netE_AdStatus(const std::shared_ptr<platform::NetEAd>& ad);
  void netF_RequestRewardBasedVideo();
  bool netF_ShowRewardedVideo();
  void netG_RequestRewardBasedVideo();
  bool netG_ShowRewardedVideo();

  // The SDKs the program provided; null (and one log line) when it provided none.
  platform::AdNetworks* sdks();
  bool missingReported_ = false;
};

template <class T>
AdsMediation::videoCompleted::videoCompleted(T* target, void (T::*method)(bool))
    : target_(static_cast<const void*>(target)), fn_([target, method](bool s) { (target->*method)(s); }) {
  // The method is known by its type and the bytes of its member pointer: equal for the same
  // member function of the same class, different otherwise.
  std::string bytes(sizeof method, '\0');
  std::memcpy(bytes.data(), &method, sizeof method);
  method_ = std::string("&") + typeid(T).name() + "::" + bytes;
  if constexpr (std::is_base_of_v<platform::Object, T>) {
    life_ = target->lifeToken();
    tracked_ = true;
  }
}

}  // namespace hb
