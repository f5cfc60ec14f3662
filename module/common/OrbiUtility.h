#pragma once
// Small text helpers of the voting screens.
//
//   engine::Vec3 v = qorvote::OrbiUtility::GetVector3FromString("1.5,2,3");   // (1.5, 2, 3)
#include <string_view>

#include "engine/core/Math.h"

namespace qorvote::OrbiUtility {

// Three numbers separated by commas, each read as a float in the device's number format. Parts
// beyond the third are ignored; a missing or unreadable part reads as 0.
engine::Vec3 GetVector3FromString(std::string_view vector);

}  // namespace qorvote::OrbiUtility
