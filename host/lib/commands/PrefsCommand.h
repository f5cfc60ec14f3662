#pragma once
// `qorvote prefs list | get | set | delete`: reads and changes the preferences store of a data
// folder, the way the host would between runs.
#include <string>

#include "host/lib/commands/Command.h"

namespace qorvote::host {

class PrefsCommand : public Command {
public:
    void Declare(CLI::App& parent, const BuildCatalog& catalog) override;
    int Run(const CommandContext& context) override;

private:
    std::string data_ = "out/run/data", key_, value_;
    bool asInt_ = false, asString_ = false;
    CLI::App *list_ = nullptr, *get_ = nullptr, *set_ = nullptr, *delete_ = nullptr;
};

}  // namespace qorvote::host
