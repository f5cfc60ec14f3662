/*
 * Puts the engine's fixed-size frames on the desktop through SDL and turns SDL mouse and key
 * events into engine input. Open builds window, renderer and texture in that order, as each is
 * made from or for the one before. The texture keeps the screen size while the window may have
 * another, so Show lets SDL stretch the picture and ScreenPoint undoes that stretch for pointer
 * positions. Poll keeps the pressed and closed flags between calls, so a drag can span several
 * frames.
 */
#include "host/lib/DesktopWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/input/InputSystem.h"
#include "engine/render/Renderer.h"

namespace qorvote::host {

namespace {
engine::Failure SdlFailure(const std::string& what) { return engine::Fail(what + ": " + SDL_GetError()); }
}  // namespace

engine::Result<std::unique_ptr<DesktopWindow>> DesktopWindow::Open(const std::string& title, int screenWidth,
                                                                   int screenHeight, double scale) {
    if (screenWidth <= 0 || screenHeight <= 0) return engine::Fail("the window needs a screen size");
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(scale >= 0) || scale > 4) return engine::Fail("the window scale must be between 0 and 4");
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An empty variable counts as unset, and either display is enough. The check comes before SDL
    // is started.
    if ((!x11 || !*x11) && (!wayland || !*wayland))
        return engine::Fail("cannot open a window: no display (DISPLAY is not set)");
    // SDL's video starts once and stays up for the process: stopping and starting it again loses
    // the one-time state of the drivers under it.
    static bool videoUp = false;
    // A failed start leaves the flag false, so a later Open tries again.
    if (!videoUp && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return SdlFailure("cannot open a window");
    videoUp = true;
    // From here on w owns whatever gets created: an early return runs the destructor, which skips
    // the handles that are still null.
    std::unique_ptr<DesktopWindow> w(new DesktopWindow(screenWidth, screenHeight));
    // Without a display SDL falls back to drawing off screen, which nobody would see.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy" || driver == "evdev")
        return engine::Fail("cannot open a window: no display (DISPLAY is not set or no X server answers)");
    if (scale == 0) {
        SDL_Rect usable{0, 0, screenWidth, screenHeight};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, screenWidth, screenHeight};
        // The smallest ratio wins, so both sides fit with a 5% margin and the picture is never
        // enlarged. A 1080x1920 screen on a usable 1920x1040 gives min(1, 1.689, 0.5146), so the
        // window becomes 556x988.
        scale = std::min({1.0, 0.95 * usable.w / screenWidth, 0.95 * usable.h / screenHeight});
    }
    // A tiny scale can round to 0, hence the floor of 1. Each side rounds by itself, so the two
    // real ratios may differ slightly.
    const int width = std::max(1, int(std::lround(screenWidth * scale)));
    const int height = std::max(1, int(std::lround(screenHeight * scale)));
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_SHOWN);
    if (!w->window_) return SdlFailure("cannot open a window");
    // SDL reads this hint when a texture is created, so it has to be set before SDL_CreateTexture.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // SDL's own software renderer: the frame is already drawn on the CPU, scaling it there costs
    // little, and it needs no GL driver (none on a machine with only Xvfb).
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer_) return SdlFailure("cannot draw in the window");
    // The renderer's frame is 0x00RRGGBB words: SDL's RGB888 reads them as they are.
    w->texture_ = SDL_CreateTexture(w->renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, screenWidth,
                                    screenHeight);
    if (!w->texture_) return SdlFailure("cannot draw in the window");
    // The black set here also stays the colour of the clear in Show.
    SDL_SetRenderDrawColor(w->renderer_, 0, 0, 0, 255);
    SDL_RenderClear(w->renderer_);
    SDL_RenderPresent(w->renderer_);
    return w;
}

// Destroys in reverse order of creation, since the texture belongs to the renderer and the
// renderer to the window.
DesktopWindow::~DesktopWindow() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

// Uses the window's current size and a ratio for each axis. The half pixel aims at the pixel's
// centre, and the subtraction flips y. With a 1080x1920 screen in a 540x960 window, (0, 0) becomes
// (1, 1919) and (539, 959) becomes (1079, 1).
engine::Vec2 DesktopWindow::ScreenPoint(int x, int y) const {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    const float sx = float(screenWidth_) / std::max(1, w), sy = float(screenHeight_) / std::max(1, h);
    return {(x + 0.5f) * sx, screenHeight_ - (y + 0.5f) * sy};
}

engine::Rect DesktopWindow::Placement() const {
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    return {float(x), float(y), float(w), float(h)};
}

// Drains the whole queue even after a close event, so input behind it is still passed on. Nothing
// here resets closed_, so the result stays false from then on.
bool DesktopWindow::Poll(engine::InputSystem& input) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: closed_ = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                // pressed_ keeps downs and ups paired: a second down without an up is dropped, as
                // are moves and ups with no press before them.
                if (e.button.button == SDL_BUTTON_LEFT && !pressed_) {
                    pressed_ = true;
                    input.QueuePointerDown(ScreenPoint(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (pressed_) input.QueuePointerMove(ScreenPoint(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && pressed_) {
                    pressed_ = false;
                    input.QueuePointerUp(ScreenPoint(e.button.x, e.button.y));
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // A held key sends more key-downs with a non-zero repeat; skipping them gives the
                // engine one down per hold.
                if (e.key.repeat == 0 && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE)) {
                    if (e.type == SDL_KEYDOWN)
                        input.QueueKeyDown("Escape");
                    else
                        input.QueueKeyUp("Escape");
                }
                break;
            default: break;
        }
    }
    return !closed_;
}

void DesktopWindow::Show(const engine::Renderer& renderer) {
    auto pixels = renderer.Pixels();
    // The update below reads screenHeight_ rows of screenWidth_ pixels, so a frame of another size
    // must not reach it. The window then keeps its last picture.
    if (!pixels.data || pixels.width != screenWidth_ || pixels.height != screenHeight_) return;
    SDL_UpdateTexture(texture_, nullptr, pixels.data, pixels.stride);
    SDL_RenderClear(renderer_);
    // Null rectangles mean the whole texture over the whole window, which is where the scaling
    // happens.
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

}  // namespace qorvote::host
