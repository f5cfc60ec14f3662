/*
 * Fills one standings row and keeps its headshot up to date. SetDataModel stores the player and
 * shows the cached picture or a placeholder; ImageReady later replaces the placeholder, matched by
 * the stored address.
 */
#include "module/leaderboard/PlayerScoreTableRow.h"

#include <string>

#include "engine/core/GameObject.h"
#include "module/data/DataDispatcher.h"

namespace qorvote {

void PlayerScoreTableRow::Start() {
    SetDataModel.Add(*this, [this](const LeaderboardPlayerDetails& model) { OnSetDataModel(model); });
    // A headshot still on its way when the row was filled shows as soon as it is in the cache.
    if (DataDispatcher* dispatcher = DataDispatcher::Instance())
        dispatcher->ImageReady.Add(*this, [this](const std::string& url) {
            // The event reports every picture, so a row reacts only to the one its current player
            // needs.
            if (url == currentModel.HeadShotURL && playerHeadShot)
                if (auto cached = CachedHeadShot()) playerHeadShot->texture = cached;
        });
    // Hidden until the screen has a player for it.
    gameObject().SetActive(false);
}

void PlayerScoreTableRow::OnSetDataModel(const LeaderboardPlayerDetails& model) {
    currentModel = model;
    if (playerName) playerName->SetText(model.Name);
    // The standing comes from the row's place among its siblings: the first child shows "1".
    if (standing) standing->SetText(std::to_string(transform().GetSiblingIndex() + 1));
    if (score) score->SetText(std::to_string(model.Score));
    if (!playerHeadShot) return;
    // Reset first, so a reused row doesn't keep the previous player's face.
    playerHeadShot->texture = tempTexture;
    if (auto cached = CachedHeadShot()) playerHeadShot->texture = cached;
}

void PlayerScoreTableRow::LoadHeadShot() {
    if (auto cached = CachedHeadShot()) {
        if (playerHeadShot) playerHeadShot->texture = cached;
        return;
    }
    // Tries again after the delay until the picture is cached.
    Invoke("LoadHeadShot", kHeadShotRetrySeconds, [this] { LoadHeadShot(); });
}

engine::TexturePtr PlayerScoreTableRow::CachedHeadShot() const {
    auto it = DataDispatcher::UltimateHeadshotLookup.find(currentModel.HeadShotURL);
    return it == DataDispatcher::UltimateHeadshotLookup.end() ? nullptr : it->second;
}

}  // namespace qorvote
