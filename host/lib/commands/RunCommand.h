#pragma once
// `qorvote run`: one run of the module with the options of RunArgs.
#include "host/lib/commands/Command.h"
#include "host/lib/commands/RunArgs.h"

namespace qorvote::host {

class RunCommand : public Command {
public:
    void Declare(CLI::App& parent, const BuildCatalog& catalog) override;
    int Run(const CommandContext& context) override;

private:
    RunArgs args_;
};

// Runs once and prints the summary, or the error prefixed with `title`; the exit code.
int RunAndReport(RunOptions options, const CommandContext& context, const std::string& title);

}  // namespace qorvote::host
