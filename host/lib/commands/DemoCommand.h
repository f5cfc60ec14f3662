#pragma once
// `qorvote demo`: the ready-made scenarios (content/demos/*.demo), each a run with its options,
// writing its screenshots, module.log and summary.txt into <out>/<name>.
#include <string>
#include <vector>

#include "host/lib/commands/Command.h"

namespace qorvote::host {

class DemoCommand : public Command {
public:
    void Declare(CLI::App& parent, const BuildCatalog& catalog) override;
    int Run(const CommandContext& context) override;

private:
    std::vector<std::string> names_;
    std::string demosDir_, out_ = "out/demo", screen_, locale_, deviceId_;
    bool list_ = false, layoutCheck_ = false, realTime_ = false, noStatus_ = false, window_ = false;
};

}  // namespace qorvote::host
