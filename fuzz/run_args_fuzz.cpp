// `qorvote run`'s command line: one argument a line (--fault, --screen, --earlier-vote, --set and
// every other option), parsed as the command parses it, each --fault also on its own.
#include <CLI/CLI.hpp>

#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "host/lib/BuildCatalog.h"
#include "host/lib/commands/RunArgs.h"
#include "host/lib/run/FaultOption.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto catalog = qorvote::host::BuildCatalog::Standard();
    std::vector<std::string> args;
    for (std::string_view line : fuzz::Lines(fuzz::Text(data, size)))
        if (args.size() < 64) args.emplace_back(line);
    for (const auto& a : args) {
        auto fault = qorvote::host::ParseFault(a.rfind("--fault=", 0) == 0 ? a.substr(8) : a);
        if (!fault.ok()) fuzz::Check(!fault.error().empty(), "a refused fault gives no reason");
        else fuzz::Check(!fault.value().first.empty() && fault.value().first[0] == '/', "a fault without a path");
    }
    CLI::App app("run");
    qorvote::host::RunArgs run;
    qorvote::host::AddRunOptions(app, run, catalog);
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
    try {
        app.parse(reversed);
    } catch (const CLI::Error&) {
        return 0;  // refused with its message, as the command prints it
    } catch (const std::logic_error&) {
        return 0;  // a flag's unreadable value: CLI11 throws it, the command refuses it with a message
    }
    auto options = qorvote::host::FinishRunOptions(run);
    if (!options.ok()) fuzz::Check(!options.error().empty(), "refused run options give no reason");
    return 0;
}
