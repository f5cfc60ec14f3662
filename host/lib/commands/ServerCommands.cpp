/*
 * Puts the development server's serve and pack operations on this command line. Each Declare binds
 * the options to the command's own args_, so it must come before Run, which passes them on and
 * returns the callee's result as the exit code.
 */
#include "host/lib/commands/ServerCommands.h"

namespace qorvote::host {

void DevserverCommand::Declare(CLI::App& parent, const BuildCatalog&) {
    app_ = parent.add_subcommand("devserver",
                                 "serve the sample content and the game server on 127.0.0.1 until stopped (Ctrl-C)");
    devserver::AddServeOptions(*app_, args_);
}

int DevserverCommand::Run(const CommandContext& c) { return devserver::Serve(args_, c.out, c.err, "qorvote devserver"); }

void PackCommand::Declare(CLI::App& parent, const BuildCatalog&) {
    app_ = parent.add_subcommand("pack", "pack a folder into a content package and write the folder's manifest");
    devserver::AddPackOptions(*app_, args_);
}

int PackCommand::Run(const CommandContext& c) { return devserver::Pack(args_, c.out, c.err, "qorvote pack"); }

}  // namespace qorvote::host
