#include "scenes/FacepaintCameraScene.h"

#include "engine/render/face/FaceTracker.h"
#include "engine/render/face/MeshRenderer.h"
#include "engine/ui/ScrollRect.h"
#include "module/common/SceneIndices.h"
#include "module/facepaint/Facepaint/NativeShare.h"
#include "module/facepaint/LoadAssetBundle.h"
#include "module/facepaint/MaskIconButton.h"
#include "scenes/FacepaintOverlays.h"
#include "scenes/ChildGrid.h"
#include "scenes/FacepaintSceneKit.h"

namespace qorvote::scenes {

using engine::GameObject;
using namespace kit;

void RegisterMaskButtonTemplate(engine::Engine& engine) {
    engine.RegisterTemplate("Prefab/MaskButtonIcon", [](GameObject* parent) -> GameObject& {
        auto& root = GameObject::Create("MaskButtonIcon", parent);
        root.transform().sizeDelta = {150, 150};
        auto& button = ButtonIn(root);
        auto& icon = Area("Icon", &root, {0.12f, 0.12f}, {0.88f, 0.88f});
        ImageIn(icon).preserveAspect = true;
        icon.GetComponent<engine::Image>()->raycastTarget = false;
        auto& mask = root.AddComponent<MaskIconButton>();
        button.onClick.Add(mask, [&mask] { mask.Button_Click(); });
        return root;
    });
}

void BuildFacepaintCameraScene() {
    RegisterMaskButtonTemplate(engine::Engine::Current());

    // The face layer is placed in screen pixels by the tracker, so it is a root.
    auto& faceLayer = GameObject::Create("FaceLayer");
    faceLayer.AddComponent<engine::MeshRenderer>();
    faceLayer.SetActive(false);  // shown by the first mask tap

    auto& canvas = Area("Canvas", nullptr, {0, 0}, {1, 1});
    auto& tracker = canvas.AddComponent<engine::FaceTracker>();
    tracker.faceLayer = &faceLayer;

    auto& frame = Area("TeamFrame", &canvas, {0, 0.25f}, {1, 0.75f});
    ImageIn(frame, engine::Color(1, 1, 1, 1)).raycastTarget = false;
    frame.GetComponent<engine::Image>()->color = engine::Color(1, 1, 1, 1);
    auto& border = ImageIn(Area("BorderFrame", &canvas, {0, 0.25f}, {1, 0.75f}));
    border.raycastTarget = false;
    engine::Image* corners[4];
    const engine::Vec2 cornerMin[4] = {{0.02f, 0.66f}, {0.02f, 0.26f}, {0.78f, 0.26f}, {0.78f, 0.66f}};
    const char* cornerNames[4] = {"TopLeftCornerLogo", "BottomLeftCornerLogo", "BottomRightCornerLogo",
                                  "TopRightCornerLogo"};
    for (int i = 0; i < 4; ++i) {
        corners[i] = &ImageIn(Area(cornerNames[i], &canvas, cornerMin[i], cornerMin[i] + engine::Vec2{0.2f, 0.08f}));
        corners[i]->raycastTarget = false;
        // The scene's own corner picture is empty: a team without sponsor corners shows none.
        corners[i]->sprite = engine::Sprite::Create(engine::Texture::Create(1, 1), "no corner");
    }

    auto& headline = Area("HeadLineLogo", &canvas, {0, 0.88f}, {1, 1});
    ImageIn(headline);
    auto& sponsor = Area("HeadLineLogoImageSponsor", &canvas, {0, 0.8f}, {1, 0.88f});
    ImageIn(sponsor);
    auto& title = Label("TopFeatureText", &Area("TitleArea", &canvas, {0.2f, 0.9f}, {0.8f, 0.98f}), "", 44);

    auto& bottom1 = Area("BottomPanel1", &canvas, {0, 0}, {0.5f, 0.1f});
    ImageIn(bottom1);
    auto& bottom2 = Area("BottomPanel2", &canvas, {0.5f, 0}, {1, 0.1f});
    ImageIn(bottom2);
    auto& teamBottom = ImageIn(Area("TeamBottomImage", &canvas, {0.02f, 0.01f}, {0.22f, 0.09f}));
    teamBottom.preserveAspect = true;

    // The mask list between the frame and the bottom bar.
    auto& list = Area("MaskScrollView", &canvas, {0, 0.11f}, {1, 0.23f});
    auto& scroll = list.AddComponent<engine::ScrollRect>();
    ImageIn(list, engine::Color(0, 0, 0, 0.25f));
    auto& content = Area("IconScrollPanel", &list, {0, 0}, {0, 1});
    content.transform().pivot = {0, 0.5f};
    content.transform().sizeDelta = {1200, 0};
    scroll.content = &content.transform();
    scroll.vertical = false;
    auto& row = content.AddComponent<ChildGrid>();
    row.columns = 100;
    row.anchor = {0, 0.5f};
    row.padding = {20, 0};
    row.cell = {215, 0};

    auto& click = Area("ClickButton", &canvas, {0.4f, 0.005f}, {0.6f, 0.095f});
    auto& clickButton = ButtonIn(click);
    click.GetComponent<engine::Image>()->preserveAspect = true;
    auto& back = Area("BackButton", &canvas, {0.02f, 0.9f}, {0.14f, 0.98f});
    auto& backButton = ButtonIn(back);

    // The share screen: nothing opaque of its own, so the capture holds the camera scene.
    auto& shareScreen = Area("ShareScreen", &canvas, {0, 0}, {1, 1});
    auto& shareScreenGroup = Hidden(shareScreen);
    Area("SharePanel", &shareScreen, {0, 0.25f}, {1, 0.75f});
    // The preview actions sit beside the share screen, not inside it: the share screen lets
    // touches through while the preview must catch them.
    auto& actions = Area("ShareOrClose", &canvas, {0, 0}, {1, 1});
    auto& actionsGroup = Hidden(actions);
    ImageIn(actions, engine::Color(0, 0, 0, 0.85f));
    auto& preview = Area("ScreenshotImage", &actions, {0.05f, 0.3f}, {0.95f, 0.72f});
    preview.AddComponent<engine::RawImage>().raycastTarget = false;
    auto& share = Area("ShareButton", &actions, {0.06f, 0.14f}, {0.34f, 0.22f});
    auto& shareButton = ButtonIn(share, engine::Color(0.2f, 0.6f, 0.9f, 1));
    Label("Text", &share, "Share", 36);
    auto& save = Area("SaveButton", &actions, {0.36f, 0.14f}, {0.64f, 0.22f});
    auto& saveButton = ButtonIn(save, engine::Color(0.2f, 0.7f, 0.4f, 1));
    Label("Text", &save, "Save", 36);
    auto& del = Area("DeleteButton", &actions, {0.66f, 0.14f}, {0.94f, 0.22f});
    auto& deleteButton = ButtonIn(del, engine::Color(0.8f, 0.3f, 0.3f, 1));
    Label("Text", &del, "Delete", 36);
    auto& close = Area("CloseButton", &actions, {0.84f, 0.9f}, {0.98f, 0.98f});
    auto& closeButton = ButtonIn(close);
    auto& notice = Label("MediaSaveText", &Area("NoticeArea", &actions, {0.1f, 0.24f}, {0.9f, 0.29f}), "", 36);
    notice.gameObject().SetActive(false);

    auto& cover = Area("BackGroundImage", &canvas, {0, 0}, {1, 1});
    cover.AddComponent<engine::CanvasGroup>();
    ImageIn(cover, engine::Color(0.05f, 0.05f, 0.08f, 1));
    Label("Text", &cover, "", 48);

    auto& shareObject = GameObject::Create("NativeShare");
    auto& nativeShare = shareObject.AddComponent<Facepaint::NativeShare>();
    nativeShare.shareScreenCG = &shareScreenGroup;
    nativeShare.clickButton = &clickButton;
    nativeShare.backButton = &backButton;
    nativeShare.shareScreenOrClose = &actionsGroup;
    nativeShare.MediaSaveText = &notice;
    clickButton.onClick.Add(nativeShare, [&nativeShare] { nativeShare.ShareScreenshotWithText(""); });
    shareButton.onClick.Add(nativeShare, [&nativeShare] { nativeShare.Share(); });
    saveButton.onClick.Add(nativeShare, [&nativeShare] { nativeShare.SaveToCameraRoll(); });
    deleteButton.onClick.Add(nativeShare, [&nativeShare] { nativeShare.Close(); });
    closeButton.onClick.Add(nativeShare, [&nativeShare] { nativeShare.Close(); });
    backButton.onClick.Add(nativeShare, [&nativeShare] { nativeShare.Back(); });

    auto& catalogue = GameObject::Create("LoadAssetBundle").AddComponent<LoadAssetBundle>();
    catalogue.BackGroundImage = &cover;
    catalogue.IconScrollPanel = &content;
    catalogue.HeadLineLogo = &headline;
    catalogue.HeadLineLogoImageSponsor = &sponsor;
    catalogue.TeamFrame = &frame;
    catalogue.BorderFrame = &border;
    catalogue.TopLeftCornerLogo = corners[0];
    catalogue.BottomLeftCornerLogo = corners[1];
    catalogue.BottomRightCornerLogo = corners[2];
    catalogue.TopRightCornerLogo = corners[3];
    catalogue.ClickButton = &click;
    catalogue.BottomPanel1 = &bottom1;
    catalogue.BottomPanel2 = &bottom2;
    catalogue.TeamBottomImage = &teamBottom;
    catalogue.ShareButton = &share;
    catalogue.SaveButton = &save;
    catalogue.DeleteButton = &del;
    catalogue.BackButton = &back;
    catalogue.CloseButton = &close;
    catalogue.TopFeatureText = &title;
    catalogue.FaceLayer = &faceLayer;
    AddCameraSceneOverlays(canvas);
}

void AddFacepaintCameraScene(engine::SceneRegistry& registry) {
    registry.Add(SceneIndex::FacepaintCamera, "FacepaintCamera", BuildFacepaintCameraScene);
}

}  // namespace qorvote::scenes
