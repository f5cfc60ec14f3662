#pragma once
// The one line a run shows on a terminal while it goes: time, scene, last log line. It is
// rewritten in place (carriage return, clear to end of line), cut to the terminal's width, at most
// ten times a second of real time, and cleared before anything else is printed.
//
//   StatusLine status(std::cout, StatusLine::IsTerminal(stdout));
//   status.Update("1.25s  scene 0 dispatcher  | Loading facepaint..");
//   status.Clear();
#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>

namespace qorvote::host {

class StatusLine {
public:
    StatusLine(std::ostream& out, bool enabled) : out_(out), enabled_(enabled) {}
    ~StatusLine() { Clear(); }

    static bool IsTerminal(std::FILE* stream);

    void Update(const std::string& text, bool force = false);
    void Clear();
    bool enabled() const { return enabled_; }

private:
    std::ostream& out_;
    bool enabled_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point last_{};
};

}  // namespace qorvote::host
