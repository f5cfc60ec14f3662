/*
 * Gathers input from the host and from a playing script and turns it into the state of one frame.
 * Host calls only append to queue_; BeginFrame clears the last frame's edges, applies releases
 * carried over in nextFrame_, lets RunScript add the script's due events to queue_, then applies
 * that queue. Apply is the one place where events change the key and pointer state. The functions
 * in namespace Input read that state through the current InputSystem.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace engine {

// Hands BeginFrame to the engine as its work for the Input stage.
InputSystem::InputSystem(Engine& engine)
    : EngineSystem(engine, FrameStage::Input, [this] { BeginFrame(); }), engine_(engine) {}

void InputSystem::QueueKeyDown(std::string key) { queue_.push_back({Queued::Kind::KeyDown, std::move(key), {}}); }
void InputSystem::QueueKeyUp(std::string key) { queue_.push_back({Queued::Kind::KeyUp, std::move(key), {}}); }
void InputSystem::QueuePointerDown(Vec2 p, int id) {
    queue_.push_back({Queued::Kind::Pointer, {}, {PointerEvent::Kind::Down, p, id}});
}
void InputSystem::QueuePointerMove(Vec2 p, int id) {
    queue_.push_back({Queued::Kind::Pointer, {}, {PointerEvent::Kind::Move, p, id}});
}
void InputSystem::QueuePointerUp(Vec2 p, int id) {
    queue_.push_back({Queued::Kind::Pointer, {}, {PointerEvent::Kind::Up, p, id}});
}

// Flips y about the screen height: on a screen 1920 high, a y of 100 from the top becomes 1820
// from the bottom.
Vec2 InputSystem::FromTopLeft(Vec2 p) const { return {p.x, static_cast<float>(engine_.screenHeight()) - p.y}; }

void InputSystem::Play(InputScript script) {
    script_.clear();
    // The sort is stable, so events with the same time, such as a down and a move, play in the
    // order the script lists them.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    for (auto& e : script.events) script_.push_back({std::move(e), 0});
    playing_ = !script_.empty();
    // Makes the next RunScript take its own time as the script's zero, also when an earlier script
    // had already set the clock.
    scriptClockSet_ = false;
}

// Releases already waiting in nextFrame_ are kept, so a tap or key pressed in the last frame still
// comes up.
void InputSystem::StopScript() {
    script_.clear();
    playing_ = false;
}

void InputSystem::Apply(const Queued& q) {
    switch (q.kind) {
        case Queued::Kind::KeyDown:
            // Only a key that was up counts as going down, so key repeats from the host do not
            // fire GetKeyDown again.
            if (!held_.count(q.key)) down_.insert(q.key);
            held_.insert(q.key);
            break;
        case Queued::Kind::KeyUp:
            // A release of a key that is not held is dropped and does not show in GetKeyUp.
            if (held_.erase(q.key)) up_.insert(q.key);
            break;
        case Queued::Kind::Pointer:
            frameEvents_.push_back(q.pointer);
            // Every pointer reaches frameEvents_, but only pointer 0 drives the position and the
            // button flags. A press and release in one frame set both wentDown_ and wentUp_ and
            // leave the button up.
            if (q.pointer.pointerId == 0) {
                pointerPos_ = q.pointer.position;
                if (q.pointer.kind == PointerEvent::Kind::Down) pointerHeld_ = true, wentDown_ = true;
                if (q.pointer.kind == PointerEvent::Kind::Up) pointerHeld_ = false, wentUp_ = true;
            }
            break;
    }
}

void InputSystem::RunScript(double now) {
    if (!playing_) return;
    if (!scriptClockSet_) {
        // The frame that follows Play() is the script's time 0.
        scriptStart_ = now;
        scriptClockSet_ = true;
    }
    const double t = now - scriptStart_;
    auto pointer = [this](PointerEvent::Kind k, Vec2 p) { queue_.push_back({Queued::Kind::Pointer, {}, {k, p, 0}}); };
    bool pending = false;
    for (auto& s : script_) {
        auto& e = s.event;
        if (s.phase == 2) continue;
        // The small tolerance lets an event run on its intended frame when summed frame times fall
        // just short of it.
        if (t + 1e-9 < e.time) {
            pending = true;
            continue;
        }
        switch (e.kind) {
            case ScriptEvent::Kind::Tap:
                pointer(PointerEvent::Kind::Down, e.from);
                // The release waits in nextFrame_, so the press is seen as held for one whole
                // frame.
                nextFrame_.push_back({Queued::Kind::Pointer, {}, {PointerEvent::Kind::Up, e.from, 0}});
                s.phase = 2;
                break;
            case ScriptEvent::Kind::Key:
                queue_.push_back({Queued::Kind::KeyDown, e.key, {}});
                nextFrame_.push_back({Queued::Kind::KeyUp, e.key, {}});
                s.phase = 2;
                break;
            case ScriptEvent::Kind::KeyDown: queue_.push_back({Queued::Kind::KeyDown, e.key, {}}); s.phase = 2; break;
            case ScriptEvent::Kind::KeyUp: queue_.push_back({Queued::Kind::KeyUp, e.key, {}}); s.phase = 2; break;
            case ScriptEvent::Kind::Down: pointer(PointerEvent::Kind::Down, e.from); s.phase = 2; break;
            case ScriptEvent::Kind::Move: pointer(PointerEvent::Kind::Move, e.from); s.phase = 2; break;
            case ScriptEvent::Kind::Up: pointer(PointerEvent::Kind::Up, e.from); s.phase = 2; break;
            case ScriptEvent::Kind::Drag: {
                // The first due frame only presses at the start point; movement begins on the next
                // frame, even if the drag's time has already passed.
                if (s.phase == 0) {
                    pointer(PointerEvent::Kind::Down, e.from);
                    s.phase = 1;
                    pending = true;
                    break;
                }
                // The position follows elapsed time, not a count of frames. A drag at 2.0 from x
                // 100 to 900 over 0.4 seconds is at f = 0.25 when t = 2.1, so x = 300. The cap at
                // 1 makes a late frame land on the end point, and a zero duration skips the
                // division.
                double f = e.duration <= 0 ? 1.0 : std::min(1.0, (t - e.time) / e.duration);
                Vec2 p = e.from + (e.to - e.from) * static_cast<float>(f);
                pointer(PointerEvent::Kind::Move, p);
                if (f >= 1.0) {
                    pointer(PointerEvent::Kind::Up, e.to);
                    s.phase = 2;
                } else {
                    pending = true;
                }
                break;
            }
        }
    }
    // A release still waiting keeps the script playing for one more frame, so IsPlaying() does not
    // turn false while a tap is held down.
    if (!pending && nextFrame_.empty()) playing_ = false;
}

void InputSystem::BeginFrame() {
    down_.clear();
    up_.clear();
    frameEvents_.clear();
    wentDown_ = wentUp_ = false;
    // Releases held back from the previous frame come first, then what the host queued.
    std::vector<Queued> carried = std::move(nextFrame_);
    nextFrame_.clear();
    for (auto& q : carried) Apply(q);
    RunScript(engine_.time());
    // Taken after RunScript, so script events due now act in this frame, behind those the host had
    // queued.
    std::vector<Queued> queued = std::move(queue_);
    queue_.clear();
    for (auto& q : queued) Apply(q);
    if (playing_ && nextFrame_.empty()) {
        bool any = false;
        for (auto& s : script_) any = any || s.phase != 2;
        playing_ = any;
    }
}

namespace Input {
bool GetKeyDown(std::string_view key) { auto* i = InputSystem::Current(); return i && i->GetKeyDown(key); }
bool GetKeyUp(std::string_view key) { auto* i = InputSystem::Current(); return i && i->GetKeyUp(key); }
bool GetKey(std::string_view key) { auto* i = InputSystem::Current(); return i && i->GetKey(key); }
Vec2 mousePosition() { auto* i = InputSystem::Current(); return i ? i->pointerPosition() : Vec2{}; }
// Only button 0 exists here; other numbers report false.
bool GetMouseButtonDown(int b) { auto* i = InputSystem::Current(); return b == 0 && i && i->pointerWentDown(); }
bool GetMouseButtonUp(int b) { auto* i = InputSystem::Current(); return b == 0 && i && i->pointerWentUp(); }
bool GetMouseButton(int b) { auto* i = InputSystem::Current(); return b == 0 && i && i->pointerHeld(); }
}  // namespace Input

}  // namespace engine
