#include "module/facepaint/Facepaint/NativeShare.h"

#include <chrono>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Workers.h"
#include "engine/device/Device.h"
#include "engine/device/TextureImages.h"
#include "engine/formats/Image.h"
#include "engine/input/Input.h"
#include "engine/render/Snapshot.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "module/common/HostActivity.h"
#include "module/common/PrefKeys.h"
#include "module/facepaint/GameManager.h"

namespace qorvote::Facepaint {

namespace fs = std::filesystem;

namespace {
// A worker writing a picture gives up after this (a disk that hangs longer loses the picture).
constexpr std::chrono::seconds kWriteLimit{10};

void FreeAssets() {
    engine::Resources::UnloadUnusedAssets();
    engine::GC::Collect();
}
}  // namespace

void NativeShare::Awake() {
    auto& storage = engine::Device::Storage();
    auto file = storage.PathOf(ScreenshotName);
    screenShotPath = file ? file->string() : (storage.DataFolder() / "screenshot.png").string();
    SharePanel = engine::GameObject::Find("SharePanel");
    ScreenshotImage = engine::GameObject::Find("ScreenshotImage");
    ShareOrClose = engine::GameObject::Find("ShareOrClose");
}

void NativeShare::OnEnable() {
    if (!firstEnable_) return;
    firstEnable_ = false;
    if (shareScreenCG) {
        shareScreenCG->SetInteractable(false);
        shareScreenCG->SetBlocksRaycasts(false);
    }
}

bool NativeShare::SnapshotFileExists() const {
    std::error_code ec;
    return !screenShotPath.empty() && fs::exists(screenShotPath, ec);
}

void NativeShare::ShareScreenshotWithText(const std::string&) {
    // The shutter sound belongs to the scene's audio source; this engine has no audio.
    std::error_code ec;
    if (SnapshotFileExists()) fs::remove(screenShotPath, ec);
    if (clickButton) clickButton->SetInteractable(false);
    if (backButton) backButton->SetEnabled(false);
    if (shareScreenCG) {
        shareScreenCG->SetAlpha(1);
        engine::tween::Fade(*shareScreenCG, 1.0f, 0.1f).OnComplete(*this, [this] { ShowPreview(); });
    }
    if (shareScreenOrClose) {
        shareScreenOrClose->SetInteractable(true);
        shareScreenOrClose->SetBlocksRaycasts(true);
    }
}

void NativeShare::ShowPreview() { StartRoutine(TakeSnapshot()); }

NativeShare::Area NativeShare::CaptureArea() const {
    Area area;
    if (!SharePanel) return area;
    const auto& t = SharePanel->transform();
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    area.y = static_cast<int>(t.anchorMin.y * h);
    int top = static_cast<int>(t.anchorMax.y * h);
    area.width = static_cast<int>(t.anchorMax.x * w);
    area.height = top - area.y;
    return area;
}

engine::Routine NativeShare::TakeSnapshot() {
    co_await engine::EndOfFrame{};
    Area area = CaptureArea();
    // The previous snapshot's texture is refilled when the area has not changed.
    auto written = engine::render::TakeSnapshot(
        {float(area.x), float(area.y), float(area.width), float(area.height)}, texture, screenShotPath, 100);
    if (!written.ok()) engine::LogWarning("Snapshot not written: " + written.error());
    if (ScreenshotImage)
        if (auto* raw = ScreenshotImage->GetComponent<engine::RawImage>()) raw->texture = texture;
    if (ShareOrClose)
        if (auto* actions = ShareOrClose->GetComponent<engine::CanvasGroup>()) actions->SetAlpha(1);
}

void NativeShare::SaveToCameraRoll() {
    if (!texture) return;  // the snapshot was dropped by a failed share: nothing to save
    // Encoding the PNG takes longer than a frame: a worker writes it from a copy of the pixels.
    engine::Workers::Start(kWriteLimit, [picture = engine::ImageFromTexture(*texture)] {
        auto saved = engine::Device::Share().SaveToGallery(picture, kAlbum);
        if (!saved.ok()) engine::LogWarning("Gallery save failed: " + saved.error());
    });
    StartRoutine(ShowFinished());
}

engine::Routine NativeShare::ShowFinished() {
    if (!MediaSaveText) co_return;
    MediaSaveText->SetText(prefs::Get(prefs::MediaSaveText));
    MediaSaveText->gameObject().SetActive(true);
    co_await engine::Seconds{1.5};
    if (MediaSaveText) MediaSaveText->gameObject().SetActive(false);
}

void NativeShare::Share() {
    if (SnapshotFileExists() && texture) {
        auto* manager = qorvote::GameManager::Instance();
        ShareWithText(manager ? manager->HashTagText : std::string());
        FreeAssets();
    } else {
        texture.reset();
        if (ScreenshotImage)
            if (auto* raw = ScreenshotImage->GetComponent<engine::RawImage>()) raw->texture = nullptr;
        FreeAssets();
        engine::Log("Error sharing .Try again later");
    }
}

void NativeShare::ShareWithText(const std::string& text) {
    engine::Device::Clipboard().SetText(text);
    engine::Workers::Start(kWriteLimit, [picture = engine::ImageFromTexture(*texture)] {
        auto shared = engine::Device::Share().SharePicture(picture, "");
        if (!shared.ok()) engine::LogWarning("Share failed: " + shared.error());
    });
}

void NativeShare::Close() {
    texture.reset();
    if (ScreenshotImage)
        if (auto* raw = ScreenshotImage->GetComponent<engine::RawImage>()) raw->texture = nullptr;
    if (shareScreenCG) shareScreenCG->SetAlpha(0);
    if (shareScreenOrClose) {
        shareScreenOrClose->SetAlpha(0);
        shareScreenOrClose->SetInteractable(false);
        shareScreenOrClose->SetBlocksRaycasts(false);
    }
    if (clickButton) clickButton->SetInteractable(true);
    if (backButton) backButton->SetEnabled(true);
    FreeAssets();
}

void NativeShare::Update() {
    // Once per frame: a press is neither missed in a frame without a physics step nor taken twice
    // in a frame with two (which would close the preview and then quit).
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    if (shareScreenOrClose && shareScreenOrClose->alpha() >= 0.1f)
        Close();
    else
        engine::Application::Quit();
}

// qorvote::GameManager (the module's), never this namespace's Facepaint::GameManager when both are seen.
void NativeShare::Back() { qorvote::GameManager::LeaveFeature(qorvote::GameManager::Instance()); }

void NativeShare::Quit() {
    FreeAssets();
    HostActivity::QuitUnityAndroid();
}

}  // namespace qorvote::Facepaint
