#include "module/leaderboard/shooter/ShooterSceneController.h"

#include "engine/core/Engine.h"
#include "module/common/HostActivity.h"
#include "module/common/SceneIndices.h"

namespace qorvote {

void ShooterSceneController::Start() {
    if (!leaderBoard) return;
    leaderBoard->Back.Add(*this, [] { HostActivity::Back(); });
    leaderBoard->PlayAgain.Add(*this, [] { engine::SceneManager::LoadScene(SceneIndex::ThirdFeature); });
}

}  // namespace qorvote
