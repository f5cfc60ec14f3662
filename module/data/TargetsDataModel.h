#pragma once
// The feed of games with their candidate players, as the game server sends it. The same layout
// serves the match vote and the season vote (where each game is a question).
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/formats/JsonRecord.h"

namespace qorvote {

// The player shown for one candidate. An empty playerName marks an empty slot.
struct metaData {
    std::string playerName;
    std::string playerId;
    std::string playerNumber;
    std::string playerImage;
    std::string playerPosition;
    bool playerEnabled = false;
    bool correct = false;

    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("playerName", &metaData::playerName),
                          Field("playerId", &metaData::playerId),
                          Field("playerNumber", &metaData::playerNumber),
                          Field("playerImage", &metaData::playerImage),
                          Field("playerPosition", &metaData::playerPosition),
                          Field("playerEnabled", &metaData::playerEnabled),
                          Field("correct", &metaData::correct)};
    }
};

// One candidate of a game.
struct responses {
    std::string response;
    int32_t votes = 0;
    ::qorvote::metaData metaData;

    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("response", &responses::response),
                          Field("votes", &responses::votes),
                          Field("metaData", &responses::metaData)};
    }
};

// The game's sides and id. The side codes, lower-cased, name the logo pictures.
struct targetMetaData {
    std::string homeTeam;
    std::string awayTeam;
    std::string gameId;
    bool correct = false;
    std::string title;

    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("homeTeam", &targetMetaData::homeTeam),
                          Field("awayTeam", &targetMetaData::awayTeam),
                          Field("gameId", &targetMetaData::gameId),
                          Field("correct", &targetMetaData::correct),
                          Field("title", &targetMetaData::title)};
    }
};

// One game. Times are milliseconds since 1970-01-01 00:00:00 UTC.
struct targets {
    std::string targetName;
    double startTime = 0;
    double endTime = 0;
    std::vector<::qorvote::responses> responses;
    targetMetaData metaData;

    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("targetName", &targets::targetName),
                          Field("startTime", &targets::startTime),
                          Field("endTime", &targets::endTime),
                          Field("responses", &targets::responses),
                          Field("metaData", &targets::metaData)};
    }
};

struct TargetsDataModel {
    std::vector<::qorvote::targets> targets;

    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("targets", &TargetsDataModel::targets)};
    }
};

}  // namespace qorvote
