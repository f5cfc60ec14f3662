/*
 * Fills a popup with rows copied from a template and fades it in and out through its canvas group.
 * A raised model goes to OnSetDataModel, which builds the rows and then opens the popup;
 * HideMultipleWinner destroys them and closes it. Closing destroys every child of popUp, so
 * nothing permanent may be placed under it.
 */
#include "module/results/MultipleWinnerView.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "module/data/DataDispatcher.h"
#include "module/results/WinnerRow.h"

namespace qorvote {

void MultipleWinnerView::OnEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    SetDataModel.Add(*this, [this](const MultipleWinnersModel& m) { OnSetDataModel(m); });
}

void MultipleWinnerView::OnSetDataModel(const MultipleWinnersModel& model) {
    for (size_t i = 0; i < model.Winners.size(); ++i) {
        const Winners& entry = model.Winners[i];
        if (entry.Name.empty()) continue;  // a skipped third entry does not end the list
        engine::GameObject* copy = popUp ? engine::Instantiate(winnerRow, &popUp->gameObject()) : nullptr;
        WinnerRow* row = copy ? copy->GetComponent<WinnerRow>() : nullptr;
        if (!row) {
            engine::LogError("The winner row template " + winnerRow + " is missing or has no WinnerRow");
            // The entries share one template, so the next copy would fail as well. The popup still
            // opens, with the rows made so far.
            break;
        }
        // Stays in place unless the headshot is found in the cache below.
        if (row->playerHeadshot) row->playerHeadshot->texture = placeHolderTexture;
        if (row->playerNumberAndName) row->playerNumberAndName->SetText(entry.Number + " " + entry.Name);
        if (row->playerPosition) row->playerPosition->SetText(entry.Position);
        if (row->votingPercent) row->votingPercent->SetText(entry.VotingPercent + " %");
        const auto& cache = DataDispatcher::UltimateHeadshotLookup;
        if (auto it = cache.find(entry.HeadshotUrl); it != cache.end() && row->playerHeadshot)
            row->playerHeadshot->texture = it->second;
        // Counts positions, not rows: if entry 1 has no name, the list ends with two rows, from
        // entries 0 and 2.
        if (i == 2) break;
    }
    ShowMultipleWinner();
}

void MultipleWinnerView::ShowMultipleWinner() {
    if (!cg) return;
    engine::tween::Fade(*cg, 1.0f, 0.25f);
    cg->SetInteractable(true);
    cg->SetBlocksRaycasts(true);
}

void MultipleWinnerView::HideMultipleWinner() {
    if (popUp)
        for (auto* child : popUp->children()) engine::Destroy(child->gameObject());
    if (!cg) return;
    cg->SetBlocksRaycasts(false);
    cg->SetInteractable(false);
    engine::tween::Fade(*cg, 0.0f, 0.25f);
}

}  // namespace qorvote
