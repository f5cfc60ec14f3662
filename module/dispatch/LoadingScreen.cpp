/*
 * Fills the overlay's two labels in two passes and fades the warning in later. Start arms the
 * timer, sets the built-in texts so there is something to read at once, and subscribes to the
 * language manager, whose texts replace them. Without a manager the first texts stay and the fade
 * still runs.
 */
#include "module/dispatch/LoadingScreen.h"

#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/ui/Text.h"
#include "module/common/Labels.h"
#include "module/config/LanguageManager.h"
#include "module/common/PrefKeys.h"

namespace qorvote {

void LoadingScreen::Start() {
    Invoke("ShowInternetWarningMessage", kWarningDelay, [this] { ShowInternetWarningMessage(); });

    // Example: a stored "es-MX" gives "es", and so the Spanish texts.
    const std::string language = prefs::LanguagePart(prefs::Get(prefs::FeatureLocale));
    if (language == "en") {
        SetLabel(loading, "Loading...");
        SetLabel(internetWarning, "Slow or no internet connection. Please, check your internet settings.");
    } else if (language == "es") {
        SetLabel(loading, "Cargando...");
        SetLabel(internetWarning, "Internet lento o sin conexión. Por favor, comprueba tus ajustes de internet");
    }

    if (LanguageManager* manager = LanguageManager::Instance())
        manager->LanguageStringsReady.Add(*this, [this] {
            // Looked up again at each event, so the callback keeps no pointer that could outlive
            // the manager.
            const LanguageManager* m = LanguageManager::Instance();
            if (!m) return;
            SetLabel(loading, m->AppStrings.loading);
            SetLabel(internetWarning, m->AppStrings.internetWarningMessage);
        });
    else
        engine::LogWarning("LoadingScreen: no LanguageManager in this scene");
}

void LoadingScreen::ShowInternetWarningMessage() {
    engine::Text* label = internetWarning.get();
    if (!label) return;
    // The tween's callbacks capture this reference and test it on each call. If it no longer holds
    // a label, the getter answers 1, the fade's end value, and the setter does nothing.
    engine::Ref<engine::Text> target(label);
    engine::tween::To(
        *label, [target] { return target ? target->color.a : 1.0f; },
        [target](float a) {
            if (target) target->color.a = a;
        },
        1.0f, kWarningFade);
}

}  // namespace qorvote
