#pragma once
// What one user-score row shows, built for that row from the server's entry.
#include <string>

namespace qorvote {

struct UserScoreTableRowModel {
    std::string PlayerName;
    std::string Standing;
    bool IsBold = false;
    std::string Score;
};

}  // namespace qorvote
