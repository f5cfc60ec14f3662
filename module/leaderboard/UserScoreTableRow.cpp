#include "module/leaderboard/UserScoreTableRow.h"

#include "engine/core/GameObject.h"

namespace qorvote {

void UserScoreTableRow::Start() {
    SetDataModel.Add(*this, [this](const UserScoreTableRowModel& model) { OnSetDataModel(model); });
    gameObject().SetActive(false);
}

void UserScoreTableRow::OnSetDataModel(const UserScoreTableRowModel& model) {
    const auto style = model.IsBold ? engine::Text::FontStyle::Bold : engine::Text::FontStyle::Normal;
    for (auto [label, text] : {std::pair{playerName.get(), &model.PlayerName}, std::pair{standing.get(), &model.Standing},
                               std::pair{score.get(), &model.Score}}) {
        if (!label) continue;
        label->SetText(*text);
        label->fontStyle = style;
    }
}

}  // namespace qorvote
