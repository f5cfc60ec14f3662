/*
 * Turns settings text plus environment variables into a checked Settings object and holds the one
 * the process uses. FromText does the work in three passes: it reads the lines into a map, lays
 * the environment over it, then checks each entry of a fixed table and stores the value through a
 * member pointer. Problems are gathered along the way and thrown as one SettingsError at the end.
 * Load and FromEnvironment only supply its input. The current object sits behind a mutex, and
 * SetCurrent must run before Current, which throws otherwise.
 */
#include "engine/formats/Settings.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

extern char** environ;

namespace engine {

namespace {

enum class Kind { Host, Address, Key, JavaClass, Code, File, Platform };

// One row per setting. The member pointer lets a single loop fill fields of the same type; a row
// without one needs its own handling in FromText.
struct Entry {
    std::string_view key;
    Kind kind;
    bool optional;
    std::string Settings::*member;  // null for platform
};

const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries{
        {"static_content_host", Kind::Host, false, &Settings::staticContentHost},
        {"regional_content_host", Kind::Host, false, &Settings::regionalContentHost},
        {"game_server", Kind::Host, false, &Settings::gameServer},
        {"season_game_server", Kind::Host, false, &Settings::seasonGameServer},
        {"logo_host", Kind::Host, false, &Settings::logoHost},
        {"season_vote_score_endpoint", Kind::Address, false, &Settings::seasonVoteScoreEndpoint},
        {"data_signing_key", Kind::Key, false, &Settings::dataSigningKey},
        {"vote_signing_key", Kind::Key, false, &Settings::voteSigningKey},
        {"season_vote_signing_key", Kind::Key, false, &Settings::seasonVoteSigningKey},
        {"host_activity_class", Kind::JavaClass, false, &Settings::hostActivityClass},
        {"common_activity_class", Kind::JavaClass, false, &Settings::commonActivityClass},
        {"analytics_class", Kind::JavaClass, false, &Settings::analyticsClass},
        {"analytics_activity_class", Kind::JavaClass, false, &Settings::analyticsActivityClass},
        {"player_class", Kind::JavaClass, false, &Settings::playerClass},
        {"club_code", Kind::Code, true, &Settings::clubCode},
        {"extra_ca_bundle", Kind::File, true, &Settings::extraCaBundle},
        {"platform", Kind::Platform, true, nullptr},
    };
    return entries;
}

// Lines are split at '\n' only, so '\r' has to go here or values from a file with CRLF endings
// would keep it and fail their checks.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Compares ASCII ranges directly, so the result does not depend on the locale and negative chars
// are simply rejected.
bool IsAlnum(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Only a to z change: game_server becomes QV_GAME_SERVER, with underscores and digits kept.
std::string EnvName(std::string_view key) {
    std::string name = "QV_";
    for (char c : key) name.push_back(c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c);
    return name;
}

// Returns the scheme's length, or 0 when the address is not http(s) with a host.
size_t SchemeLength(std::string_view value) {
    size_t n = 0;
    if (value.starts_with("https://")) n = 8;
    else if (value.starts_with("http://")) n = 7;
    else return 0;
    std::string_view rest = value.substr(n);
    size_t hostEnd = rest.find_first_of("/?#");
    std::string_view host = rest.substr(0, hostEnd);
    if (host.empty()) return 0;
    // Colon and square brackets admit ports and IPv6 literals; a user name before the host fails
    // because '@' is not in the set.
    for (char c : host)
        if (!(IsAlnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']')) return 0;
    return n;
}

// Checks one value; returns the problem (never quoting the value) or empty.
std::string Check(const Entry& e, std::string& value) {
    switch (e.kind) {
        case Kind::Host: {
            while (value.size() > 1 && value.back() == '/') value.pop_back();
            size_t n = SchemeLength(value);
            if (n == 0 || value.find_first_of("/?#", n) != std::string::npos)
                return "must be http:// or https:// followed by a host name, with no path";
            return {};
        }
        case Kind::Address:
            if (SchemeLength(value) == 0) return "must be an http:// or https:// address";
            return {};
        case Kind::Key: {
            bool ok = value.size() == 40;
            for (char c : value) ok = ok && IsAlnum(c);
            if (!ok) return "must be 40 letters and digits";
            return {};
        }
        case Kind::JavaClass: {
            bool ok = !value.empty() && value.front() != '.' && value.back() != '.';
            // True at the start and after each dot, until a character follows. It rejects a digit
            // that opens a segment, as in com.1x, and an empty segment: in a..b the second dot
            // still finds it true.
            bool segmentStart = true;
            for (char c : value) {
                if (c == '.') {
                    ok = ok && !segmentStart;
                    segmentStart = true;
                    continue;
                }
                bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '$';
                ok = ok && (letter || (!segmentStart && c >= '0' && c <= '9'));
                segmentStart = false;
            }
            if (!ok) return "must be a Java class name such as com.example.Main";
            return {};
        }
        case Kind::Code: {
            bool ok = !value.empty() && value.size() <= 8;
            for (char c : value) ok = ok && IsAlnum(c);
            if (!ok) return "must be 1 to 8 letters and digits";
            return {};
        }
        case Kind::File: {
            // The error_code overload makes a failed lookup return false instead of throwing, so
            // it is reported with the other problems.
            std::error_code ec;
            if (!std::filesystem::is_regular_file(value, ec)) return "names no readable file";
            return {};
        }
        case Kind::Platform:
            if (value != "android" && value != "desktop") return "must be android or desktop";
            return {};
    }
    return {};
}

// A function-local static is built on first use, so the mutex and the slot exist even when another
// unit's static initializer gets here first.
std::mutex& CurrentMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<const Settings>& CurrentSlot() {
    static std::shared_ptr<const Settings> slot;
    return slot;
}

}  // namespace

Settings Settings::FromText(std::string_view text, const Environment& environment) {
    std::vector<std::string> problems;
    std::map<std::string, std::string, std::less<>> values;

    size_t lineNo = 0;
    size_t pos = 0;
    // The test is <= because pos ends at size + 1: for "a=1" end is 3 and pos becomes 4. Empty
    // text gives one empty line, which is skipped.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineNo;
        if (line.empty() || line.front() == '#') continue;
        // Splits at the first '=', so a value may contain more of them.
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            // The line's text is left out of the message since it could hold a signing key.
            problems.push_back("line " + std::to_string(lineNo) + ": expected key = value");
            continue;
        }
        std::string key(Trim(line.substr(0, eq)));
        bool known = false;
        for (const auto& e : Entries()) known = known || e.key == key;
        if (!known) {
            problems.push_back("line " + std::to_string(lineNo) + ": unknown setting " + key);
            continue;
        }
        // When a key appears twice in the file, the later line wins.
        values[key] = std::string(Trim(line.substr(eq + 1)));
    }
    // Walks the table rather than the environment, so a QV_ variable that matches no key is
    // ignored, while an unknown key in the file is an error.
    for (const auto& e : Entries()) {
        auto it = environment.find(EnvName(e.key));
        if (it != environment.end()) values[std::string(e.key)] = std::string(Trim(it->second));
    }

    Settings s;
    for (const auto& e : Entries()) {
        auto it = values.find(e.key);
        // An empty value counts as missing. An empty environment variable thus cancels the file's
        // value: a required key is then reported, and an optional one keeps the default from the
        // struct.
        if (it == values.end() || it->second.empty()) {
            if (!e.optional) problems.push_back("setting " + std::string(e.key) + " is missing");
            continue;
        }
        // Check may shorten its argument, so it gets a copy, and that copy is what is stored.
        std::string value = it->second;
        std::string problem = Check(e, value);
        if (!problem.empty()) {
            problems.push_back("setting " + std::string(e.key) + " " + problem);
            continue;
        }
        // Only the platform row has a null member. Check has already limited its value to two
        // words, so anything but android here means desktop.
        if (e.member) s.*(e.member) = value;
        else s.isAndroid = value == "android";
    }
    if (!problems.empty()) {
        std::string message = "bad settings: ";
        for (size_t i = 0; i < problems.size(); ++i) message += (i ? "; " : "") + problems[i];
        throw SettingsError(message);
    }
    return s;
}

Settings::Environment Settings::ProcessEnvironment() {
    Environment env;
    // environ itself can be null, for example after clearenv, hence the first test.
    for (char** e = environ; e && *e; ++e) {
        std::string_view entry(*e);
        if (!entry.starts_with("QV_")) continue;
        size_t eq = entry.find('=');
        if (eq == std::string_view::npos) continue;
        env.emplace(std::string(entry.substr(0, eq)), std::string(entry.substr(eq + 1)));
    }
    return env;
}

Settings Settings::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SettingsError("bad settings: cannot read the settings file " + path);
    std::ostringstream text;
    // Inserting an empty file's buffer sets failbit on text, but str() still returns an empty
    // string, so the environment alone can supply the settings.
    text << in.rdbuf();
    return FromText(text.str(), ProcessEnvironment());
}

Settings Settings::FromEnvironment() { return FromText({}, ProcessEnvironment()); }

// The lock covers only the reading of the slot. The returned reference stays valid after it
// because SetCurrent keeps replaced objects.
const Settings& Settings::Current() {
    std::lock_guard lock(CurrentMutex());
    if (!CurrentSlot()) throw SettingsError("no settings loaded");
    return *CurrentSlot();
}

void Settings::SetCurrent(Settings settings) {
    std::lock_guard lock(CurrentMutex());
    // Earlier copies stay alive: callers may still hold references from Current().
    static std::vector<std::shared_ptr<const Settings>> retired;
    // Must come before the assignment below, which would otherwise drop the slot's reference and
    // destroy the old object. The list is never trimmed, so each replacement costs one Settings
    // for the life of the process.
    if (CurrentSlot()) retired.push_back(CurrentSlot());
    CurrentSlot() = std::make_shared<const Settings>(std::move(settings));
}

bool Settings::HasCurrent() {
    std::lock_guard lock(CurrentMutex());
    return CurrentSlot() != nullptr;
}

}  // namespace engine
