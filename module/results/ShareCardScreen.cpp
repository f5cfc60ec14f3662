#include "module/results/ShareCardScreen.h"

#include <chrono>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Workers.h"
#include "engine/device/Device.h"
#include "engine/device/TextureImages.h"
#include "engine/render/RenderTexture.h"

namespace qorvote {

namespace {
// Encoding and writing a card-sized PNG takes well under this even on a slow disk.
constexpr std::chrono::seconds kWriteLimit{10};
}  // namespace

void ShareCardScreen::OnEnable() {
    if (bound_) return;
    bound_ = true;
    SetShareCard.Add(*this, [this](const ShareCardModel& model) { OnSetShareCard(model); });
    Share.Add(*this, [this] { OnShare(); });
}

void ShareCardScreen::OnSetShareCard(const ShareCardModel& model) {
    if (score) score->SetText(std::to_string(model.Score));
    if (bestStreak) bestStreak->SetText(std::to_string(model.BestStreak));
    if (highScore) highScore->SetText(std::to_string(model.HighScore));
}

void ShareCardScreen::OnShare() {
    engine::RenderTexturePtr target = shareCamera ? shareCamera->targetTexture : nullptr;
    if (!target) {
        engine::LogWarning("The share card's camera has no target texture: nothing to share");
        return;
    }
    engine::RenderTexture::SetActive(target);  // stays active afterwards
    auto picture = engine::Texture::Create(target->width, target->height, "ShareCard");
    engine::RenderTexture::ReadPixels(*picture, {0, 0, float(target->width), float(target->height)}, 0, 0);
    // The pixels are copied here; the PNG is encoded and written on a worker, off the frame.
    engine::Share* plugin = nativeShare ? nativeShare : &engine::Device::Share();
    engine::Workers::Start(kWriteLimit, [plugin, image = engine::ImageFromTexture(*picture)] {
        auto shared = plugin->SharePicture(image, "");
        if (!shared.ok()) engine::LogWarning("Share card: " + shared.error());
    });
}

}  // namespace qorvote
