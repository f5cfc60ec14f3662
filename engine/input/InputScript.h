#pragma once
// A script of timed input: what a user would do, replayed frame by frame by the InputSystem.
// Times are seconds from the moment the script starts playing; positions are screen pixels with
// the origin at the lower-left corner and y up (the engine's screen space).
//
// Text format, one event a line; blank lines and lines starting with '#' are skipped:
//   <time> tap <x> <y>                        press at (x, y), release there one frame later
//   <time> drag <x1> <y1> <x2> <y2> <seconds> press at 1, move a little every frame in a straight
//                                             line, reach 2 after <seconds> and release there
//   <time> key <name>                         key down, key up one frame later ("Escape" = back)
//   <time> down <x> <y> | move <x> <y> | up <x> <y>      single pointer steps
//   <time> keydown <name> | keyup <name>                 single key steps
// Example:
//   1.5 tap 540 960
//   2.0 drag 100 500 900 500 0.4
//   3.0 key Escape
//
//   auto script = engine::InputScript::Parse(text);
//   if (script.ok()) input.Play(*script); else engine::Log(script.error());
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"

#include "engine/core/Math.h"

namespace engine {

struct ScriptEvent {
    enum class Kind { Tap, Drag, Key, Down, Move, Up, KeyDown, KeyUp };
    double time = 0;
    Kind kind = Kind::Tap;
    Vec2 from;
    Vec2 to;             // drag only
    double duration = 0; // drag only
    std::string key;     // key kinds only
};

class InputScript {
public:
    std::vector<ScriptEvent> events;

    // Nothing (and a message naming the line) when a line does not read.
    static Result<InputScript> Parse(std::string_view text);

    InputScript& Tap(double time, Vec2 at);
    InputScript& Drag(double time, Vec2 from, Vec2 to, double seconds);
    InputScript& Key(double time, std::string name);
    InputScript& Add(ScriptEvent e);

    // When the last event has ended (a drag ends at time + seconds).
    double Duration() const;
};

}  // namespace engine
