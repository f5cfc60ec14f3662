/*
 * Gives the module a server for the run and changes the settings in RunInputs so that requests go
 * there. Start either takes the external address, or makes a temporary folder, starts the embedded
 * server on it and only then reads its address. The returned object owns server and folder, so it
 * has to live as long as the module sends requests.
 */
#include "host/lib/run/RunServer.h"

#include <stdlib.h>

namespace qorvote::host {

namespace fs = std::filesystem;
using engine::Fail;

// Skipping the three characters of "://" makes the next slash the start of the path. Without a
// scheme or a path the result is the origin alone.
std::string WithOrigin(const std::string& url, const std::string& origin) {
    auto scheme = url.find("://");
    if (scheme == std::string::npos) return origin;
    auto path = url.find('/', scheme + 3);
    return origin + (path == std::string::npos ? "" : url.substr(path));
}

namespace {

void PointSettingsAt(qorvote::Settings& settings, const std::string& origin) {
    for (auto* host : {&settings.staticContentHost, &settings.regionalContentHost, &settings.gameServer,
                       &settings.seasonGameServer, &settings.logoHost})
        *host = origin;
    // This setting is a full endpoint, so its path is kept, unlike the hosts above.
    settings.seasonVoteScoreEndpoint = WithOrigin(settings.seasonVoteScoreEndpoint, origin);
}

}  // namespace

RunServer::~RunServer() {
    // The server goes first, as its data lies in the folder removed next.
    server_.reset();
    if (!temp_.empty()) {
        std::error_code ec;
        fs::remove_all(temp_, ec);
    }
}

engine::Result<std::unique_ptr<RunServer>> RunServer::Start(const RunOptions& o, RunInputs& in) {
    std::unique_ptr<RunServer> run(new RunServer);
    if (o.serverUrl) {
        const std::string& url = *o.serverUrl;
        if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
            return Fail("--server must be an http:// or https:// address");
        if (!o.faults.empty()) return Fail("--fault needs the embedded server (no --server)");
        // With an empty origin only the path is left; cutting its length off the end gives the
        // origin, so 20 characters with a 5-character path leave the first 15.
        std::string path = WithOrigin(url, "");
        PointSettingsAt(in.settings, url.substr(0, url.size() - path.size()));
        if (o.caFile) in.settings.extraCaBundle = o.caFile->string();
        run->description_ = "external server";
        return run;
    }

    if (!fs::is_directory(in.contentDir / "data"))
        return Fail("no sample content in " + in.contentDir.string() + " (build the content first, or give --content)");
    std::string pattern = (fs::temp_directory_path() / "qorvote-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return Fail("cannot make a temporary folder");
    // mkdtemp wrote the real name into pattern. It is stored at once, so that a later failure
    // removes the folder through the destructor.
    run->temp_ = pattern;

    devserver::Options so;
    so.contentDir = in.contentDir;
    so.gamesFile = in.gamesFile;
    so.dataDir = run->temp_ / "server";
    so.tls = o.tls;
    so.port = 0;
    so.keys = {in.settings.dataSigningKey, in.settings.voteSigningKey, in.settings.seasonVoteSigningKey};
    run->server_ = std::make_unique<devserver::DevServer>(so);
    if (auto started = run->server_->Start(); !started.ok())
        return Fail("the development server did not start: " + started.error());
    for (const auto& [path, fault] : in.faults) run->server_->SetFault(path, fault);
    PointSettingsAt(in.settings, run->server_->BaseUrl());
    if (o.tls) in.settings.extraCaBundle = run->server_->CaFile().string();
    run->description_ = std::string("embedded development server (") + (o.tls ? "HTTPS" : "HTTP") + " on loopback)";
    return run;
}

}  // namespace qorvote::host
