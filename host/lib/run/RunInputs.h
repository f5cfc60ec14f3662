#pragma once
// The first step of a run: everything read and checked before anything starts, so that a bad
// value runs nothing (the options' ranges, the build, the settings, the input script, the camera
// description, the server faults, the team's club code).
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devserver/server/FaultTable.h"
#include "engine/base/Result.h"
#include "module/common/Settings.h"
#include "engine/input/InputScript.h"
#include "host/lib/BuildCatalog.h"
#include "host/lib/RunOptions.h"

namespace qorvote::host {

struct RunInputs {
    const Build* build = nullptr;
    qorvote::Settings settings;
    std::optional<engine::InputScript> script;
    std::optional<std::filesystem::path> cameraFile;
    std::vector<std::pair<std::string, devserver::Fault>> faults;
    std::filesystem::path contentDir;
    std::filesystem::path gamesFile;  // empty: the content's
    std::optional<std::string> club;  // club code of --club or --team
};

engine::Result<RunInputs> ReadRunInputs(const RunOptions& o, const BuildCatalog& catalog);

// The settings file used when none is given: the development settings of this tree.
std::filesystem::path DefaultSettingsFile();
// The sample content served when none is given: this build's generated content tree.
std::filesystem::path DefaultContentDir();

}  // namespace qorvote::host
