/*
 * Plays an input script into the UI systems, saves drawn frames as PNG files and reports which
 * script events have begun. Play keeps its own copy of the script and the start time, which Played
 * later uses to work out each event's time on the run's clock. Both save methods refuse until a
 * first frame has been drawn.
 */
#include "host/lib/ScreenIO.h"

#include <chrono>
#include <cstdio>
#include <sstream>

#include "engine/base/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Workers.h"
#include "engine/device/Storage.h"
#include "engine/formats/Image.h"

namespace qorvote::host {

namespace {
// Default stream format, without trailing zeros: 540 stays "540" and 0.25 stays "0.25".
std::string Num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
std::string At(engine::Vec2 p) { return Num(p.x) + " " + Num(p.y); }
}  // namespace

std::string EventText(const engine::ScriptEvent& e) {
    using K = engine::ScriptEvent::Kind;
    switch (e.kind) {
        case K::Tap: return "tap " + At(e.from);
        case K::Drag: return "drag " + At(e.from) + " " + At(e.to) + " " + Num(e.duration);
        case K::Key: return "key " + e.key;
        case K::Down: return "down " + At(e.from);
        case K::Move: return "move " + At(e.from);
        case K::Up: return "up " + At(e.from);
        case K::KeyDown: return "keydown " + e.key;
        case K::KeyUp: return "keyup " + e.key;
    }
    return "";
}

void ScreenIO::Play(const engine::InputScript& script, double startTime) {
    script_ = script;
    start_ = startTime;
    ui_.input.Play(script);
}

engine::Status ScreenIO::SavePng(const std::filesystem::path& file) const {
    if (ui_.renderer.framesDrawn() == 0) return engine::Fail("nothing has been drawn yet");
    if (!ui_.renderer.SavePng(file.string())) return engine::Fail("cannot write the file");
    return engine::Ok();
}

engine::Status ScreenIO::SavePngLater(const std::filesystem::path& file) const {
    if (ui_.renderer.framesDrawn() == 0) return engine::Fail("nothing has been drawn yet");
    // The copy of the frame is quick; encoding it takes several frames' time, so a worker does it.
    engine::Workers::Start(std::chrono::seconds(30), [file, frame = ui_.renderer.Framebuffer()] {
        auto png = engine::image::EncodePng(frame);
        if (png.empty() || !engine::WriteFileAtomically(file, png).ok())
            engine::LogWarning("screenshot " + file.string() + " failed: cannot write the file");
    });
    return engine::Ok();
}

std::vector<std::string> ScreenIO::Played(double now) const {
    std::vector<std::string> lines;
    if (!script_) return lines;
    for (const auto& e : script_->events) {
        double t = start_ + e.time;
        // The margin absorbs rounding: 0.1 + 0.2 is slightly more than 0.3 in doubles, and the
        // event would be missed at 0.3. Using continue avoids relying on sorted events.
        if (t > now + 1e-9) continue;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2fs ", t);
        lines.push_back(buf + EventText(e));
    }
    return lines;
}

}  // namespace qorvote::host
