#pragma once
// The smaller content manager a facepaint scene may hold instead of qorvote::GameManager: the same
// manifest and package road, the splash picked by the ratio text ("9:16"), then the next scene by
// index at once, with no wait, no splash text and no permission check. Its errors only change the
// "AlertText" label (the panel is shown first for an empty address, a missing manifest or a
// missing splash); Back() quits the application and keeps the keys and the cache.
#include <string>

#include "engine/core/Instance.h"
#include "engine/core/Ref.h"
#include "module/facepaint/ContentDownload.h"

namespace engine {
class GameObject;
}

namespace qorvote::Facepaint {

// The package fields, the manifest and package routines and the team tag are those of
// qorvote::GameManager (ContentDownload).
class GameManager : public ContentDownload, public engine::SingleInstance<GameManager> {
public:

    engine::Ref<engine::GameObject> AlertText;
    std::string aspectRatio;

    void Awake() override;
    void OnDestroy() override;

    void LoadAssetBundleURL();
    void LoadSplashImage() override;
    void ReportError() override;
    void Back();

    // The picture and the log line for a ratio text.
    struct SplashChoice {
        std::string picture;
        std::string logLine;
    };
    static SplashChoice SplashFor(const std::string& ratioText);

protected:
    // The panel goes up before the label changes (a failed package download changes only the label).
    void ReportMissingContent() override;
};

}  // namespace qorvote::Facepaint
