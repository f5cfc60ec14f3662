/*
 * Turns one fault text into a path and the fault to serve there. The text is split at its last
 * '=', the part after that at its first ':', and each kind then checks its own argument. A bad
 * text comes back as an error that quotes it.
 */
#include "host/lib/run/FaultOption.h"

#include <charconv>

namespace qorvote::host {

engine::Result<std::pair<std::string, devserver::Fault>> ParseFault(const std::string& text) {
    auto bad = [&](const std::string& why) { return engine::Fail("bad --fault \"" + text + "\": " + why); };
    // Splitting at the last '=' lets the path hold one: "/a?x=1=drop" gives the path "/a?x=1" and
    // the kind "drop".
    auto eq = text.rfind('=');
    if (eq == std::string::npos || eq == 0 || text[0] != '/')
        return bad("expected /PATH=KIND (drop, status:CODE, delay:MS, truncate, trickle[:BYTES_PER_SECOND])");
    std::string path = text.substr(0, eq), kind = text.substr(eq + 1), arg;
    if (auto colon = kind.find(':'); colon != std::string::npos) {
        arg = kind.substr(colon + 1);
        kind = kind.substr(0, colon);
    }
    auto number = [&]() -> std::optional<int> {
        int n = 0;
        auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), n);
        // from_chars stops at the first character it cannot use, so end must reach the end of the
        // text: "15ms" is refused, as is a number too large for int.
        if (arg.empty() || ec != std::errc() || end != arg.data() + arg.size() || n < 0) return std::nullopt;
        return n;
    };
    devserver::Fault f;
    if (kind == "drop" && arg.empty()) {
        f.kind = devserver::Fault::Kind::Drop;
    } else if (kind == "truncate" && arg.empty()) {
        f.kind = devserver::Fault::Kind::Truncate;
    } else if (kind == "trickle") {
        // "trickle" and "trickle:" both mean 2 bytes a second.
        auto n = arg.empty() ? std::optional<int>(2) : number();
        if (!n || *n < 1) return bad("\"" + arg + "\" is not a rate of 1 byte a second or more");
        f.kind = devserver::Fault::Kind::Trickle;
        f.bytesPerSecond = *n;
    } else if (kind == "status" || kind == "delay") {
        auto n = number();
        if (!n) return bad("\"" + arg + "\" is not a number");
        if (kind == "status") {
            if (*n < 100 || *n > 599) return bad("status out of range");
            f.kind = devserver::Fault::Kind::Status;
            f.status = *n;
        } else {
            f.kind = devserver::Fault::Kind::Delay;
            f.delay = std::chrono::milliseconds(*n);
        }
    } else {
        return bad("unknown kind \"" + kind + "\" (drop, status:CODE, delay:MS, truncate, trickle[:BYTES_PER_SECOND])");
    }
    return std::pair{path, f};
}

}  // namespace qorvote::host
