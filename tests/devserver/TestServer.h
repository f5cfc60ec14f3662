#pragma once
// A development server on a free loopback port with keys of the test's own, a settable clock and a
// fresh data folder; plus the test's independent signature.
#include <httplib.h>
#include <openssl/evp.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <simdjson.h>
#include <string>

#include "devserver/server/DevServer.h"

namespace devtest {

namespace fs = std::filesystem;
using std::chrono::system_clock;

// Computed here with OpenSSL directly, not with the code under test.
inline std::string Sha512Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(text.data(), text.size(), digest, &n, EVP_sha512(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < n; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

inline std::string Str(simdjson::dom::element e) { return std::string(std::string_view(e)); }

inline std::string RandomKey() {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device rd;
    std::string key;
    for (int i = 0; i < 40; ++i) key += alphabet[rd() % 62];
    return key;
}

inline fs::path FreshDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() /
                   ("qv-devserver-" + name + "-" + std::to_string(std::random_device{}()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

struct TestServer {
    // Anchor of the sample schedule: the minutes in games.json count from here.
    system_clock::time_point anchor = system_clock::time_point(std::chrono::seconds(1'750'000'000));
    std::shared_ptr<std::atomic<int64_t>> nowSeconds =
        std::make_shared<std::atomic<int64_t>>(1'750'000'000);
    devserver::SigningKeys keys{RandomKey(), RandomKey(), RandomKey()};
    fs::path dataDir;
    std::unique_ptr<devserver::DevServer> server;

    explicit TestServer(bool tls, const std::string& name = "t") {
        dataDir = FreshDir(name);
        devserver::Options o;
        o.dataDir = dataDir;
        o.tls = tls;
        o.keys = keys;
        o.clock = [now = nowSeconds] { return system_clock::time_point(std::chrono::seconds(now->load())); };
        server = std::make_unique<devserver::DevServer>(o);
        std::string error;
        if (!server->Start(&error)) throw std::runtime_error(error);
        server->SetScheduleAnchor(anchor);
    }
    ~TestServer() {
        server.reset();
        std::error_code ec;
        fs::remove_all(dataDir, ec);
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
};

}  // namespace devtest
