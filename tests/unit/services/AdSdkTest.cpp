// The simulated ad networks: reading ads.json, and how a shown video ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "platform/services/ads/AdSdks.h"
#include "platform/services/ads/AdVideoOverlay.h"
#include "platform/services/ads/AdsConfig.h"

namespace hb::platform {
namespace {

// The JSON names netC alone and sets four of its fields to values the checks can tell apart; netA
// and netD are left out to show what a partial file does to the others.
TEST(AdsConfig, ReadsNetworksAndKeepsDefaultsForTheRest) {
  auto c = AdsConfig::parse(R"({"networks": {"netC": {"fill": true, "loadSeconds": 0.5, "end": "skip",
                                                     "skipAfterSeconds": 2}}})");
  ASSERT_TRUE(c.ok()) << c.error();
  EXPECT_TRUE((*c)["netC"].fill);
  EXPECT_FLOAT_EQ((*c)["netC"].loadSeconds, 0.5f);
  EXPECT_EQ((*c)["netC"].end, VideoEnd::Skip);
  EXPECT_FLOAT_EQ((*c)["netC"].skipAfterSeconds, 2.0f);
  EXPECT_TRUE((*c)["netA"].fill) << "unnamed networks keep the shipped behaviour";
  // netD defaults to no fill and netA to fill, so a parser that gave unnamed networks one common
  // value would fail one of these two checks.
  EXPECT_FALSE((*c)["netD"].fill);
}

TEST(AdsConfig, RefusesWhatItCannotRead) {
  // Each text breaks a different rule: empty input, an array at the root, an unknown network, a
  // number for a bool, an unknown end word, an unknown field, a negative time, an unknown
  // top-level key, and an object cut off early.
  for (const char* bad : {"", "[1]", "{\"networks\": {\"netZ\": {}}}", "{\"networks\": {\"netA\": {\"fill\": 1}}}",
                          "{\"networks\": {\"netA\": {\"end\": \"later\"}}}", "{\"networks\": {\"netA\": {\"speed\": 2}}}",
                          "{\"networks\": {\"netA\": {\"loadSeconds\": -1}}}", "{\"network\": {}}", "{\"networks\": {"})
    EXPECT_FALSE(AdsConfig::parse(bad).ok()) << bad;
}

// A syntax error names its line and column; a long bad word is quoted short.
TEST(AdsConfig, SyntaxErrorsSayWhere) {
  // `where` is the start of the expected message. The second text is 14 characters long, so column
  // 15 is the place just past its end, where the parser ran out of input.
  struct Case {
    std::string text;
    const char* where;
  } cases[] = {
      {"{\"networks\": {\n  \"netA\": {\"fill\": tru}}}", "line 2, column "},
      {"{\"networks\": {", "line 1, column 15"},
      {"{\"networks\": " + std::string(500, 'x') + "}", "line 1, column "},
  };
  for (const Case& c : cases) {
    auto r = AdsConfig::parse(c.text);
    ASSERT_FALSE(r.ok()) << c.text;
    // With a start position of 0, rfind can match only at the very beginning, so this checks that
    // the message opens with the place.
    EXPECT_EQ(r.error().rfind(c.where, 0), 0u) << r.error();
    // The third text holds 500 x in a row; finding no run of 81 means at most 80 of them were
    // quoted.
    EXPECT_EQ(r.error().find(std::string(81, 'x')), std::string::npos) << r.error();
  }
  // This text is valid JSON with an unknown key, so the shortening is checked outside syntax
  // errors too. The two searches together pin the cut at exactly 80 characters, followed by a
  // closing quote and dots.
  auto key = AdsConfig::parse("{\"" + std::string(300, 'k') + "\": 1}");
  ASSERT_FALSE(key.ok());
  EXPECT_NE(key.error().find(std::string(80, 'k') + "\"..."), std::string::npos) << key.error();
  EXPECT_EQ(key.error().find(std::string(81, 'k')), std::string::npos) << key.error();
}

TEST(AdsConfig, ABadFileIsOneLogLineAndTheDefaults) {
  test::TempDir dir;
  std::filesystem::path file = std::filesystem::path(dir.path()) / "ads.json";
  std::ofstream(file) << "{\"networks\": {\"netB\": {\"fill\": \"yes\"}}}";
  std::vector<std::string> lines;
  AdsConfig c = AdsConfig::load(file, [&](std::string_view l) { lines.emplace_back(l); });
  ASSERT_EQ(lines.size(), 1u);
  // The message joins network and field with a dot, which tells the user which entry to mend.
  EXPECT_NE(lines[0].find("netB.fill"), std::string::npos) << lines[0];
  EXPECT_TRUE(c["netB"].fill);
  // Cleared so that the next count covers only the second load, where the file does not exist.
  lines.clear();
  AdsConfig::load(std::filesystem::path(dir.path()) / "none.json", [&](std::string_view l) { lines.emplace_back(l); });
  EXPECT_EQ(lines.size(), 1u);
}

TEST(AdsConfig, TheShippedFileMatchesTheBuiltInDefaults) {
  std::vector<std::string> lines;
  AdsConfig shipped = AdsConfig::load(HB_SHIPPED_ADS, [&](std::string_view l) { lines.emplace_back(l); });
  // A failed load also returns the defaults, so without this check a broken or absent shipped file
  // would pass the comparison below.
  EXPECT_TRUE(lines.empty());
  // Only `fill` is compared; the times and the way a video ends may differ without failing here.
  for (std::string_view n : AdsConfig::kNetworks) EXPECT_EQ(shipped[n].fill, AdsConfig::defaults()[n].fill) << n;
}

// Each test builds its own AdNetworks from config() and hands it to showNetG(), which leaves a
// video on screen. Tests then advance simulated time through `backend` and compare `events`, whose
// order is the order of the callbacks.
class AdVideoTest : public test::EngineFixture {
 protected:
  AdsConfig config() {
    AdsConfig c;
    c["netG"] = {.fill = true, .loadSeconds = 0.1f, .videoSeconds = 2.0f, .skipAfterSeconds = 0.5f};
    return c;
  }
  // Loads and shows a netG video; records its events.
  void showNetG(AdNetworks& ads) {
    // The callbacks are set before load and show, so no event of this ad can be missed.
    ad = ads.netG.createAd();
    ad->onVideoCompleted = [this] { events.push_back("completed"); };
    ad->onClosed = [this] { events.push_back("closed"); };
    ad->load(NetGAdType::Rewarded);
    // Twice the configured 0.1 s load time, so the ad is ready by the next line.
    backend.seconds(0.2f);
    // A failed ASSERT in a helper leaves only the helper; the calling test runs on.
    ASSERT_TRUE(ad->isReady());
    ad->show();
    backend.frames(1);
  }
  std::shared_ptr<NetGAd> ad;
  std::vector<std::string> events;
};

TEST_F(AdVideoTest, WatchedToTheEndThenClosed) {
  AdNetworks ads(engine, config());
  showNetG(ads);
  AdVideoOverlay* video = ads.runtime.currentVideo();
  ASSERT_NE(video, nullptr);
  backend.seconds(1.0f);
  // One of the two seconds has been played; the tolerance allows for time advancing in whole
  // frames.
  EXPECT_NEAR(video->remaining(), 1.0f, 0.05f);
  EXPECT_TRUE(events.empty());
  // The total is now 2.1 s, just past the 2 s length.
  backend.seconds(1.1f);
  EXPECT_EQ(events, std::vector<std::string>{"completed"}) << "the player still has to close it";
  video->close();
  backend.frames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"completed", "closed"}));
  EXPECT_EQ(ads.runtime.currentVideo(), nullptr);
  EXPECT_EQ(engine.find("AdVideo"), nullptr);
}

TEST_F(AdVideoTest, ClosedEarlyIsNotCompleted) {
  AdNetworks ads(engine, config());
  showNetG(ads);
  backend.seconds(0.5f);
  ads.runtime.currentVideo()->close();
  // Runs well past the 2 s at which the video would have completed, to show that closing stopped
  // it for good.
  backend.seconds(3.0f);
  EXPECT_EQ(events, std::vector<std::string>{"closed"});
}

TEST_F(AdVideoTest, OneVideoAtATimeAndTheVideoSurvivesASceneChange) {
  AdsConfig c = config();
  c["netC"] = {.fill = true, .loadSeconds = 0.1f};
  AdNetworks ads(engine, c);
  engine.scenes().registerScene("Other", [](Engine&) {});
  ads.netC.start("appC", false);
  // Requested before showNetG() so that the 0.2 s passing there also covers netC's 0.1 s load.
  ads.netC.cacheRewardedVideo("reward");
  showNetG(ads);
  ASSERT_TRUE(ads.netC.hasRewardedVideo("reward"));
  // netC is ready, so the only thing in its way is the netG video already showing, which must stay
  // the current one.
  ads.netC.showRewardedVideo("reward");
  EXPECT_EQ(ads.runtime.currentVideo()->network, "netG");
  engine.scenes().loadScene("Other");
  // Three frames let the scene change take place while using up very little of the 2 s video. The
  // current video is then fetched afresh, not through an older pointer.
  backend.frames(3);
  ASSERT_NE(ads.runtime.currentVideo(), nullptr);
  EXPECT_EQ(ads.runtime.currentVideo()->network, "netG");
}

}  // namespace
}  // namespace hb::platform
