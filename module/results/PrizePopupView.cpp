/*
 * Shows the prize named by a server answer and tells listeners when the popup is closed. Bind
 * attaches the two inputs: a configuration sets the title, and a prize answer goes to
 * OnUserPrizes, which fills the popup and may open it. The answer stays in model, where
 * OnClickPrize finds the page to open.
 */
#include "module/results/PrizePopupView.h"

#include "engine/device/Device.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "module/config/Config.h"
#include "module/config/ImageDownloader.h"
#include "module/config/LanguageManager.h"
#include "module/config/ServerLoadImage.h"
#include "module/data/DataDispatcher.h"

namespace qorvote {

void PrizePopupView::OnEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    ClaimInstance();
    Bind();
}

void PrizePopupView::Start() {
    // The holder and the dispatcher may come after the popup in their scene.
    Bind();
}

// Runs from both OnEnable and Start. Each source has its own flag, so one that was found early is
// not bound twice while the other is still awaited.
void PrizePopupView::Bind() {
    if (auto* config = Config::Instance(); config && !configBound_) {
        configBound_ = true;
        config->ConfigReady.Add(*this, [this] {
            // Chosen from the document itself: the language manager may take its texts after us.
            auto* language = LanguageManager::Instance();
            const std::string code = language ? language->languageCode() : std::string();
            if (title) title->SetText(LanguageManager::AppStringsFor(Config::Instance()->Model(), code).prizeTitleText);
        });
    }
    if (auto* dispatcher = DataDispatcher::Instance(); dispatcher && !dispatcherBound_) {
        dispatcherBound_ = true;
        dispatcher->UserPrizesModelReceived.Add(*this, [this](const UserPrizes& p) { OnUserPrizes(p); });
    }
}

void PrizePopupView::OnUserPrizes(const UserPrizes& prize) {
    // Stored before the picture is checked, so an answer without a picture also replaces the
    // previous prize and its link.
    model = prize;
    if (gameName) gameName->SetText(prize.target);
    if (auto* downloader = ImageDownloader::Instance())
        StartRoutine(downloader->GetTexture2DFromURL(prize.prizeUrl));
    if (prizeImage) prizeImage->ImageURL(prize.prizeUrl);
    if (!prize.prizeUrl.empty()) ShowPrizePopUp();
}

void PrizePopupView::ShowPrizePopUp() {
    if (!cg) return;
    engine::tween::Fade(*cg, 1.0f, 0.25f);
    cg->SetInteractable(true);
    cg->SetBlocksRaycasts(true);
}

void PrizePopupView::HidePrizePopUp() {
    if (cg) {
        cg->SetBlocksRaycasts(false);
        cg->SetInteractable(false);
        engine::tween::Fade(*cg, 0.0f, 0.25f).OnComplete(*this, [this] {
            if (prizeImage && prizeImage->rawImage) prizeImage->rawImage->texture = defaultPrizeTex;
        });
    }
    // Stands outside the canvas group check, so listeners hear of the closing even when there is
    // nothing to fade.
    PrizePopupHideComplete.Raise();
}

void PrizePopupView::OnClickPrize() {
    if (!model) return;
    const std::string& page = model->prizeClickthroughUrl;
    // The marker counts anywhere in the address and is case-sensitive: "NOOP" blocks the page,
    // "noop" does not.
    if (page.empty() || page.find("NOOP") != std::string::npos) return;
    engine::Device::Browser().Open(page);
}

}  // namespace qorvote
