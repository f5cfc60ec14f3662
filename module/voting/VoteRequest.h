#pragma once
// The signed vote post both voting screens send: its body, its signature and its worker thread.
//
// - Body: {"user": {"userName":…,"userEmail":…,"sessionId":…,"score":{"input":…,"targetName":…,
//   "valid":true|false}}} on one line, one space after the colon of "user" and none elsewhere,
//   standard JSON escaping.
// - Signature: the request rule over user name, e-mail, session id, response id and target name,
//   with the vote's own key.
// - Send: a POST on a worker thread ("application/json", 12 s, the peer's certificate verified),
//   touching only what it was given. Votes leave one at a time, in the order they were made. It
//   logs "Response: " and the answer's body, and on failure the error's text (a status other
//   than 2xx is a failure). Then, on the main thread through the main-thread dispatcher, `record`
//   runs whatever became of the screen (what an accepted vote must leave behind: the game's key),
//   and `done` follows unless `owner` has gone by then.
// - A vote counts as in flight under its game key from Send until its result was recorded (or
//   dropped with the engine): a screen, also a new one for the same game, keeps that vote closed.
//
//   auto stamp = VoteRequest::Sign(vote, settings.voteSigningKey);
//   VoteRequest::Send(*this, gameID, WithStamp(endpoint, stamp), VoteRequest::Body(vote),
//                     [key = gameID](bool ok) { if (ok) Accepted(key); },
//                     [this](bool ok) { VotingRequestComplete.Raise(ok); });
#include <functional>
#include <string>
#include <string_view>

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
    static void Send(const engine::Object& owner, std::string gameKey, std::string url, std::string body,
                     std::function<void(bool)> record, std::function<void(bool)> done);
    static bool InFlight(std::string_view gameKey);
};

}  // namespace qorvote
