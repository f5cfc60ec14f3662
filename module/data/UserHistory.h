/*
 * Maps the history answer onto nested records: the model holds votes, a vote holds users, and a
 * user holds one score. Each record ties its JSON keys to its members in Fields(), so a value
 * finds its place by key and not by the order of the members. The nested namespace keeps Score,
 * Users and Scores apart from the records of the same names that sit directly in qorvote.
 */
#pragma once
// The user's voting history. Its keys are those of the vote the module posts, given back by the
// server; readers pair each entry's targetName with its input (the chosen response id).
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/formats/JsonRecord.h"

namespace qorvote::UserHistory {

// Repeats targetName, valid and input from the enclosing Scores entry under the same keys, so a
// reader must choose the level it means: scores[0].input and scores[0].users[0].score.input are
// separate members.
struct Score {
    int32_t score = 0;
    std::string targetName;
    bool valid = false;
    std::string input;
    std::string sessionId;
    std::string sessionStart;
    std::string sessionEnd;

    // A member without its own Field entry is not part of the tuple. Renaming a key string changes
    // the expected layout, while renaming only the member does not.
    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("score", &Score::score),
                          Field("targetName", &Score::targetName),
                          Field("valid", &Score::valid),
                          Field("input", &Score::input),
                          Field("sessionId", &Score::sessionId),
                          Field("sessionStart", &Score::sessionStart),
                          Field("sessionEnd", &Score::sessionEnd)};
    }
};

struct Users {
    std::string userName;
    std::string userEmail;
    std::string sessionId;
    bool bold = false;
    Score score;

    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("userName", &Users::userName),
                          Field("userEmail", &Users::userEmail),
                          Field("sessionId", &Users::sessionId),
                          Field("bold", &Users::bold),
                          Field("score", &Users::score)};
    }
};

// One past vote.
struct Scores {
    std::string targetName;
    int32_t score = 0;
    bool valid = false;
    std::string input;
    std::string sessionStart;
    std::string sessionEnd;
    // Starts empty, so check the size before taking the first user.
    std::vector<Users> users;

    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("targetName", &Scores::targetName),
                          Field("score", &Scores::score),
                          Field("valid", &Scores::valid),
                          Field("input", &Scores::input),
                          Field("sessionStart", &Scores::sessionStart),
                          Field("sessionEnd", &Scores::sessionEnd),
                          Field("users", &Scores::users)};
    }
};

struct UserHistoryModel {
    std::vector<Scores> scores;

    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("scores", &UserHistoryModel::scores)};
    }
};

}  // namespace qorvote::UserHistory
