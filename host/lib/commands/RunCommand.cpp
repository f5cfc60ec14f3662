/*
 * Runs the module once from parsed options and turns the outcome into an exit code. Declare binds
 * the options to args_, so it must come before Run, which checks them through FinishRunOptions.
 * RunAndReport takes ready options and a title, so it does not depend on the command object.
 */
#include "host/lib/commands/RunCommand.h"

#include "host/lib/StatusLine.h"
#include "host/lib/run/HostRun.h"

namespace qorvote::host {

void RunCommand::Declare(CLI::App& parent, const BuildCatalog& catalog) {
    app_ = parent.add_subcommand("run",
                                 "run the module once: the host writes its keys, starts scene 0 and watches until "
                                 "the time is up or the module leaves");
    AddRunOptions(*app_, args_, catalog);
}

int RunCommand::Run(const CommandContext& c) {
    auto options = FinishRunOptions(args_);
    if (!options.ok()) {
        c.err << "qorvote run: " << options.error() << "\nRun with --help for more information.\n";
        return kExitFailure;
    }
    return RunAndReport(std::move(options).value(), c, "qorvote run");
}

int RunAndReport(RunOptions o, const CommandContext& c, const std::string& title) {
    StatusLine status(c.out, c.terminal && o.status);
    auto result = HostRun(std::move(o), c.catalog).Execute(&status);
    if (!result.ok()) {
        c.err << title << ": " << result.error() << "\n";
        return kExitFailure;
    }
    c.out << result->summary.Text();
    c.out << "output: " << result->outDir.string() << "\n";
    // A run that finished still fails when the layout check found something.
    return result->summary.layoutFindings.empty() ? 0 : kExitFailure;
}

}  // namespace qorvote::host
