/*
 * Builds the module's own scene 0 and registers it under SceneIndex::Dispatcher. The panel is made
 * before the dispatcher because the dispatcher is given pointers into it; after that the
 * dispatcher drives the panel, and the only control coming back is the button's click, which calls
 * Back.
 */
#include "scenes/DispatcherScene.h"

#include "engine/core/GameObject.h"
#include "module/common/SceneIndices.h"
#include "module/config/Config.h"
#include "module/dispatch/SceneDispatcher.h"
#include "scenes/SceneTexts.h"
#include "scenes/WarningPanel.h"

namespace qorvote::scenes {

// The scene's words.
namespace text {
constexpr Words PleaseWait{"Please wait", "Espera, por favor", "Espera, si us plau", "Itxaron, mesedez"};
constexpr Words Back{"Back", "Atr\u00e1s", "Enrere", "Atzera"};
// The texts file failed on a device that never loaded it.
constexpr Words TextsError{"Error! Please try again later!", "\u00a1Error! Int\u00e9ntalo de nuevo m\u00e1s tarde.",
                           "Error! Torna-ho a provar m\u00e9s tard.", "Errorea! Saiatu berriro geroago."};
}  // namespace text

namespace box {
constexpr Box Dialog{{0.1f, 0.3f}, {0.9f, 0.7f}};
}

// The builder takes the label's first text from here too, so both agree as long as the language
// stays the same.
std::string DispatcherSceneLabel() { return Say(text::PleaseWait); }

void BuildDispatcherScene() {
    using engine::GameObject;
    auto& canvas = Canvas();

    // Full screen, hidden until the dispatcher shows it; nothing hides it again.
    WarningPanel warning = BuildWarningPanel(canvas, DispatcherSceneLabel(), Say(text::Back));
    auto& dialog = Area(canvas, "Dialog", box::Dialog);  // nothing opens it
    dialog.SetActive(false);

    // Made before the dispatcher, so Config's Awake has already run when the dispatcher wakes.
    GameObject::Create("Config").AddComponent<Config>();
    // Wakes at once, so its Awake can't use the references or the error text assigned below.
    auto& dispatcher = GameObject::Create("SceneDispatcher").AddComponent<SceneDispatcher>();
    dispatcher.WarningPanel = &warning.group;
    dispatcher.errorText = &warning.label;
    dispatcher.BackButton = &warning.back.object;
    dispatcher.dialog = &dialog;
    dispatcher.textsErrorText = Say(text::TextsError);
    warning.back.button.onClick.Add(dispatcher, [&dispatcher] { dispatcher.Back(); });
}

void AddDispatcherScene(engine::SceneRegistry& registry) {
    registry.Add(SceneIndex::Dispatcher, "Dispatcher", BuildDispatcherScene);
}

}  // namespace qorvote::scenes
