/*
 * Holds a leaderboard answer as nested plain records: the model has boards, a board has rows, and
 * a row has its own score record. Each record's Fields() pairs a JSON key with the member that
 * takes its value, which ties the text's names to the C++ ones. A member added without an entry
 * there is absent from that mapping.
 */
#pragma once
// A leaderboard answer: boards of ranked users, best first. The screen reads the first board only.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/formats/JsonRecord.h"

namespace qorvote {

struct scoreData {
    std::string targetName;
    int32_t score = 0;
    std::string sessionId;
    std::string sessionStart;
    std::string sessionEnd;

    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("targetName", &scoreData::targetName),
                          Field("score", &scoreData::score),
                          Field("sessionId", &scoreData::sessionId),
                          Field("sessionStart", &scoreData::sessionStart),
                          Field("sessionEnd", &scoreData::sessionEnd)};
    }
};

// One row.
struct users {
    std::string userName;
    std::string sessionId;
    bool bold = false;
    // A whole record here, while a board's "score" is a plain number: the same key has a different
    // shape at each level.
    scoreData score;

    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("userName", &users::userName),
                          Field("sessionId", &users::sessionId),
                          Field("bold", &users::bold),
                          Field("score", &users::score)};
    }
};

// One board.
struct scores {
    std::string targetName;
    int32_t score = 0;
    std::string sessionStart;
    std::string sessionEnd;
    // The type is written with its full namespace because the member has the same name and would
    // otherwise hide it inside the struct.
    std::vector<::qorvote::users> users;

    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("targetName", &scores::targetName),
                          Field("score", &scores::score),
                          Field("sessionStart", &scores::sessionStart),
                          Field("sessionEnd", &scores::sessionEnd),
                          Field("users", &scores::users)};
    }
};

struct LeaderboardModel {
    // Qualified for the same reason as the list of rows in a board.
    std::vector<::qorvote::scores> scores;

    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("scores", &LeaderboardModel::scores)};
    }
};

}  // namespace qorvote
