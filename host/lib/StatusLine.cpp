/*
 * Redraws one terminal line in place and wipes it again. Update and Clear share `shown_`: after a
 * Clear the next Update is drawn at once, while otherwise an unforced one within 100 ms is
 * dropped.
 */
#include "host/lib/StatusLine.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace qorvote::host {

bool StatusLine::IsTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

namespace {
size_t TerminalWidth() {
    winsize w{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &w) == 0 && w.ws_col > 0) return w.ws_col;
    return 80;
}

// Cuts to `width` columns, counting UTF-8 sequences as one column each.
std::string Cut(const std::string& text, size_t width) {
    std::string out;
    size_t columns = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
        // Bytes of the form 10xxxxxx continue a character. Stopping only at a byte that starts one
        // keeps a multi-byte character whole.
        if ((c & 0xC0) != 0x80) {
            if (columns == width) break;
            ++columns;
        }
        out += static_cast<char>(c);
    }
    return out;
}
}  // namespace

void StatusLine::Update(const std::string& text, bool force) {
    if (!enabled_) return;
    auto now = std::chrono::steady_clock::now();
    if (!force && shown_ && now - last_ < std::chrono::milliseconds(100)) return;
    last_ = now;
    // One column stays free so that a full line does not make the terminal wrap, since the
    // carriage return could not reach back to the row above.
    out_ << "\r\033[K" << Cut(text, TerminalWidth() - 1) << std::flush;
    shown_ = true;
}

void StatusLine::Clear() {
    if (!enabled_ || !shown_) return;
    out_ << "\r\033[K" << std::flush;
    shown_ = false;
}

}  // namespace qorvote::host
