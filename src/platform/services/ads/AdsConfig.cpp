// ads.json: reading the simulated networks' behaviour.
#include "platform/services/ads/AdsConfig.h"

#include <cassert>
#include <nlohmann/json.hpp>

#include "platform/core/Quote.h"
#include "platform/storage/FileIo.h"

namespace hb::platform {

namespace {

// Turns the text of ads.json into a fixed table of network settings, with each network's slot
// given by its place in kNetworks. parse() starts from defaults() and overwrites just the fields
// the text names; the first problem abandons the whole result, so a half-applied table is not
// returned. read() adds file access and puts the file name in front of errors, and load() turns a
// failure into a log line and the defaults. An unknown name gives index -1, which callers must
// test before using it as a slot.
int indexOf(std::string_view key) {
  for (std::size_t i = 0; i < AdsConfig::kNetworks.size(); ++i)
    if (AdsConfig::kNetworks[i] == key) return static_cast<int>(i);
  return -1;
}

// Matching is exact and case-sensitive. On false, out keeps its earlier value.
bool parseEnd(std::string_view s, VideoEnd& out) {
  if (s == "player") out = VideoEnd::Player;
  else if (s == "complete") out = VideoEnd::Complete;
  else if (s == "skip") out = VideoEnd::Skip;
  else if (s == "fail") out = VideoEnd::Fail;
  else return false;
  return true;
}

// Reads JSON and keeps nothing but the first syntax error.
struct SyntaxCheck {
  std::size_t position = 0;
  std::string message;
  // Each handler returns true to keep the parser going and discards the value; parse_error is the
  // one that stops it.
  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(nlohmann::json::number_integer_t) { return true; }
  bool number_unsigned(nlohmann::json::number_unsigned_t) { return true; }
  bool number_float(nlohmann::json::number_float_t, const std::string&) { return true; }
  bool string(std::string&) { return true; }
  bool binary(nlohmann::json::binary_t&) { return true; }
  bool start_object(std::size_t) { return true; }
  bool key(std::string&) { return true; }
  bool end_object() { return true; }
  bool start_array(std::size_t) { return true; }
  bool end_array() { return true; }
  template <class Exception>
  bool parse_error(std::size_t at, const std::string&, const Exception& error) {
    // Copied out here because parse() needs both after sax_parse() has returned.
    position = at;
    message = error.what();
    return false;
  }
};

// "line 3, column 7: syntax error ... near "xyz"" for a JSON syntax error at byte `offset`
// (1-based, as nlohmann reports it) of `text`.
std::string syntaxError(std::string_view text, std::size_t offset, std::string_view what) {
  int line = 1, column = 1;
  for (std::size_t i = 0; i + 1 < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  // nlohmann's text: "[json.exception.parse_error.101] parse error at line 1, column 9: REASON;
  // last read: 'TEXT'; expected ...". Its own position counts differently; ours is kept, and the
  // text read (which can be the whole file) is quoted short.
  std::string reason(what);
  // Cuts the prefix only when "column" stands before the first ": ", so a message of another shape
  // keeps its full text.
  if (auto colon = reason.find(": "); colon != std::string::npos && reason.find("column") < colon) reason.erase(0, colon + 2);
  constexpr std::string_view kLastRead = "last read: '";
  if (auto at = reason.find(kLastRead); at != std::string::npos) {
    const auto start = at + kLastRead.size();
    // The quoted text ends at "'; ". With last read: 'xyz'; expected '}' the tail is kept from the
    // semicolon on, giving near "xyz"; expected '}'. If no such ending is found, the quote runs to
    // the end of the message and its closing mark is dropped below.
    const auto stop = reason.find("'; ", start);
    std::string read = reason.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
    if (stop == std::string::npos && !read.empty() && read.back() == '\'') read.pop_back();
    reason = reason.substr(0, at) + "near " + quoteWord(read) + (stop == std::string::npos ? "" : reason.substr(stop + 1));
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + reason;
}

}  // namespace

// The key must be one of kNetworks. Where asserts are compiled out, an unknown key yields the
// first entry, so names taken from a file go through indexOf() in parse() instead.
AdNetworkConfig& AdsConfig::operator[](std::string_view key) {
  int i = indexOf(key);
  assert(i >= 0 && "AdsConfig: the networks are netA ... netG");
  return networks[static_cast<std::size_t>(i < 0 ? 0 : i)];
}

const AdNetworkConfig& AdsConfig::operator[](std::string_view key) const {
  // The cast only reuses the lookup; the other overload modifies nothing.
  return const_cast<AdsConfig&>(*this)[key];
}

AdsConfig AdsConfig::defaults() {
  // Every slot starts with fill false. The assignments below replace whole entries, and fields
  // they leave out take the struct's own defaults, such as 15 seconds of video.
  AdsConfig c;
  c["netA"] = {.fill = true, .loadSeconds = 1.0f};
  c["netB"] = {.fill = true, .loadSeconds = 2.0f};
  c["netG"] = {.fill = true, .loadSeconds = 1.5f};
  return c;
}

Outcome<AdsConfig> AdsConfig::parse(std::string_view text) {
  // A first pass finds where a syntax error is, without exceptions (the web build has none).
  SyntaxCheck check;
  if (!nlohmann::json::sax_parse(text, &check)) return Failure{syntaxError(text, check.position, check.message)};
  // The last argument turns exceptions off, so a failure comes back as a discarded value, which
  // must be tested before the document is used.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) return Failure{"not valid JSON"};
  if (!doc.is_object()) return Failure{"the top level must be an object"};
  AdsConfig config = defaults();
  // Checked before anything is read, so a misspelt "networks" is an error instead of a silent
  // return to the defaults.
  for (auto& [topKey, topValue] : doc.items())
    if (topKey != "networks") return Failure{"unknown key " + quoteWord(topKey)};
  if (!doc.contains("networks")) return config;
  const nlohmann::json& nets = doc["networks"];
  if (!nets.is_object()) return Failure{"\"networks\" must be an object"};
  for (auto& [key, net] : nets.items()) {
    int i = indexOf(key);
    if (i < 0) return Failure{"unknown network " + quoteWord(key) + " (the networks are netA ... netG)"};
    if (!net.is_object()) return Failure{key + " must be an object"};
    // Refers to the entry already holding defaults. {"netC": {"fill": true}} makes netC fill and
    // leaves its load at 1.5 seconds.
    AdNetworkConfig& n = config.networks[static_cast<std::size_t>(i)];
    for (auto& [field, value] : net.items()) {
      std::string where = key + "." + field;
      if (field == "fill") {
        if (!value.is_boolean()) return Failure{where + " must be true or false"};
        n.fill = value.get<bool>();
      } else if (field == "end") {
        // The type test must come first, because get<std::string>() on another kind is an error in
        // nlohmann.
        if (!value.is_string() || !parseEnd(value.get<std::string>(), n.end))
          return Failure{where + " must be \"player\", \"complete\", \"skip\" or \"fail\""};
      } else {
        // Mapping the name to a member lets the five durations share one range check and one
        // assignment.
        float* target = field == "loadSeconds"        ? &n.loadSeconds
                        : field == "videoSeconds"     ? &n.videoSeconds
                        : field == "skipAfterSeconds" ? &n.skipAfterSeconds
                        : field == "expireSeconds"    ? &n.expireSeconds
                        : field == "initSeconds"      ? &n.initSeconds
                                                      : nullptr;
        if (!target) return Failure{"unknown field " + quoteWord(where)};
        // Both limits are accepted, and the comparison is made in double before narrowing to
        // float. A videoSeconds of 0 passes, and the overlay then completes on its first update.
        if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > 3600)
          return Failure{where + " must be a number of seconds from 0 to 3600"};
        *target = value.get<float>();
      }
    }
  }
  return config;
}

Outcome<AdsConfig> AdsConfig::read(const std::filesystem::path& file) {
  auto bytes = readFile(file, kMaxFileBytes);
  if (!bytes) {
    // A missing file gets its own wording, and the error code is passed on so callers can tell the
    // cases apart too.
    const bool missing = bytes.code() == std::errc::no_such_file_or_directory;
    return Failure{missing ? "no such file: " + file.string() : "cannot read " + file.string() + ": " + bytes.error(),
                   bytes.code()};
  }
  // A view into bytes, not a copy, so bytes has to outlive the parse() call.
  std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  auto parsed = parse(text);
  if (!parsed) return Failure{file.string() + ": " + parsed.error()};
  return parsed;
}

// Always returns a usable configuration. One bad field discards the file's other settings as well,
// and an empty log sink makes the fallback silent.
AdsConfig AdsConfig::load(const std::filesystem::path& file, const LogSink& log) {
  auto config = read(file);
  if (config) return std::move(config).value();
  if (log) log("ads: " + config.error() + "; using the built-in ad settings");
  return defaults();
}

}  // namespace hb::platform
