/*
 * Turns parsed options into one run of the server or the packer and gives its exit code. Serve
 * loads the signing keys, blocks the stop signals, starts a DevServer, prints how to reach it,
 * then waits for a signal or a set time before stopping it. Pack hands its arguments to PackFolder
 * and prints the result. The Add*Options functions bind options to fields of the caller's struct,
 * so that struct must outlive the parse and be read only after it.
 */
#include "devserver/cli/ServerCommands.h"

#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "devserver/packer/ContentPacker.h"
#include "devserver/server/DevServer.h"
#include "module/common/Settings.h"

namespace devserver {

// A const at namespace scope is private to its source file by default; extern makes this name
// refer to the definition elsewhere.
extern const char* const kDefaultSettingsFile;  // devserver_paths

std::string DefaultSettingsFile() { return kDefaultSettingsFile; }

void AddServeOptions(CLI::App& app, ServeArgs& a) {
    app.add_option("-p,--port", a.port, "port on 127.0.0.1 (0: any free one)")
        ->capture_default_str()
        ->check(CLI::Range(0, 65535));
    app.add_option("-c,--content", a.contentDir, "content folder (default: this build's sample content)")
        ->check(CLI::ExistingDirectory);
    app.add_option("-d,--data", a.dataDir, "data folder: vote store and the CA file")->capture_default_str();
    // The "!" makes --no-tls store false in the same field, so one bool serves both spellings.
    app.add_flag("--tls,!--no-tls", a.tls, "HTTPS with a CA made at start (default) or plain HTTP");
    app.add_option("-s,--settings", a.settingsFile,
                   "settings file with the signing keys (default: the development settings; QV_* "
                   "environment variables override it)")
        ->check(CLI::ExistingFile);
    app.add_flag("-q,--quiet", a.quiet, "do not print each request");
    app.add_option("--for", a.seconds, "stop after this many seconds (0: at Ctrl-C)")->check(CLI::NonNegativeNumber);
}

int Serve(const ServeArgs& a, std::ostream& out, std::ostream& err, const std::string& program) {
    Options options;
    // An empty argument leaves the default that Options already holds.
    if (!a.contentDir.empty()) options.contentDir = a.contentDir;
    options.dataDir = a.dataDir;
    options.tls = a.tls;
    options.port = a.port;
    auto settings = qorvote::Settings::Load(a.settingsFile.empty() ? DefaultSettingsFile() : a.settingsFile);
    if (!settings.ok()) {
        err << program << ": settings: " << settings.error() << "\n";
        return kExitFailure;
    }
    // The keys are matched by position, so this order must follow the member order of
    // options.keys.
    options.keys = {settings->dataSigningKey, settings->voteSigningKey, settings->seasonVoteSigningKey};
    // Declared before the server because the log callback holds a reference to it: locals are
    // destroyed in reverse order, so the mutex outlives the server.
    std::mutex logMutex;
    if (!a.quiet)
        options.log = [&out, &logMutex](const std::string& method, const std::string& path, int status) {
            std::lock_guard lock(logMutex);
            out << method << " " << path << " " << status << std::endl;
        };

    // Ctrl-C is taken by sigwait below, so the server threads must not see it.
    const bool untilSignal = a.seconds <= 0;
    sigset_t stopSignals, previous;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must come before Start: a new thread inherits the mask of the thread that creates it, and
    // sigwait needs its signals blocked.
    if (untilSignal) pthread_sigmask(SIG_BLOCK, &stopSignals, &previous);
    // Every return after the block goes through this, so the caller gets its own mask back. In a
    // timed run nothing was saved and `previous` must not be read.
    auto restoreSignals = [&] {
        if (untilSignal) pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    };

    DevServer server(options);
    auto started = server.Start();
    if (!started.ok()) {
        err << program << ": " << started.error() << "\n";
        restoreSignals();
        return kExitFailure;
    }
    out << "serving " << options.contentDir.string() << " at " << server.BaseUrl() << "\n";
    if (server.Tls()) out << "trust this CA: " << server.CaFile().string() << "\n";
    out << "control endpoints (/devserver/...): send the header " << devserver::kControlTokenHeader << ": "
        << server.ControlToken() << "\n";
    // The flush lets a script that reads this output through a pipe see the address and token
    // while the server is still waiting.
    out << "run the module against it: qorvote run --server " << server.BaseUrl()
        << (server.Tls() ? " --ca " + server.CaFile().string() : std::string()) << "\n"
        << std::flush;
    if (untilSignal) {
        int sig = 0;
        sigwait(&stopSignals, &sig);
    } else {
        // Fractions count: 0.5 waits half a second. The signals were not blocked in this mode, so
        // Ctrl-C acts as it did before the call.
        std::this_thread::sleep_for(std::chrono::duration<double>(a.seconds));
    }
    auto votes = server.Votes();
    server.Stop();
    restoreSignals();
    out << "stopped; " << votes.size() << " votes received\n";
    return 0;
}

void AddPackOptions(CLI::App& app, PackArgs& a) {
    app.add_option("folder", a.folder, "folder whose files become the package's entries")
        ->required()
        ->check(CLI::ExistingDirectory);
    // Unlike the source folder this one need not exist yet; PackFolder creates it.
    app.add_option("out", a.out, "platform folder that receives the package and its manifest")->required();
    app.add_option("--name", a.name, "package name")->capture_default_str();
    app.add_option("--manifest", a.manifest, "manifest name (default: the out folder's name)");
}

int Pack(const PackArgs& a, std::ostream& out, std::ostream& err, const std::string& program) {
    PackOptions options;
    options.packageName = a.name;
    options.manifestName = a.manifest;
    auto packed = PackFolder(a.folder, a.out, options);
    if (!packed.ok()) {
        err << program << ": " << packed.error() << "\n";
        return kExitFailure;
    }
    const auto& r = packed.value();
    out << "packed " << r.entries.size() << " files into " << r.package.string() << " (" << r.hash
        << "), manifest " << r.manifest.string() << "\n";
    return 0;
}

}  // namespace devserver
