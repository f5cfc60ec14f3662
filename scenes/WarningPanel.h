#pragma once
// The full-screen warning panel of the two dispatcher scenes: a dark panel with its centred label
// and a back button at the top left, hidden (alpha 0) until its dispatcher shows it.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace qorvote::scenes {

struct WarningPanel {
    engine::GameObject* object = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Text* label = nullptr;
    engine::GameObject* backObject = nullptr;
    engine::Button* back = nullptr;
};

// `interactable`: whether the hidden panel already takes touches (a dispatcher that shows the
// panel by its alpha alone needs it so for the back button to work).
WarningPanel BuildWarningPanel(engine::GameObject& canvas, const std::string& labelText, bool interactable);

}  // namespace qorvote::scenes
