#pragma once
// What the rewards screen shows: two prize pictures and the page each one opens.
#include <string>

namespace qorvote {

struct RewardsDataModel {
    std::string GrandPrize;       // address of the grand-prize picture
    std::string RegularPrize;     // address of the regular-prize picture
    bool showPrizes = false;      // carried, not read
    std::string regularPrizeUrl;  // page opened by the regular prize
    std::string grandPrizeUrl;    // page opened by the grand prize
};

}  // namespace qorvote
