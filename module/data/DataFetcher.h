#pragma once
// The one object of a voting scene that asks the servers for data. Each operation sends one GET
// from a routine and raises an event with the answer's raw text; DataDispatcher parses it.
//
// - Addresses: the settings' hosts with fixed paths; on each ConfigReady five of them are replaced
//   by the configuration's endpoints. The configuration's address is "unity_config".
// - OnStartMoTM, OnStartPots, OnStartGots and OnLeaderboardData each replace their own kind's
//   request still in flight (it is cancelled and reports nothing); requests of other kinds go on,
//   so opening one screen never loses another's answer.
// - A failed request logs "WWW Error: " + the error text; no flag change, nothing stored. The
//   configuration, the match feed and the leaderboard are what the match vote cannot show
//   without: each is sent up to kAttempts times (kRetrySeconds, then twice that, between tries)
//   before RequestFailed names it; the others give up at the first failure, silently.
// - The score, history and prize requests are signed (see RequestSignature.h) and are not sent at
//   all while the dispatcher's user name is "UserNameIsNotDefined" or its e-mail
//   "EmailIsNotDefined". Their answers of 2 characters or fewer count as no data.
// - The match and season feeds are asked for in the user's language ("Accept-Language" =
//   "feature_locale", default "es-ES").
// - Logged addresses carry their path and query only; the hosts are settings.
// Main thread only.
//
//   DataFetcher::Instance()->LeaderBoardData.Raise();
//   fetcher->LeaderboardMessageReceived.Add(*this, [](const std::string& text) { ... });
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Instance.h"
#include "engine/core/Routine.h"

namespace qorvote {

// What a failed request was for.
enum class FetchFailure { Config, Feed, Leaderboard };

class DataFetcher : public engine::Behaviour, public engine::SingleInstance<DataFetcher> {
public:
    engine::Event<const std::string&> MessageReceived;
    engine::Event<const std::string&> ConfigReceived;
    engine::Event<const std::string&> UserScoreReceived;
    engine::Event<const std::string&> UserHistoryReceived;
    engine::Event<const std::string&> UserPrizeReceived;
    // The server answered the prize request of a game (with a prize or none); after UserPrizeReceived.
    engine::Event<const std::string&> UserPrizeAnswered;
    engine::Event<const std::string&> PotsMessageReceived;
    engine::Event<const std::string&> GotsMessageReceived;
    engine::Event<> StartMoTM;
    engine::Event<> GetCongif;
    engine::Event<> StartPots;
    engine::Event<> LeaderBoardData;
    engine::Event<> SoccerLeaderBoardData;  // nothing is bound to it
    engine::Event<> StartGots;              // nothing is bound to it
    engine::Event<const std::string&> LeaderboardMessageReceived;
    engine::Event<const std::string&> SoccerLeaderboardMessageReceived;
    engine::Event<> FetchUserScore;         // nothing is bound to it
    engine::Event<const std::string&> GetUserPrizes;  // a game's targetName
    // Raised once the last try of a request has failed.
    engine::Event<FetchFailure> RequestFailed;

    static constexpr int kAttempts = 3;
    static constexpr double kRetrySeconds = 1.0;

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    void OnGetConfig();
    void OnStartMoTM();
    void OnStartPots();
    void OnStartGots();
    void OnLeaderboardData();
    void OnSoccerLeaderboardData();
    void GetUserScore();
    void GetUserHistory();
    void OnGetUserPrizes(const std::string& targetName);
    void RefreshData();

    // The current addresses (tests and tools read them; only the fetcher changes them).
    const std::string& ConfigUrl() const { return configURL; }
    const std::string& DataUrl() const { return dataURL; }
    const std::string& LeaderboardDataUrl() const { return leaderboardDataURL; }
    const std::string& UserPrizeDataUrl() const { return userPrizeData; }
    const std::string& UserHistoryDataUrl() const { return userHistoryData; }
    const std::string& UserScoreDataUrl() const { return userScoreData; }
    bool IsUserScoreReceived() const { return isUserScoreReceived; }
    bool IsUserHistoryReceived() const { return isUserHistoryReceived; }

private:
    void OnConfigReady();
    void SubscribeToConfig();
    engine::Routine WaitForConfigRequest(std::string url);
    engine::Routine WaitForFeedRequest(std::string url, std::string locale);
    engine::Routine WaitForPotsRequest(std::string url);
    engine::Routine WaitForGotsRequest(std::string url);
    engine::Routine WaitForLeaderboardRequest(std::string url, bool soccer);
    engine::Routine WaitForUserScoreRequest(std::string url);
    engine::Routine WaitForUserHistoryRequest(std::string url, std::string email);
    engine::Routine WaitForUserPrizeRequest(std::string url, std::string targetName);

    std::string configURL;
    std::string dataURL;
    std::string userPrizeData;
    std::string userHistoryData;
    std::string userScoreData;
    std::string leaderboardDataURL;
    std::string soccerLeaderboardURL;
    std::string playerOfTheSeasonFeedURL;
    std::string goalOfTheSeasonFeedURL;
    bool isUserScoreReceived = false;
    bool isUserHistoryReceived = false;

    void Restart(engine::RoutineId& slot, engine::Routine routine);

    bool enabledOnce_ = false;
    bool subscribed_ = false;
    engine::RoutineId feedRequest_ = 0, potsRequest_ = 0, gotsRequest_ = 0, leaderboardRequest_ = 0;
};

}  // namespace qorvote
