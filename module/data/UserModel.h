/*
 * Holds the score answer as nested records, from the model through a list of scores and a list of
 * users down to a single score. Each record binds its JSON keys to its members in Fields(). The
 * path to the total crosses two vectors that both start empty, so a reader has to check scores and
 * then users before indexing them.
 */
#pragma once
// The user's score. Only scores[0].users[0].score.score is read: the user's total.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/formats/JsonRecord.h"

namespace qorvote {

// A different type from UserHistory::Score, and without its input member. Inside that nested
// namespace a plain Score means the other one, so qualify the name where both headers are
// included.
struct Score {
    int32_t score = 0;
    std::string targetName;
    bool valid = false;
    std::string sessionId;
    std::string sessionStart;
    std::string sessionEnd;

    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("score", &Score::score),
                          Field("targetName", &Score::targetName),
                          Field("valid", &Score::valid),
                          Field("sessionId", &Score::sessionId),
                          Field("sessionStart", &Score::sessionStart),
                          Field("sessionEnd", &Score::sessionEnd)};
    }
};

struct Users {
    std::string userName;
    std::string userEmail;
    std::string sessionId;
    // Held by value, so it exists even without data; its score is then 0, which looks the same as
    // a real total of 0.
    Score score;

    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("userName", &Users::userName),
                          Field("userEmail", &Users::userEmail),
                          Field("sessionId", &Users::sessionId),
                          Field("score", &Users::score)};
    }
};

struct Scores {
    std::string targetName;
    int32_t score = 0;
    bool valid = false;
    std::string sessionStart;
    std::string sessionEnd;
    std::vector<Users> users;

    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("targetName", &Scores::targetName),
                          Field("score", &Scores::score),
                          Field("valid", &Scores::valid),
                          Field("sessionStart", &Scores::sessionStart),
                          Field("sessionEnd", &Scores::sessionEnd),
                          Field("users", &Scores::users)};
    }
};

struct UserModel {
    std::vector<Scores> scores;

    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("scores", &UserModel::scores)};
    }
};

}  // namespace qorvote
