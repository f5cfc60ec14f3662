#pragma once
// The server side of a run: the embedded development server on a free loopback port (its CA
// trusted through the settings), or an external server; every host address of the settings is
// pointed at it.
#include <filesystem>
#include <memory>
#include <string>

#include "devserver/server/DevServer.h"
#include "engine/base/Result.h"
#include "host/lib/RunOptions.h"
#include "host/lib/run/RunInputs.h"

namespace qorvote::host {

class RunServer {
public:
    // Starts the embedded server (or checks the external address) and rewrites in.settings.
    static engine::Result<std::unique_ptr<RunServer>> Start(const RunOptions& o, RunInputs& in);
    ~RunServer();
    RunServer(const RunServer&) = delete;
    RunServer& operator=(const RunServer&) = delete;

    // The embedded server; null for an external one.
    devserver::DevServer* embedded() const { return server_.get(); }
    // What served the module, for the summary.
    const std::string& description() const { return description_; }

private:
    RunServer() = default;

    std::filesystem::path temp_;  // the embedded server's data, removed at the end
    std::unique_ptr<devserver::DevServer> server_;
    std::string description_;
};

// The address with its scheme and host replaced by `origin` ("https://127.0.0.1:4431"), path kept.
std::string WithOrigin(const std::string& url, const std::string& origin);

}  // namespace qorvote::host
