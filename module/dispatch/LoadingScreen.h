#pragma once
// A loading overlay: a loading label and a slow-connection warning that fades in (to alpha 1 over
// 0.5 s) 4 seconds after start and stays. Both texts follow the user's language: on start the
// built-in texts for "en" and "es" ("feature_locale" before the first "-", default empty; any
// other language keeps the scene's texts), then at every LanguageStringsReady the configuration's
// "loading" and "internetWarningMessage" texts.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace qorvote {

class LoadingScreen : public engine::Behaviour {
public:
    engine::Ref<engine::Text> loading;
    engine::Ref<engine::Text> internetWarning;

    static constexpr double kWarningDelay = 4.0;
    static constexpr float kWarningFade = 0.5f;

    void Start() override;
    void ShowInternetWarningMessage();
};

}  // namespace qorvote
