/*
 * Turns the loaded content package into mask buttons, a skin and a first face texture. Awake takes
 * the package from GameManager and starts LoadAssetsFromBundle, which in real time has a worker
 * decode the pictures first, then walks the asset names: a mask icon becomes a button, an
 * interface picture leads to ApplySkin. A button keeps its texture through SetMaskName and hands
 * it back to ButtonClicked, which puts it on the face layer. defaultSprite ties the two halves
 * together: the loop sets it, and ButtonClicked uses it to unmark buttons. The cover fades once
 * the loop is over.
 */
#include "module/facepaint/LoadAssetBundle.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/PictureCache.h"
#include "engine/core/Workers.h"
#include "engine/device/Device.h"
#include "engine/formats/Image.h"
#include "engine/render/face/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "module/common/Labels.h"
#include "module/common/HostActivity.h"
#include "module/common/PrefKeys.h"
#include "module/facepaint/GameManager.h"
#include "module/facepaint/MaskIconButton.h"

namespace qorvote {

namespace {

const std::string kSkinFolder = "assets/Images/ui/";
const std::string kMaskButton = "assets/images/ui/mask_button.png";
const std::string kMaskButtonTap = "assets/images/ui/mask_button_tap.png";
const std::string kHashtags = "assets/resources/file/hashtags.txt";
// How long the package's pictures may take to decode on a worker before the run's end gives up.
constexpr auto kDecodeLimit = std::chrono::seconds(10);

bool Contains(const std::string& name, std::string_view part) { return name.find(part) != std::string::npos; }

// The match is case-sensitive. A name that fails it is only left out of the early decoding; the
// main loop does not ask this and still loads what it needs.
bool IsPicture(const std::string& name) {
    auto endsWith = [&](std::string_view end) {
        return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
    };
    return endsWith(".png") || endsWith(".jpg") || endsWith(".jpeg");
}

// The package's pictures the scene shows, decoded on a worker.
struct PictureDecode {
    struct Entry {
        std::string name;
        // True for interface pictures and icons, false for the mask textures under
        // "assets/resources/".
        bool sprite;
        std::vector<uint8_t> bytes;
        std::optional<engine::DecodedPicture> picture;  // the UI's with their premultiplied form
    };
    std::vector<Entry> entries;
    // Set by the worker after its last entry. Until then the entries belong to the worker and the
    // routine must not read them.
    std::atomic<bool> done{false};
};

engine::Image* ImageOf(const engine::Ref<engine::GameObject>& go) {
    return go ? go->GetComponent<engine::Image>() : nullptr;
}

// A missing image is skipped, so a scene may leave any slot empty. preserveAspect is only ever
// switched on here; false leaves the image's own setting alone.
void SetSprite(engine::Image* image, engine::SpritePtr sprite, bool preserveAspect = false) {
    if (!image) return;
    image->sprite = std::move(sprite);
    if (preserveAspect) image->preserveAspect = true;
}

}  // namespace

// Skips three slashes, then cuts. "assets/images/mask_icons/lion_icon.png" gives "lion_icon.png"
// and then "lion"; "images/mask_icons/lion_icon.png" has only two slashes and gives an empty name.
// Without a "_" the whole part stays, extension included.
std::string LoadAssetBundle::MaskNameOf(const std::string& iconName) {
    size_t start = 0;
    for (int part = 0; part < 3; ++part) {
        size_t slash = iconName.find('/', start);
        if (slash == std::string::npos) return {};
        start = slash + 1;
    }
    std::string fourth = iconName.substr(start, iconName.find('/', start) - start);
    return fourth.substr(0, fourth.find('_'));
}

void LoadAssetBundle::Awake() {
    if (auto* other = Instance(); other && other != this) engine::Destroy(gameObject());
    TakeInstance();
    if (BackGroundImage)
        if (auto* label = BackGroundImage->GetComponentInChildren<engine::Text>(true)) label->SetText(loadingText);
    GameManager* manager = GameManager::Instance();
    if (!manager || !manager->asset_bundle) {
        engine::LogError(std::string("there is a problem: ") +
                         (manager ? "no content package is loaded" : "no content manager"));
        // The cover stays up and keeps blocking touches, since no routine is started that would
        // fade it.
        ShowCover();
        if (manager) manager->ReportError();
        return;
    }
    StartRoutine(LoadAssetsFromBundle(manager->asset_bundle));
}

// The reverse of the fade at the end of LoadAssetsFromBundle: opaque again and catching every
// touch meant for the screen below.
void LoadAssetBundle::ShowCover() {
    if (!BackGroundImage) return;
    if (auto* cover = BackGroundImage->GetComponent<engine::CanvasGroup>()) {
        cover->SetAlpha(1);
        cover->SetBlocksRaycasts(true);
        cover->SetInteractable(true);
    }
}

// The pointer is taken by value so that the routine's frame holds its own copy across the waits.
// Nothing is built before the next frame.
engine::Routine LoadAssetBundle::LoadAssetsFromBundle(engine::ArchivePtr bundle) {
    co_await engine::NextFrame{};
    if (!bundle) co_return;
    const std::vector<std::string> names = bundle->AssetNames();
    engine::Log("Size is :" + std::to_string(names.size()));
    if (TopFeatureText) TopFeatureText->SetText(prefs::Get(prefs::HeaderText));
    std::vector<engine::TexturePtr> maskTextures;

    // Decoding a package's pictures took some 60 ms, all in the frame that opened the scene. In
    // real time they are decoded on a worker first (the loading cover still up), and the loop
    // below finds each of them decoded; the virtual clock keeps the opening in one frame.
    std::vector<std::shared_ptr<engine::Asset>> decoded;  // alive until the loop has placed them
    if (engine::Engine::Current().realTime()) {
        // Shared with the worker's lambda, so the entries stay alive for the worker even if this
        // routine is dropped while it waits.
        auto work = std::make_shared<PictureDecode>();
        for (const std::string& name : names) {
            if (!IsPicture(name)) continue;
            // The folder decides the form: "assets/resources/lion.png" is decoded as a texture,
            // "assets/images/ui/back_button.png" as a sprite. Pictures in other folders are not
            // shown here and are not decoded early.
            const bool texture = Contains(name, "assets/resources/");
            if (!texture && !Contains(name, "images/mask_icons/") && !Contains(name, "images/ui/")) continue;
            // Bytes that can't be read leave the entry out, and the loop below asks the bundle for
            // that picture in the usual way.
            if (auto bytes = bundle->ReadBytes(name); bytes.ok())
                work->entries.push_back({name, !texture, std::move(bytes.value()), std::nullopt});
        }
        engine::Workers::Start(kDecodeLimit, [work] {
            for (auto& entry : work->entries)
                // The UI's pictures go through the renderer's copies; the masks are read as they are.
                if (auto picture = engine::DecodePicture(std::span<const uint8_t>(entry.bytes), {}, entry.sprite);
                    picture.ok())
                    entry.picture = std::move(picture.value());
            // Must stay the last step: the atomic store is what makes the finished pictures
            // visible to the waiting routine.
            work->done = true;
        });
        while (!work->done) co_await engine::NextFrame{};
        // Runs back in the routine, so the bundle is not touched by the worker. An entry that
        // failed to decode has no picture and is passed over.
        for (auto& entry : work->entries)
            if (entry.picture) decoded.push_back(bundle->AdoptPicture(entry.name, entry.sprite, *entry.picture->image,
                                                       entry.picture->drawForm));
    }

    // The order of the names is the order of the buttons, and so also decides which mask is first
    // on the face.
    for (const std::string& name : names) {
        if (name.find("images/mask_icons/") != std::string::npos) {
            engine::Log("str name is : " + name);
            const std::string maskName = MaskNameOf(name);
            if (maskName.empty()) {
                // An icon straight under the package root names no mask: no button for it.
                engine::LogWarning("No mask name in " + name);
                continue;
            }
            engine::GameObject* icon = engine::Instantiate("Prefab/MaskButtonIcon", IconScrollPanel.get());
            if (!icon) {
                engine::LogError("there is a problem: Prefab/MaskButtonIcon is missing");
                // Every icon uses the same prefab, so the next one would fail too. This ends the
                // whole walk, but the steps after the loop still run and the cover still fades.
                break;
            }
            icon->transform().localScale = {1.3f, 1.3f, 1.3f};
            // The order of the images in the prefab matters: the first becomes the button's
            // background, the second shows the icon. Changing it there would swap the pictures.
            auto images = icon->GetComponentsInChildren<engine::Image>(true);
            if (images.size() >= 1) images[0]->sprite = bundle->LoadSprite(kMaskButton);
            if (images.size() >= 2) images[1]->sprite = bundle->LoadSprite(name);
            // Kept as the unselected look that ButtonClicked gives back to the buttons.
            if (!images.empty()) defaultSprite = images[0]->sprite;
            if (auto* button = icon->GetComponentInChildren<engine::Button>(true)) {
                auto tap = bundle->LoadSprite(kMaskButtonTap);
                button->spriteState.highlightedSprite = tap;
                button->spriteState.pressedSprite = tap;
                // Also the selected look: ButtonClicked reads the disabled sprite to mark the
                // tapped button, so it must be set even if the button is never disabled.
                button->spriteState.disabledSprite = tap;
                button->spriteState.selectedSprite = nullptr;
            }
            // The icon and its face texture are paired by name alone: mask "lion" takes
            // "assets/resources/lion.png".
            engine::TexturePtr texture = bundle->LoadTexture("assets/resources/" + maskName + ".png");
            maskTextures.push_back(texture);
            if (auto* mask = icon->GetComponentInChildren<MaskIconButton>(true)) mask->SetMaskName(maskName, texture);
        } else if (name.find("images/ui/") != std::string::npos) {
            ApplySkin(*bundle);
        }
    }

    if (!maskTextures.empty()) {
        // The first entry can be null when its texture was not found, hence the check before its
        // name is read.
        const engine::TexturePtr& first = maskTextures.front();
        engine::Log("maskName :" + (first ? first->name : std::string()));
        if (FaceLayer)
            if (auto* renderer = FaceLayer->GetComponent<engine::MeshRenderer>()) renderer->material.mainTexture = first;
    }
    if (BackGroundImage)
        if (auto* cover = BackGroundImage->GetComponent<engine::CanvasGroup>()) {
            // The picture takes half a second to go, but touches pass through at once because the
            // two flags below don't wait for the fade.
            engine::tween::Fade(*cover, 0.0f, 0.5f);
            cover->SetBlocksRaycasts(false);
            cover->SetInteractable(false);
        }
    if (auto* manager = GameManager::Instance()) manager->reloadedAssets = false;
}

// Two rules apply. Pictures guarded by has() are optional, and the scene's own sprite stays when
// the package lacks them; the others are replaced by whatever LoadSprite returns. It runs from the
// loop for each interface picture name, so every step must bear being repeated.
void LoadAssetBundle::ApplySkin(engine::Archive& bundle) {
    auto sprite = [&](const char* file) { return bundle.LoadSprite(kSkinFolder + file); };
    auto has = [&](const char* file) { return bundle.Contains(kSkinFolder + file); };

    SetSprite(ImageOf(HeadLineLogo), sprite("headline_bar.png"));
    SetSprite(ImageOf(HeadLineLogoImageSponsor), sprite("headline_bar_sponsor.png"), true);
    SetSprite(ImageOf(TeamFrame), sprite("photo_frame.png"));
    SetSprite(BorderFrame.get(), sprite("photo_frame_capture.png"));

    const std::pair<const char*, engine::Image*> corners[] = {
        {"photo_frame_sponsor_top_left.png", TopLeftCornerLogo.get()},
        {"photo_frame_sponsor_bottom_left.png", BottomLeftCornerLogo.get()},
        {"photo_frame_sponsor_bottom_right.png", BottomRightCornerLogo.get()},
        {"photo_frame_sponsor_top_right.png", TopRightCornerLogo.get()},
    };
    for (const auto& [file, image] : corners)
        if (has(file)) SetSprite(image, sprite(file), true);

    SetSprite(ImageOf(ClickButton), sprite("camera_button.png"));
    SetSprite(ImageOf(BottomPanel1), sprite("bottom_cam_seg.png"));
    SetSprite(TeamBottomImage.get(), sprite("bottom_cam_seg_logo.png"));
    SetSprite(ImageOf(BottomPanel2), sprite("bottom_cam_seg.png"));

    if (has("share_button.png")) SetSprite(ImageOf(ShareButton), sprite("share_button.png"));
    // The label is set outside the check, so the stored text applies even when the package brings
    // no picture for the button.
    SetLabel(ShareButton, prefs::Get(prefs::ShareButtonText));
    if (has("save_button.png")) SetSprite(ImageOf(SaveButton), sprite("save_button.png"));
    SetLabel(SaveButton, prefs::Get(prefs::SaveButtonText));
    if (has("delete_button.png")) SetSprite(ImageOf(DeleteButton), sprite("delete_button.png"));
    SetLabel(DeleteButton, prefs::Get(prefs::DeleteButtonText));

    SetSprite(ImageOf(BackButton), sprite("back_button.png"));
    SetSprite(ImageOf(CloseButton), sprite("back_button.png"));

    // Kept on the manager, which outlives this scene. A package without the file leaves the
    // earlier text in place.
    if (auto hashtags = bundle.LoadText(kHashtags))
        if (auto* manager = GameManager::Instance()) manager->HashTagText = hashtags->text;
}

// All buttons are reset before one is marked. The order matters, since the tapped button is
// normally a child of the same panel and would otherwise lose its mark.
void LoadAssetBundle::ButtonClicked(engine::TexturePtr maskTexture, engine::GameObject* current) {
    if (IconScrollPanel)
        for (auto* child : IconScrollPanel->transform().children())
            if (auto* button = child->gameObject().GetComponentInChildren<engine::Button>(true))
                if (button->targetGraphic) button->targetGraphic->sprite = defaultSprite;
    if (current)
        if (auto* button = current->GetComponentInChildren<engine::Button>(true))
            if (button->targetGraphic) button->targetGraphic->sprite = button->spriteState.disabledSprite;
    // A null texture gives an empty name and clears the face layer's texture.
    MaskName = maskTexture ? maskTexture->name : std::string();
    engine::Log("maskName :" + MaskName);
    if (FaceLayer) {
        if (auto* renderer = FaceLayer->GetComponent<engine::MeshRenderer>()) renderer->material.mainTexture = maskTexture;
        FaceLayer->SetActive(true);
    }
}

// Sends the Android task to the background instead of finishing the activity; the true argument
// allows this even when the activity is not the task's root.
void LoadAssetBundle::Quit() {
    engine::Log("EDITOR CALLING QUIT");
    auto activity = HostActivity::GetCurrentActivity();
    if (!activity.ok() || !activity.object()) {
        engine::LogWarning("Current activity unavailable: " + activity.error());
        return;
    }
    auto moved = engine::Device::Bridge().Call(activity.object(), "moveTaskToBack", {true});
    if (!moved.ok()) engine::LogWarning("moveTaskToBack failed: " + moved.error());
}

}  // namespace qorvote
