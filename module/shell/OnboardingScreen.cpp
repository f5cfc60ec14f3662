/*
 * Chooses the opening pictures by language and runs the timed way out of the opening screen. The
 * two are independent: pictures are set whenever the configuration becomes ready, while the
 * countdown starts with StartOnboarding or HideSplash. Both the timers and the next control leave
 * through OnClickNext, which raises HideScreen.
 */
#include "module/shell/OnboardingScreen.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiTweens.h"
#include "module/common/PrefKeys.h"
#include "module/config/Config.h"
#include "module/config/ServerLoadImage.h"

namespace qorvote {

// The result refers into the given model, so it must not outlive that model.
const MultipleScreenAssets& OnboardingScreen::SplashFor(const ConfigModel& model,
                                                        const std::string& language) {
    if (language == "en") return model.motm.splash_en;
    if (language == "ca") return model.motm.splash_ca;
    if (language == "eu") return model.motm.splash_eu;
    return model.motm.splash_es;
}

const MultipleScreenAssets& OnboardingScreen::InstructionsFor(const ConfigModel& model,
                                                              const std::string& language) {
    if (language == "en") return model.motm.instructions_en;
    if (language == "ca") return model.motm.instructions_ca;
    if (language == "eu") return model.motm.instructions_eu;
    return model.motm.instructions_es;
}

void OnboardingScreen::OnEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    if (Config* config = Config::Instance()) config->ConfigReady.Add(*this, [this] { OnConfigReady(); });
}

void OnboardingScreen::OnConfigReady() {
    const ConfigModel& model = Config::Instance()->Model();
    const std::string language = prefs::LanguagePart(prefs::Get(prefs::FeatureLocale));
    if (splash) splash->SetAssetUrl(SplashFor(model, language));
    if (instructions) instructions->SetAssetUrl(InstructionsFor(model, language));
}

void OnboardingScreen::StartOnboarding() { HideSplash(); }

void OnboardingScreen::HideSplash() {
    // The second delay is scheduled inside the first, so the times add up: the splash starts to
    // fade at 3 s and the last HideScreen comes at 5 s. With inactive instructions HideScreen is
    // raised at 3 s as well, so listeners must accept it twice.
    Invoke("HideSplash", kSplashSeconds, [this] {
        FadeOutSplash();
        const Config* config = Config::Instance();
        // A missing Config counts as inactive instructions.
        if (!config || !config->Model().motm.instructions.isActive) OnClickNext();
        Invoke("HideOnboarding", kInstructionsSeconds, [this] { OnClickNext(); });
    });
}

void OnboardingScreen::FadeOutSplash() {
    if (!splash) return;
    if (auto* picture = splash->GetComponent<engine::RawImage>()) {
        engine::tween::Fade(*picture, 0.0f, kSplashFadeSeconds);
        // Touches pass through as soon as the fade starts, not when it ends.
        picture->raycastTarget = false;
    }
}

void OnboardingScreen::OnClickNext() { HideScreen.Raise(); }

}  // namespace qorvote
