#pragma once
// The host's screen and touch: the engine's UI systems (input, event system, triggers, drawing)
// for one run, the input script played into them, and screenshots of the drawn frame.
//
// Lifetime: made after the engine and gone before it (it removes its systems from the engine).
//
//   qorvote::host::ScreenIO screen(engine);
//   screen.Play(*script);            // times count from the next frame
//   engine.Step(1.0 / 60);
//   if (auto saved = screen.SavePng("out/shot.png"); !saved.ok()) Log(saved.error());
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Result.h"
#include "engine/input/InputScript.h"
#include "engine/systems/UiSystems.h"

namespace qorvote::host {

class ScreenIO {
public:
    explicit ScreenIO(engine::Engine& engine) : ui_(engine, /*drawing=*/true) {}

    void Play(const engine::InputScript& script, double startTime);
    engine::Status SavePng(const std::filesystem::path& file) const;
    // The frame copied now, encoded and written by a worker (Workers::WaitAll() waits for it); a
    // failure to write is logged as a warning.
    engine::Status SavePngLater(const std::filesystem::path& file) const;
    // The script's events that have started by `now`, one line each with its time
    // ("1.00s tap 540 1700").
    std::vector<std::string> Played(double now) const;

    engine::InputSystem& input() { return ui_.input; }
    const engine::Renderer& renderer() const { return ui_.renderer; }
    void SetDrawing(bool on) { ui_.renderer.SetEnabled(on); }
    // Frames drawn only when a screenshot or the module reads them (no window to show them).
    void SetDrawOnDemand(bool on) { ui_.renderer.SetDrawOnDemand(on); }

private:
    engine::UiSystems ui_;
    std::optional<engine::InputScript> script_;
    double start_ = 0;
};

// One event as the script text writes it ("tap 540 1700").
std::string EventText(const engine::ScriptEvent& e);

}  // namespace qorvote::host
