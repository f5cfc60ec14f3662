/*
 * Builds lists of timed input events, either from text or through chained calls. Parse reads line
 * by line and stops at the first line it cannot read, so a caller gets a whole script or an error,
 * not part of one. The events keep the order in which they were written or added; sorting by time
 * is left to InputSystem::Play.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace engine {

namespace {

Failure LineFailure(int line, const std::string& why) {
    return Fail("input script line " + std::to_string(line) + ": " + why);
}

bool Finite(double v) { return std::isfinite(v); }

}  // namespace

Result<InputScript> InputScript::Parse(std::string_view text) {
    InputScript script;
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the line in the text.
        ++number;
        // getline leaves the "\r" of a CRLF ending. Without this a blank line would look like one
        // holding a word and fail for want of a time.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream words(line);
        ScriptEvent e;
        std::string kind;
        if (!(words >> e.time) || !Finite(e.time) || e.time < 0) {
            return LineFailure(number, "expected a time in seconds (0 or more)");
        }
        if (!(words >> kind)) {
            return LineFailure(number, "expected an event after the time");
        }
        // Reads two doubles and narrows them only after both are known to be finite; p is
        // untouched on failure.
        auto readPoint = [&](Vec2& p) {
            double x, y;
            if (!(words >> x >> y) || !Finite(x) || !Finite(y)) return false;
            p = {static_cast<float>(x), static_cast<float>(y)};
            return true;
        };
        bool ok = true;
        std::string why;
        // Single-point events keep their position in from: "1.5 tap 540 960" becomes time 1.5,
        // kind Tap, from (540, 960).
        if (kind == "tap" || kind == "down" || kind == "move" || kind == "up") {
            e.kind = kind == "tap"    ? ScriptEvent::Kind::Tap
                     : kind == "down" ? ScriptEvent::Kind::Down
                     : kind == "move" ? ScriptEvent::Kind::Move
                                      : ScriptEvent::Kind::Up;
            ok = readPoint(e.from);
            if (!ok) why = kind + " needs x and y";
        } else if (kind == "drag") {
            e.kind = ScriptEvent::Kind::Drag;
            // The reads run left to right and stop at the first failure. A duration of 0 is
            // allowed, and RunScript then finishes the drag on the frame after the press.
            ok = readPoint(e.from) && readPoint(e.to) && (words >> e.duration) && Finite(e.duration) &&
                 e.duration >= 0;
            if (!ok) why = "drag needs x1 y1 x2 y2 and a duration in seconds";
        } else if (kind == "key" || kind == "keydown" || kind == "keyup") {
            e.kind = kind == "key" ? ScriptEvent::Kind::Key
                     : kind == "keydown" ? ScriptEvent::Kind::KeyDown
                                         : ScriptEvent::Kind::KeyUp;
            ok = static_cast<bool>(words >> e.key);
            if (!ok) why = kind + " needs a key name";
        } else {
            return LineFailure(number, "unknown event \"" + kind + "\"");
        }
        if (!ok) return LineFailure(number, why);
        std::string extra;
        // Leftover words fail the line: "1.5 tap 540 960 7" reports the "7".
        if (words >> extra) {
            return LineFailure(number, "unexpected \"" + extra + "\" at the end");
        }
        script.events.push_back(std::move(e));
    }
    return script;
}

// The builder calls below all end here and return the script itself, so they can be chained. Among
// events of equal time, the order of the calls decides the order of play.
InputScript& InputScript::Add(ScriptEvent e) {
    events.push_back(std::move(e));
    return *this;
}

InputScript& InputScript::Tap(double time, Vec2 at) {
    ScriptEvent e;
    e.time = time;
    e.kind = ScriptEvent::Kind::Tap;
    e.from = at;
    return Add(std::move(e));
}

InputScript& InputScript::Drag(double time, Vec2 from, Vec2 to, double seconds) {
    ScriptEvent e;
    e.time = time;
    e.kind = ScriptEvent::Kind::Drag;
    e.from = from;
    e.to = to;
    e.duration = seconds;
    return Add(std::move(e));
}

InputScript& InputScript::Key(double time, std::string name) {
    ScriptEvent e;
    e.time = time;
    e.kind = ScriptEvent::Kind::Key;
    e.key = std::move(name);
    return Add(std::move(e));
}

// Events may be out of time order, so the latest end is searched for, not read from the last
// entry. A drag at 2.0 lasting 0.4 ends at 2.4, even if a key at 1.0 follows it. An empty script
// gives 0.
double InputScript::Duration() const {
    double end = 0;
    for (auto& e : events) end = std::max(end, e.time + (e.kind == ScriptEvent::Kind::Drag ? e.duration : 0));
    return end;
}

}  // namespace engine
