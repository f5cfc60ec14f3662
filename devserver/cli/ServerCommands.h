#pragma once
// The two development-server commands, shared by `qorvote devserver` / `qorvote pack` and the
// `qorvote-devserver` program, so both offer the same options, defaults and exit codes.
//
// Contract: Add*Options declares the command's options on a CLI11 app (the caller parses);
// Serve / Pack then run the command, writing progress to `out` and a failure, prefixed with
// `program`, to `err`. Exit codes: 0 done, kExitFailure when the command could not do its work
// (CLI11's own codes stay for bad options). Neither throws.
//
//   devserver::ServeArgs args;
//   devserver::AddServeOptions(app, args);
//   CLI11_PARSE(app, argc, argv);
//   return devserver::Serve(args, std::cout, std::cerr, "qorvote-devserver");
#include <CLI/CLI.hpp>

#include <ostream>
#include <string>

namespace devserver {

inline constexpr int kExitFailure = 2;

struct ServeArgs {
    int port = 8470;
    std::string contentDir;       // empty: this build's generated content
    std::string dataDir = "out/devserver";
    std::string settingsFile;     // empty: the development settings of this tree
    bool tls = true;
    bool quiet = false;
    double seconds = 0;           // 0: until Ctrl-C or SIGTERM
};

struct PackArgs {
    std::string folder, out;
    std::string name = "facepaintbundle";
    std::string manifest;         // empty: the out folder's name
};

void AddServeOptions(CLI::App& app, ServeArgs& args);
int Serve(const ServeArgs& args, std::ostream& out, std::ostream& err, const std::string& program);

void AddPackOptions(CLI::App& app, PackArgs& args);
int Pack(const PackArgs& args, std::ostream& out, std::ostream& err, const std::string& program);

// The settings file a command uses when none is given.
std::string DefaultSettingsFile();

}  // namespace devserver
