#pragma once
// Posts that must reach the server in the order the user made them (the sharing answers, the
// votes): each runs on a worker of its own (engine::Workers) and starts only when the one before
// it has ended, so a later answer can never overtake an earlier one on the way.
//
// - A post queued with a key replaces the one with the same key still waiting (the newer answer
//   makes the older one pointless); one already running is never cut short.
// - Any thread may queue. A lane lives for the process (its workers may outlive a scene).
//
//   static PostLane& lane = PostLane::Make();
//   lane.Queue(std::chrono::seconds(13), [url] { Send(url); }, "consent");
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace qorvote {

class PostLane {
public:
    // A lane that is never destroyed (a worker may still end after static destruction began).
    static PostLane& Make() { return *new PostLane; }

    void Queue(std::chrono::milliseconds limit, std::function<void()> work, std::string replaceKey = {});
    // Posts running or waiting.
    int Pending() const;

private:
    struct Job {
        std::chrono::milliseconds limit;
        std::function<void()> work;
        std::string key;
    };
    PostLane() = default;
    void Launch(Job job);
    void StartNext();

    mutable std::mutex mutex_;
    bool running_ = false;
    std::deque<Job> waiting_;
};

}  // namespace qorvote
