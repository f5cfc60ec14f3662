#pragma once
// One run of the module, as the host app would start it on a phone.
//
// Steps, each in its own unit of host/lib/run: the inputs read and checked (RunInputs: options,
// build, settings, script, camera, faults, club); the output folder and the data folder (kept, or
// <out>/data emptied); the server (RunServer: the embedded development server on a free loopback
// port, or an external one, with every host address of the settings pointed at it); the log
// (RunLog) and the device services in the data folder; the host classes on the host bridge, the
// host's keys and the permissions (HostKeys); the engine with the chosen build's scenes, opened on
// scene 0. Then frames until the time is up or the module leaves (it closes itself, quits the
// engine application or moves to the background), with the input script played and the
// screenshots taken on the way; then the summary (<out>/summary.txt) from what the run saw.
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
//   if (result.ok()) std::cout << result->summary.Text();
#include <filesystem>

#include "engine/base/Result.h"
#include "host/lib/BuildCatalog.h"
#include "host/lib/RunOptions.h"
#include "host/lib/RunSummary.h"

namespace qorvote::host {

class StatusLine;

struct RunReport {
    RunSummary summary;
    std::filesystem::path outDir;
};
using RunResult = engine::Result<RunReport>;

class HostRun {
public:
    explicit HostRun(RunOptions options, BuildCatalog catalog = BuildCatalog::Standard());
    RunResult Execute(StatusLine* status = nullptr);

private:
    RunOptions options_;
    BuildCatalog catalog_;
};

}  // namespace qorvote::host
