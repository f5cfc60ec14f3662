#pragma once
// The options of one run, as `qorvote run` and the demo scenario files give them.
//
// Each option is declared once, in RunArgs.cpp, and writes straight into RunOptions; an option
// whose text needs checking (KEY=VALUE, WIDTHxHEIGHT) records a message that Finish returns. A
// new option is one field in RunOptions and one line in AddRunOptions.
#include <CLI/CLI.hpp>

#include <map>
#include <string>
#include <vector>

#include "engine/base/Result.h"
#include "host/lib/BuildCatalog.h"
#include "host/lib/RunOptions.h"
#include "host/lib/Scenario.h"

namespace qorvote::host {

struct RunArgs {
    RunOptions options;
    std::vector<std::string> errors;  // bad option texts, in the order given
    std::map<std::string, CLI::Option*> declared;
};

void AddRunOptions(CLI::App& app, RunArgs& args, const BuildCatalog& catalog);
// The options once parsed, or the first bad text.
engine::Result<RunOptions> FinishRunOptions(const RunArgs& args);
// "WIDTHxHEIGHT" as two whole numbers; false when the text is not that.
bool ParseScreen(const std::string& text, int& width, int& height);
// A scenario's lines read as `run` options.
engine::Result<RunOptions> ScenarioOptions(const Scenario& scenario, const BuildCatalog& catalog);

}  // namespace qorvote::host
