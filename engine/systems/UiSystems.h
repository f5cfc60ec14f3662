#pragma once
// Everything a UI scene needs, installed into one engine: this frame's input, the 2D trigger
// contacts, the event system and the drawing. Owned by the caller (a test fixture, the host) and
// removed from the engine when it goes; declare it after the engine so it goes first.
// Each part also works on its own (e.g. Physics2D alone for a trigger test).
//
//   engine::Engine engine;
//   engine::UiSystems ui(engine, /*drawing=*/false);
//   ui.input.Play(engine::InputScript::Parse("0.5 tap 540 960").value());
//   engine.Step(1.0 / 60);
#include "engine/input/InputSystem.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class Engine;

class UiSystems {
public:
    explicit UiSystems(Engine& engine, bool drawing = true)
        : input(engine), physics(engine), events(engine, input), renderer(engine, drawing) {}

    InputSystem input;
    Physics2D physics;
    EventSystem events;
    Renderer renderer;
};

}  // namespace engine
