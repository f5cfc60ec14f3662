#pragma once
// The consent popup and the overlays of the two facepaint scenes, added to the scenes' own
// builders with one call each (at the end of the builder, with the scene's canvas).
//
// Entry scene (build index 1), AddEntrySceneOverlays:
//   - the scene's Config holder and LanguageManager (the popup fetches the configuration);
//   - the Popup behaviour on the scene's "PopUp" objects: the six labels, the accept button's
//     image, the accept / decline / privacy buttons, ShowPopUp and HideSplashCanvas of the live
//     GameManager;
//   - the loading overlay (LoadingScreen) at the top of the screen;
//   - the error panel (NextSceneLoader), hidden, with the camera-permission label first and the
//     error label second; ShowError is an entry point, nothing in the scene calls it.
//   The scene's warning panel stays the topmost object.
// Camera scene (build index 2), AddCameraSceneOverlays:
//   - the permission warning (CameraPermission) over everything, shown while neither the storage
//     nor the camera permission is granted.
#include "engine/core/GameObject.h"

namespace qorvote::scenes {

void AddEntrySceneOverlays(engine::GameObject& canvas);
void AddCameraSceneOverlays(engine::GameObject& canvas);

// The parts, for scenes laid out differently.
void AddConsentPopup(engine::GameObject& popUp);
void AddLoadingOverlay(engine::GameObject& canvas);
void AddErrorPanel(engine::GameObject& canvas);
void AddPermissionOverlay(engine::GameObject& canvas);

// Scene texts of the overlays (kept for languages without built-in texts until the
// configuration's texts arrive).
inline constexpr const char* kLoadingSceneText = "Loading...";
inline constexpr const char* kInternetWarningSceneText = "Slow or no internet connection.";

}  // namespace qorvote::scenes
