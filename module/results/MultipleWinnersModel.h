#pragma once
// The players tied on the most votes of one game, for the tied-winners popup.
#include <vector>

#include "module/results/Winners.h"

namespace qorvote {

struct MultipleWinnersModel {
    std::vector<::qorvote::Winners> Winners;
};

}  // namespace qorvote
