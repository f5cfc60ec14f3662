#pragma once
// The development server: static content host and game server on one loopback port, HTTP or
// HTTPS, for the host app, the demos and the end-to-end tests.
//
// Contract:
// - Start() binds 127.0.0.1 on the given port (0: a free one), loads the sample data from
//   <content>/data, opens <data>/devserver.sqlite and, with TLS, makes a fresh CA and a server
//   certificate for 127.0.0.1 and localhost and writes the CA to CaFile() (<data>/devserver-ca.pem)
//   before the first request can arrive. It fails with a message on any failure.
// - Requests are served on the server's own threads until Stop() (or destruction); Stop() waits
//   for them. Every query below is thread-safe and may be called while requests run.
// - Faults apply per path (see FaultTable); request counts are kept per path, without the query,
//   for every request, faulty ones included, up to ServerLimits::maxKeptPaths paths.
// - Requests are bounded by Options::limits: body size (413, announced or chunked), header count
//   (431), the time a client may take to send a request (the connection is closed). After a 413,
//   414, 431 or a request that cannot be read (400), the connection closes as soon as the answer
//   is sent: nothing more of it is read or waited for. The control endpoints under
//   /devserver/ answer only loopback peers whose Host is 127.0.0.1 or localhost, with no foreign
//   Origin, carrying ControlToken() in kControlTokenHeader (403 otherwise), and check every
//   parameter (400).
// - The content folder's "data" folder is the game server's input and is never served.
// - The server never writes a signing key or a request's query anywhere; the request log names
//   only method, path and status.
// - A dropped-connection fault needs SIGPIPE ignored; Start() ignores it unless the process set
//   its own handler.
//
// Usage:
//   devserver::Options o;
//   o.dataDir = tempDir;
//   o.tls = true;
//   o.keys = {settings.dataSigningKey, settings.voteSigningKey, settings.seasonVoteSigningKey};
//   devserver::DevServer server(o);
//   if (auto started = server.Start(); !started.ok()) Log(started.error());
//   httplib::Client c(server.BaseUrl()); c.set_ca_cert_path(server.CaFile().c_str());
//   server.SetFault("/argame2/frostwings/score", {.kind = devserver::Fault::Kind::Drop, .times = 1});
//   std::string received = server.ReceivedJson();
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "devserver/server/AnswerCompression.h"
#include "devserver/server/ConnectionGuard.h"
#include "devserver/server/FaultTable.h"
#include "devserver/server/GameServer.h"
#include "devserver/server/SampleData.h"
#include "devserver/server/StaticContent.h"
#include "devserver/server/VoteStore.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace devserver {

// The generated content tree of this build (the build folder's content-out).
std::filesystem::path DefaultContentDir();

inline constexpr const char* kControlTokenHeader = "X-Devserver-Token";

// What one client may ask of the server. Over a limit: 413 for a body, 431 for headers, a closed
// connection for a client that is too slow; history beyond its limit is not kept.
struct ServerLimits {
    size_t maxBodyBytes = 1024 * 1024;
    size_t maxHeaders = 100;
    // A whole request (head and body) must arrive within this of the connection's opening or of
    // its previous answer.
    std::chrono::milliseconds requestTime{10000};
    int workers = 256;                 // requests served at once
    size_t maxKeptPaths = 1024;        // request counts and last headers, per path
    size_t maxKeptHeaderBytes = 8192;  // a path's kept headers, names and values together
    size_t maxFaults = 256;
    std::chrono::milliseconds maxFaultDelay{60000};
    std::chrono::seconds tsWindow = kTsWindow;  // votes and consents, around the server clock
};

struct Options {
    std::filesystem::path contentDir = DefaultContentDir();
    std::filesystem::path dataDir;  // required: the vote store and the CA file live here
    std::filesystem::path gamesFile;  // the games instead of the content's data/games.json; empty: those
    bool tls = false;
    int port = 0;
    SigningKeys keys;
    Clock clock;  // empty: the system clock
    ServerLimits limits;
    // Called after each request with method, path and status (no query, no body).
    std::function<void(const std::string&, const std::string&, int)> log;
};

class DevServer {
public:
    explicit DevServer(Options options);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    engine::Status Start();
    void Stop();
    bool Running() const { return running_; }

    int Port() const { return port_; }
    bool Tls() const { return options_.tls; }
    std::string BaseUrl() const;              // "https://127.0.0.1:<port>"
    std::filesystem::path CaFile() const;     // the CA to trust (TLS only)
    const std::filesystem::path& ContentDir() const { return options_.contentDir; }

    // {"votes":[…],"consents":[…]} of everything stored, in receive order.
    std::string ReceivedJson() const;
    std::vector<StoredVote> Votes() const;
    std::vector<StoredConsent> Consents() const;
    void ClearReceived();
    // Stores a match vote as if it had arrived before the game ended (a device's earlier vote, for
    // demos and tests of finished games); false when the store refuses it.
    bool AddEarlierVote(const std::string& deviceId, const std::string& target, const std::string& input);

    int RequestCount(const std::string& path) const;
    std::map<std::string, int> RequestCounts() const;
    void ResetRequestCounts();
    // The latest request to `path` as it came on the wire (method, target with the query as sent,
    // headers with their names in lower case, body); for tests of what the client sends.
    struct SeenRequest {
        std::string method, target, body;
        std::map<std::string, std::string> headers;
    };
    std::optional<SeenRequest> LastRequest(const std::string& path) const;
    // A header of the latest request to `path` ("" when there was none).
    std::string LastRequestHeader(const std::string& path, const std::string& name) const;

    void SetFault(const std::string& path, const Fault& fault);
    void ClearFault(const std::string& path);
    void ClearFaults();

    // The clock that decides live and finished games; the schedule stays anchored where it was.
    void SetClock(Clock clock);
    // Moves the schedule so that the sample minutes count from this time.
    void SetScheduleAnchor(std::chrono::system_clock::time_point anchor);
    std::chrono::system_clock::time_point ScheduleAnchor() const;

    GameServer& Game() { return *game_; }

    // The token every request to the control endpoints carries in kControlTokenHeader; new at
    // each Start(), printed by `qorvote devserver`.
    const std::string& ControlToken() const { return controlToken_; }

    // Answer bodies compressed so far (an unchanged answer asked again is sent as kept).
    uint64_t CompressedBodies() const { return compression_.CompressCount(); }

private:
    void Handle(const httplib::Request& req, httplib::Response& res, const std::string& body);
    bool SendCompressed(const httplib::Request& req, httplib::Response& res, const Answer& answer);
    bool HandleControl(const httplib::Request& req, httplib::Response& res);
    void Keep(const httplib::Request& req, const std::string& body);  // the request's count and headers, within the limits

    Options options_;
    SampleData data_;
    VoteStore store_;
    std::unique_ptr<GameServer> game_;
    std::unique_ptr<StaticContent> static_;
    std::unique_ptr<httplib::Server> http_;
    std::unique_ptr<ConnectionGuard> guard_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<bool> stopping_{false};
    int port_ = 0;
    std::string controlToken_;
    FaultTable faults_;
    AnswerCompression compression_;
    mutable std::mutex countsMutex_;
    std::map<std::string, int> counts_;
    std::map<std::string, SeenRequest> lastRequests_;
};

}  // namespace devserver
