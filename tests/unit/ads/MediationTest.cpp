// The mediation over simulated networks on the headless engine: which network shows, when the
// reward event is raised and with what, and who hears it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "EngineFixture.h"
#include "ads/AdIds.h"
#include "ads/AdsMediation.h"
#include "platform/services/ads/AdVideoOverlay.h"
#include "platform/ui/Builders.h"

namespace hb {
namespace {

using platform::AdNetworks;
using platform::AdsConfig;
using platform::VideoEnd;

// A screen that asks for a video, as the game's screens do.
class Caller : public platform::Component {
 public:
  // Values in the order they arrived. Tests compare the whole vector, so a raise too many fails
  // them as surely as one too few.
  std::vector<bool> got;
  // When true, the caller leaves during its first call and so hears one raise per subscription;
  // when false, it stays and hears later ones too.
  bool unsubscribeOnCall = true;
  void subscribe() { AdsMediation::rewardUserNow.subscribe({this, &Caller::videoCompleted}); }
  void videoCompleted(bool status) {
    got.push_back(status);
    // Target and method together identify the subscription, so a pair built afresh here matches
    // the one made in subscribe(). This runs inside the raise, which has to cope with its list
    // changing.
    if (unsubscribeOnCall) AdsMediation::rewardUserNow.unsubscribe({this, &Caller::videoCompleted});
  }
};

// Every network off unless a case turns it on; loads are quick so that cases stay short.
AdsConfig quietConfig() {
  AdsConfig c;
  // Times are in seconds. A test that assigns a whole new entry replaces these values, and members
  // it leaves out take the struct's own defaults; setting only fill keeps the short times.
  for (auto& n : c.networks) n = {.fill = false, .loadSeconds = 0.2f, .videoSeconds = 2.0f, .initSeconds = 0.1f};
  return c;
}

class MediationTest : public test::EngineFixture {
 protected:
  // rewardUserNow is static and outlives a test, so a subscription left by an earlier one would
  // otherwise be called in the next.
  void SetUp() override { AdsMediation::rewardUserNow.clear(); }
  // The base is torn down while ads still exists, since members are destroyed later with the
  // fixture. The event is cleared last so that nothing left subscribed after that teardown keeps a
  // pointer to this test's objects.
  void TearDown() override {
    EngineFixture::TearDown();
    AdsMediation::rewardUserNow.clear();
  }

  // Builds the Mediation object as the menu does and lets the networks load.
  void startMediation(AdsConfig config, std::string pad = "") {
    ads = std::make_unique<AdNetworks>(engine, std::move(config));
    // The service gets a plain pointer, and the fixture keeps ownership. Both the networks and the
    // ids below are in place before AdsMediation is added, so it can't start without them.
    engine.services().provide<AdNetworks>(ads.get());
    auto& object = engine.createObject("Mediation");
    engine.dontDestroyOnLoad(object);
    auto& ids = object.addComponent<AdIds>();
    // The pad goes on both ends of each identifier and is empty unless a test is about trimming.
    // No ids are set here for netF and netG.
    ids.netA.androidRewarded = pad + "placementA" + pad;
    ids.netB.androidGameId = pad + "gameB" + pad;
    ids.netC.appid = pad + "appC" + pad;
    ids.netD = {pad + "appD" + pad, pad + "placementD" + pad};
    ids.netE = {pad + "appE" + pad, pad + "zoneE" + pad};
    mediation = &object.addComponent<AdsMediation>();
    // With the quiet times, 0.1 s to initialise and 0.2 s to load fit well inside this second, so
    // a network with fill has its video ready on return.
    backend.seconds(1.0f);
  }
  Caller& makeCaller() { return engine.createObject("Screen").addComponent<Caller>(); }
  // What a caller does: ask, subscribe, show.
  bool ask(Caller& c) {
    // Returning before subscribing means that a refused request leaves no subscription behind.
    // Once ready, subscribing comes before showing, so even a raise made during the show would be
    // heard.
    if (!mediation->isRewardedVideoReady()) return false;
    c.subscribe();
    mediation->showRewardedVideo();
    return true;
  }
  platform::AdVideoOverlay* video() { return ads->runtime.currentVideo(); }
  // With no video on screen this gives an empty string, so comparing it with a network's name
  // fails the test instead of reading through a null pointer.
  std::string shownBy() { return video() ? video()->network : ""; }
  bool calledSinceClear(std::string_view prefix) {
    // Recorded calls carry their arguments after the name, as in netA.loadAd "placementA", so only
    // the beginning is compared; searching from position 0 rules out matches further in.
    for (const std::string& c : ads->runtime.calls())
      if (c.rfind(prefix, 0) == 0) return true;
    return false;
  }

  std::unique_ptr<AdNetworks> ads;
  AdsMediation* mediation = nullptr;
};

TEST_F(MediationTest, StartsTheNetworksInOrderWithTheirSettings) {
  startMediation(quietConfig());
  std::vector<std::string> expected{
      "netA.createRewardedAd \"placementA\"", "netA.registerWith Mediation", "netA.loadAd \"placementA\"",
      "netG.createAd", "netG.load Rewarded",
      "netE.configure \"appE\" options \"\" zones \"zoneE\"",
      "netB.initialize \"gameB\" live",
      "netD.initialize \"appD\"",
      "netC.start \"appC\" noAutoRecache", "netC.cacheRewardedVideo \"reward\"",
      "netF.setAutoCacheAds off", "netF.setDataCollectionRestricted on", "netF.setPersonalDataConsent NoBehavioral",
      "netF.cacheRewardedVideo \"Default\""};
  const auto& calls = ads->runtime.calls();
  // The comparison below copies as many calls as are expected, so a shorter record has to stop the
  // test here or the copy would run past its end.
  ASSERT_GE(calls.size(), expected.size());
  // Only the first 14 calls are held to this exact order. Requests that follow a completed
  // initialisation come later in the record and are looked for separately.
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + static_cast<long>(expected.size())), expected);
  // Configuration and initialisation complete later and make the first requests.
  EXPECT_TRUE(ads->runtime.called("netE.requestInterstitialAd \"zoneE\" prePopup off postPopup off"));
  EXPECT_TRUE(ads->runtime.called("netD.loadPlacement \"placementD\""));
  EXPECT_FALSE(mediation->isRewardedVideoReady());
  EXPECT_EQ(AdsMediation::instance, mediation);
}

TEST_F(MediationTest, NetAIsPassedOverOnAnOddCounterAndShownOnTheNextCall) {
  AdsConfig config = quietConfig();
  config["netA"].fill = true;
  startMediation(config);
  Caller& caller = makeCaller();
  ASSERT_TRUE(mediation->isRewardedVideoReady());
  // Forgets the calls made at start-up, so that the checks below see only what the show request
  // causes.
  ads->runtime.clearCalls();

  ASSERT_TRUE(ask(caller));
  // The first request leaves the counter at 2 with nothing on screen; the next one finds it even,
  // shows netA and leaves it at 3.
  EXPECT_EQ(mediation->netAVideoCounter, 2);
  EXPECT_EQ(video(), nullptr);
  // Everyone after netA was asked for a new video.
  for (const char* request : {"netC.cacheRewardedVideo", "netD.loadPlacement", "netE.requestInterstitialAd",
                              "netF.cacheRewardedVideo", "netG.createAd"})
    EXPECT_TRUE(calledSinceClear(request)) << request;
  EXPECT_FALSE(calledSinceClear("netA.createRewardedAd")) << "a loaded netA video is kept";
  backend.seconds(3.0f);
  EXPECT_TRUE(caller.got.empty()) << "nothing was shown, so nothing is raised";
  EXPECT_EQ(AdsMediation::rewardUserNow.subscriberCount(), 1u) << "the subscription waits for a later raise";

  // Called directly because ask() would subscribe the caller a second time. The single true
  // expected below therefore arrives through the subscription left over from the first request.
  mediation->showRewardedVideo();
  backend.frames(2);
  EXPECT_EQ(shownBy(), "netA");
  EXPECT_EQ(mediation->netAVideoCounter, 3);
  EXPECT_FALSE(mediation->netA_RewardLoaded);
  // The video lasts 2.0 s, so it has run its full length before it is closed.
  backend.seconds(2.5f);
  video()->close();
  backend.frames(2);
  EXPECT_EQ(caller.got, std::vector<bool>{true});
  // The closed ad went with its handler, and a new one is on its way.
  EXPECT_EQ(mediation->gameObject().getComponent<platform::NetAAdHandler>(),
            mediation->netA_RewardedVideo->handler());
  // Long enough for the 0.2 s load of the replacement that was requested when the ad closed.
  backend.seconds(0.5f);
  EXPECT_TRUE(mediation->netA_RewardLoaded);
}

TEST_F(MediationTest, NetBIsShownWhenNetAIsPassedOverThenNetANext) {
  AdsConfig config = quietConfig();
  config["netA"].fill = true;
  // With VideoEnd::Complete the video ends by itself after 1.0 s, so the test waits 1.5 s and
  // never calls close().
  config["netB"] = {.fill = true, .loadSeconds = 0.2f, .videoSeconds = 1.0f, .end = VideoEnd::Complete, .initSeconds = 0.1f};
  startMediation(config);
  Caller& caller = makeCaller();
  ASSERT_TRUE(ask(caller));
  backend.frames(2);
  EXPECT_EQ(shownBy(), "netB");
  backend.seconds(1.5f);
  EXPECT_EQ(caller.got, std::vector<bool>{true});

  // The caller unsubscribed on its reward, so asking again gives it one fresh subscription. The
  // counter is now even, which puts netA ahead of netB although both have a video.
  ASSERT_TRUE(ask(caller));
  backend.frames(2);
  EXPECT_EQ(shownBy(), "netA");
}

// netC, netD and netF report nothing: the reward comes 1.0 s after the show, watched or not.
class TimedRewardTest : public MediationTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TimedRewardTest, RewardsOneSecondAfterTheShow) {
  AdsConfig config = quietConfig();
  // The 30 s video is far longer than the test, so a reward that waited for its end would never
  // arrive in time.
  config[GetParam()] = {.fill = true, .loadSeconds = 0.2f, .videoSeconds = 30.0f, .initSeconds = 0.1f};
  startMediation(config);
  Caller& caller = makeCaller();
  ASSERT_TRUE(ask(caller));
  // 58 frames stop just short of the second and 4 more carry it past, so a reward that is too
  // early fails as well as one that is too late.
  backend.frames(58);
  EXPECT_EQ(shownBy(), GetParam());
  EXPECT_TRUE(caller.got.empty());
  backend.frames(4);
  EXPECT_EQ(caller.got, std::vector<bool>{true});
  EXPECT_NE(video(), nullptr) << "the player is still watching";
}

INSTANTIATE_TEST_SUITE_P(Networks, TimedRewardTest, ::testing::Values("netC", "netD", "netF"));

// How each reporting network's video ends, and what the callers hear.
struct EndCase {
  const char* network;
  VideoEnd end;
  bool closeEarly;  // the player presses close before the countdown ends
  // What a subscriber that stays on hears, in order; empty means that no raise is expected.
  std::vector<bool> raised;
};

std::string endCaseName(const ::testing::TestParamInfo<EndCase>& p) {
  // Indexed by the numeric value of VideoEnd, so the names have to stay in the enum's order. A
  // netB case with Player and an early close becomes netBPlayerClosedEarly; GoogleTest needs these
  // names to be unique.
  static constexpr std::string_view kEnds[] = {"Player", "Complete", "Skip", "Fail"};
  return std::string(p.param.network) + std::string(kEnds[static_cast<int>(p.param.end)]) +
         (p.param.closeEarly ? "ClosedEarly" : "");
}

class VideoEndTest : public MediationTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(VideoEndTest, RaisesWhatTheNetworkReports) {
  const EndCase& c = GetParam();
  AdsConfig config = quietConfig();
  config[c.network] = {.fill = true, .loadSeconds = 0.2f, .videoSeconds = 2.0f, .end = c.end,
                       .skipAfterSeconds = 0.5f, .initSeconds = 0.1f};
  startMediation(config);
  Caller& caller = makeCaller();
  caller.unsubscribeOnCall = false;  // hears every raise
  // An even counter keeps netA from being passed over on the first request, which would leave this
  // case without a video.
  if (std::string_view(c.network) == "netA") mediation->netAVideoCounter = 2;
  ASSERT_TRUE(ask(caller));
  backend.frames(2);
  // A failing video may already be gone after two frames, so its presence is not required.
  if (c.end != VideoEnd::Fail) {
    ASSERT_EQ(shownBy(), c.network);
  }
  if (c.closeEarly) {
    // Half a second and two frames into a 2.0 s video, the countdown is still running.
    backend.seconds(0.5f);
    video()->close();
  } else if (c.end == VideoEnd::Player) {
    // Only VideoEnd::Player waits for someone to close the video; the other endings need no help
    // from the test.
    backend.seconds(2.5f);  // watched to the end, then closed
    video()->close();
  }
  // Gives self-ending videos time to finish and a second or late raise time to arrive, so that the
  // exact comparison below would catch it.
  backend.seconds(3.0f);
  EXPECT_EQ(caller.got, c.raised);
  EXPECT_EQ(video(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, VideoEndTest,
    ::testing::Values(EndCase{"netA", VideoEnd::Player, true, {true}},   // an early close still rewards
                      EndCase{"netA", VideoEnd::Complete, false, {true}},
                      EndCase{"netB", VideoEnd::Skip, false, {false}},
                      EndCase{"netB", VideoEnd::Player, true, {false}},
                      EndCase{"netB", VideoEnd::Complete, false, {true}},
                      EndCase{"netB", VideoEnd::Fail, false, {false}},
                      EndCase{"netE", VideoEnd::Player, false, {true}},
                      EndCase{"netE", VideoEnd::Player, true, {}},  // no reward granted, nothing raised
                      EndCase{"netG", VideoEnd::Player, false, {true, false}},  // completed, then closed
                      EndCase{"netG", VideoEnd::Complete, false, {true, false}},
                      EndCase{"netG", VideoEnd::Player, true, {false}}),
    endCaseName);

TEST_F(MediationTest, ASelfUnsubscribingCallerSeesOnlyTheFirstOfNetGsTwoEvents) {
  AdsConfig config = quietConfig();
  config["netG"] = {.fill = true, .loadSeconds = 0.2f, .videoSeconds = 1.0f, .end = VideoEnd::Complete};
  startMediation(config);
  Caller& caller = makeCaller();
  Caller& listener = makeCaller();
  // This one stays subscribed and serves as the control: it shows that netG's second event really
  // was raised, and that the caller missed it only by having left.
  listener.unsubscribeOnCall = false;
  listener.subscribe();
  ASSERT_TRUE(ask(caller));
  backend.seconds(2.0f);
  EXPECT_EQ(caller.got, std::vector<bool>{true});
  EXPECT_EQ(listener.got, (std::vector<bool>{true, false}));
  // Time for the 0.2 s load of the video requested after the first one closed.
  backend.seconds(0.5f);
  EXPECT_TRUE(mediation->netG_RewardedLoaded) << "a new netG video was requested";
}

TEST_F(MediationTest, TwoSubscribersAreCalledInOrderWithTheSameValue) {
  AdsConfig config = quietConfig();
  config["netA"].fill = true;
  startMediation(config);
  std::vector<std::string> order;
  Caller& first = makeCaller();
  Caller& second = makeCaller();
  ASSERT_TRUE(ask(first));  // netA passed over: nothing shown, first stays subscribed
  // The counter is even by now, so this request shows netA while first is still waiting from the
  // request before.
  ASSERT_TRUE(ask(second));
  AdsMediation::rewardUserNow.subscribe({&order, "log", [&](bool s) { order.push_back(s ? "third:true" : "third:false"); }});
  // The order of calls is the order of subscription: first and second record into `order` too.
  AdsMediation::rewardUserNow.unsubscribe({&second, &Caller::videoCompleted});
  // Target and name alone identify a subscription, so the function can be null when removing it.
  AdsMediation::rewardUserNow.unsubscribe({&order, "log", nullptr});
  // Takes the place of second's plain subscription under another name. The unsubscribe inside
  // videoCompleted looks for the plain one, finds none, and so leaves this entry in the list.
  AdsMediation::rewardUserNow.subscribe({&second, "tagged", [&](bool s) {
                                          order.push_back("second");
                                          second.videoCompleted(s);
                                        }});
  AdsMediation::rewardUserNow.subscribe({&order, "log", [&](bool) { order.push_back("third"); }});
  // The three are first's own subscription, the tagged one and the log.
  ASSERT_EQ(AdsMediation::rewardUserNow.subscriberCount(), 3u);
  backend.frames(2);
  ASSERT_EQ(shownBy(), "netA");
  // Closed well before its end, which still counts as a reward for netA.
  video()->close();
  backend.frames(2);
  EXPECT_EQ(first.got, std::vector<bool>{true});
  EXPECT_EQ(second.got, std::vector<bool>{true});
  // first does not write to this list; that it was called shows in its own record above.
  EXPECT_EQ(order, (std::vector<std::string>{"second", "third"}));
  EXPECT_EQ(AdsMediation::rewardUserNow.subscriberCount(), 2u)
      << "the two self-unsubscribing callers left; the tagged and logging values stay";
}

TEST_F(MediationTest, SubscribeOnceAddsATargetAndMethodOnlyOnce) {
  Caller& a = makeCaller();
  Caller& b = makeCaller();
  // The event is static, so this works without any networks being started.
  auto& event = AdsMediation::rewardUserNow;
  event.subscribeOnce({&a, &Caller::videoCompleted});
  event.subscribeOnce({&a, &Caller::videoCompleted});
  EXPECT_EQ(event.subscriberCount(), 1u);
  event.subscribeOnce({&b, &Caller::videoCompleted});  // another target
  event.subscribeOnce({&a, "other", [](bool) {}});     // another method
  // One entry for a with videoCompleted, one for b with the same method, and one for a under
  // another name.
  EXPECT_EQ(event.subscriberCount(), 3u);
  // Removes by target whatever the method, so both of a's entries go in one call.
  event.unsubscribeAll(&a);
  event.unsubscribeAll(&b);
}

TEST_F(MediationTest, RaiseOrderFollowsSubscriptionOrder) {
  AdsConfig config = quietConfig();
  config["netC"].fill = true;
  startMediation(config);
  std::vector<int> order;
  for (int i = 0; i < 3; ++i)
    AdsMediation::rewardUserNow.subscribe({&order, std::to_string(i), [&order, i](bool s) {
                                            // A false would be recorded as -1, so the comparison
                                            // below checks the value raised along with the order.
                                            order.push_back(s ? i : -1);
                                            // Unsubscribing during the raise does not disturb it.
                                            AdsMediation::rewardUserNow.unsubscribeAll(&order);
                                          }});
  mediation->showRewardedVideo();
  // netC's reward comes 1.0 s after the show, so 1.2 s takes in the raise.
  backend.seconds(1.2f);
  // The first callback removes all three subscriptions, yet 1 and 2 are still called: a raise goes
  // through the subscribers it had when it began.
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(AdsMediation::rewardUserNow.subscriberCount(), 0u);
}

// Padded identifiers reach the SDKs trimmed and match the zone the SDK reports. The padding
// holds what a pasted id brings along: tabs, no-break (U+00A0) and ideographic (U+3000) spaces.
class TrimmedIdTest : public MediationTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TrimmedIdTest, PaddedIdentifiersWorkAsIfTrimmed) {
  AdsConfig config = quietConfig();
  config[GetParam()].fill = true;
  startMediation(config, " \t\u00A0\u3000 ");
  // Being ready means the padded id was accepted and, where the SDK reports a zone back, that it
  // matched.
  EXPECT_TRUE(mediation->isRewardedVideoReady()) << GetParam();
  // A lone space separates the arguments in a recorded call, so it can't be searched for; the
  // space and tab that open the padding can.
  for (const std::string& call : ads->runtime.calls())
    for (const char* pad : {" \t", "\u00A0", "\u3000"}) EXPECT_EQ(call.find(pad), std::string::npos) << call;
}

// netF and netG are left out because startMediation gives them no identifier to pad.
INSTANTIATE_TEST_SUITE_P(Networks, TrimmedIdTest, ::testing::Values("netA", "netB", "netC", "netD", "netE"));

TEST(AdIdTrim, RemovesOnlyTheWhiteSpaceAtTheEnds) {
  // Trimming has to work on whole characters: in UTF-8 é is C3 A9 and U+00A0 is C2 A0, so dropping
  // single bytes could damage the letter. Text made up only of white space becomes empty, inner
  // spaces stay, and U+200B stays because it does not count as white space.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"\u00A0\u2009zone\u3000\n", "zone"}, {"caf\u00E9", "caf\u00E9"}, {"\u00E9\u00A0", "\u00E9"},
      {"a\u00A0b", "a\u00A0b"},               {"\u2028\u205F", ""},     {"\u200Bzone", "\u200Bzone"},
  };
  for (const Case& c : cases) EXPECT_EQ(trimmed(c.in), c.out) << c.in;
}

TEST_F(MediationTest, ANetworkRefusesAnUntrimmedIdentifier) {
  // The other half of the trimming cases: the SDKs really do refuse padded ids.
  AdsConfig config = quietConfig();
  config["netB"].fill = true;
  // A separate set of networks called directly, so that the identifiers arrive without the
  // mediation's trimming.
  AdNetworks sdks(engine, config);
  sdks.netB.initialize(" gameB ", false);
  sdks.netB.initialize("gameB\u00A0", false);
  // Longer than initialising and loading take together, so not being ready means a refusal and not
  // merely a slow start.
  backend.seconds(1.0f);
  EXPECT_FALSE(sdks.netB.isReady("rewardedVideo"));
  // The same object accepts the clean id after two refusals, which shows that the padding was what
  // it objected to.
  sdks.netB.initialize("gameB", false);
  backend.seconds(1.0f);
  EXPECT_TRUE(sdks.netB.isReady("rewardedVideo"));
}

TEST_F(MediationTest, NoFillMeansNoVideoAndNoRaise) {
  startMediation(quietConfig());
  Caller& caller = makeCaller();
  EXPECT_FALSE(ask(caller));
  // Shows without asking first, as ask() stopped at the readiness check; with nothing loaded, no
  // video may appear.
  mediation->showRewardedVideo();
  backend.seconds(2.0f);
  EXPECT_EQ(video(), nullptr);
  EXPECT_TRUE(caller.got.empty());
}

TEST_F(MediationTest, ADestroyedScreenIsNeverCalled) {
  AdsConfig config = quietConfig();
  config["netA"].fill = true;
  startMediation(config);
  Caller& gone = makeCaller();
  ASSERT_TRUE(ask(gone));  // passed over: stays subscribed
  engine.destroy(gone.gameObject());
  // Lets a frame pass so that the destruction has taken effect before the next request.
  backend.frames(1);
  Caller& caller = makeCaller();
  ASSERT_TRUE(ask(caller));
  backend.frames(2);
  video()->close();
  backend.frames(2);  // would reach freed memory if the dead screen were called
  EXPECT_EQ(caller.got, std::vector<bool>{true});
  // The later caller removed itself, so a zero here also proves that the destroyed screen's
  // subscription is gone.
  EXPECT_EQ(AdsMediation::rewardUserNow.subscriberCount(), 0u);
}

TEST_F(MediationTest, AnExpiredNetEAdIsDroppedAndRequestedAgain) {
  AdsConfig config = quietConfig();
  config["netE"] = {.fill = true, .loadSeconds = 0.2f, .expireSeconds = 0.5f, .initSeconds = 0.1f};
  startMediation(config);  // every 0.7 s: filled, then expired 0.5 s later
  ads->runtime.clearCalls();
  bool seenDropped = false, seenHeld = false;
  // The ad is absent for 0.2 s of each cycle and held for 0.5 s, so looking at every frame catches
  // both states wherever in the cycle the loop begins.
  for (int i = 0; i < 60; ++i) {
    backend.frames(1);
    (mediation->netE_RewardedVideo ? seenHeld : seenDropped) = true;
  }
  EXPECT_TRUE(seenHeld && seenDropped);
  EXPECT_TRUE(calledSinceClear("netE.requestInterstitialAd")) << "expired and asked for again";
}

// The desktop player's view: the video is on screen with a countdown and a close button, and
// tapping close before or after the end decides the reward.
class PlayerTapTest : public MediationTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PlayerTapTest, ThePlayerWatchesOrClosesEarlyAndTheRightValueIsRaised) {
  const bool watchToTheEnd = GetParam();
  // Needed for the taps below to reach the overlay and its button.
  platform::ui::makeEventSystem(engine);
  AdsConfig config = quietConfig();
  config["netB"] = {.fill = true, .loadSeconds = 0.2f, .videoSeconds = 3.0f, .end = VideoEnd::Player, .initSeconds = 0.1f};
  startMediation(config);
  Caller& caller = makeCaller();
  ASSERT_TRUE(ask(caller));
  backend.seconds(1.2f);
  auto* countdown = engine.find(platform::AdVideoOverlay::kCountdownName);
  ASSERT_NE(countdown, nullptr);
  // 1.2 s into a 3.0 s video leaves 1.8 s, which the countdown shows as a whole 2.
  EXPECT_EQ(countdown->getComponent<platform::Text>()->text, "2 s");
  // Brings the total to 3.4 s, past the end of the video; without it the close comes with time
  // still on the countdown.
  if (watchToTheEnd) backend.seconds(2.2f);
  // A tap in the middle of the screen lands on the video, not on the game below it.
  backend.tap({270, 480});
  EXPECT_NE(video(), nullptr);
  auto* close = engine.find(platform::AdVideoOverlay::kCloseButtonName);
  ASSERT_NE(close, nullptr);
  // Taps the button where it is drawn instead of calling close(), so the path from input to button
  // is tested too.
  backend.tap(close->getComponent<platform::RectTransform>()->screenRectTopLeft().center());
  backend.frames(2);
  EXPECT_EQ(video(), nullptr);
  // The parameter is also the expected value: netB rewards a video watched to its end and raises
  // false for one closed early.
  EXPECT_EQ(caller.got, std::vector<bool>{watchToTheEnd});
}

INSTANTIATE_TEST_SUITE_P(Desktop, PlayerTapTest, ::testing::Bool(),
                         [](const auto& p) { return p.param ? std::string("Watched") : std::string("ClosedEarly"); });

}  // namespace
}  // namespace hb
