#include "module/voting/VoteRequest.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Workers.h"
#include "engine/device/Device.h"
#include "engine/device/Http.h"
#include "engine/formats/JsonWriter.h"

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

void VoteRequest::Send(const engine::Object& owner, std::string url, std::string body, std::function<void(bool)> done) {
    // Everything the worker uses is made here, on the main thread.
    engine::HttpOptions options = engine::Device::HasHttp() ? engine::Device::Http().options() : engine::HttpOptions{};
    const engine::HttpHeaders headers{{"Content-Type", "application/json"}};
    engine::Workers::Start(std::chrono::milliseconds(kTimeoutMs + 1000), [url = std::move(url), body = std::move(body),
                                                                          options = std::move(options), headers,
                                                                          life = owner.Token(), done = std::move(done)] {
        const engine::HttpResponse answer = engine::http::Send("POST", url, headers, &body, kTimeoutMs, options);
        if (answer.status != 0) engine::Log("Response: " + answer.body);
        if (!answer.ok()) engine::Log(answer.error());
        const bool ok = answer.ok();
        engine::MainThread::Post(life, [done, ok] { done(ok); });
    });
}

}  // namespace qorvote
