// The engine log: one line per event, kept in memory for the state dump and tests, and echoed
// to stderr unless quiet.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace hb::platform {

class Log {
 public:
  enum class Level { Info, Warning, Error };
  struct Line {
    Level level;
    std::string text;
  };

  void info(std::string_view text) { write(Level::Info, text); }
  void warning(std::string_view text) { write(Level::Warning, text); }
  void error(std::string_view text) { write(Level::Error, text); }
  void write(Level level, std::string_view text);

  const std::vector<Line>& lines() const { return lines_; }
  bool contains(std::string_view fragment) const;
  void clear() { lines_.clear(); }
  // Echo to stderr; off in tests so that captured output stays readable.
  void setEcho(bool echo) { echo_ = echo; }

 private:
  std::vector<Line> lines_;
  bool echo_ = true;
  static constexpr std::size_t kMaxLines = 10000;  // the dump keeps the newest
};

}  // namespace hb::platform
