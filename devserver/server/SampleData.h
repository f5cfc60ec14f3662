#pragma once
// The sample clubs, players, games and leaderboard users that the game server plays, read from
// the "data" folder of the content tree (clubs.json, games.json, users.json).
//
// Contract: Load() reads the three files with the usual record rules (unknown keys ignored, missing
// ones empty) and fails with a message when a file is missing or is not a JSON object. Game times
// are minutes relative to the server's schedule anchor.
#include <cstdint>
#include <filesystem>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/formats/JsonRecord.h"

#include "engine/base/Result.h"

namespace devserver {

struct SamplePlayer {
    std::string id, name, number, position;
    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("id", &SamplePlayer::id), Field("name", &SamplePlayer::name),
                          Field("number", &SamplePlayer::number),
                          Field("position", &SamplePlayer::position)};
    }
};

struct SampleClub {
    std::string code, name, division, primary, secondary, accent, hashtags;
    std::vector<std::string> masks;
    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("code", &SampleClub::code), Field("name", &SampleClub::name),
                          Field("division", &SampleClub::division),
                          Field("primary", &SampleClub::primary),
                          Field("secondary", &SampleClub::secondary),
                          Field("accent", &SampleClub::accent),
                          Field("hashtags", &SampleClub::hashtags), Field("masks", &SampleClub::masks)};
    }
};

struct SampleClubs {
    std::string club;  // the app's own club
    std::vector<SampleClub> clubs;
    std::vector<SamplePlayer> players;
    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("club", &SampleClubs::club), Field("clubs", &SampleClubs::clubs),
                          Field("players", &SampleClubs::players)};
    }
};

struct SampleResponse {
    std::string player;  // empty: an empty slot
    int32_t votes = 0;   // votes before any vote of this server's own
    bool enabled = true;
    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("player", &SampleResponse::player),
                          Field("votes", &SampleResponse::votes),
                          Field("enabled", &SampleResponse::enabled)};
    }
};

struct SampleGame {
    std::string targetName, gameId, homeTeam, awayTeam, title;
    int32_t startMinutes = 0, endMinutes = 0;
    std::vector<SampleResponse> responses;
    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("targetName", &SampleGame::targetName),
                          Field("gameId", &SampleGame::gameId),
                          Field("homeTeam", &SampleGame::homeTeam),
                          Field("awayTeam", &SampleGame::awayTeam), Field("title", &SampleGame::title),
                          Field("startMinutes", &SampleGame::startMinutes),
                          Field("endMinutes", &SampleGame::endMinutes),
                          Field("responses", &SampleGame::responses)};
    }
};

struct SampleGames {
    std::string sessionStart, sessionEnd;
    std::vector<SampleGame> games;
    SampleGame season;
    std::vector<SamplePlayer> players;  // this schedule's players besides the clubs' squad
    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("sessionStart", &SampleGames::sessionStart),
                          Field("sessionEnd", &SampleGames::sessionEnd),
                          Field("games", &SampleGames::games), Field("season", &SampleGames::season),
                          Field("players", &SampleGames::players)};
    }
};

struct SampleUser {
    std::string userName, userEmail, sessionId;
    int32_t score = 0;
    bool shared = true;
    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("userName", &SampleUser::userName),
                          Field("userEmail", &SampleUser::userEmail),
                          Field("sessionId", &SampleUser::sessionId),
                          Field("score", &SampleUser::score), Field("shared", &SampleUser::shared)};
    }
};

struct SampleUsers {
    std::vector<SampleUser> users;
    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("users", &SampleUsers::users)};
    }
};

struct SampleData {
    SampleClubs clubs;
    SampleGames games;
    SampleUsers users;

    // The clubs' squad first, then the schedule's own players; found by id in constant time, as
    // a schedule may name thousands.
    const SamplePlayer* Player(const std::string& id) const;
    const SampleClub* Club(const std::string& code) const;

    // Reads <dataDir>/clubs.json, games.json and users.json.
    // `gamesFile`, when given, replaces the folder's games.json (a scenario's own schedule).
    static engine::Result<SampleData> Load(const std::filesystem::path& dataDir,
                                           const std::filesystem::path& gamesFile = {});

private:
    // Positions, not pointers, so that a copy of the data finds its own players.
    struct PlayerAt {
        bool squad;
        size_t index;
    };
    std::unordered_map<std::string, PlayerAt> playerIndex_;
    void IndexPlayers();
};

}  // namespace devserver
