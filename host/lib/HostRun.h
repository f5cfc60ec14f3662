#pragma once
// One run of the module, as the host app would start it on a phone.
//
// Order: settings (file, then environment); the output folder; the data folder (kept, or
// <out>/data emptied); the embedded development server on a free loopback port (its CA trusted
// through the settings) unless an external server is given, and every host address of the
// settings pointed at it; the device services in the data folder; the host classes on the host
// bridge; the permissions; the host's keys in the preferences store; the engine with the chosen
// build's scenes, opened on scene 0. Then frames until the time is up or the module leaves (it
// closes itself, quits the engine application or moves to the background), with the input script
// played and the screenshots taken on the way. The module's log goes to <out>/module.log and the
// summary to <out>/summary.txt.
//
// Contract: Execute never throws; a failure before the first frame (bad settings, unknown build,
// server that does not start, unreadable script) comes back as an error and nothing runs. Only
// one run at a time per process (the device services and the settings are process-wide); they
// are reset when Execute returns. Settings values are never written to the log, the summary or
// the output.
//
//   qorvote::host::RunOptions o;
//   o.locale = "en-GB";
//   o.seconds = 3;
//   auto result = qorvote::host::HostRun(o).Execute();
//   std::cout << result.summary.Text();
#include <filesystem>
#include <functional>
#include <string>

#include "host/lib/BuildCatalog.h"
#include "host/lib/RunOptions.h"
#include "host/lib/RunSummary.h"

namespace qorvote::host {

class StatusLine;

struct RunResult {
    bool ok = false;
    std::string error;       // when !ok
    RunSummary summary;
    std::filesystem::path outDir;
};

class HostRun {
public:
    explicit HostRun(RunOptions options, BuildCatalog catalog = BuildCatalog::Standard());
    RunResult Execute(StatusLine* status = nullptr);

private:
    RunOptions options_;
    BuildCatalog catalog_;
};

// The settings file used when none is given: the development settings of this tree.
std::filesystem::path DefaultSettingsFile();
// The sample content served when none is given: this build's generated content tree.
std::filesystem::path DefaultContentDir();

// "camera" and "storage" as Android permission names; other names unchanged.
std::string PermissionName(const std::string& name);
// "scene_id" of a feature name; nullopt for "none"; throws std::invalid_argument for an unknown one.
std::optional<int> FeatureSceneId(const std::string& feature);
// The address with its scheme and host replaced by `origin` ("https://127.0.0.1:4431"), path kept.
std::string WithOrigin(const std::string& url, const std::string& origin);

}  // namespace qorvote::host
