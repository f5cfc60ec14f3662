/*
 * Shows two reward pictures, hides or reveals them with one flag and opens the page behind each.
 * An arriving configuration is reduced to the rewards of dateToday and raised on SetRewardsModel;
 * OnSetModel then stores the model, which the click methods read later. OnEnable therefore adds
 * the model handler and sets the date before it binds to the configuration.
 */
#include "module/results/RewardsScreen.h"

#include <chrono>
#include <ctime>

#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "module/config/Config.h"
#include "module/config/ImageDownloader.h"
#include "module/config/ServerLoadImage.h"
#include "module/results/MatchCardRules.h"

namespace qorvote {

std::string RewardsScreen::LocalDate() {
    const std::time_t now = std::chrono::system_clock::to_time_t(engine::Device::WallClock().Now());
    std::tm local{};
    localtime_r(&now, &local);
    // A four-digit year gives ten characters and the closing null, as in "2024-03-05", so 16 is
    // enough.
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

void RewardsScreen::OnEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    ClaimInstance();
    SetRewardsModel.Add(*this, [this](const RewardsDataModel& m) { OnSetModel(m); });
    // Taken once, so a screen kept past midnight goes on using the day it was first enabled.
    dateToday = LocalDate();
    BindToConfig();
}

void RewardsScreen::Start() { BindToConfig(); }

void RewardsScreen::BindToConfig() {
    auto* config = Config::Instance();
    if (!config || configBound_) return;
    configBound_ = true;
    config->ConfigReady.Add(*this, [this] {
        SetRewardsModel.Raise(MatchCardRules::RewardsFor(Config::Instance()->Model().motm, dateToday));
    });
}

void RewardsScreen::FixedUpdate() {
    for (const auto& picture : {grandPrize, regularPrize}) {
        // Pictures already in the wanted state are skipped, so the work below happens only when
        // ShowPrizes changes and not at every physics step.
        if (!picture || picture->gameObject().activeSelf() == ShowPrizes) continue;
        picture->gameObject().SetActive(ShowPrizes);
        // A download that arrived while the picture was hidden shows now.
        if (ShowPrizes) picture->ImageURL(picture->imageURL);
    }
}

// Each picture is given its address before the downloads are started, and the addresses are set
// even when there is no downloader.
void RewardsScreen::OnSetModel(const RewardsDataModel& model) {
    currentModel = model;
    if (grandPrize) grandPrize->ImageURL(model.GrandPrize);
    if (regularPrize) regularPrize->ImageURL(model.RegularPrize);
    if (auto* downloader = ImageDownloader::Instance()) {
        StartRoutine(downloader->GetTexture2DFromURL(model.GrandPrize));
        StartRoutine(downloader->GetTexture2DFromURL(model.RegularPrize));
    }
}

void RewardsScreen::OnClickRegularPrize() {
    if (currentModel && !currentModel->regularPrizeUrl.empty())
        engine::Device::Browser().Open(currentModel->regularPrizeUrl);
}

void RewardsScreen::OnClickGrandPrize() {
    if (currentModel && !currentModel->grandPrizeUrl.empty())
        engine::Device::Browser().Open(currentModel->grandPrizeUrl);
}

}  // namespace qorvote
