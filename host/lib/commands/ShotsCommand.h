#pragma once
// `qorvote shots compare | sheet`: the golden screenshots of the demo scenarios compared with a
// run's pictures (or refreshed from them on purpose), and contact sheets of a run's pictures.
#include <string>

#include "host/lib/commands/Command.h"

namespace qorvote::host {

class ShotsCommand : public Command {
public:
    void Declare(CLI::App& parent, const BuildCatalog& catalog) override;
    int Run(const CommandContext& context) override;

private:
    std::string goldens_, run_ = "out/demo", sheetOut_;
    bool refresh_ = false;
    int columns_ = 6, cellWidth_ = 270;
    CLI::App *compare_ = nullptr, *sheet_ = nullptr;
};

}  // namespace qorvote::host
