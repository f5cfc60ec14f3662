#pragma once
// The screen of the match vote on which the user picks the player of one game.
//
// The canvas controller names the current game (SetTargetName), shows the screen and hands it
// the feed and the user's history through the two events below.
#include <string>

#include "engine/core/Event.h"
#include "module/data/TargetsDataModel.h"
#include "module/data/UserHistory.h"
#include "module/shell/GameScreen.h"

namespace qorvote {

class VotingScreen : public GameScreen {
public:
    engine::Event<const TargetsDataModel&> TargetDataModelReceived;
    engine::Event<const UserHistory::UserHistoryModel&> UserHistoryModelReceived;

    std::string gameID;
    std::string targetName;

    void SetTargetName(const std::string& target);
};

}  // namespace qorvote
