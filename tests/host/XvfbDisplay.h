#pragma once
// A virtual X display for the window tests: Xvfb started on a free display number (one that no
// other server holds: Xvfb's own lock decides, so parallel tests never share one), DISPLAY pointed
// at it while the holder lives, and Xvfb stopped with it. XScreen is a client of it that does what a
// person does: looks at the screen and uses the mouse and the keyboard (XTest).
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/formats/Image.h"

namespace hosttest {

// Whether an X client can open the display (XScreen.cpp, which holds the X headers).
bool XDisplayAnswers(const std::string& display);

class XvfbDisplay {
public:
    XvfbDisplay() {
        // A number of our own (Xvfb's -displayfd hands out one number twice when several start at
        // once); a server whose number is taken stops at once, and the next number is tried.
        const int first = 100 + int(getpid() % 800);
        for (int n = first; n < first + 20 && display_.empty(); ++n) {
            if (Start(n) && Answers(n)) display_ = ":" + std::to_string(n);
            else Stop();
        }
        if (display_.empty()) return;
        if (const char* old = std::getenv("DISPLAY")) previous_ = old;
        setenv("DISPLAY", display_.c_str(), 1);
    }
    ~XvfbDisplay() {
        Stop();
        if (display_.empty()) return;
        if (previous_.empty())
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", previous_.c_str(), 1);
    }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool ready() const { return !display_.empty(); }
    const std::string& name() const { return display_; }

private:
    bool Start(int number) {
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);  // gone with the test process, even after a crash
            int null = open("/dev/null", O_WRONLY);
            if (null >= 0) dup2(null, STDERR_FILENO), dup2(null, STDOUT_FILENO);
            std::string name = ":" + std::to_string(number);
            execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1024x1024x24", "-nolisten", "tcp", "-noreset",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid_ > 0;
    }
    // Whether our server (still running a moment after) takes X clients within a few seconds.
    bool Answers(int number) {
        for (int i = 0; i < 250; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) != 0) return false;
            if (XDisplayAnswers(":" + std::to_string(number))) {
                usleep(100000);
                return waitpid(pid_, nullptr, WNOHANG) == 0;
            }
            usleep(20000);
        }
        return false;
    }
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

    pid_t pid_ = -1;
    std::string display_, previous_;
};

// The display of this test process: started on first use, it stays until the process ends, as
// SDL's video, once started, stays connected to it.
inline XvfbDisplay& SharedXvfb() {
    static XvfbDisplay display;
    return display;
}

class XScreen {
public:
    explicit XScreen(const std::string& display);
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    bool connected() const { return display_ != nullptr; }
    // What the screen shows in a rectangle (display pixels, top-left origin), RGBA.
    engine::image::Image Grab(engine::Rect area);
    // A left click at a display pixel; a press and release of Escape.
    void Click(int x, int y);
    void PressEscape();
    void Sync();

private:
    void* display_ = nullptr;
};

}  // namespace hosttest
