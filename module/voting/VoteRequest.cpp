#include "module/voting/VoteRequest.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Workers.h"
#include "engine/device/Device.h"
#include "engine/device/Http.h"
#include "engine/formats/JsonWriter.h"
#include "module/data/PostLane.h"

namespace qorvote {

std::string VoteRequest::Body(const Vote& vote) {
    engine::json::Writer w;
    w.BeginObject().Key("user").Raw(" ").BeginObject();
    w.Key("userName").String(vote.userName);
    w.Key("userEmail").String(vote.userEmail);
    w.Key("sessionId").String(vote.sessionId);
    w.Key("score").BeginObject();
    w.Key("input").String(vote.input).Key("targetName").String(vote.targetName).Key("valid").Bool(vote.valid);
    w.EndObject().EndObject().EndObject();
    return w.Take();
}

RequestStamp VoteRequest::Sign(const Vote& vote, std::string_view key) {
    return SignRequest({vote.userName, vote.userEmail, vote.sessionId, vote.input, vote.targetName}, key);
}

namespace {

// Game keys of the votes in flight, over the whole process.
struct VotesInFlight {
    std::mutex mutex;
    std::multiset<std::string> keys;
};
VotesInFlight& InFlightVotes() {
    static auto* votes = new VotesInFlight;  // never destroyed: a worker may end after exit began
    return *votes;
}

// Counts its key in flight until released: by the result's record on the main thread, or at the
// latest when the last holder goes (a result dropped with the engine).
class InFlightMark {
public:
    explicit InFlightMark(std::string key) : key_(std::move(key)) {
        auto& votes = InFlightVotes();
        std::lock_guard lock(votes.mutex);
        votes.keys.insert(key_);
    }
    ~InFlightMark() { Release(); }
    void Release() {
        if (released_.exchange(true)) return;
        auto& votes = InFlightVotes();
        std::lock_guard lock(votes.mutex);
        if (auto it = votes.keys.find(key_); it != votes.keys.end()) votes.keys.erase(it);
    }

private:
    std::string key_;
    std::atomic<bool> released_{false};
};

PostLane& VoteLane() {
    static PostLane& lane = PostLane::Make();
    return lane;
}

}  // namespace

bool VoteRequest::InFlight(std::string_view gameKey) {
    auto& votes = InFlightVotes();
    std::lock_guard lock(votes.mutex);
    return votes.keys.count(std::string(gameKey)) > 0;
}

void VoteRequest::Send(const engine::Object& owner, std::string gameKey, std::string url, std::string body,
                       std::function<void(bool)> record, std::function<void(bool)> done) {
    // Everything the worker uses is made here, on the main thread.
    engine::HttpOptions options = engine::Device::HasHttp() ? engine::Device::Http().options() : engine::HttpOptions{};
    const engine::HttpHeaders headers{{"Content-Type", "application/json"}};
    auto mark = std::make_shared<InFlightMark>(std::move(gameKey));
    VoteLane().Queue(std::chrono::milliseconds(kTimeoutMs + 1000),
                     [url = std::move(url), body = std::move(body), options = std::move(options), headers, mark,
                      life = owner.Token(), record = std::move(record), done = std::move(done)] {
                         const engine::HttpResponse answer =
                             engine::http::Send("POST", url, headers, &body, kTimeoutMs, options);
                         if (answer.status != 0) engine::Log("Response: " + answer.body);
                         if (!answer.ok()) engine::Log(answer.error());
                         const bool ok = answer.ok();
                         // The record runs without the screen; the screen hears of it only if it is still there.
                         engine::MainThread::Post([record, mark, ok] {
                             mark->Release();
                             record(ok);
                         });
                         engine::MainThread::Post(life, [done, ok] { done(ok); });
                     });
}

}  // namespace qorvote
