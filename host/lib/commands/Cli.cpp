/*
 * Turns an argument list into one subcommand's run and its exit code. Each command first declares
 * its options on the shared parser, the parse then fills the members of the command objects, and
 * the one that was chosen runs with the streams and the catalog.
 */
#include "host/lib/commands/Cli.h"

#include <memory>

#include "host/lib/commands/DemoCommand.h"
#include "host/lib/commands/PrefsCommand.h"
#include "host/lib/commands/RunCommand.h"
#include "host/lib/commands/ServerCommands.h"
#include "host/lib/commands/ShotsCommand.h"

namespace qorvote::host {

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool terminal) {
    std::vector<const char*> argv{"qorvote"};
    // The pointers borrow from `args`, which outlives the call below.
    for (const auto& a : args) argv.push_back(a.c_str());
    return RunCli(static_cast<int>(argv.size()), argv.data(), out, err, terminal);
}

// The try block spans the whole function, so an exception from declaring options or from a
// command's run also ends as a message and an exit code.
int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool terminal) try {
    BuildCatalog catalog = BuildCatalog::Standard();
    CLI::App app{
        "qorvote: runs the module as the host app would on a phone, with the development server, "
        "and the tools around it."};
    app.require_subcommand(1, 1);
    app.fallthrough(false);

    // The options write into these objects during the parse, so they must live until the chosen
    // one has run.
    std::vector<std::unique_ptr<Command>> commands;
    commands.push_back(std::make_unique<RunCommand>());
    commands.push_back(std::make_unique<DemoCommand>());
    commands.push_back(std::make_unique<PrefsCommand>());
    commands.push_back(std::make_unique<DevserverCommand>());
    commands.push_back(std::make_unique<PackCommand>());
    commands.push_back(std::make_unique<ShotsCommand>());
    for (auto& c : commands) c->Declare(app, catalog);

    // Looked up before the parse so that a mistyped name is answered with the list of commands. An
    // empty filter makes get_subcommands return every declared subcommand, not just the parsed
    // ones.
    if (argc > 1 && argv[1][0] != '-') {
        std::string first = argv[1], names;
        bool known = false;
        for (const auto* sub : app.get_subcommands({})) {
            known = known || sub->get_name() == first;
            names += (names.empty() ? "" : ", ") + sub->get_name();
        }
        if (!known) {
            err << "qorvote: unknown command \"" << first << "\" (" << names << ")\n"
                << "Run with --help for more information.\n";
            return kExitFailure;
        }
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e, out, err);
    } catch (const std::logic_error&) {
        // CLI11 reads a flag's unusual value ("--window=tr\re") with stoll and lets it throw.
        err << "qorvote: a flag's value cannot be read: flags take true or false\n"
            << "Run with --help for more information.\n";
        return kExitFailure;
    }
    CommandContext context{out, err, terminal, catalog};
    for (auto& c : commands)
        if (c->Chosen()) return c->Run(context);
    return 0;
} catch (const std::exception& e) {
    err << "qorvote: " << e.what() << "\n";
    return kExitFailure;
}

}  // namespace qorvote::host
