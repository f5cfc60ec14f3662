#pragma once
// Times out slow clients of a loopback server whose HTTP library only bounds each single read:
// a client that trickles its request a byte at a time would otherwise hold a worker for ever.
//
// Contract: every accepted connection of the port must deliver a whole request (head and body)
// within `limit` of its opening or of its previous answer; the guard looks every limit / 10
// (at least 20 ms, at most 100 ms) and shuts a late connection down, which ends its read at once.
// A connection that has sent more than maxRequestBytes since then (a header flood) goes the same
// way. While a
// request is inside the handler (between Begin and End), or while bytes it sent wait unread for
// a free worker, its connection is not timed out.
// Thread-safe; Stop() (or destruction) joins the watcher.
//
// Usage:
//   ConnectionGuard guard(port, std::chrono::seconds(10));
//   guard.Start();
//   guard.Begin(req.remote_addr, req.remote_port); ... guard.End(req.remote_addr, req.remote_port);
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace devserver {

class ConnectionGuard {
public:
    // limit: the time one request may take to arrive; maxRequestBytes: what one may hold, head
    // and body (0: no byte limit).
    ConnectionGuard(int port, std::chrono::milliseconds limit, uint64_t maxRequestBytes = 0);
    ~ConnectionGuard();
    ConnectionGuard(const ConnectionGuard&) = delete;
    ConnectionGuard& operator=(const ConnectionGuard&) = delete;

    void Start();
    void Stop();

    void Begin(const std::string& peerAddress, int peerPort);
    void End(const std::string& peerAddress, int peerPort);

    // The accepted socket of the port whose peer is the given one; -1 when there is none.
    static int SocketOf(int port, const std::string& peerAddress, int peerPort);

    // Connections shut down for being too slow, since Start().
    int TimedOut() const { return timedOut_; }

private:
    using Clock = std::chrono::steady_clock;
    using Peer = std::pair<std::string, int>;
    struct Connection {
        Clock::time_point since;
        uint64_t bytesAtSince = 0;  // bytes received on the connection when `since` was set
        bool countBytes = false;    // bytesAtSince is to be taken at the next look
        int busy = 0;
        bool seen = false;  // found in the last look
    };

    void Watch();
    void Look();

    const int port_;
    const std::chrono::milliseconds limit_;
    const uint64_t maxRequestBytes_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = true;
    std::map<Peer, Connection> connections_;
    std::thread thread_;
    std::atomic<int> timedOut_{0};
};

}  // namespace devserver
