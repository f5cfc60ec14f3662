#pragma once
// A development server on a free loopback port with keys of the test's own, a settable clock and a
// fresh data folder; plus the test's independent signature.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <simdjson.h>
#include <string>

#include "devserver/server/DevServer.h"
#include "tests/support/Files.h"
#include "tests/support/Keys.h"

namespace devtest {

namespace fs = std::filesystem;
using std::chrono::system_clock;
using testsupport::RandomKey;
using testsupport::Sha512Hex;

inline std::string Str(simdjson::dom::element e) { return std::string(std::string_view(e)); }

struct TestServer {
    // Anchor of the sample schedule: the minutes in games.json count from here.
    system_clock::time_point anchor = system_clock::time_point(std::chrono::seconds(1'750'000'000));
    std::shared_ptr<std::atomic<int64_t>> nowSeconds =
        std::make_shared<std::atomic<int64_t>>(1'750'000'000);
    devserver::SigningKeys keys{RandomKey(), RandomKey(), RandomKey()};
    testsupport::TempFolder dataDir;  // declared before the server, so removed after it stops
    std::unique_ptr<devserver::DevServer> server;

    explicit TestServer(bool tls, const std::string& name = "t", devserver::ServerLimits limits = {})
        : dataDir("devserver-" + name) {
        devserver::Options o;
        o.dataDir = dataDir.path();
        o.tls = tls;
        o.limits = limits;
        o.keys = keys;
        o.clock = [now = nowSeconds] { return system_clock::time_point(std::chrono::seconds(now->load())); };
        server = std::make_unique<devserver::DevServer>(o);
        if (auto started = server->Start(); !started.ok()) throw std::runtime_error(started.error());
        server->SetScheduleAnchor(anchor);
    }

    void SetNow(int64_t seconds) { nowSeconds->store(seconds); }
    int64_t Now() const { return nowSeconds->load(); }

    std::unique_ptr<httplib::Client> Client() const {
        auto c = std::make_unique<httplib::Client>(server->BaseUrl());
        if (server->Tls()) {
            c->set_ca_cert_path(server->CaFile().c_str());
            c->enable_server_certificate_verification(true);
        }
        c->set_connection_timeout(5);
        c->set_read_timeout(10);
        return c;
    }
    // A client of the control endpoints: it carries the server's token.
    std::unique_ptr<httplib::Client> ControlClient() const {
        auto c = Client();
        c->set_default_headers({{devserver::kControlTokenHeader, server->ControlToken()}});
        return c;
    }
};

}  // namespace devtest
