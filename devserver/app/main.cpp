// qorvote-devserver: the local content host and game server, and the content packer.
#include <CLI/CLI.hpp>

#include <csignal>
#include <iostream>

#include "devserver/packer/ContentPacker.h"
#include "devserver/server/DevServer.h"
#include "module/common/Settings.h"

namespace {

int Pack(const std::string& folder, const std::string& out, const std::string& name,
         const std::string& manifest) {
    devserver::PackOptions options;
    options.packageName = name;
    options.manifestName = manifest;
    auto r = devserver::PackFolder(folder, out, options);
    if (!r.ok()) {
        std::cerr << "pack: " << r.error << "\n";
        return 1;
    }
    std::cout << "packed " << r.entries.size() << " files into " << r.package.string() << " ("
              << r.hash << "), manifest " << r.manifest.string() << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "Qorvote development server: the static content host and the game server on 127.0.0.1,\n"
        "with the sample content of this build. Signing keys come from the settings (file given\n"
        "with --settings, then QV_* environment variables)."};
    int port = 8080;
    std::string contentDir = devserver::DefaultContentDir().string();
    std::string dataDir = "devserver-data";
    bool tls = true;
    std::string settingsFile;
    bool quiet = false;
    app.add_option("-p,--port", port, "port on 127.0.0.1 (0: any free port)")->capture_default_str();
    app.add_option("-c,--content", contentDir, "content folder to serve")->capture_default_str();
    app.add_option("-d,--data", dataDir, "data folder: vote store and the CA file")->capture_default_str();
    app.add_flag("--tls,!--no-tls", tls, "HTTPS with a CA made at start (default) or plain HTTP");
    app.add_option("-s,--settings", settingsFile, "settings file with the three signing keys");
    app.add_flag("-q,--quiet", quiet, "do not log each request");

    std::string packFolder, packOut, packName = "facepaintbundle", packManifest;
    CLI::App* pack = app.add_subcommand(
        "pack", "pack a folder into a content package and write the folder's manifest");
    pack->add_option("folder", packFolder, "folder whose files become the package's entries")->required();
    pack->add_option("out", packOut, "platform folder that receives the package and the manifest")->required();
    pack->add_option("--name", packName, "package name")->capture_default_str();
    pack->add_option("--manifest", packManifest, "manifest name (default: the out folder's name)");
    app.require_subcommand(0, 1);

    CLI11_PARSE(app, argc, argv);
    if (*pack) return Pack(packFolder, packOut, packName, packManifest);

    devserver::Options options;
    options.contentDir = contentDir;
    options.dataDir = dataDir;
    options.tls = tls;
    options.port = port;
    try {
        qorvote::Settings s = settingsFile.empty() ? qorvote::Settings::FromEnvironment()
                                                  : qorvote::Settings::Load(settingsFile);
        options.keys = {s.dataSigningKey, s.voteSigningKey, s.seasonVoteSigningKey};
    } catch (const engine::SettingsError& e) {
        // The server needs only the keys; take whichever of them the environment has.
        auto env = qorvote::Settings::ProcessEnvironment();
        auto get = [&](const char* name) {
            auto it = env.find(name);
            return it == env.end() ? std::string() : it->second;
        };
        options.keys = {get("QV_DATA_SIGNING_KEY"), get("QV_VOTE_SIGNING_KEY"),
                        get("QV_SEASON_VOTE_SIGNING_KEY")};
        if (options.keys.data.empty() || options.keys.matchVote.empty() || options.keys.seasonVote.empty())
            std::cerr << "warning: signing keys missing, their signed requests will be refused ("
                      << e.what() << ")\n";
    }
    if (!quiet)
        options.log = [](const std::string& method, const std::string& path, int status) {
            std::cout << method << " " << path << " " << status << std::endl;
        };

    // Block the stop signals before the server threads start, so only sigwait sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    devserver::DevServer server(options);
    std::string error;
    if (!server.Start(&error)) {
        std::cerr << "qorvote-devserver: " << error << "\n";
        return 1;
    }
    std::cout << "serving " << options.contentDir.string() << " at " << server.BaseUrl() << "\n";
    if (server.Tls()) std::cout << "trust this CA: " << server.CaFile().string() << "\n";
    std::cout << std::flush;
    int sig = 0;
    sigwait(&stopSignals, &sig);
    server.Stop();
    return 0;
}
