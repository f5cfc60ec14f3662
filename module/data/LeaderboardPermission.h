#pragma once
// Reports the user's leaderboard-sharing answer to the game server with one signed POST, in the
// background; nobody is told the outcome.
//
// - The address (state, ts, sign, e-mail) is built on the main thread; a worker thread sends it
//   and touches nothing else of the module but the log. The answers leave one at a time in the
//   order the user gave them (a newer one replaces an older one still waiting), so the server
//   ends with the user's last answer.
// - The peer's certificate is verified as for every secure request; time-out 12 seconds.
// - An answer is kept as unsent ("share_data_unsent") from the moment it is given until the
//   server has taken it (a 2xx answer); a failure logs one line with its text. An unsent answer
//   is sent again when the scene next starts and when the leaderboard is next shown
//   (SendUnsent), until the server has it; nothing else retries.
// - Nothing is sent while the dispatcher's user name is "UserNameIsNotDefined" or its e-mail
//   "EmailIsNotDefined", nor without a dispatcher in the scene.
//
//   qorvote::LeaderboardPermission::Instance()->PostUserPrefrenceToServer(true);
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Instance.h"

namespace qorvote {

class LeaderboardPermission : public engine::Behaviour,
                              public engine::SingleInstance<LeaderboardPermission> {
public:
    static constexpr long kTimeoutMs = 12000;

    void Awake() override { ClaimInstance(); }
    void Start() override { SendUnsent(); }

    void PostUserPrefrenceToServer(bool IsShareData);
    void SoccerPostUserPrefrenceToServer(bool IsShareData);
    // Sends the answer the server has not confirmed yet, if any and none is on its way.
    void SendUnsent();

    // Posts running or waiting, over the whole process.
    static int PostsInFlight();
    // Waits until no post is running or the limit passed; true when none runs (shutdown, tests).
    static bool WaitForPosts(std::chrono::milliseconds limit);

private:
    void SubmitData(bool IsShareData);
    // On the main thread, whatever became of the scene: a confirmed latest answer is sent.
    static void OnPosted(uint64_t answer, bool ok);

    static inline std::atomic<uint64_t> latestAnswer_{0};
};

}  // namespace qorvote
