#include "module/leaderboard/shooter/LeaderBoardScreen.h"

#include <string>

#include "engine/core/Log.h"
#include "module/leaderboard/shooter/LeaderBoardRow.h"

namespace qorvote {

void LeaderBoardScreen::Start() {
    leaderDatas.clear();
    SetLeaderBoardScreen.Add(*this, [this](const LeaderBoardModel& model) { OnSetLeaderBoardScreen(model); });
    SetLeaderBoardScreen.Raise(LeaderBoardModel{{{1, "username1", 12}, {2, "username2", 12}}});
}

void LeaderBoardScreen::OnClickBack() { Back.Raise(); }

void LeaderBoardScreen::OnClickPlayAgain() { PlayAgain.Raise(); }

void LeaderBoardScreen::OnSetLeaderBoardScreen(const LeaderBoardModel& model) {
    leaderDatas = model.LeaderDatas;
    engine::GameObject* parent = leaderBoardRowParent.get();
    if (!parent) return;
    // The old rows go at the end of the frame; until then they neither draw nor take a place.
    for (engine::RectTransform* child : parent->transform().children())
        if (!child->gameObject().destroyPending()) engine::Destroy(child->gameObject());
    if (!leaderBoardRow) return;
    for (const LeaderData& entry : leaderDatas) {
        engine::GameObject& copy = leaderBoardRow(parent);
        auto* row = copy.GetComponent<LeaderBoardRow>();
        if (!row) {
            engine::LogWarning("leaderboard row template has no LeaderBoardRow");
            continue;
        }
        if (row->Rank) row->Rank->SetText(std::to_string(entry.Rank) + ". ");
        if (row->UserName) row->UserName->SetText(entry.Name);
        if (row->Score) row->Score->SetText(std::to_string(entry.Score));
    }
}

}  // namespace qorvote
