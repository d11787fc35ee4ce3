// ads.json: reading the simulated networks' behaviour.
#include "platform/services/ads/AdsConfig.h"

#include <cassert>
#include <nlohmann/json.hpp>

#include "platform/storage/FileIo.h"

namespace hb::platform {

namespace {

int indexOf(std::string_view key) {
  for (std::size_t i = 0; i < AdsConfig::kNetworks.size(); ++i)
    if (AdsConfig::kNetworks[i] == key) return static_cast<int>(i);
  return -1;
}

bool parseEnd(std::string_view s, VideoEnd& out) {
  if (s == "player") out = VideoEnd::Player;
  else if (s == "complete") out = VideoEnd::Complete;
  else if (s == "skip") out = VideoEnd::Skip;
  else if (s == "fail") out = VideoEnd::Fail;
  else return false;
  return true;
}

}  // namespace

AdNetworkConfig& AdsConfig::operator[](std::string_view key) {
  int i = indexOf(key);
  assert(i >= 0 && "AdsConfig: the networks are netA ... netG");
  return networks[static_cast<std::size_t>(i < 0 ? 0 : i)];
}

const AdNetworkConfig& AdsConfig::operator[](std::string_view key) const {
  return const_cast<AdsConfig&>(*this)[key];
}

AdsConfig AdsConfig::defaults() {
  AdsConfig c;
  c["netA"] = {.fill = true, .loadSeconds = 1.0f};
  c["netB"] = {.fill = true, .loadSeconds = 2.0f};
  c["netG"] = {.fill = true, .loadSeconds = 1.5f};
  return c;
}

Outcome<AdsConfig> AdsConfig::parse(std::string_view text) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) return Failure{"not valid JSON"};
  if (!doc.is_object()) return Failure{"the top level must be an object"};
  AdsConfig config = defaults();
  for (auto& [topKey, topValue] : doc.items())
    if (topKey != "networks") return Failure{"unknown key \"" + topKey + "\""};
  if (!doc.contains("networks")) return config;
  const nlohmann::json& nets = doc["networks"];
  if (!nets.is_object()) return Failure{"\"networks\" must be an object"};
  for (auto& [key, net] : nets.items()) {
    int i = indexOf(key);
    if (i < 0) return Failure{"unknown network \"" + key + "\" (the networks are netA ... netG)"};
    if (!net.is_object()) return Failure{key + " must be an object"};
    AdNetworkConfig& n = config.networks[static_cast<std::size_t>(i)];
    for (auto& [field, value] : net.items()) {
      std::string where = key + "." + field;
      if (field == "fill") {
        if (!value.is_boolean()) return Failure{where + " must be true or false"};
        n.fill = value.get<bool>();
      } else if (field == "end") {
        if (!value.is_string() || !parseEnd(value.get<std::string>(), n.end))
          return Failure{where + " must be \"player\", \"complete\", \"skip\" or \"fail\""};
      } else {
        float* target = field == "loadSeconds"        ? &n.loadSeconds
                        : field == "videoSeconds"     ? &n.videoSeconds
                        : field == "skipAfterSeconds" ? &n.skipAfterSeconds
                        : field == "expireSeconds"    ? &n.expireSeconds
                        : field == "initSeconds"      ? &n.initSeconds
                                                      : nullptr;
        if (!target) return Failure{"unknown field " + where};
        if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > 3600)
          return Failure{where + " must be a number of seconds from 0 to 3600"};
        *target = value.get<float>();
      }
    }
  }
  return config;
}

AdsConfig AdsConfig::load(const std::filesystem::path& file, const LogSink& log) {
  auto bytes = readFile(file, 1024 * 1024);
  if (!bytes) {
    if (log) log("ads: cannot read " + file.string() + " (" + bytes.error() + "); using the built-in ad settings");
    return defaults();
  }
  std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  auto parsed = parse(text);
  if (!parsed) {
    if (log) log("ads: " + file.string() + ": " + parsed.error() + "; using the built-in ad settings");
    return defaults();
  }
  return std::move(parsed).value();
}

}  // namespace hb::platform
