// qorvote-devserver: the local content host and game server, and the content packer.
#include <iostream>

#include "devserver/cli/ServerCommands.h"

// A run without a subcommand serves; only `pack` takes another path.
int main(int argc, char** argv) {
    CLI::App app{
        "Qorvote development server: the static content host and the game server on 127.0.0.1,\n"
        "with the sample content of this build. Signing keys come from the settings (file given\n"
        "with --settings, then QV_* environment variables)."};
    devserver::ServeArgs serve;
    devserver::AddServeOptions(app, serve);
    devserver::PackArgs pack;
    CLI::App* packCmd = app.add_subcommand(
        "pack", "pack a folder into a content package and write the folder's manifest");
    devserver::AddPackOptions(*packCmd, pack);
    // Zero must stay allowed, since serving has no subcommand of its own; the upper bound of one
    // refuses a second.
    app.require_subcommand(0, 1);

    // On bad options or --help this macro returns from main itself with CLI11's code, so neither
    // command runs.
    CLI11_PARSE(app, argc, argv);
    if (*packCmd) return devserver::Pack(pack, std::cout, std::cerr, "qorvote-devserver pack");
    return devserver::Serve(serve, std::cout, std::cerr, "qorvote-devserver");
}
