#pragma once
// A game's ranked list: one row per entry, made from the row template and replaced as a whole
// whenever a list is set. On start it shows two placeholder rows (nothing sets a list from the
// server). Back and play-again are only reported, to whoever listens.
//
//   screen.SetLeaderBoardScreen.Raise(LeaderBoardModel{{{1, "ana", 40}, {2, "bo", 31}}});
//   screen.Back.Add(owner, [] { ... });
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "module/leaderboard/shooter/LeaderBoardModel.h"
#include "module/screen/GameScreen.h"

namespace qorvote {

class LeaderBoardScreen : public GameScreen {
public:
    engine::Event<> Back;
    engine::Event<const LeaderBoardModel&> SetLeaderBoardScreen;
    engine::Event<> PlayAgain;
    std::vector<LeaderData> leaderDatas;
    engine::TemplateBuilder leaderBoardRow;  // builds one row (with its LeaderBoardRow) under a parent
    engine::Ref<engine::GameObject> leaderBoardRowParent;

    void Start() override;
    void OnClickBack();
    void OnClickPlayAgain();

private:
    void OnSetLeaderBoardScreen(const LeaderBoardModel& model);
};

}  // namespace qorvote
