#pragma once
// Capture and share of the camera scene (build index 2). The camera button shows the share screen,
// waits for its 0.1-second fade and the end of the drawn frame, reads the screen rectangle that
// "SharePanel"'s anchors mark (x from 0, rows from anchor-min y to anchor-max y), writes it as a
// JPEG at quality 100 to the snapshot file (rewritten each time) and shows it as the preview with
// its actions. Save puts it in the gallery album "Veza Zaviz"; share puts the team's hashtags on
// the clipboard and shares the picture with an empty message. The back key closes an open preview
// or quits the application; Back() leaves the feature resetting the host keys and emptying the
// package cache, Quit() leaves it without either.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Texture.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

namespace qorvote::Facepaint {

class NativeShare : public engine::Behaviour {
public:
    static constexpr const char* kAlbum = "Veza Zaviz";

    std::string ScreenshotName = "screenshot.png";
    std::string screenShotPath;
    engine::Ref<engine::CanvasGroup> shareScreenCG;
    engine::Ref<engine::Button> clickButton;
    engine::Ref<engine::Button> backButton;
    engine::Ref<engine::CanvasGroup> shareScreenOrClose;
    engine::Ref<engine::Text> MediaSaveText;
    engine::Ref<engine::GameObject> SharePanel;
    engine::Ref<engine::GameObject> ScreenshotImage;
    engine::Ref<engine::GameObject> ShareOrClose;
    engine::TexturePtr texture;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void ShareScreenshotWithText(const std::string& text);
    void ShowPreview();
    engine::Routine TakeSnapshot();
    void SaveToCameraRoll();
    engine::Routine ShowFinished();
    void Share();
    void Close();
    void Back();
    void Quit();

    // The screen rectangle of the capture: x 0, y bottom, width, height (whole pixels).
    struct Area {
        int x = 0, y = 0, width = 0, height = 0;
    };
    Area CaptureArea() const;

private:
    void ShareWithText(const std::string& text);
    bool SnapshotFileExists() const;
    bool firstEnable_ = true;
};

}  // namespace qorvote::Facepaint
