#pragma once
// A desktop window for a run (SDL2): shows the engine's frames at a scale of the screen size and
// hands the mouse and keyboard to the engine's input, so a person can click through the module.
//
// Contract:
// - Open() makes the window: the screen size times `scale`; scale 0 picks the largest scale up
//   to 1 that fits the display. It fails with SDL's reason when there is no display (DISPLAY unset,
//   no X server).
// - Poll() moves the window's events into the input of the next frame: the left mouse button is
//   the finger (press, drag, release, at the screen pixel under the pointer, y up), Escape and
//   Backspace are the back key ("Escape"). It returns false once the window has been closed.
// - Show() puts the renderer's last frame in the window, scaled to the window's size.
// - Main thread only; one window at a time (SDL's video starts with the first and stays up).
//
//   auto window = qorvote::host::DesktopWindow::Open("qorvote", 1080, 1920, 0.5);
//   while (window.value()->Poll(ui.input)) { engine.Step(dt); window.value()->Show(ui.renderer); }
#include <memory>
#include <string>

#include "engine/base/Result.h"
#include "engine/core/Math.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class InputSystem;
class Renderer;
}  // namespace engine

namespace qorvote::host {

class DesktopWindow {
public:
    static engine::Result<std::unique_ptr<DesktopWindow>> Open(const std::string& title, int screenWidth,
                                                               int screenHeight, double scale);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    bool Poll(engine::InputSystem& input);
    void Show(const engine::Renderer& renderer);

    // Where the window's content is on the display, in display pixels.
    engine::Rect Placement() const;
    // The screen pixel (y up) under a window pixel (top-left origin).
    engine::Vec2 ScreenPoint(int windowX, int windowY) const;

private:
    DesktopWindow(int screenWidth, int screenHeight) : screenWidth_(screenWidth), screenHeight_(screenHeight) {}

    int screenWidth_, screenHeight_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool closed_ = false;
    bool pressed_ = false;
};

}  // namespace qorvote::host
