#pragma once
// Turns the fetcher's raw answers into records and hands them to the screens; keeps the user's
// identity for requests, the last feed and user records, the player leaderboard computed from the
// feed, and the headshot and logo cache (in memory for the process, on the device between runs).
//
// - On its first enable it binds its handlers to the scene's DataFetcher events and fixes the
//   identity from the device's unique identifier (stored under "username", "email", "orbi_id").
// - The image cache (UltimateHeadshotLookup) and CurrentlyDownloading are static: shared by every
//   scene, never emptied by a new dispatcher. Screens read the cache by full image address.
// - A text that yields no document raises the event with an empty record; for the configuration
//   it only logs "Model is null" and keeps the previous document (no cache change, no ConfigReady).
// Main thread only.
//
//   dispatcher->TargetDataModelReceived.Add(*this, [this](const qorvote::TargetsDataModel& feed) {
//       Show(feed);
//   });
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Instance.h"
#include "engine/core/Texture.h"
#include "module/data/LeaderboardModel.h"
#include "module/data/LeaderboardPlayerDetails.h"
#include "module/data/TargetsDataModel.h"
#include "module/data/UserHistory.h"
#include "module/data/UserModel.h"
#include "module/data/UserPrizes.h"

namespace qorvote {

class DataDispatcher : public engine::Behaviour, public engine::SingleInstance<DataDispatcher> {
public:
    engine::Event<const TargetsDataModel&> TargetDataModelReceived;
    engine::Event<const TargetsDataModel&> PotsDataModelReceived;
    engine::Event<const LeaderboardModel&> LeaderBoardModelReceived;
    engine::Event<const std::vector<LeaderboardPlayerDetails>&> LeaderBoardPlayersReceived;
    engine::Event<const UserModel&> UserModelReceived;
    engine::Event<const UserHistory::UserHistoryModel&> UserHistoryModelReceived;
    engine::Event<const UserPrizes&> UserPrizesModelReceived;
    engine::Event<const std::string&> ImageReady;

    std::string Username;
    std::string Email;
    std::string OrbiID;

    static inline std::map<std::string, engine::TexturePtr> UltimateHeadshotLookup;
    static inline std::vector<std::string> CurrentlyDownloading;

    // Element 0 the season vote's background, element 1 its instructions picture.
    engine::Event<const std::array<engine::TexturePtr, 2>&> BgDownloaded;

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    // Handlers of the fetcher's events; the first two also take the stored feed and history.
    void OnConfigReceived(const std::string& message);
    void OnMessageReceived(const std::string& message);
    void OnPotsMessageReceived(const std::string& message);
    void OnUserScoreMessageReceived(const std::string& message);
    void OnUserHistoryMessageReceived(const std::string& message);
    void OnUserPrizeMessageReceived(const std::string& message);
    void OnLeaderboardMessageReceived(const std::string& message);
    void OnSoccerLeaderboardMessageReceived(const std::string& message);

    // Brings one image into the cache (an empty address means the loading picture).
    engine::Routine GetTexture2DFromURL(std::string url);
    // A picture a card is about to show: fetched unless it is cached or on its way already.
    void RequestImage(const std::string& url);

    // A feed's candidate pictures fetched when it arrives: this many from each end of each
    // game's list (the wheel starts at the first and turns either way); the rest are fetched
    // as the cards come to show them.
    static constexpr size_t kPicturesAhead = 12;
    // The season vote's two pictures; BgDownloaded only when both arrived.
    engine::Routine GetBgAndInstructionsTexture2DFromURL(std::string bgURL, std::string instructionURL);

    // The winners of one game: every named candidate with the most votes (0 counts as a most).
    static std::vector<LeaderboardPlayerDetails> WinningPlayer(const targets& game);
    // Games won per player over the last feed, most first; ties in the order of the first win.
    std::vector<LeaderboardPlayerDetails> OnPlayerLeaderBoard();

    // The match feed's logo of a side, under which the cache keeps it.
    static std::string MatchLogoUrl(std::string_view code);

    // Device entry of a cached image.
    static std::string HeadshotEntry(std::string_view url) { return "headshots/" + std::string(url); }

private:
    void BindToFetcher();
    void FixIdentity();
    void StartImageDownloads(const TargetsDataModel& feed, bool seasonFeed);
    void BringCacheInLine();
    // Reads a feed into the spare records and swaps them in, so each refresh reuses the storage
    // of the feed before last. false (and no feed kept) for a text that is not a feed.
    bool TakeFeed(const std::string& message);

    bool bound_ = false;
    bool enabledOnce_ = false;

    std::optional<TargetsDataModel> response;  // the last feed parsed, match or season
    TargetsDataModel spareFeed_;
    UserModel userModel;
    UserHistory::UserHistoryModel historyModel;
    LeaderboardModel leaderboardModel;

    // Working set of the player computation: entries in the order they first entered, by PlayerID.
    std::vector<LeaderboardPlayerDetails> PlayerLeaderboard;
    std::unordered_map<std::string, size_t> playerIndex_;
};

}  // namespace qorvote
