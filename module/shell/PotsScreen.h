#pragma once
// The screens of the season vote's shell.
#include <cstdint>

namespace qorvote {

enum class PotsScreen : int32_t { Instruction = 0, Voting = 1 };

}  // namespace qorvote
