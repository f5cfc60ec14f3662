#pragma once
// `qorvote devserver` and `qorvote pack`: the development server's own commands, with the same
// options, defaults and exit codes as the `qorvote-devserver` program.
#include "devserver/cli/ServerCommands.h"
#include "host/lib/commands/Command.h"

namespace qorvote::host {

class DevserverCommand : public Command {
public:
    void Declare(CLI::App& parent, const BuildCatalog& catalog) override;
    int Run(const CommandContext& context) override;

private:
    devserver::ServeArgs args_;
};

class PackCommand : public Command {
public:
    void Declare(CLI::App& parent, const BuildCatalog& catalog) override;
    int Run(const CommandContext& context) override;

private:
    devserver::PackArgs args_;
};

}  // namespace qorvote::host
