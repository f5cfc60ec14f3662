#pragma once
// The labels of one row of the game's ranked list (the scene fills them in on the row template).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace qorvote {

class LeaderBoardRow : public engine::Behaviour {
public:
    engine::Ref<engine::Text> Rank, UserName, Score;
};

}  // namespace qorvote
