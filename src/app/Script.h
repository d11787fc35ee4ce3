// The script language of the program: one command a line, '#' starts a comment. Coordinates
// are top-left pixels of the canvas, as in screenshots; times are seconds.
//   wait SECONDS            frames N                  key back
//   touch down|move|up ID X Y                         mouse down|move|up X Y
//   stroke X0 Y0 X1 Y1 SECONDS                        (one finger, one move a frame)
//   pinch CX CY D0 D1 SECONDS                         (two fingers, spread D0 -> D1)
//   pan X Y DX DY SECONDS                             (two fingers moving together)
//   tap NAME | tap TAG:NAME                           (the one active, visible UI object)
//   screenshot FILE         dump FILE
// A whole script is parsed before it runs, so a bad line stops it before anything happens.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace hb::app {

struct ScriptCommand {
  enum class Kind { Wait, Frames, Touch, Mouse, Wheel, Stroke, Pinch, Pan, Tap, Hold, Key, Screenshot, Dump };
  enum class Phase { Down, Move, Up };
  Kind kind = Kind::Wait;
  int line = 0;
  Phase phase = Phase::Down;  // touch, mouse
  int id = 0;                 // touch finger, frame count, key (platform::Key)
  float seconds = 0;
  platform::Vec2 a{}, b{};    // points / centre and distances / delta (b.x: wheel notches)
  std::string text;           // tap name, file
  std::string tag;            // tap TAG:NAME
};

struct ScriptParseError {
  int line = 0;
  std::string message;
};

struct ParsedScript {
  std::vector<ScriptCommand> commands;
  std::optional<ScriptParseError> error;
};

ParsedScript parseScript(std::string_view text);

}  // namespace hb::app
