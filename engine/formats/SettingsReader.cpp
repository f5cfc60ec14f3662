/*
 * Reads settings text against a table of keys given by the caller and returns the checked values
 * as a map of strings. ReadSettings fills a raw map from the lines, overrides it from the
 * environment, then copies into a second map just the values that pass the check for their kind.
 * Bad input does not throw: its problems are collected and returned as one failed Result.
 * ReadSettingsFile joins the file's text and the process environment and hands both on. There is
 * no shared state, so each call stands alone.
 */
#include "engine/formats/SettingsReader.h"

#include <filesystem>
#include <vector>

#include "engine/base/Files.h"

extern char** environ;

namespace engine {

namespace {

// Drops '\r' as well, since the line split leaves it at the end of each line in a CRLF file.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool IsAlnum(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The result must match the full names ProcessSettingsEnvironment stores, prefix included:
// club_code is looked up as QV_CLUB_CODE.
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
    for (char c : host)
        if (!(IsAlnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']')) return 0;
    return n;
}

// Checks one value; returns the problem (never quoting the value) or empty.
std::string Check(SettingKind kind, std::string& value) {
    switch (kind) {
        case SettingKind::Host: {
            while (value.size() > 1 && value.back() == '/') value.pop_back();
            size_t n = SchemeLength(value);
            if (n == 0 || value.find_first_of("/?#", n) != std::string::npos)
                return "must be http:// or https:// followed by a host name, with no path";
            return {};
        }
        case SettingKind::Address:
            if (SchemeLength(value) == 0) return "must be an http:// or https:// address";
            return {};
        case SettingKind::Key: {
            bool ok = value.size() == 40;
            for (char c : value) ok = ok && IsAlnum(c);
            if (!ok) return "must be 40 letters and digits";
            return {};
        }
        case SettingKind::JavaClass: {
            bool ok = !value.empty() && value.front() != '.' && value.back() != '.';
            // Marks that the next character opens a segment. There a letter, '_' or '$' is allowed
            // but a digit is not, and a second dot means an empty segment.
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
        case SettingKind::Code: {
            bool ok = !value.empty() && value.size() <= 8;
            for (char c : value) ok = ok && IsAlnum(c);
            if (!ok) return "must be 1 to 8 letters and digits";
            return {};
        }
        case SettingKind::File: {
            std::error_code ec;
            // With ec passed in, a path that cannot be examined counts as no file instead of
            // raising an exception.
            if (!std::filesystem::is_regular_file(value, ec)) return "names no readable file";
            return {};
        }
        case SettingKind::Platform:
            if (value != "android" && value != "desktop") return "must be android or desktop";
            return {};
    }
    return {};
}

}  // namespace

// Every problem is gathered before failing, so one run shows them all. The keys are only viewed
// through the span, and the result holds its own copies of names and values.
Result<SettingValues> ReadSettings(std::string_view text, const SettingsEnvironment& environment,
                                   std::span<const SettingKey> keys) {
    std::vector<std::string> problems;
    SettingValues values;

    size_t lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = Trim(text.substr(pos, end - pos));
        // Moves past the newline, or to size + 1 after the last line, which ends the loop.
        pos = end + 1;
        ++lineNo;
        if (line.empty() || line.front() == '#') continue;
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            problems.push_back("line " + std::to_string(lineNo) + ": expected key = value");
            continue;
        }
        std::string key(Trim(line.substr(0, eq)));
        bool known = false;
        // A linear search for each line, which suits a short table.
        for (const auto& k : keys) known = known || k.name == key;
        if (!known) {
            problems.push_back("line " + std::to_string(lineNo) + ": unknown setting " + key);
            continue;
        }
        // Assignment, not emplace, so the last of several lines with the same key counts.
        values[key] = std::string(Trim(line.substr(eq + 1)));
    }
    for (const auto& k : keys) {
        // Variables are looked up by table key, so other QV_ names in the environment cause no
        // error.
        auto it = environment.find(EnvName(k.name));
        if (it != environment.end()) values[std::string(k.name)] = std::string(Trim(it->second));
    }

    SettingValues checked;
    for (const auto& k : keys) {
        auto it = values.find(k.name);
        // A variable set to nothing replaces the file's value and lands here, which is how an
        // optional setting can be switched off from outside.
        if (it == values.end() || it->second.empty()) {
            if (!k.optional) problems.push_back("setting " + std::string(k.name) + " is missing");
            continue;
        }
        std::string value = it->second;
        std::string problem = Check(k.kind, value);
        if (!problem.empty()) {
            problems.push_back("setting " + std::string(k.name) + " " + problem);
            continue;
        }
        // Platform stays a plain string here, and no defaults are filled in: the caller must
        // expect optional keys to be absent.
        checked.emplace(std::string(k.name), std::move(value));
    }
    if (!problems.empty()) {
        std::string message = "bad settings: ";
        // The separator goes before each problem but the first, so none trails at the end.
        for (size_t i = 0; i < problems.size(); ++i) message += (i ? "; " : "") + problems[i];
        return Fail(message);
    }
    return checked;
}

SettingsEnvironment ProcessSettingsEnvironment() {
    SettingsEnvironment env;
    for (char** e = environ; e && *e; ++e) {
        std::string_view entry(*e);
        if (!entry.starts_with("QV_")) continue;
        // Splits at the first '=', so QV_A=b=c gives the value b=c.
        size_t eq = entry.find('=');
        if (eq == std::string_view::npos) continue;
        env.emplace(std::string(entry.substr(0, eq)), std::string(entry.substr(eq + 1)));
    }
    return env;
}

Result<SettingValues> ReadSettingsFile(const std::string& path, std::span<const SettingKey> keys) {
    auto text = ReadTextFile(path);
    // An unreadable file fails at once, even if the environment could supply every key.
    if (!text.ok()) return Fail("bad settings: cannot read the settings file " + path);
    return ReadSettings(text.value(), ProcessSettingsEnvironment(), keys);
}

}  // namespace engine
