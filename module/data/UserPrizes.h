#pragma once
// The user's prize for one game. A click-through address that is empty or holds "NOOP" means none.
#include <string>
#include <tuple>

#include "engine/formats/JsonRecord.h"

namespace qorvote {

struct UserPrizes {
    std::string target;
    std::string prizeUrl;
    std::string prizeClickthroughUrl;

    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("target", &UserPrizes::target),
                          Field("prizeUrl", &UserPrizes::prizeUrl),
                          Field("prizeClickthroughUrl", &UserPrizes::prizeClickthroughUrl)};
    }
};

}  // namespace qorvote
