/*
 * Runs the two scenes in an engine set up afresh for a test and steps them until the package is
 * loaded or the warning panel is up. RealTeam and PackedTeam put files under the server's content
 * folder and return the folder's address. StartEntry hands that address to the scene through the
 * facepaint_url preference, so it has to be stored before the scene starts. OpenCamera goes on to
 * scene 2. The manager, the panel and its label are looked up afresh at each call, because scene
 * loads and tests replace them.
 */
#pragma once
// The facepaint scenes (entry at 1, camera at 2) against the development server, with the real
// team packages of this build's sample content or packages the test packs itself.
#include <map>
#include <string>

#include "devserver/packer/ContentPacker.h"
#include "engine/assets/ArchiveCache.h"
#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/formats/Image.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "module/common/PrefKeys.h"
#include "module/facepaint/GameManager.h"
#include "module/common/SceneIndices.h"
#include "scenes/FacepaintCameraScene.h"
#include "scenes/FacepaintEntryScene.h"
#include "tests/module/ModuleFixture.h"

namespace qvtest {

// Returns the encoded picture as a string so that it can stand as a file's bytes in PackedTeam's
// map. The pixel buffer holds four bytes a pixel, 64 for a 4 x 4 picture, and the size_t cast
// keeps the product from overflowing int.
inline std::string PngOf(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    engine::image::Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(size_t(w) * h * 4);
    for (size_t i = 0; i < img.rgba.size(); i += 4) img.rgba[i] = r, img.rgba[i + 1] = g, img.rgba[i + 2] = b, img.rgba[i + 3] = a;
    auto bytes = engine::image::EncodePng(img);
    return std::string(bytes.begin(), bytes.end());
}

class FacepaintTest : public ModuleTest {
protected:
    FacepaintTest() {
        engine::SceneRegistry scenes;
        scenes.Add(0, "dispatcher stand-in", [] {});
        qorvote::scenes::AddFacepaintEntryScene(scenes);
        qorvote::scenes::AddFacepaintCameraScene(scenes);
        // The scenes are registered before a test can start one; the empty scene at 0 leaves 1 and
        // 2 to the entry and camera scenes.
        engine.SetScenes(std::move(scenes));
        AnswerHostQuit();
    }

    // A team folder of this build's sample content, served under the same path; its address.
    std::string RealTeam(const std::string& team = "Rivellos") {
        const std::string rel = "gld/Unity/Primora/UnityAssetBundles/" + team;
        fs::create_directories(root / "content" / rel);
        fs::copy(devserver::DefaultContentDir() / rel, root / "content" / rel,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        return Url("/" + rel + "/");
    }
    // A package the test packs from `files`; its folder address.
    std::string PackedTeam(const std::string& team, const std::map<std::string, std::string>& files) {
        fs::path stage = root / "stage" / team;
        // Clears what an earlier call left for the same team, which would otherwise be packed
        // along with the new files.
        fs::remove_all(stage);
        for (const auto& [path, bytes] : files) WriteFile(stage / path, bytes);
        auto packed = devserver::PackFolder(stage, root / "content" / "teams" / team / "Android");
        // A helper that returns a value cannot use ASSERT, so a failed pack is reported here and
        // the address is still returned.
        EXPECT_TRUE(packed.ok()) << packed.error();
        return Url("/teams/" + team + "/");
    }
    // Cuts the server's base off the address, since faults and request counts go by path: the
    // folder /teams/Bare/ gives /teams/Bare/Android/Android.
    static std::string ManifestPath(const std::string& folderUrl, const std::string& base) {
        return folderUrl.substr(base.size()) + "Android/Android";
    }
    std::string PackagePath(const std::string& folderUrl) const {
        return folderUrl.substr(server->BaseUrl().size()) + "Android/facepaintbundle";
    }

    void StartEntry(const std::string& folder) {
        engine::Device::Preferences().SetString("facepaint_url", folder);
        engine.StartScene(qorvote::SceneIndex::FacepaintEntry);
    }
    qorvote::GameManager* Manager() const { return qorvote::GameManager::Instance(); }
    // Checks the manager first, as there is none before the first start or after a test destroys
    // it.
    bool PackageLoaded() const { return Manager() && Manager()->asset_bundle; }
    bool Done() { return PackageLoaded() || PanelShown(); }

    // Shown means fully opaque and taking input: a panel still fading in, or visible but not
    // interactable, does not count.
    bool PanelShown() const {
        auto* panel = engine::GameObject::FindWithTag("warning");
        if (!panel) return false;
        auto* group = panel->GetComponent<engine::CanvasGroup>();
        return group && group->alpha() == 1.0f && group->interactable() && group->blocksRaycasts();
    }
    std::string PanelText() const {
        auto* panel = engine::GameObject::FindWithTag("warning");
        auto* label = panel ? panel->GetComponentInChildren<engine::Text>(true) : nullptr;
        return label ? label->text() : "<none>";
    }

    // Opens the camera scene on `folder` with the camera permission granted.
    void OpenCamera(const std::string& folder) {
        engine::Device::Permissions().Set("android.permission.CAMERA", engine::PermissionState::Granted);
        StartEntry(folder);
        // A failed ASSERT leaves this helper but not the test that called it, so a caller should
        // check what it needs from the scene.
        ASSERT_TRUE(FramesUntil([&] { return engine.activeSceneIndex() == 2; }));
        Frames(3);  // the catalogue's one-frame wait and its build
    }
};

}  // namespace qvtest
