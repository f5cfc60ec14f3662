/*
 * Puts up the error panel in one call; the language's text is written last, so it wins where both
 * labels are one object.
 */
#include "module/dispatch/NextSceneLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "module/config/LanguageManager.h"
#include "module/common/PrefKeys.h"

namespace qorvote {

// Missing pieces are skipped: without a panel only `permission` is set, and without a language
// manager the panel shows but its label is left alone.
void NextSceneLoader::ShowError() {
    engine::Log("Showing Error");
    if (permission) permission->SetText(prefs::Get(prefs::ErrorText));
    if (!WarningPanel_GO) return;
    if (auto* group = WarningPanel_GO->GetComponent<engine::CanvasGroup>()) group->SetAlpha(1.0f);
    const LanguageManager* manager = LanguageManager::Instance();
    if (auto* label = WarningPanel_GO->GetComponentInChildren<engine::Text>(); label && manager)
        label->SetText(manager->AppStrings.cameraPermission);
}

}  // namespace qorvote
