#pragma once
// One subcommand of `qorvote`: it declares its options on its own CLI11 subcommand and runs
// when that subcommand was chosen. A new subcommand is a new Command and one line in Cli.cpp.
//
//   class HelloCommand : public Command {
//   public:
//       void Declare(CLI::App& parent) override { app_ = parent.add_subcommand("hello", "say hello"); }
//       int Run(const CommandContext& c) override { c.out << "hello\n"; return 0; }
//   };
#include <CLI/CLI.hpp>

#include <ostream>

#include "devserver/cli/ServerCommands.h"
#include "host/lib/BuildCatalog.h"

namespace qorvote::host {

struct CommandContext {
    std::ostream& out;
    std::ostream& err;
    bool terminal;                  // `out` is a terminal: the one-line status may show
    const BuildCatalog& catalog;
};

// Exit code of a command that could not do its work (bad values, failed run): the same as the
// development server's program.
inline constexpr int kExitFailure = devserver::kExitFailure;

class Command {
public:
    virtual ~Command() = default;
    // Adds this command's subcommand, with its options, to `parent`.
    virtual void Declare(CLI::App& parent, const BuildCatalog& catalog) = 0;
    // Runs the command after a successful parse; never throws.
    virtual int Run(const CommandContext& context) = 0;
    // Whether the parse chose this command.
    bool Chosen() const { return app_ && app_->parsed(); }

protected:
    CLI::App* app_ = nullptr;
};

}  // namespace qorvote::host
