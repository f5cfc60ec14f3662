// The opening sequence: splash, instructions picture, the onboarding screen's hiding; the
// instruction screen's controls.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/device/Device.h"
#include "engine/ui/RawImage.h"
#include "module/config/ServerLoadImage.h"
#include "tests/module/shell/MatchVoteSceneFixture.h"

namespace shelltest {
namespace {

// Follows what the user meets once the cover lifts: how long the splash and the instructions
// picture stay, in which language they come, and how the screen is left. Configuration, locale and
// server faults are set before the scene is opened, so that it loads with them. Results are then
// read through the fixture's screen pointers, mostly at chosen times on the virtual clock. The
// last test turns to the instruction screen's own controls.
class OnboardingTest : public MatchVoteTest {};

TEST_F(OnboardingTest, TheSplashThenTheInstructionsThenTheScreenHides) {
    struct Case {
        bool instructionsActive;
        double hiddenAt;  // seconds after the cover lifts
        int hides;        // times the screen is told to hide
    };
    // With instructions the screen hides once, at 5 seconds. Without them it hides at 3 and is
    // told again between 4.9 and 5.6, so a second hide must leave it hidden.
    for (const Case& c : {Case{true, 5, 1}, Case{false, 3, 2}}) {
        SCOPED_TRACE(c.instructionsActive ? "instructions active" : "instructions inactive");
        WriteConfig({.instructionsActive = c.instructionsActive});
        OpenLoaded();
        int hides = 0;
        // Added after the cover has lifted, so hides raised while loading are not counted.
        onboarding->HideScreen.Add([&] { ++hides; });
        const double lifted = clock.Now();
        auto at = [&](double t) { runner.RunFor(lifted + t - clock.Now()); };
        auto* splash = onboarding->splash->GetComponent<engine::RawImage>();
        at(2.9);
        EXPECT_TRUE(Shown(onboarding));
        EXPECT_EQ(splash->color.a, 1.0f);
        EXPECT_TRUE(splash->raycastTarget);
        at(3.3);
        EXPECT_EQ(splash->color.a, 0.0f) << "the splash has faded";
        EXPECT_FALSE(splash->raycastTarget);
        // At 3.3 seconds input is still on if the screen hides at 5, and already off if it hides
        // at 3.
        EXPECT_EQ(Input(onboarding), c.hiddenAt > 3.3)
            << "the instructions picture shows, or the screen hides";
        at(4.9);
        EXPECT_EQ(hides, c.hiddenAt < 4.9 ? 1 : 0);
        at(5.6);
        EXPECT_TRUE(Hidden(onboarding));
        EXPECT_EQ(hides, c.hides);
    }
}

TEST_F(OnboardingTest, ThePicturesAreThoseOfTheUsersLanguage) {
    struct Case {
        const char* locale;
        const char* language;
    };
    // French and a missing key both fall back to the Spanish pictures.
    const Case cases[] = {{"en-GB", "en"}, {"es-ES", "es"}, {"ca-ES", "ca"},
                          {"eu-ES", "eu"}, {"fr-FR", "es"}, {nullptr, "es"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale ? c.locale : "no locale");
        SetLocale(c.locale);
        OpenLoaded();
        const std::string file = "/iphone67.png";  // 1080 x 1920
        EXPECT_EQ(onboarding->splash->ImageURL(), Url("/qor/test/splash_" + std::string(c.language) + file));
        EXPECT_EQ(onboarding->instructions->ImageURL(),
                  Url("/qor/test/instructions_" + std::string(c.language) + file));
        EXPECT_TRUE(onboarding->splash->GetComponent<engine::RawImage>()->texture) << "downloaded and shown";
    }
}

TEST_F(OnboardingTest, TheNextControlHidesTheOnboardingOnceTheSplashHasGone) {
    OpenLoaded();
    // At 3.5 seconds the splash has faded, and the check at about 4.1 comes well before the
    // screen's own hide at 5, so only the tap can have hidden it.
    Seconds(3.5);
    Tap(qorvote::scenes::Get(onboarding->gameObject(), "NextButton"));
    Seconds(0.6);
    EXPECT_TRUE(Hidden(onboarding));
}

TEST_F(OnboardingTest, ASplashStillOnItsWayShowsNothingAndLetsTheScreenUnderItBeUsed) {
    // The cover lifts without the splash: six pictures are enough.
    WriteConfig({.totalNumberOfImages = 6});
    // The locale decides which splash file is asked for, so it must match the delayed path, and
    // both must be set before the scene opens.
    SetLocale("eu-ES");
    const std::string splashPath = "/qor/test/splash_eu/iphone67.png";
    server->SetFault(splashPath, {.kind = devserver::Fault::Kind::Delay, .delay = std::chrono::milliseconds(1500)});
    Open();
    ASSERT_TRUE(FramesWhileInFlightUntil([&] { return controller->loadingDone(); }));
    auto* splash = onboarding->splash->GetComponent<engine::RawImage>();
    ASSERT_FALSE(splash->texture) << "the splash is still on its way";
    EXPECT_FALSE(splash->enabled()) << "no white page where the splash will be";
    EXPECT_TRUE(onboarding->instructions->GetComponent<engine::RawImage>()->enabled());

    // Its place takes no touch: the next control under it answers.
    Tap(qorvote::scenes::Get(onboarding->gameObject(), "NextButton"));
    EXPECT_TRUE(FramesWhileInFlightUntil([&] { return Hidden(onboarding); }));

    // The onboarding screen is already hidden by now, so what follows tests the picture's own
    // enabled state and not what the user sees.
    ASSERT_TRUE(FramesUntil([&] { return splash->texture != nullptr; }));
    Frames(1);
    EXPECT_TRUE(splash->enabled()) << "shown once it has come";
}

TEST_F(OnboardingTest, TheInstructionSponsorOpensItsAddressAndExitCancelsPendingCalls) {
    Open();
    int exits = 0;
    instructions->ExitInstruction.Add([&] { ++exits; });
    bool late = false;
    // Due at 1.0 second and checked after 1.5, so it would have run had the exit not cancelled it.
    instructions->Invoke("Pending", 1.0, [&] { late = true; });
    instructions->OnClickExitInstruction();
    Seconds(1.5);
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(late);
    // Called after the exit, so the sponsor's address must still open then; only the last opened
    // address is compared.
    instructions->OnClickSponsor("https://sponsor.example/page");
    EXPECT_EQ(engine::Device::Browser().Opened().back(), "https://sponsor.example/page");
}

}  // namespace
}  // namespace shelltest
