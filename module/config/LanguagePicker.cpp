/*
 * Keeps one label in step with the current language. It registers with the language manager on
 * start and copies the text selected by its field each time the strings are announced; nothing is
 * set at registration, so the label keeps its scene text until the next announcement.
 */
#include "module/config/LanguagePicker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "module/config/LanguageManager.h"

namespace qorvote {

void LanguagePicker::Start() {
    label_ = GetComponent<engine::Text>();
    LanguageManager* manager = LanguageManager::Instance();
    if (!manager) {
        engine::LogWarning("LanguagePicker: no LanguageManager in this scene");
        return;
    }
    manager->LanguageStringsReady.Add(*this, [this] { OnLanguageStringsReady(); });
}

void LanguagePicker::OnLanguageStringsReady() {
    const LanguageManager* manager = LanguageManager::Instance();
    // The label is null when this object has no text component; the handler then does nothing.
    if (!manager || !label_) return;
    const appStrings& texts = manager->AppStrings;
    switch (currentField) {
        case Lang::at: label_->SetText(texts.at); break;
        case Lang::didNotPredict: label_->SetText(texts.didNotPredict); break;
        case Lang::confirmationWindowMessage: label_->SetText(texts.confirmationWindowMessage); break;
        // A new field needs its own case above, or its label silently keeps the scene's text.
        default: break;
    }
}

}  // namespace qorvote
