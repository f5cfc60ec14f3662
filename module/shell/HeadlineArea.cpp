/*
 * Connects the headline bar to its two incoming events and to the configuration, and turns each
 * tap into an outgoing event. The first OnEnable does all the subscribing; from then on the
 * handlers work independently of each other. The configuration handler supplies the sponsor
 * pictures and may move the bar, the screen handler repaints the four buttons, and the user
 * handler writes the score.
 */
#include "module/shell/HeadlineArea.h"

#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "module/common/AspectRatio.h"
#include "module/common/PrefKeys.h"
#include "module/config/Config.h"
#include "module/config/ImageDownloader.h"
#include "module/config/ServerLoadImage.h"

namespace qorvote {

namespace {

void RaiseIfHeard(engine::Event<>& event) {
    if (!event.Empty()) event.Raise();
}

// With %g whole numbers lose their decimals, so 9 and 16 give "(9, 16)". Two such numbers fit well
// within 64 characters, and snprintf would cut a longer text instead of overrunning the buffer.
std::string PairText(engine::Vec2 v) {
    char text[64];
    std::snprintf(text, sizeof text, "(%g, %g)", v.x, v.y);
    return text;
}

}  // namespace

void HeadlineArea::OnEnable() {
    // The handlers stay added through later enablings, so only the first call may add them.
    if (enabledOnce_) return;
    enabledOnce_ = true;
    SetCurrentScreen.Add(*this, [this](MotmScreen s) { OnSetCurrentScreen(s); });
    SetUserModel.Add(*this, [this](const UserModel& m) { OnSetUserModel(m); });

    const std::string language = prefs::LanguagePart(prefs::Get(prefs::FeatureLocale));
    if (title && language == "en") title->SetText("MAN OF THE MATCH");
    if (title && language == "es") title->SetText("JUGADOR DEL PARTIDO");

    // Config has to exist by the first enabling, since the flag above lets no later call
    // subscribe.
    if (Config* config = Config::Instance()) config->ConfigReady.Add(*this, [this] { OnConfigReady(); });
}

void HeadlineArea::OnConfigReady() {
    engine::Log("Downloading Headline Images");
    const HeadlineAreaUI& ui = Config::Instance()->Model().motm.headlineArea;
    if (sponsorBg_) sponsorBg_->ImageURL(ui.sponsorbar);
    if (sponsorTitleBar_) sponsorTitleBar_->ImageURL(ui.sponsorbarLogo);
    // The downloads depend only on the downloader, so they start even when a sponsor picture is
    // not set.
    if (ImageDownloader* downloader = ImageDownloader::Instance()) {
        StartRoutine(downloader->GetTexture2DFromURL(ui.sponsorbar));
        StartRoutine(downloader->GetTexture2DFromURL(ui.sponsorbarLogo));
    }

    const engine::Vec2 ratio = AspectRatio::GetAspectRatio(engine::Screen::width(), engine::Screen::height());
    engine::Log("Aspect Ratio: " + PairText(ratio));
    // The limit itself counts as tall: (9, 20) gives 0.45 and (1, 2) gives 0.5, which both move
    // the bar, while (9, 16) gives 0.5625 and leaves it where the scene put it. The configured y
    // is a position, not an offset, so a repeated ConfigReady does not move the bar further.
    if (ratio.x / ratio.y <= 0.5f) {
        const engine::Vec3 at = transform().localPosition();
        transform().SetLocalPosition({at.x, ui.positionY, at.z});
    }
}

void HeadlineArea::OnSetCurrentScreen(MotmScreen screen) {
    currentScreen = screen;
    auto mark = [](const engine::Ref<engine::Image>& button, const engine::SpritePtr& sprite) {
        if (button) button->sprite = sprite;
    };
    // Resetting all four first means the previously marked button need not be remembered, and at
    // most one ends up active.
    mark(allResults, allresultsInActive);
    mark(rewards, rewardsInActive);
    mark(predict, predictInActive);
    mark(leaderboad, leaderboardInActive);
    // Instruction has no button of its own and shares the one for all results.
    switch (screen) {
        case MotmScreen::Instruction:
        case MotmScreen::AllResult:
            mark(allResults, allresultsActive);
            break;
        case MotmScreen::Voting:
            mark(predict, predictActive);
            break;
        case MotmScreen::Leaderboard:
            mark(leaderboad, leaderboardActive);
            break;
        case MotmScreen::Rewards:
            mark(rewards, rewardsActive);
            break;
    }
}

void HeadlineArea::OnSetUserModel(const UserModel& model) {
    // The total is the first user's of the first entry; without one the label keeps its text.
    if (!score || model.scores.empty() || model.scores[0].users.empty()) return;
    score->SetText(std::to_string(model.scores[0].users[0].score.score));
}

void HeadlineArea::OnClickLeftTab() { RaiseIfHeard(LeftTab); }
void HeadlineArea::OnClickRightTab() { RaiseIfHeard(RightTab); }
void HeadlineArea::OnClickMainBack() {
    engine::Log("Main Back Click");
    RaiseIfHeard(MainBack);
}
void HeadlineArea::OnClickAllResults() { RaiseIfHeard(AllResults); }
void HeadlineArea::OnClickLeaderboard() { RaiseIfHeard(Leaderboard); }
void HeadlineArea::OnClickRewards() { RaiseIfHeard(Rewards); }
void HeadlineArea::OnClickPastGames() { RaiseIfHeard(PastGames); }
void HeadlineArea::OnClickPredict() { RaiseIfHeard(Predict); }

}  // namespace qorvote
