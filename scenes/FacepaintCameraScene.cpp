#include "scenes/FacepaintCameraScene.h"

#include "engine/render/face/FaceTracker.h"
#include "engine/render/face/MeshRenderer.h"
#include "engine/ui/ScrollRect.h"
#include "module/common/SceneIndices.h"
#include "module/dispatch/CameraPermission.h"
#include "module/facepaint/Facepaint/NativeShare.h"
#include "module/facepaint/LoadAssetBundle.h"
#include "module/facepaint/MaskIconButton.h"
#include "scenes/Analytics.h"
#include "scenes/ChildGrid.h"
#include "scenes/Layout.h"
#include "scenes/SceneTexts.h"

namespace qorvote::scenes {

namespace {

using engine::Color;
using engine::GameObject;

// The scene's words, until the texts file's replace the three actions.
namespace text {
constexpr Words Share{"Share", "Compartir", "Comparteix", "Partekatu"};
constexpr Words Save{"Save", "Guardar", "Desa", "Gorde"};
constexpr Words Delete{"Delete", "Borrar", "Esborra", "Ezabatu"};
constexpr Words Loading{"LOADING...", "CARGANDO...", "CARREGANT...", "KARGATZEN..."};
}  // namespace text

const Color kNotch(0.05f, 0.05f, 0.08f, 1);

// The screen, top to bottom.
namespace box {
constexpr Box Headline{{0, 0.88f}, {1, 1}};
constexpr Box Back{{0.02f, 0.9f}, {0.14f, 0.98f}};
constexpr Box Title{{0.2f, 0.9f}, {0.8f, 0.98f}};
constexpr Box Sponsor{{0, 0.8f}, {1, 0.88f}};
// The camera picture between the bars: the team frame and the capture area.
constexpr Box Frame{{0, 0.25f}, {1, 0.75f}};
// The four corner logos, 0.2 x 0.08 of the screen each, by their lower-left corners: in the
// corners of the frame's window, clear of its top bar (the team's name) and its bottom bar (the
// hashtag line), which take the outer 0.055 of the screen each.
constexpr Box Corner(engine::Vec2 min) { return {min, min + engine::Vec2{0.2f, 0.08f}}; }
constexpr Box TopLeftCorner = Corner({0.02f, 0.61f});
constexpr Box TopRightCorner = Corner({0.78f, 0.61f});
constexpr Box BottomLeftCorner = Corner({0.02f, 0.31f});
constexpr Box BottomRightCorner = Corner({0.78f, 0.31f});
constexpr Box MaskList{{0, 0.11f}, {1, 0.23f}};
constexpr Box BottomBar{{0, 0}, {1, 0.1f}};
constexpr Box TeamBottom{{0.02f, 0.01f}, {0.22f, 0.09f}};
constexpr Box Camera{{0.4f, 0.005f}, {0.6f, 0.095f}};
// The preview with its actions.
constexpr Box Close = Back;  // it shows the back arrow, so it sits where the back button does
constexpr Box Preview{{0.05f, 0.3f}, {0.95f, 0.72f}};
constexpr Box Notice{{0.1f, 0.24f}, {0.9f, 0.29f}};
constexpr Box Actions{{0.06f, 0.14f}, {0.94f, 0.22f}};  // share, save, delete
constexpr float ActionGap = 0.02f / 0.88f;                // 0.02 of the screen's width
// The permission warning's text.
constexpr Box PermissionText{{0.08f, 0.4f}, {0.92f, 0.6f}};
}  // namespace box

// The mask list: a horizontal scroll view whose content lays its buttons out in one row.
GameObject& MaskList(GameObject& canvas) {
    auto& list = Area(canvas, "MaskScrollView", box::MaskList);
    auto& scroll = list.AddComponent<engine::ScrollRect>();
    AddPicture(list, {.color = Color(0, 0, 0, 0.25f), .catchesTouches = true});  // drags start anywhere on it
    // The content grows to the right from the list's left edge.
    auto& content = Area(list, "IconScrollPanel", {.min = {0, 0}, .max = {0, 1}, .size = {1200, 0}, .pivot = {0, 0.5f}});
    scroll.content = &content.transform();
    scroll.vertical = false;
    auto& row = content.AddComponent<ChildGrid>();
    row.columns = 100;
    row.anchor = {0, 0.5f};
    row.padding = {20, 0};
    row.cell = {215, 0};
    return content;
}

}  // namespace

void RegisterMaskButtonTemplate(engine::Engine& engine) {
    engine.RegisterTemplate("Prefab/MaskButtonIcon", [](GameObject* parent) -> GameObject& {
        auto& root = GameObject::Create("MaskButtonIcon", parent);
        root.transform().sizeDelta = {150, 150};
        auto& button = AddButton(root);
        Picture(root, "Icon", {{0.12f, 0.12f}, {0.88f, 0.88f}}, {.preserveAspect = true});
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

    auto& canvas = Canvas();
    auto& tracker = canvas.AddComponent<engine::FaceTracker>();

    auto& frame = Picture(canvas, "TeamFrame", box::Frame);
    auto& border = Picture(canvas, "BorderFrame", box::Frame);
    auto& topLeft = Picture(canvas, "TopLeftCornerLogo", box::TopLeftCorner);
    auto& bottomLeft = Picture(canvas, "BottomLeftCornerLogo", box::BottomLeftCorner);
    auto& bottomRight = Picture(canvas, "BottomRightCornerLogo", box::BottomRightCorner);
    auto& topRight = Picture(canvas, "TopRightCornerLogo", box::TopRightCorner);
    // The scene's own corner picture is empty: a team without sponsor corners shows none.
    for (auto* corner : {&topLeft, &bottomLeft, &bottomRight, &topRight})
        corner->sprite = engine::Sprite::Create(engine::Texture::Create(1, 1), "no corner");

    // On a tall phone the bar and the sponsor under it move below the notch together; the band
    // above them is dark, as the notch is.
    Picture(canvas, "NotchBand", box::Headline, {.color = kNotch});
    auto& headline = Picture(canvas, "HeadLineLogo", box::Headline);
    auto& sponsor = Picture(canvas, "HeadLineLogoImageSponsor", box::Sponsor);
    KeepSafe(headline.gameObject());
    KeepSafe(sponsor.gameObject());
    auto& title = Label(canvas, "TopFeatureText", box::Title, "", {.size = 44});

    auto& bottom1 = Picture(canvas, "BottomPanel1", box::BottomBar.Across(0, 2));
    auto& bottom2 = Picture(canvas, "BottomPanel2", box::BottomBar.Across(1, 2));
    auto& teamBottom = Picture(canvas, "TeamBottomImage", box::TeamBottom, {.preserveAspect = true});
    auto& maskButtons = MaskList(canvas);
    auto camera = Button(canvas, "ClickButton", box::Camera);
    camera.image.preserveAspect = true;
    auto back = Button(canvas, "BackButton", box::Back);
    // The bars' pictures fill the screen's edges; what is touched or read stays clear of a
    // notch and a home indicator.
    for (GameObject* go : {&title.gameObject(), &camera.object, &back.object}) KeepSafe(*go);

    // The share screen: nothing opaque of its own, so the capture holds the camera scene.
    auto& shareScreen = Panel(canvas, "ShareScreen", Box::Full(), {.hidden = true});
    Area(shareScreen.gameObject(), "SharePanel", box::Frame);
    // The preview and its actions sit beside the share screen, not inside it: the share screen
    // lets touches through while the preview must catch them.
    auto& actions = Panel(canvas, "ShareOrClose", Box::Full(), {.hidden = true, .background = Color(0, 0, 0, 0.85f)});
    RawPicture(actions.gameObject(), "ScreenshotImage", box::Preview);
    auto share = Button(actions.gameObject(), "ShareButton", box::Actions.Across(0, 3, box::ActionGap),
                        {.color = Color(0.2f, 0.6f, 0.9f, 1), .text = Say(text::Share), .label = {.size = 36}});
    auto save = Button(actions.gameObject(), "SaveButton", box::Actions.Across(1, 3, box::ActionGap),
                       {.color = Color(0.2f, 0.7f, 0.4f, 1), .text = Say(text::Save), .label = {.size = 36}});
    auto del = Button(actions.gameObject(), "DeleteButton", box::Actions.Across(2, 3, box::ActionGap),
                      {.color = Color(0.8f, 0.3f, 0.3f, 1), .text = Say(text::Delete), .label = {.size = 36}});
    auto close = Button(actions.gameObject(), "CloseButton", box::Close);
    KeepSafe(close.object);
    auto& notice = Label(actions.gameObject(), "MediaSaveText", box::Notice, "", {.size = 36});
    notice.gameObject().SetActive(false);

    // The loading cover, until the catalogue is built.
    auto& cover = Panel(canvas, "BackGroundImage", Box::Full(), {.background = Color(0.05f, 0.05f, 0.08f, 1)});
    auto& coverText = Label(cover.gameObject(), "Text", Box::Full(), "", {.size = 48});

    // Over everything: shown while neither the storage nor the camera permission is granted.
    auto& permission = Panel(canvas, "CameraPermission", Box::Full(), {.hidden = true});  // the first physics step decides
    AddPicture(permission.gameObject(), {.color = Color(0, 0, 0, 0.8f)});
    auto& permissionText = Label(permission.gameObject(), "CameraPermissionText", box::PermissionText, "");

    // References and bindings.
    tracker.faceLayer = &faceLayer;
    auto& nativeShare = GameObject::Create("NativeShare").AddComponent<Facepaint::NativeShare>();
    nativeShare.shareScreenCG = &shareScreen;
    nativeShare.clickButton = &camera.button;
    nativeShare.backButton = &back.button;
    nativeShare.shareScreenOrClose = &actions;
    nativeShare.MediaSaveText = &notice;
    camera.button.onClick.Add(nativeShare, [&nativeShare] { nativeShare.ShareScreenshotWithText(""); });
    share.button.onClick.Add(nativeShare, [&nativeShare] { nativeShare.Share(); });
    save.button.onClick.Add(nativeShare, [&nativeShare] { nativeShare.SaveToCameraRoll(); });
    del.button.onClick.Add(nativeShare, [&nativeShare] { nativeShare.Close(); });
    close.button.onClick.Add(nativeShare, [&nativeShare] { nativeShare.Close(); });
    back.button.onClick.Add(nativeShare, [&nativeShare] { nativeShare.Back(); });

    auto& catalogue = GameObject::Create("LoadAssetBundle").AddComponent<LoadAssetBundle>();
    catalogue.BackGroundImage = &cover.gameObject();
    // Its Awake has written the English word already.
    catalogue.loadingText = Say(text::Loading);
    coverText.SetText(catalogue.loadingText);
    catalogue.IconScrollPanel = &maskButtons;
    catalogue.HeadLineLogo = &headline.gameObject();
    catalogue.HeadLineLogoImageSponsor = &sponsor.gameObject();
    catalogue.TeamFrame = &frame.gameObject();
    catalogue.BorderFrame = &border;
    catalogue.TopLeftCornerLogo = &topLeft;
    catalogue.BottomLeftCornerLogo = &bottomLeft;
    catalogue.BottomRightCornerLogo = &bottomRight;
    catalogue.TopRightCornerLogo = &topRight;
    catalogue.ClickButton = &camera.object;
    catalogue.BottomPanel1 = &bottom1.gameObject();
    catalogue.BottomPanel2 = &bottom2.gameObject();
    catalogue.TeamBottomImage = &teamBottom;
    catalogue.ShareButton = &share.object;
    catalogue.SaveButton = &save.object;
    catalogue.DeleteButton = &del.object;
    catalogue.BackButton = &back.object;
    catalogue.CloseButton = &close.object;
    catalogue.TopFeatureText = &title;
    catalogue.FaceLayer = &faceLayer;

    auto& warning = permission.gameObject().AddComponent<CameraPermission>();
    warning.cg = &permission;
    warning.cameraPermission = &permissionText;

    AddAnalytics();
    ReportPage(canvas, AnalyticsPage::FacepaintCamera);
}

void AddFacepaintCameraScene(engine::SceneRegistry& registry) {
    registry.Add(SceneIndex::FacepaintCamera, "FacepaintCamera", BuildFacepaintCameraScene);
}

}  // namespace qorvote::scenes
