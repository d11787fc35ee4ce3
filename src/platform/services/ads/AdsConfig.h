// How each simulated ad network behaves: whether it fills, how long a load takes, how long its
// videos run and how a shown video ends. Read from ads.json (the shipped default sits beside the
// program; --ads FILE names another).
//
//   {"networks": {"netA": {"fill": true, "loadSeconds": 1.0, "videoSeconds": 15, "end": "player"}}}
//
// "end": "player" (the player watches to the end or closes early), "complete" (plays to the end
// and closes by itself), "skip" (closed by itself after skipAfterSeconds), "fail" (the show
// fails at once). netE also reads "expireSeconds" (a held ad expires; 0 = never).
#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/storage/Outcome.h"

namespace hb::platform {

enum class VideoEnd { Player, Complete, Skip, Fail };

struct AdNetworkConfig {
  bool fill = false;  // a network that does not fill never reports a video ready
  float loadSeconds = 1.5f;
  float videoSeconds = 15.0f;
  VideoEnd end = VideoEnd::Player;
  float skipAfterSeconds = 3.0f;
  float expireSeconds = 0.0f;
  float initSeconds = 0.5f;  // SDK start-up before its first load (netB, netD, netE)
};

struct AdsConfig {
  // In the order of trial: netA ... netG.
  static constexpr std::array<std::string_view, 7> kNetworks{"netA", "netB", "netC", "netD", "netE", "netF", "netG"};
  static constexpr const char* kFileName = "ads.json";
  static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

  std::array<AdNetworkConfig, 7> networks{};

  AdNetworkConfig& operator[](std::string_view key);
  const AdNetworkConfig& operator[](std::string_view key) const;

  // The shipped behaviour: netA, netB and netG fill after a second or two; the rest never fill.
  static AdsConfig defaults();
  // Fields that are absent keep the defaults; unknown networks, unknown fields and values of
  // the wrong kind fail with a reason.
  static Outcome<AdsConfig> parse(std::string_view json);
  // parse() of a file; fails with the file's name and, for a syntax error, its line and column.
  static Outcome<AdsConfig> read(const std::filesystem::path& file);
  // read(), where a missing or bad file gives one log line and defaults().
  static AdsConfig load(const std::filesystem::path& file, const LogSink& log);
};

}  // namespace hb::platform
