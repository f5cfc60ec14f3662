#pragma once
// The signed vote post both voting screens send: its body, its signature and its worker thread.
//
// - Body: {"user": {"userName":…,"userEmail":…,"sessionId":…,"score":{"input":…,"targetName":…,
//   "valid":true|false}}} on one line, one space after the colon of "user" and none elsewhere,
//   standard JSON escaping.
// - Signature: the request rule over user name, e-mail, session id, response id and target name,
//   with the vote's own key.
// - Send: a POST on a worker thread of its own ("application/json", 12 s, the peer's certificate
//   verified), touching only what it was given. It logs "Response: " and the answer's body, and on
//   failure the error's text; then the result reaches `done` on the main thread, through the
//   main-thread dispatcher, unless `owner` has gone by then.
//
//   auto stamp = VoteRequest::Sign(vote, settings.voteSigningKey);
//   VoteRequest::Send(*this, WithStamp(endpoint, stamp), VoteRequest::Body(vote),
//                     [this](bool ok) { VotingRequestComplete.Raise(ok); });
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "module/data/RequestSignature.h"

namespace qorvote {

struct Vote {
    std::string userName;
    std::string userEmail;
    std::string sessionId;
    std::string input;       // the response id voted for
    std::string targetName;
    bool valid = false;      // the user agreed to share
};

class VoteRequest {
public:
    static constexpr long kTimeoutMs = 12000;

    static std::string Body(const Vote& vote);
    static RequestStamp Sign(const Vote& vote, std::string_view key);
    // On an engine worker, so the engine's end waits for it (bounded by the time-out).
    static void Send(const engine::Object& owner, std::string url, std::string body, std::function<void(bool)> done);
};

}  // namespace qorvote
