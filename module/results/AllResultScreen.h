#pragma once
// The match vote's list of started games, the first screen the canvas controller shows.
//
// The controller hands it each feed (TargetDataModelReceived), opens the voting screen of a game
// whose card raised CardClick, and reads isAtleastOneGameLive (once true it stays true).
#include <string>

#include "engine/core/Event.h"
#include "module/data/TargetsDataModel.h"
#include "module/shell/GameScreen.h"

namespace qorvote {

class AllResultScreen : public GameScreen {
public:
    engine::Event<const std::string&> CardClick;
    engine::Event<const TargetsDataModel&> TargetDataModelReceived;
    bool isAtleastOneGameLive = false;
};

}  // namespace qorvote
