#pragma once
// What the match vote shows as it opens: the splash over the instructions picture, each in the
// user's language ("en", "es", "ca", "eu"; any other language or none: Spanish), set on every
// ConfigReady.
//
// The hiding sequence (StartOnboarding): 3 seconds after it starts the splash fades out over
// 0.25 s and stops taking touches; the screen then hides at once when the configuration's
// instructions are inactive, and in any case 2 seconds later. OnClickNext (the next control)
// hides the screen.
//
//   onboarding.StartOnboarding();
#include "engine/core/Ref.h"
#include "module/screen/GameScreen.h"

namespace qorvote {

class ServerLoadImage;
struct ConfigModel;
struct MultipleScreenAssets;

class OnboardingScreen : public GameScreen {
public:
    static constexpr double kSplashSeconds = 3.0;
    static constexpr float kSplashFadeSeconds = 0.25f;
    static constexpr double kInstructionsSeconds = 2.0;

    engine::Ref<ServerLoadImage> splash;
    engine::Ref<ServerLoadImage> instructions;

    void OnEnable() override;

    void StartOnboarding();
    void HideSplash();
    void OnClickNext();

    // The splash and instructions sets of a language code.
    static const MultipleScreenAssets& SplashFor(const ConfigModel& model, const std::string& language);
    static const MultipleScreenAssets& InstructionsFor(const ConfigModel& model, const std::string& language);

private:
    void OnConfigReady();
    void FadeOutSplash();

    bool enabledOnce_ = false;
};

}  // namespace qorvote
