#pragma once
// What the third feature's scene does with its shooter leaderboard's two reports: back leaves the
// module through the host (the host call of the dispatcher), play again opens the scene afresh.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "module/leaderboard/shooter/LeaderBoardScreen.h"

namespace qorvote {

class ShooterSceneController : public engine::Behaviour {
public:
    engine::Ref<LeaderBoardScreen> leaderBoard;

    void Start() override;
};

}  // namespace qorvote
