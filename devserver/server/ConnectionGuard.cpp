#include "devserver/server/ConnectionGuard.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <linux/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <vector>

namespace devserver {

namespace {

struct Socket {
    int fd;
    std::pair<std::string, int> peer;
};

// The accepted connections of the port: sockets of this process whose own end is that port.
// The peer of fd when fd is an accepted connection of the port.
std::optional<std::pair<std::string, int>> PeerOf(int fd, int port) {
    sockaddr_in local{}, peer{};
    socklen_t ll = sizeof local, pl = sizeof peer;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &ll) != 0 || local.sin_family != AF_INET ||
        ntohs(local.sin_port) != port)
        return std::nullopt;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &pl) != 0 || peer.sin_family != AF_INET)
        return std::nullopt;
    char address[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &peer.sin_addr, address, sizeof address);
    return std::pair<std::string, int>(address, ntohs(peer.sin_port));
}

std::vector<Socket> ServerSockets(int port) {
    std::vector<Socket> out;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return out;
    while (dirent* e = readdir(dir)) {
        const int fd = std::atoi(e->d_name);
        if (fd <= 2 || fd == dirfd(dir)) continue;
        if (auto peer = PeerOf(fd, port)) out.push_back({fd, std::move(*peer)});
    }
    closedir(dir);
    return out;
}

// Bytes the connection has received so far (0 when the kernel does not say).
uint64_t BytesReceived(int fd) {
    tcp_info info{};
    socklen_t length = sizeof info;
    if (getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0 ||
        length < offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received)
        return 0;
    return info.tcpi_bytes_received;
}

}  // namespace

ConnectionGuard::ConnectionGuard(int port, std::chrono::milliseconds limit, uint64_t maxRequestBytes)
    : port_(port), limit_(limit), maxRequestBytes_(maxRequestBytes) {}

ConnectionGuard::~ConnectionGuard() { Stop(); }

int ConnectionGuard::SocketOf(int port, const std::string& peerAddress, int peerPort) {
    for (const auto& s : ServerSockets(port))
        if (s.peer.first == peerAddress && s.peer.second == peerPort) return s.fd;
    return -1;
}

void ConnectionGuard::Start() {
    std::lock_guard lock(mutex_);
    if (!stop_) return;
    stop_ = false;
    thread_ = std::thread([this] { Watch(); });
}

void ConnectionGuard::Stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void ConnectionGuard::Begin(const std::string& peerAddress, int peerPort) {
    std::lock_guard lock(mutex_);
    auto& c = connections_[{peerAddress, peerPort}];
    if (c.busy == 0 && c.since == Clock::time_point{}) c.since = Clock::now();
    ++c.busy;
}

void ConnectionGuard::End(const std::string& peerAddress, int peerPort) {
    std::lock_guard lock(mutex_);
    auto it = connections_.find({peerAddress, peerPort});
    if (it == connections_.end()) return;
    if (it->second.busy > 0) --it->second.busy;
    it->second.since = Clock::now();  // the next request has its own time and bytes
    it->second.countBytes = true;
}

void ConnectionGuard::Watch() {
    const auto period = std::clamp(limit_ / 10, std::chrono::milliseconds(20), std::chrono::milliseconds(100));
    std::unique_lock lock(mutex_);
    while (!stop_) {
        lock.unlock();
        Look();
        lock.lock();
        wake_.wait_for(lock, period, [this] { return stop_; });
    }
}

void ConnectionGuard::Look() {
    const auto sockets = ServerSockets(port_);
    const auto now = Clock::now();
    std::vector<Socket> late;
    {
        std::lock_guard lock(mutex_);
        for (auto& [peer, c] : connections_) c.seen = false;
        for (const auto& s : sockets) {
            auto [it, added] = connections_.try_emplace(s.peer);
            Connection& c = it->second;
            if (added || c.since == Clock::time_point{}) c.since = now;
            c.seen = true;
            const uint64_t received = BytesReceived(s.fd);
            if (added || c.countBytes) {
                c.bytesAtSince = received;
                c.countBytes = false;
            }
            if (c.busy == 0 && maxRequestBytes_ && received - c.bytesAtSince > maxRequestBytes_) {
                late.push_back(s);
                c.bytesAtSince = received;
                continue;
            }
            // Bytes that nobody has read yet: the connection waits for a worker, the client is not
            // the slow party. Its time starts when a worker drains them.
            int unread = 0;
            if (::ioctl(s.fd, FIONREAD, &unread) == 0 && unread > 0) c.since = now;
            if (c.busy == 0 && now - c.since > limit_) {
                late.push_back(s);
                c.since = now;  // shut down once; it goes when its socket closes
            }
        }
        std::erase_if(connections_, [](const auto& entry) { return !entry.second.seen && entry.second.busy == 0; });
    }
    for (const auto& s : late) {
        // The descriptor may have been closed and reused since the look: only the same connection.
        if (PeerOf(s.fd, port_) != std::optional(s.peer)) continue;
        ::shutdown(s.fd, SHUT_RDWR);
        ++timedOut_;
    }
}

}  // namespace devserver
