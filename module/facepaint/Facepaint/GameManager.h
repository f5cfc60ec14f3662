#pragma once
// The smaller content manager a facepaint scene may hold instead of qorvote::GameManager: the same
// manifest and package road, the splash picked by the ratio text ("9:16"), then the next scene by
// index at once, with no wait, no splash text and no permission check. Its errors only change the
// "AlertText" label (the panel is shown first for an empty address, a missing manifest or a
// missing splash); Back() quits the application and keeps the keys and the cache.
#include <string>

#include "engine/assets/Archive.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Texture.h"

namespace engine {
class GameObject;
}

namespace qorvote::Facepaint {

class GameManager : public engine::Behaviour {
public:
    static inline engine::Ref<GameManager> instance;

    std::string assetBundleName = "facepaintbundle";
    std::string teamID;
    engine::Ref<engine::GameObject> AlertText;
    engine::Ref<engine::GameObject> WarningPanel;
    engine::SpritePtr _splash;
    std::string aspectRatio;
    engine::ArchivePtr asset_bundle;
    std::string assetDownloadURL;
    bool reloadedAssets = false;
    std::string HashTagText;

    void Awake() override;
    void OnDestroy() override;

    void LoadAssetBundleURL();
    engine::Routine AssetBundleRoutine();
    engine::Routine Initialize();
    engine::Routine DownloadAssetBundle();
    void LoadSplashImage();
    void ReportError();
    void Back();
    void SetTeamID(const std::string& id);
    const std::string& GetTeamID() const { return teamID; }

    // The picture and the log line for a ratio text.
    struct SplashChoice {
        std::string picture;
        std::string logLine;
    };
    static SplashChoice SplashFor(const std::string& ratioText);

private:
    void ShowWarningPanel();
};

}  // namespace qorvote::Facepaint
