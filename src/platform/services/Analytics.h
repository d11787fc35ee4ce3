// Analytics: the game reports its initialisation and named design events, some with a number.
// On desktop each event is one JSON line appended to analytics.jsonl in the data folder.
#pragma once
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/Outcome.h"

namespace hb::platform {

class Clock;

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void initialize() = 0;
  void designEvent(std::string_view eventName) { logDesignEvent(eventName, std::nullopt); }
  void designEvent(std::string_view eventName, float value) { logDesignEvent(eventName, value); }

 protected:
  virtual void logDesignEvent(std::string_view eventName, std::optional<float> value) = 0;
};

// {"time":"2024-03-05T14:07:09","event":"design","name":"videoStarted","value":1} per line.
// The file is opened for appending on first use and each line goes out in one write, so a
// crash loses at most the event being written and never tears an earlier line.
class JsonlAnalytics : public Analytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  JsonlAnalytics(std::filesystem::path file, const Clock& clock, LogSink log = {});
  ~JsonlAnalytics() override;
  JsonlAnalytics(const JsonlAnalytics&) = delete;
  JsonlAnalytics& operator=(const JsonlAnalytics&) = delete;

  void initialize() override;

 protected:
  void logDesignEvent(std::string_view eventName, std::optional<float> value) override;

 private:
  void writeLine(const nlohmann::json& line);
  std::filesystem::path file_;
  const Clock& clock_;
  LogSink log_;
  int fd_ = -1;
  bool failed_ = false;  // reported once; later events are dropped quietly
};

class RecordingAnalytics : public Analytics {
 public:
  struct Event {
    std::string name;  // "initialize" for the initialisation
    std::optional<float> value;
  };
  void initialize() override {
    events.push_back({"initialize", std::nullopt});
    if (forwardTo) forwardTo->initialize();
  }
  bool has(std::string_view name) const;
  void dump(nlohmann::json& out) const;
  std::vector<Event> events;
  Analytics* forwardTo = nullptr;  // the real analytics, when the program records and sends

 protected:
  void logDesignEvent(std::string_view eventName, std::optional<float> value) override {
    events.push_back({std::string(eventName), value});
    if (forwardTo) value ? forwardTo->designEvent(eventName, *value) : forwardTo->designEvent(eventName);
  }
};

}  // namespace hb::platform
