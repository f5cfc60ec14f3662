// HTTP answers as the client meets them: a small socket peer on loopback answers every
// connection with the input's bytes (status line, headers, chunked or encoded bodies, redirects)
// and closes. The client's blocking call and its polled download must end with a result, keep to
// the body limit and never name the address in an error. Redirect targets are made relative, so
// nothing leaves this machine.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cctype>
#include <cstdint>
#include <mutex>
#include <thread>

#include "engine/device/Http.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr size_t kMaxBody = 64 * 1024;

// Every "Location:" value becomes a path on the same peer.
std::string Contained(std::string_view input) {
    std::string out;
    for (std::string_view line : fuzz::Lines(input)) {
        if (!out.empty() || input.data() != line.data()) out += '\n';
        std::string lower;
        for (char c : line.substr(0, 9)) lower += char(std::tolower(static_cast<unsigned char>(c)));
        if (lower == "location:") {
            std::string path = "/r";
            for (char c : line.substr(9))
                if (std::isalnum(static_cast<unsigned char>(c))) path += c;
            out += "Location: " + path + (line.ends_with("\r") ? "\r" : "");
        } else {
            out += line;
        }
    }
    return out;
}

class Peer {
public:
    Peer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int one = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener_, 16) != 0)
            fuzz::Finding("the fuzz peer cannot listen on loopback");
        socklen_t len = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        std::thread([this] { Serve(); }).detach();  // lives as long as the process
    }
    int port() const { return port_; }
    void SetAnswer(std::string answer) {
        std::lock_guard lock(mutex_);
        answer_ = std::move(answer);
    }

private:
    void Serve() {
        for (;;) {
            int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) continue;
            timeval tv{0, 200000};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            std::string request;
            char buf[4096];
            while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
                ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                if (n < 0 && errno == EINTR) continue;  // the fuzzer's timer signal
                if (n <= 0) break;
                request.append(buf, size_t(n));
            }
            std::string answer;
            {
                std::lock_guard lock(mutex_);
                answer = answer_;
            }
            for (size_t done = 0; done < answer.size();) {
                ssize_t n = ::send(fd, answer.data() + done, answer.size() - done, MSG_NOSIGNAL);
                if (n <= 0) break;
                done += size_t(n);
            }
            ::shutdown(fd, SHUT_RDWR);
            ::close(fd);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::string answer_;
};

void CheckError(const engine::HttpResponse& r, int port) {
    fuzz::Check(r.ok() || !r.error().empty(), "a failure without a text");
    for (char c : r.error())
        fuzz::Check(static_cast<unsigned char>(c) >= 0x20 || c == '\t', "an error text with a control character");
    // A status line is the peer's own words (it may say anything); every other text is ours.
    if (!r.error().starts_with("HTTP/")) {
        fuzz::Check(r.error().find("127.0.0.1") == std::string::npos, "an error names the host");
        fuzz::Check(r.error().find(":" + std::to_string(port)) == std::string::npos, "an error names the address");
    }
    fuzz::Check(r.body.size() <= kMaxBody, "a body past the limit");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Peer peer;
    peer.SetAnswer(Contained(fuzz::Text(data, size)));
    const std::string url = "http://127.0.0.1:" + std::to_string(peer.port()) + "/answer?sign=x";
    engine::HttpOptions o;
    o.maxBodyBytes = kMaxBody;
    o.maxRedirects = 2;
    o.timeoutMs = 2000;
    o.stallMs = 1000;
    CheckError(engine::http::Send("GET", url, {}, nullptr, 2000, o), peer.port());

    static engine::HttpClient client(o);
    uint64_t delivered = 0;
    auto download = client.Download(url, {}, [&](std::span<const uint8_t> piece) {
        delivered += piece.size();
        return true;
    }, o);
    client.Drain(std::chrono::milliseconds(5000));
    fuzz::Check(download.Ready(), "a download that never ends");
    CheckError(download.Result(), peer.port());
    fuzz::Check(delivered <= kMaxBody, "a download past the limit");
    fuzz::Check(download.Result().body.empty(), "a download kept its body");
    return 0;
}
