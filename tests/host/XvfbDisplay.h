#pragma once
// A virtual X display for the window tests: Xvfb started on a free display number (it reports
// the number itself through -displayfd, so parallel tests never collide), DISPLAY pointed at it
// while the holder lives, and Xvfb stopped with it. XScreen is a client of it that does what a
// person does: looks at the screen and uses the mouse and the keyboard (XTest).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/core/Math.h"
#include "engine/formats/Image.h"

namespace hosttest {

class XvfbDisplay {
public:
    XvfbDisplay() {
#if defined(__SANITIZE_ADDRESS__)
        // SDL loads Mesa's GL driver for a window and unloads it at its quit; what the driver keeps
        // in its own statics then looks leaked. Allocations on this thread while a display is up
        // are not leak-checked.
        __lsan_disable();
#endif
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            int null = open("/dev/null", O_WRONLY);
            if (null >= 0) dup2(null, STDERR_FILENO), dup2(null, STDOUT_FILENO);
            std::string fd = std::to_string(fds[1]);
            // -noreset: by default Xvfb starts over when its last client leaves, and refuses
            // connections meanwhile (SDL's probe of the display is such a client).
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x1024x24", "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Xvfb writes the number once it accepts clients, then a line break in a second write:
        // the pipe stays open until that has come, since Xvfb dies when it cannot write it.
        std::string line;
        pollfd p{fds[0], POLLIN, 0};
        char buf[16];
        ssize_t n = 0;
        while (pid_ > 0 && line.find('\n') == std::string::npos && line.size() < 16 && poll(&p, 1, 10000) == 1 &&
               (n = read(fds[0], buf, sizeof buf)) > 0)
            line.append(buf, size_t(n));
        if (line.find('\n') != std::string::npos && line.front() != '\n') {
            display_ = ":" + line.substr(0, line.find('\n'));
            if (const char* old = std::getenv("DISPLAY")) previous_ = old;
            setenv("DISPLAY", display_.c_str(), 1);
        }
        close(fds[0]);
    }
    ~XvfbDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (previous_.empty())
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", previous_.c_str(), 1);
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool ready() const { return !display_.empty(); }
    const std::string& name() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_, previous_;
};

class XScreen {
public:
    explicit XScreen(const std::string& display);
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    bool connected() const { return display_ != nullptr; }
    // What the screen shows in a rectangle (display pixels, top-left origin), RGBA.
    engine::image::Image Grab(engine::Rect area);
    // The pointer to a display pixel; the left button down or up where it is; a press and release
    // of Escape.
    void MoveTo(int x, int y);
    void Button(bool down);
    void PressEscape();
    void Sync();

private:
    void* display_ = nullptr;
};

}  // namespace hosttest
