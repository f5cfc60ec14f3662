#pragma once
// Build index 2, the facepaint camera scene: the face tracker with the face layer over the camera
// picture, the team's frame and bars, the mask list with its "Prefab/MaskButtonIcon" template, the
// camera, back and close buttons, the share screen with "SharePanel" (the capture area, anchors
// (0, 0.25)-(1, 0.75) of the screen), "ScreenshotImage" and "ShareOrClose" (share, save, delete),
// the saved notice and the loading cover; "LoadAssetBundle" carries the mask catalogue and
// "NativeShare" the capture and share behaviour.
#include "engine/core/Engine.h"

namespace qorvote::scenes {

// The mask button template: a button whose target image is its first image, a second image for
// the icon, and a MaskIconButton bound to the click.
void RegisterMaskButtonTemplate(engine::Engine& engine);
void BuildFacepaintCameraScene();
void AddFacepaintCameraScene(engine::SceneRegistry& registry);

}  // namespace qorvote::scenes
