/*
 * Turns the text of a script into a list of commands, or into the first error met, without running
 * anything. parseScript cuts the text into lines, drops comments and blank lines, and lets the
 * verb pick a branch that checks the arguments through a LineParser and stores them in a
 * ScriptCommand. Verbs and arguments are views into the caller's text until a name, file or
 * message is stored as a string, so the result does not depend on that text afterwards. Each line
 * gets its own LineParser, whose error is looked at once the branch is done.
 */
#include "app/Script.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/core/NumberText.h"
#include "platform/core/Quote.h"
#include "platform/input/Input.h"

namespace hb::app {

namespace {

constexpr float kMaxSeconds = 24 * 60 * 60;  // a longer wait is a typo, not a test
constexpr int kMaxFrames = 10'000'000;

// The words are views into `s`, which must outlive them. Runs of spaces and tabs count as one
// separator, so no word is empty.
std::vector<std::string_view> splitWords(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// Removing '\r' lets files with CRLF line ends parse: otherwise "frames 5" would end in "5\r",
// which parseInt refuses.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Infinities and NaN are refused, so the range checks and the pixel arithmetic that follow work on
// finite values.
bool parseFloat(std::string_view w, float& out) {
  return platform::parseFloatText(w, out) && std::isfinite(out);
}

// The whole word must be the number: from_chars stops early in "12px" and "3.5", so `p` falls
// short of `end`, and a value too large for int sets `ec`.
bool parseInt(std::string_view w, int& out) {
  const char* end = w.data() + w.size();
  auto [p, ec] = std::from_chars(w.data(), end, out);
  return ec == std::errc{} && p == end;
}

// Checks the arguments of one line. count must pass before the other checks run, because they
// index `args_` without a range test. The checks return false once they have recorded an error, so
// callers can chain them with &&.
class LineParser {
 public:
  LineParser(int line, std::string_view verb, std::vector<std::string_view> args)
      : line_(line), verb_(verb), args_(std::move(args)) {}

  bool count(std::size_t n, const char* usage) {
    if (args_.size() == n) return true;
    fail(std::string("expected \"") + usage + "\"");
    return false;
  }
  bool number(std::size_t i, float& out, const char* what) {
    if (parseFloat(args_[i], out)) return true;
    fail(std::string(what) + " must be a number, not " + platform::quoteWord(args_[i]));
    return false;
  }
  // Both limits are allowed, so 0 and 86400 pass.
  bool seconds(std::size_t i, float& out) {
    if (!number(i, out, "SECONDS")) return false;
    if (out >= 0 && out <= kMaxSeconds) return true;
    fail("SECONDS must be from 0 to " + std::to_string(static_cast<int>(kMaxSeconds)));
    return false;
  }
  bool distance(std::size_t i, float& out, const char* what) {
    if (!number(i, out, what)) return false;
    if (out >= 0) return true;
    fail(std::string(what) + " must not be negative");
    return false;
  }
  bool phase(std::size_t i, ScriptCommand::Phase& out) {
    if (args_[i] == "down") out = ScriptCommand::Phase::Down;
    else if (args_[i] == "move") out = ScriptCommand::Phase::Move;
    else if (args_[i] == "up") out = ScriptCommand::Phase::Up;
    else {
      fail("expected down, move or up, not " + platform::quoteWord(args_[i]));
      return false;
    }
    return true;
  }
  void fail(std::string message) {
    // The verbs are short; a long "verb" is some other file's text and is quoted cut short.
    const std::string verb = verb_.size() <= platform::kMaxQuotedChars ? std::string(verb_) : platform::quoteWord(verb_);
    // The first error of a line wins. In "touch down 200 left 5" the ID fails and then X fails
    // too, but the message stays the one about the ID.
    if (!error) error = ScriptParseError{line_, verb + ": " + std::move(message)};
  }
  std::string_view arg(std::size_t i) const { return args_[i]; }

  std::optional<ScriptParseError> error;

 private:
  int line_;
  std::string_view verb_;
  std::vector<std::string_view> args_;
};

}  // namespace

ParsedScript parseScript(std::string_view text) {
  ParsedScript out;
  // Some editors start a UTF-8 file with a byte-order mark; it is not part of the first command.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  int lineNo = 0;
  std::size_t pos = 0;
  // Position size() is still visited, so an empty text or one ending in a newline gives a last
  // empty line, which is skipped. Without a further newline `pos` becomes size() + 1, which ends
  // the loop.
  while (pos <= text.size()) {
    std::size_t nl = text.find('\n', pos);
    std::string_view raw = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    // A '#' cuts the line wherever it stands, also inside a name or a file name.
    if (auto hash = raw.find('#'); hash != std::string_view::npos) raw = raw.substr(0, hash);
    std::string_view line = trim(raw);
    if (line.empty()) continue;
    auto words = splitWords(line);
    std::string_view verb = words.front();
    std::vector<std::string_view> args(words.begin() + 1, words.end());
    // The rest of the line after the verb, for file names (which may hold spaces).
    std::string_view rest = trim(line.substr(verb.size()));

    ScriptCommand c;
    c.line = lineNo;
    // The parser gets a copy of `args`, so the branches can still read the words themselves after
    // count has passed.
    LineParser p(lineNo, verb, args);
    using K = ScriptCommand::Kind;
    if (verb == "wait") {
      c.kind = K::Wait;
      if (p.count(1, "wait SECONDS")) p.seconds(0, c.seconds);
    } else if (verb == "frames") {
      c.kind = K::Frames;
      if (p.count(1, "frames N")) {
        if (!parseInt(args[0], c.id) || c.id < 0 || c.id > kMaxFrames)
          p.fail("N must be a whole number from 0 to " + std::to_string(kMaxFrames));
      }
    } else if (verb == "touch") {
      c.kind = K::Touch;
      if (p.count(4, "touch down|move|up ID X Y") && p.phase(0, c.phase)) {
        if (!parseInt(args[1], c.id) || c.id < 0 || c.id > 99) p.fail("ID must be a whole number from 0 to 99");
        p.number(2, c.a.x, "X") && p.number(3, c.a.y, "Y");
      }
    } else if (verb == "mouse") {
      c.kind = K::Mouse;
      if (p.count(3, "mouse down|move|up X Y") && p.phase(0, c.phase)) p.number(1, c.a.x, "X") && p.number(2, c.a.y, "Y");
    } else if (verb == "wheel") {
      c.kind = K::Wheel;
      if (p.count(3, "wheel X Y NOTCHES")) p.number(0, c.a.x, "X") && p.number(1, c.a.y, "Y") && p.number(2, c.b.x, "NOTCHES");
    } else if (verb == "stroke") {
      c.kind = K::Stroke;
      if (p.count(5, "stroke X0 Y0 X1 Y1 SECONDS"))
        p.number(0, c.a.x, "X0") && p.number(1, c.a.y, "Y0") && p.number(2, c.b.x, "X1") && p.number(3, c.b.y, "Y1") &&
            p.seconds(4, c.seconds);
    } else if (verb == "pinch") {
      c.kind = K::Pinch;
      // The distances travel in `b`: D0 in b.x and D1 in b.y. The runner halves them to place the
      // fingers around the centre.
      if (p.count(5, "pinch CX CY D0 D1 SECONDS"))
        p.number(0, c.a.x, "CX") && p.number(1, c.a.y, "CY") && p.distance(2, c.b.x, "D0") &&
            p.distance(3, c.b.y, "D1") && p.seconds(4, c.seconds);
    } else if (verb == "pan") {
      c.kind = K::Pan;
      if (p.count(5, "pan X Y DX DY SECONDS"))
        p.number(0, c.a.x, "X") && p.number(1, c.a.y, "Y") && p.number(2, c.b.x, "DX") && p.number(3, c.b.y, "DY") &&
            p.seconds(4, c.seconds);
    } else if (verb == "tap" || verb == "hold") {
      // tap NAME | tap TAG:NAME; hold NAME SECONDS presses the same way and lets go later.
      const bool hold = verb == "hold";
      c.kind = hold ? K::Hold : K::Tap;
      // SECONDS is checked before the target is split, and only for hold, as tap has just the one
      // argument.
      if (p.count(hold ? 2 : 1, hold ? "hold NAME SECONDS or hold TAG:NAME SECONDS" : "tap NAME or tap TAG:NAME") &&
          (!hold || p.seconds(1, c.seconds))) {
        std::string_view target = args[0];
        // The first colon splits, so "Button:Play:Big" means tag "Button" and name "Play:Big".
        // With no colon the tag stays empty, which matches objects of whatever tag.
        if (auto colon = target.find(':'); colon != std::string_view::npos) {
          c.tag = std::string(target.substr(0, colon));
          c.text = std::string(target.substr(colon + 1));
          if (c.tag.empty() || c.text.empty()) p.fail("expected TAG:NAME with both parts");
        } else {
          c.text = std::string(target);
        }
      }
    } else if (verb == "key") {
      c.kind = K::Key;
      if (p.count(1, "key back|undo")) {
        if (args[0] == "back") {
          c.id = static_cast<int>(platform::Key::Back);
        } else if (args[0] == "undo") {
          c.id = static_cast<int>(platform::Key::Undo);
        } else {
          p.fail("the keys are \"back\" and \"undo\"");
        }
      }
    } else if (verb == "screenshot" || verb == "dump") {
      c.kind = verb == "dump" ? K::Dump : K::Screenshot;
      // The file is the rest of the line and not one word, so "screenshot my shot.png" writes to
      // "my shot.png" and no word count is checked.
      if (rest.empty()) p.fail("expected a FILE");
      c.text = std::string(rest);
    } else {
      p.fail("unknown command");
    }
    // One bad line discards the commands already parsed, so a caller cannot run half a script by
    // mistake.
    if (p.error) {
      out.error = p.error;
      out.commands.clear();
      return out;
    }
    out.commands.push_back(std::move(c));
  }
  return out;
}

}  // namespace hb::app
