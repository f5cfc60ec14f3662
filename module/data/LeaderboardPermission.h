#pragma once
// Reports the user's leaderboard-sharing answer to the game server with one signed POST, in the
// background; nobody is told the outcome.
//
// - The address (state, ts, sign, e-mail) is built on the main thread; a worker thread of its own
//   sends it and touches nothing else of the module but the log. Several posts may run at once and
//   reach the server in any order.
// - The peer's certificate is verified as for every secure request; time-out 12 seconds.
// - Any failure logs one line with its text and ends that post; nothing retries.
// - Nothing is sent while the dispatcher's user name is "UserNameIsNotDefined" or its e-mail
//   "EmailIsNotDefined", nor without a dispatcher in the scene.
//
//   qorvote::LeaderboardPermission::Instance()->PostUserPrefrenceToServer(true);
#include <atomic>
#include <chrono>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Instance.h"

namespace qorvote {

class LeaderboardPermission : public engine::Behaviour,
                              public engine::SingleInstance<LeaderboardPermission> {
public:
    static constexpr long kTimeoutMs = 12000;

    void Awake() override { ClaimInstance(); }

    void PostUserPrefrenceToServer(bool IsShareData);
    void SoccerPostUserPrefrenceToServer(bool IsShareData);

    // Posts started and not yet ended, over the whole process.
    static int PostsInFlight() { return inFlight_.load(); }
    // Waits until no post is running or the limit passed; true when none runs (shutdown, tests).
    static bool WaitForPosts(std::chrono::milliseconds limit);

private:
    void SubmitData(bool IsShareData);

    static inline std::atomic<int> inFlight_{0};
};

}  // namespace qorvote
