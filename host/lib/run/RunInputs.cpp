/*
 * Turns a run's options into a filled RunInputs, or into the error of the first check that fails.
 * ReadRunInputs goes through the helpers in order: the ranges come first because they need no
 * settings or script, and the content folder is settled before a team is looked up in it. Script,
 * camera and games paths go through FromBase, while the settings file and the content folder are
 * used as given.
 */
#include "host/lib/run/RunInputs.h"

#include <cctype>

#include "devserver/cli/ServerCommands.h"
#include "devserver/server/DevServer.h"
#include "devserver/server/SampleData.h"
#include "engine/base/Files.h"
#include "engine/device/ScreenSafeArea.h"
#include "engine/formats/Ascii.h"
#include "host/lib/run/FaultOption.h"
#include "host/lib/run/HostKeys.h"

namespace qorvote::host {

namespace fs = std::filesystem;
using engine::Fail;

fs::path DefaultSettingsFile() { return devserver::DefaultSettingsFile(); }
fs::path DefaultContentDir() { return devserver::DefaultContentDir(); }

namespace {

// An empty string counts as blank. The characters are read as unsigned because isspace is
// undefined for negative values.
bool Blank(const std::string& s) {
    for (unsigned char c : s)
        if (!std::isspace(c)) return false;
    return true;
}

engine::Status CheckRanges(const RunOptions& o) {
    // Negated so that NaN, which compares false with everything, is refused too.
    if (!(o.seconds > 0)) return Fail("--seconds must be more than 0");
    if (o.fps < 1 || o.fps > 1000) return Fail("--fps must be between 1 and 1000");
    if (o.screenWidth < 16 || o.screenHeight < 16 || o.screenWidth > 8192 || o.screenHeight > 8192)
        return Fail("--screen must be between 16x16 and 8192x8192");
    for (double t : o.screenshotAt)
        if (t < 0) return Fail("--screenshot-at times must not be negative");
    if (o.screenshotEvery < 0) return Fail("--screenshot-every must not be negative");
    if (o.onRequest != "keep" && o.onRequest != "grant" && o.onRequest != "deny")
        return Fail("--on-request must be grant, deny or keep");
    // The scene id itself is dropped; the lookup only makes a feature without one fail here.
    if (o.feature)
        if (auto id = FeatureSceneId(*o.feature); !id.ok()) return Fail(id.error());
    return engine::Ok();
}

// Returns the catalog's own pointer, not a copy, so the catalog has to outlive its use; on null,
// error holds the message with the known names.
const Build* FindBuild(const BuildCatalog& catalog, const std::string& name, std::string& error) {
    if (const Build* b = catalog.Find(name)) return b;
    std::string names;
    for (const auto& n : catalog.Names()) names += (names.empty() ? "" : ", ") + n;
    error = "unknown build \"" + name + "\" (" + names + ")";
    return nullptr;
}

// Paths of a scenario count from its folder.
fs::path FromBase(const RunOptions& o, const fs::path& p) {
    // Absolute paths, and all paths when scriptBase is empty, stay as they are.
    return p.is_relative() && !o.scriptBase.empty() ? o.scriptBase / p : p;
}

// A position written for one screen, at the same fractions of another's safe area: the layouts
// are anchored to the screen and scaled with it, so a control lands where the fractions say.
void MoveToScreen(engine::InputScript& script, std::pair<int, int> from, const RunOptions& o) {
    const engine::Rect a = engine::device::SafeAreaFor(from.first, from.second);
    const engine::Rect b = engine::device::SafeAreaFor(o.screenWidth, o.screenHeight);
    // An area without size would divide by zero below; equal areas need no move.
    if (a.width <= 0 || a.height <= 0 || a == b) return;
    auto move = [&](engine::Vec2 p) {
        // With a at x 0 and 400 wide, b at x 50 and 800 wide, x = 100 is a quarter across and
        // becomes 50 + 0.25 * 800 = 250. Points outside a are carried over in the same way, not
        // clamped.
        return engine::Vec2{b.x + (p.x - a.x) / a.width * b.width, b.y + (p.y - a.y) / a.height * b.height};
    };
    for (auto& e : script.events) {
        e.from = move(e.from);
        e.to = move(e.to);
    }
}

// A script file wins over inline text. A missing or blank script is a success with an empty
// optional, so callers test both the result and its content.
engine::Result<std::optional<engine::InputScript>> ReadScript(const RunOptions& o) {
    std::string text = o.scriptText;
    fs::path name = "inline script";
    if (o.scriptFile) {
        fs::path file = FromBase(o, *o.scriptFile);
        auto read = engine::ReadTextFile(file);
        if (!read.ok()) return Fail("cannot read the script " + file.string());
        text = std::move(read).value();
        name = file;
    }
    if (Blank(text)) return std::optional<engine::InputScript>();
    auto script = engine::InputScript::Parse(text);
    if (!script.ok()) return Fail("script " + name.string() + ": " + script.error());
    if (o.scriptScreen) MoveToScreen(script.value(), *o.scriptScreen, o);
    return std::optional<engine::InputScript>(std::move(script).value());
}

// Matches the club's name or code without regard to ASCII case; the first match wins and its code
// is returned as the data spells it.
engine::Result<std::string> ClubCodeOfTeam(const fs::path& contentDir, const std::string& team) {
    auto data = devserver::SampleData::Load(contentDir / "data");
    if (!data.ok()) return Fail("--team needs the sample clubs: " + data.error());
    for (const auto& c : data->clubs.clubs)
        if (engine::AsciiLower(c.name) == engine::AsciiLower(team) || engine::AsciiLower(c.code) == engine::AsciiLower(team)) return c.code;
    std::string known;
    for (const auto& c : data->clubs.clubs) known += (known.empty() ? "" : ", ") + c.name;
    return Fail("unknown team \"" + team + "\" (" + known + ")");
}

}  // namespace

engine::Result<RunInputs> ReadRunInputs(const RunOptions& o, const BuildCatalog& catalog) {
    if (auto ranges = CheckRanges(o); !ranges.ok()) return Fail(ranges.error());
    RunInputs in;
    std::string error;
    in.build = FindBuild(catalog, o.build, error);
    if (!in.build) return Fail(error);

    // Settings are never shown, so an error names the setting only (the reader's messages do).
    auto settings = qorvote::Settings::Load(o.settingsFile.value_or(DefaultSettingsFile()).string());
    if (!settings.ok()) return Fail("settings: " + settings.error());
    in.settings = std::move(settings).value();

    auto script = ReadScript(o);
    if (!script.ok()) return Fail(script.error());
    in.script = std::move(script).value();

    if (o.cameraFile) {
        const std::string name = o.cameraFile->string();
        // Only the exact word or the "webcam:" prefix skips the base folder and the existence
        // check; a name such as webcam.txt still goes through both.
        const bool webcam = name == "webcam" || name.rfind("webcam:", 0) == 0;
        in.cameraFile = webcam ? *o.cameraFile : FromBase(o, *o.cameraFile);
        if (!webcam && !fs::is_regular_file(*in.cameraFile))
            return Fail("cannot read the camera " + in.cameraFile->string());
    }

    for (const auto& text : o.faults) {
        auto fault = ParseFault(text);
        if (!fault.ok()) return Fail(fault.error());
        in.faults.push_back(std::move(fault).value());
    }

    in.contentDir = o.contentDir.value_or(DefaultContentDir());
    if (o.gamesFile) {
        in.gamesFile = FromBase(o, *o.gamesFile);
        if (!fs::is_regular_file(in.gamesFile)) return Fail("--games: no file " + in.gamesFile.string());
    }
    in.club = o.club;
    // Comes after --club, so --team wins when both are given.
    if (o.team) {
        auto code = ClubCodeOfTeam(in.contentDir, *o.team);
        if (!code.ok()) return Fail(code.error());
        in.club = code.value();
    }
    return in;
}

}  // namespace qorvote::host
