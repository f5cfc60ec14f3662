// The development server as a client meets it on the wire: one server, started once on a loopback
// port, takes the input as the raw bytes of one or more requests on a fresh connection, followed
// by a good request; the client reads whatever comes back. The answer must begin with a well
// formed status line, and afterwards the server must still answer a good request of its own.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "devserver/server/DevServer.h"
#include "fuzz/FuzzSupport.h"

namespace {

using namespace std::chrono_literals;

// One connection: sends `bytes` and reads until the server closes, or once all is sent, until it
// has been quiet for `quiet` (a request left unfinished waits for more). The server gives no
// answer to a client that has half closed, so the connection stays open both ways; it is closed
// with a reset so that none lingers in TIME_WAIT over a long run.
std::string Exchange(int port, std::string_view bytes, std::chrono::milliseconds quiet) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) fuzz::Finding("no socket for the client");
    linger reset{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        fuzz::Finding("the server no longer takes connections");
    }
    std::string got;
    char buf[16384];
    const auto until = std::chrono::steady_clock::now() + 5s;
    // Sending and reading interleave: a large input must not block on an answer nobody reads.
    size_t sent = 0;
    while (std::chrono::steady_clock::now() < until) {
        const bool sending = sent < bytes.size();
        pollfd p{fd, short(POLLIN | (sending ? POLLOUT : 0)), 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        // libFuzzer's timer signal interrupts these calls now and then: that is no answer.
        const int ready = ::poll(&p, 1, int(sending ? left.count() : std::min(left, quiet).count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        if (p.revents & POLLIN) {
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;  // the server closed (or reset) the connection
            got.append(buf, size_t(n));
        } else if (p.revents & POLLOUT) {
            const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n < 0) break;  // the server has gone from this connection
            sent += size_t(n);
        } else if (p.revents & (POLLHUP | POLLERR)) {
            break;
        }
    }
    ::close(fd);
    return got;
}

bool StartsWithStatusLine(std::string_view answer) {
    if (answer.size() < 12 || !answer.starts_with("HTTP/1.1 ")) return false;
    for (size_t i = 9; i < 12; ++i)
        if (answer[i] < '0' || answer[i] > '9') return false;
    return answer[9] >= '1' && answer[9] <= '5';
}

constexpr std::string_view kGood = "GET /static/qor/ HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";

struct Server {
    std::unique_ptr<devserver::DevServer> server;
    Server() {
        devserver::Options o;
        o.contentDir = fuzz::SourceDir() / "content";
        o.dataDir = fuzz::Scratch() / "devserver";
        o.clock = [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1'750'000'000)); };
        o.keys = {"kd", "km", "ks"};
        // Small limits, so that an input that announces much and sends little ends soon.
        o.limits.maxBodyBytes = 64 * 1024;
        o.limits.requestTime = 2000ms;
        o.limits.workers = 16;
        server = std::make_unique<devserver::DevServer>(o);
        if (auto started = server->Start(); !started.ok()) fuzz::Finding(started.error().c_str());
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Server s;
    const int port = s.server->Port();
    // The input, then a good request that closes the connection: a stream the server kept in step
    // ends at once, one it lost (an announced body never sent) after the quiet time.
    const std::string answer = Exchange(port, std::string(fuzz::Text(data, size)).append(kGood), 200ms);
    if (!answer.empty()) fuzz::Check(StartsWithStatusLine(answer), "an answer without a status line");

    fuzz::Check(Exchange(port, kGood, 2000ms).starts_with("HTTP/1.1 200 "), "a good request is no longer answered");
    if (s.server->Votes().size() + s.server->Consents().size() > 1000) s.server->ClearReceived();  // a long run stays small
    return 0;
}
