/*
 * Turns the figures collected during a run into plain report text. Text writes the sections in a
 * fixed order into one string stream, and calls FrameLine for each scene's timing. List sections
 * give their count first and then a line per entry; several sections appear only if they have
 * content or their flag is set. Both methods are const and just read the fields, so whoever fills
 * the struct has to do so before asking for the text.
 */
#include "host/lib/RunSummary.h"

#include <cstdio>
#include <sstream>

namespace qorvote::host {

namespace {
// Two fixed decimals, so 3 prints as "3.00s" and 0.126 as "0.13s".
std::string Seconds(double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2fs", t);
    return buf;
}
// Milliseconds to two decimals, or three below one (an unchanged frame takes a tenth of one).
std::string Ms(double ms) {
    char buf[32];
    // The unrounded value decides, so 0.1234 prints as "0.123 ms", 16.671 as "16.67 ms", and
    // 0.9996 as "1.000 ms".
    if (ms < 1)
        std::snprintf(buf, sizeof buf, "%.3f ms", ms);
    else
        std::snprintf(buf, sizeof buf, "%.2f ms", ms);
    return buf;
}
}  // namespace

std::string RunSummary::FrameLine(const SceneFrames& f) const {
    const auto& t = f.steps;
    // snprintf stops at the buffer's size, so a very long scene name costs the end of the line and
    // does not overrun.
    char buf[320];
    // A scene with no clock time reports 0 fps instead of dividing by zero.
    const double fps = f.clockSeconds > 0 ? double(t.frames) / f.clockSeconds : 0;
    // On the virtual clock the frame rate is fixed; what the steps alone would allow says more.
    char rate[96];
    // For example, 600 frames over 10 virtual seconds whose steps took 1.5 s in total print "60.0
    // fps of virtual time (steps alone 400 fps)".
    if (realTime)
        std::snprintf(rate, sizeof rate, "%.1f fps", fps);
    else
        std::snprintf(rate, sizeof rate, "%.1f fps of virtual time (steps alone %.0f fps)", fps,
                      t.totalSeconds > 0 ? double(t.frames) / t.totalSeconds : 0.0);
    // The strings made by Ms are temporaries, but they live until the end of this full statement,
    // so their c_str() pointers hold throughout the call.
    std::snprintf(buf, sizeof buf,
                  "%d %s: %lld frames, %s, step median %s, p99 %s, max %s, "
                  "over 16.67 ms: %lld, over 33 ms: %lld",
                  f.buildIndex, f.name.empty() ? "(no scene)" : f.name.c_str(), t.frames, rate, Ms(t.medianMs).c_str(),
                  Ms(t.p99Ms).c_str(), Ms(t.maxMs).c_str(), t.over60Hz, t.over30Hz);
    return buf;
}

std::string RunSummary::Text() const {
    std::ostringstream s;
    s << "summary\n";
    s << "  build: " << build << "\n";
    s << "  ran: " << Seconds(seconds) << " of " << (realTime ? "real" : "virtual") << " time, "
      << frames << " frames\n";
    s << "  ended: " << ending << "\n";
    s << "  data folder: " << dataDir.string() << (dataKept ? " (kept)" : " (fresh)") << "\n";
    s << "  server: " << server << "\n";

    s << "scenes opened: " << scenes.size() << "\n";
    for (const auto& sc : scenes)
        s << "  " << Seconds(sc.time) << "  " << sc.buildIndex << " " << sc.name << "\n";

    s << "frames by scene (each step on the wall clock):\n";
    for (const auto& f : frameTimes) s << "  " << FrameLine(f) << "\n";
    if (drawnOnDemand)
        s << "  (frames drawn only when a screenshot or the module read them; --draw-every-frame draws each)\n";
    // With all three counters at zero, as when nothing was drawn, the line is left out.
    if (drawnWhole + drawnInPart + drawnUnchanged > 0)
        s << "  drawn: " << drawnWhole << " whole, " << drawnInPart << " only where they changed, " << drawnUnchanged
          << " unchanged\n";

    s << "host calls: " << hostCalls.size() << "\n";
    for (const auto& c : hostCalls)
        s << "  " << Seconds(c.time) << "  " << c.role << "." << c.member << "(" << c.args << ")"
          << (c.ok ? "" : "  FAILED") << "\n";
    // Analytics: each page view's start and end, and each custom event, in order. An end names
    // the page it ends: the module ends the current page before it starts another.
    s << "analytics intents started: " << intents.size() << "\n";
    // Remembers the first argument of the latest start, because the end line prints this name and
    // not its own arguments. It is cleared at each end, so an end with no start before it prints
    // empty quotes.
    std::string currentPage;
    for (const auto& i : intents) {
        s << "  " << Seconds(i.time) << "  ";
        // The space goes before every argument but the first: a and b print as "a" "b". It
        // captures the stream by reference, so it writes in place.
        auto quoted = [&s](const std::vector<std::string>& args) {
            for (size_t k = 0; k < args.size(); ++k) s << (k ? " " : "") << "\"" << args[k] << "\"";
        };
        if (i.action == "StartPageView") {
            s << "page start ";
            quoted(i.args);
            currentPage = i.args.empty() ? "" : i.args[0];
        } else if (i.action == "EndPageView") {
            s << "page end   \"" << currentPage << "\"";
            currentPage.clear();
        } else if (i.action == "TrackCustomWithResource") {
            s << "event      ";
            quoted(i.args);
        } else {
            // An action not handled above still appears, under its raw name, so no intent is
            // dropped from the list.
            s << i.action << " ";
            quoted(i.args);
        }
        s << "\n";
    }

    s << "saved to the gallery: " << gallery.size() << "\n";
    for (const auto& f : gallery) s << "  " << f.string() << "\n";
    s << "shared: " << shared.size() << "\n";
    for (const auto& [f, message] : shared) s << "  " << f.string() << "  \"" << message << "\"\n";
    if (!browserOpened.empty()) {
        s << "opened in the browser: " << browserOpened.size() << "\n";
        for (const auto& u : browserOpened) s << "  " << u << "\n";
    }

    // An external server's counts are unknown here; printing zeros would read as if no vote had
    // arrived.
    if (serverKnown) {
        int total = 0;
        // Adds up the counts, since the map's size is only the number of different paths: 3 for
        // one path and 2 for another make 5 requests, not 2.
        for (const auto& [path, n] : requests) total += n;
        s << "server requests: " << total << "\n";
        for (const auto& [path, n] : requests) s << "  " << n << "  " << path << "\n";
        s << "votes received: " << votes.size() << "\n";
        for (const auto& v : votes) s << "  " << v << "\n";
        s << "consents received: " << consents.size() << "\n";
        for (const auto& c : consents) s << "  " << c << "\n";
    } else {
        s << "server requests, votes, consents: not known (external server)\n";
    }

    if (!scriptEvents.empty()) {
        s << "script: " << scriptEvents.size() << " events\n";
        for (const auto& e : scriptEvents) s << "  " << e << "\n";
    }
    if (layoutChecked) {
        // The parentheses are needed because << binds more tightly than the conditional operator.
        s << "layout check: " << (layoutFindings.empty() ? "no finding" : std::to_string(layoutFindings.size()) + " findings") << "\n";
        for (const auto& f : layoutFindings) s << "  " << f << "\n";
    } else {
        s << "screenshots: " << screenshots.size() << "\n";
        for (const auto& p : screenshots) s << "  " << p.string() << "\n";
    }
    s << "log: " << logFile.string() << " (" << logLines << " lines, " << logWarnings
      << " warnings, " << logErrors << " errors)\n";
    if (!lastLogLine.empty()) s << "  last: " << lastLogLine << "\n";
    return s.str();
}

}  // namespace qorvote::host
