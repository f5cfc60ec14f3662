// Our headers first: Xlib defines macros (Status, None) that would rewrite them.
#include "tests/host/XvfbDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace hosttest {

namespace {
// Reads an X screen back as pixels and sends it fake mouse and keyboard input over one connection,
// held from constructor to destructor. The header stores it as void*, which keeps Xlib's macros
// out of its includers, and D casts it back. Only the destructor tolerates a failed open, so
// connected() must hold before other calls.
Display* D(void* d) { return static_cast<Display*>(d); }
}  // namespace

bool XDisplayAnswers(const std::string& display) {
    Display* d = XOpenDisplay(display.c_str());
    if (d) XCloseDisplay(d);
    return d != nullptr;
}

XScreen::XScreen(const std::string& display) : display_(XOpenDisplay(display.c_str())) {}
XScreen::~XScreen() {
    if (display_) XCloseDisplay(D(display_));
}

// Waits until the server has processed earlier requests, where the input methods only flush
// theirs; False keeps queued events.
void XScreen::Sync() { XSync(D(display_), False); }

engine::image::Image XScreen::Grab(engine::Rect at) {
    engine::image::Image shot;
    XImage* x = XGetImage(D(display_), DefaultRootWindow(D(display_)), int(at.x), int(at.y), unsigned(at.width),
                          unsigned(at.height), AllPlanes, ZPixmap);
    // A failed grab returns the image as default-constructed.
    if (!x) return shot;
    shot.width = x->width;
    shot.height = x->height;
    shot.rgba.resize(size_t(shot.width) * shot.height * 4);
    for (int y = 0; y < shot.height; ++y)
        for (int i = 0; i < shot.width; ++i) {
            unsigned long p = XGetPixel(x, i, y);
            uint8_t* o = &shot.rgba[(size_t(y) * shot.width + i) * 4];
            // Assumes 8-bit channels with red highest: 0x336699 gives 0x33, 0x66, 0x99, and alpha
            // is forced opaque.
            o[0] = uint8_t(p >> 16), o[1] = uint8_t(p >> 8), o[2] = uint8_t(p), o[3] = 255;
        }
    XDestroyImage(x);
    return shot;
}

void XScreen::MoveTo(int x, int y) {
    // Screen -1 means the one the pointer is on.
    XTestFakeMotionEvent(D(display_), -1, x, y, CurrentTime);
    XFlush(D(display_));
}

void XScreen::Button(bool down) {
    XTestFakeButtonEvent(D(display_), 1, down ? True : False, CurrentTime);
    XFlush(D(display_));
}

void XScreen::PressEscape() {
    const KeyCode escape = XKeysymToKeycode(D(display_), XK_Escape);
    XTestFakeKeyEvent(D(display_), escape, True, CurrentTime);
    XTestFakeKeyEvent(D(display_), escape, False, CurrentTime);
    XFlush(D(display_));
}

}  // namespace hosttest
