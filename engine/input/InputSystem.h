#pragma once
// This frame's input: keys that went down or up, and the pointer's events from the host or from a
// playing InputScript. The host queues events at any time between frames; they take effect at the
// start of the next frame (the engine's Input stage), in the order queued, so a press and a release
// queued together reach the event system as two events of one frame.
//
// Coordinates: screen pixels, origin at the lower-left corner, y up (the engine's world space).
// A host that has top-left coordinates converts with FromTopLeft().
//
// Lifetime: adds itself to the engine on construction, removes itself on destruction; the one made
// last is Current() (what the engine::Input facade reads).
//
//   engine::InputSystem input(engine);
//   input.QueuePointerDown({540, 960}); input.QueuePointerUp({540, 960});
//   input.QueueKeyDown("Escape");
//   input.Play(engine::InputScript::Parse("1.0 tap 540 960\n2.0 key Escape\n").value());
//   engine.Step(1.0 / 60);   // now engine::Input::GetKeyDown("Escape") ... in the frame it happens
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/input/InputScript.h"

namespace engine {

class Engine;

struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Down;
    Vec2 position;
    int pointerId = 0;
};

class InputSystem : public EngineSystem<InputSystem> {
public:
    explicit InputSystem(Engine& engine);

    // Host side (applied at the start of the next frame).
    void QueueKeyDown(std::string key);
    void QueueKeyUp(std::string key);
    void QueuePointerDown(Vec2 position, int pointerId = 0);
    void QueuePointerMove(Vec2 position, int pointerId = 0);
    void QueuePointerUp(Vec2 position, int pointerId = 0);
    Vec2 FromTopLeft(Vec2 topLeftPixels) const;

    // Plays a script from now (engine time of the next frame's start counts from this call).
    void Play(InputScript script);
    bool IsPlaying() const { return playing_; }
    void StopScript();

    // This frame.
    bool GetKeyDown(std::string_view key) const { return down_.count(std::string(key)) > 0; }
    bool GetKeyUp(std::string_view key) const { return up_.count(std::string(key)) > 0; }
    bool GetKey(std::string_view key) const { return held_.count(std::string(key)) > 0; }
    const std::vector<PointerEvent>& pointerEvents() const { return frameEvents_; }
    Vec2 pointerPosition() const { return pointerPos_; }
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerWentDown() const { return wentDown_; }
    bool pointerWentUp() const { return wentUp_; }

    // Runs the start of a frame; the engine calls it (tests may call it to step input alone).
    void BeginFrame();

private:
    struct Queued {
        enum class Kind { KeyDown, KeyUp, Pointer } kind;
        std::string key;
        PointerEvent pointer;
    };
    struct Playing {
        ScriptEvent event;
        int phase = 0;  // 0 waiting, 1 started, 2 done
    };
    void RunScript(double now);
    void Apply(const Queued& q);

    Engine& engine_;
    std::vector<Queued> queue_;
    std::vector<Queued> nextFrame_;  // the releases of taps and keys
    std::set<std::string, std::less<>> down_, up_, held_;
    std::vector<PointerEvent> frameEvents_;
    Vec2 pointerPos_;
    bool pointerHeld_ = false, wentDown_ = false, wentUp_ = false;
    std::vector<Playing> script_;
    bool playing_ = false;
    bool scriptClockSet_ = false;
    double scriptStart_ = 0;
};

}  // namespace engine
