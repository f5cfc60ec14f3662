// The development server against hostile and unlucky clients: oversized bodies and headers,
// unbounded history, slow clients, bad control parameters and its private data folder.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "TestServer.h"

namespace {

using devtest::TestServer;
using namespace std::chrono_literals;

// A plain TCP client that writes exactly what it is given.
class RawClient {
public:
    explicit RawClient(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(uint16_t(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~RawClient() { ::close(fd_); }
    bool connected() const { return connected_; }
    bool Send(const std::string& bytes) { return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size()); }
    // What the kernel takes now without waiting (0 when full); -1 once the connection is gone.
    ssize_t SendSome(const std::string& bytes) {
        ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            std::this_thread::sleep_for(1ms);
            return 0;
        }
        return n;
    }
    // What the server sent until it closed or `wait` passed; closed() tells which.
    std::string Read(std::chrono::milliseconds wait, bool stopAtLine = false) {
        std::string got;
        auto until = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < until) {
            pollfd p{fd_, POLLIN, 0};
            int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count());
            if (::poll(&p, 1, std::max(left, 1)) <= 0) break;
            char buf[4096];
            ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) {
                closed_ = true;
                break;
            }
            got.append(buf, size_t(n));
            if (stopAtLine && got.find("\r\n") != std::string::npos) break;
        }
        return got;
    }
    // The first line of the answer.
    std::string StatusLine(std::chrono::milliseconds wait) {
        std::string got = Read(wait, true);
        return got.substr(0, got.find("\r\n"));
    }
    bool closed() const { return closed_; }

private:
    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
};

TEST(DevServerLimits, OversizedBodiesAndHeadersAreRefusedBeforeTheyAreKept) {
    TestServer t(false, "limits");
    struct Case {
        const char* what;
        std::string request;
        const char* status;
    };
    std::string manyHeaders = "GET /qor/ HTTP/1.1\r\nHost: x\r\n";
    for (int i = 0; i < 150; ++i) manyHeaders += "X-H" + std::to_string(i) + ": v\r\n";
    const Case cases[] = {
        {"a body announced at 1 GiB", "POST /argame2/score?ts=1&sign=x HTTP/1.1\r\nHost: x\r\nContent-Length: 1073741824\r\n\r\n",
         "HTTP/1.1 413 Payload Too Large"},
        {"a chunked body over the limit",
         "POST /argame2/score?ts=1&sign=x HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n200000\r\n" +
             std::string(0x200000, 'a') + "\r\n0\r\n\r\n",
         "HTTP/1.1 413 Payload Too Large"},
        {"150 header fields", manyHeaders + "\r\n", "HTTP/1.1 431 Request Header Fields Too Large"},
        {"a request line over 8 KiB", "GET /" + std::string(9000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n",
         "HTTP/1.1 414 URI Too Long"},
    };
    for (const auto& c : cases) {
        RawClient client(t.server->Port());
        ASSERT_TRUE(client.connected());
        client.Send(c.request);
        EXPECT_EQ(client.StatusLine(3s), c.status) << c.what;
        // The refusal ends the connection at once, without waiting for (or reading) the rest of
        // what was announced: the close comes well within the server's keep-alive time (2 s).
        const std::string rest = client.Read(1500ms);
        EXPECT_TRUE(client.closed()) << c.what;
        EXPECT_EQ(rest.find("HTTP/1.1 "), std::string::npos) << c.what << ": " << rest;
    }
    // A request hidden where the refused body would be is never read as one of its own.
    for (const char* head : {"POST /argame2/score HTTP/1.1\r\nHost: x\r\nContent-Length: 2000000\r\n\r\n",
                             "GET /qor/ HTTP/1.1\r\nHost: x\r\nContent-Length: 2000000\r\n\r\n"}) {
        RawClient client(t.server->Port());
        ASSERT_TRUE(client.connected());
        client.Send(std::string(head) + "GET /qor/ HTTP/1.1\r\nHost: x\r\n\r\n");
        const std::string got = client.Read(3s);
        EXPECT_TRUE(got.starts_with("HTTP/1.1 413 ")) << got;
        EXPECT_EQ(got.find("HTTP/1.1 ", 1), std::string::npos) << got;
        EXPECT_TRUE(client.closed());
    }
    EXPECT_EQ(t.server->RequestCount("/qor/"), 0);
    // A chunked body within the limit still reaches the game server, on a connection kept open.
    {
        RawClient client(t.server->Port());
        ASSERT_TRUE(client.connected());
        client.Send("POST /argame2/score?ts=1&sign=x HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
                    "4\r\n{\"a\"\r\n1\r\n}\r\n0\r\n\r\n");
        const std::string got = client.Read(1500ms);
        EXPECT_TRUE(got.starts_with("HTTP/1.1 400 ")) << got;
        EXPECT_NE(got.find("\"error\""), std::string::npos) << got;  // the game server's own answer
        EXPECT_FALSE(client.closed());
    }
    EXPECT_TRUE(t.server->Votes().empty());
}

TEST(DevServerLimits, RequestHistoryStaysBoundedWhateverThePaths) {
    devserver::ServerLimits limits;
    limits.maxKeptPaths = 20;
    limits.maxKeptHeaderBytes = 64;
    TestServer t(false, "history", limits);
    auto client = t.Client();
    for (int i = 0; i < 60; ++i) client->Get(("/unique/" + std::to_string(i)).c_str());
    EXPECT_EQ(t.server->RequestCounts().size(), 20u);
    EXPECT_EQ(t.server->RequestCount("/unique/5"), 1);
    EXPECT_EQ(t.server->RequestCount("/unique/50"), 0);
    // Kept headers stop at the byte limit.
    client->Get("/unique/5", {{"X-Small", "s"}, {"X-Large", std::string(200, 'b')}});
    EXPECT_EQ(t.server->RequestCount("/unique/5"), 2);
    EXPECT_EQ(t.server->LastRequestHeader("/unique/5", "x-large"), "");
}

TEST(DevServerLimits, SlowClientsAreCutOffAndCannotStallTheOthers) {
    devserver::ServerLimits limits;
    limits.requestTime = 600ms;
    limits.workers = 4;
    TestServer t(false, "slow", limits);
    // Twice as many trickling clients as workers, each sending a byte well within the read time-out.
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 8; ++i) {
        slow.push_back(std::make_unique<RawClient>(t.server->Port()));
        slow.back()->Send("GET /qor/ HTTP/1.1\r\n");
    }
    std::atomic<bool> trickling{true};
    std::thread trickle([&] {
        while (trickling) {
            for (auto& c : slow) c->Send("X");
            std::this_thread::sleep_for(100ms);
        }
    });
    auto started = std::chrono::steady_clock::now();
    auto res = t.Client()->Get("/qor/");
    auto waited = std::chrono::steady_clock::now() - started;
    trickling = false;
    trickle.join();
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_LT(waited, 4s);
    int i = 0;
    for (auto& c : slow) {
        c->Read(2s);
        EXPECT_TRUE(c->closed()) << "slow client " << i++;
    }
    // A request that waits inside the server (a delay fault) is not taken for a slow client.
    t.server->SetFault("/qor/", {.kind = devserver::Fault::Kind::Delay, .delay = 1200ms, .times = 1});
    auto delayed = t.Client()->Get("/qor/");
    ASSERT_TRUE(delayed);
    EXPECT_EQ(delayed->status, 200);
}

TEST(DevServerLimits, AHeaderFloodIsCutOffAfterAFewMegabytes) {
    TestServer t(false, "flood");
    RawClient client(t.server->Port());
    ASSERT_TRUE(client.connected());
    client.Send("GET /qor/ HTTP/1.1\r\nHost: x\r\n");
    const std::string line = "X-Flood: " + std::string(4000, 'f') + "\r\n";
    std::string chunk;
    while (chunk.size() < 64 * 1024) chunk += line;
    // For three seconds, as fast as the server takes it: it stops taking after a few megabytes.
    size_t sent = 0;
    const auto until = std::chrono::steady_clock::now() + 3s;
    while (std::chrono::steady_clock::now() < until) {
        ssize_t n = client.SendSome(chunk);
        if (n < 0) break;
        sent += size_t(n);
    }
    EXPECT_LT(sent, size_t(128) << 20);
    // The server is still there for everyone else.
    auto res = t.Client()->Get("/qor/");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
}

// A page in a local browser can reach loopback: the control endpoints want our Host, no other
// site's Origin, and the token printed at start.
TEST(DevServerControl, OnlyTheTokenHolderOnThisMachineControlsTheServer) {
    TestServer t(false, "control-guard");
    const std::string port = std::to_string(t.server->Port());
    const std::string token = t.server->ControlToken();
    ASSERT_EQ(token.size(), 32u);
    struct Case {
        const char* what;
        httplib::Headers headers;
        int status;
    } cases[] = {
        {"no token", {}, 403},
        {"a wrong token", {{devserver::kControlTokenHeader, std::string(32, '0')}}, 403},
        {"the token", {{devserver::kControlTokenHeader, token}}, 200},
        {"a rebound name", {{devserver::kControlTokenHeader, token}, {"Host", "evil.example:" + port}}, 403},
        {"localhost", {{devserver::kControlTokenHeader, token}, {"Host", "localhost:" + port}}, 200},
        {"another site's page", {{devserver::kControlTokenHeader, token}, {"Origin", "https://evil.example"}}, 403},
        {"a page of this server", {{devserver::kControlTokenHeader, token}, {"Origin", "http://127.0.0.1:" + port}}, 200},
    };
    for (const auto& c : cases) {
        auto post = t.Client()->Post("/devserver/faults?path=/a&kind=drop", c.headers, "", "text/plain");
        ASSERT_TRUE(post) << c.what;
        EXPECT_EQ(post->status, c.status) << c.what;
        auto get = t.Client()->Get("/devserver/received", c.headers);
        ASSERT_TRUE(get) << c.what;
        EXPECT_EQ(get->status, c.status) << c.what;
    }
}

TEST(DevServerControl, FaultParametersAreChecked) {
    devserver::ServerLimits limits;
    limits.maxFaults = 3;
    TestServer t(false, "control", limits);
    auto client = t.ControlClient();
    struct Case {
        const char* query;
        int status;
    } cases[] = {
        {"path=/a&kind=status&status=0", 400},
        {"path=/a&kind=status&status=99999", 400},
        {"path=/a&kind=status&status=503x", 400},
        {"path=/a&kind=delay&delay_ms=2000000000", 400},
        {"path=/a&kind=delay&delay_ms=-1", 400},
        {"path=/a&kind=drop&times=abc", 400},
        {"path=/a&kind=drop&times=-2", 400},
        {"kind=drop", 400},
        {"path=a&kind=drop", 400},
        {"path=/a&kind=explode", 400},
        {"path=/a&kind=status&status=503&delay_ms=10&times=1", 200},
        {"path=/b&kind=delay&delay_ms=60000&times=-1", 200},
        {"path=/c&kind=truncate", 200},
        {"path=/d&kind=truncate", 400},  // one fault too many
        {"path=/a&kind=drop", 200},      // replacing one is fine
    };
    for (const auto& c : cases) {
        auto res = client->Post((std::string("/devserver/faults?") + c.query).c_str(), "", "text/plain");
        ASSERT_TRUE(res) << c.query;
        EXPECT_EQ(res->status, c.status) << c.query;
    }
    client->Post("/devserver/faults/clear", "", "text/plain");
    auto plain = client->Get("/qor/");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->status, 200);
}

TEST(DevServerContent, TheGameServersOwnRecordsAreNotServed) {
    TestServer t(false, "private");
    auto client = t.Client();
    for (const char* path : {"/data/users.json", "/data/", "/data", "/qor/../data/users.json", "/DATA/users.json"}) {
        auto res = client->Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
    }
    auto root = client->Get("/");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->status, 200);
    EXPECT_EQ(root->body.find("data/"), std::string::npos);
    EXPECT_NE(root->body.find("qor/"), std::string::npos);
    // The fan who does not share is named nowhere, the board included.
    auto board = client->Get("/argame2/scores/leaderboard/Overall");
    ASSERT_TRUE(board);
    EXPECT_EQ(board->body.find("mikel@fans.example"), std::string::npos);
    EXPECT_EQ(board->body.find("Mikel"), std::string::npos);
}

}  // namespace
