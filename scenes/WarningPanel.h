#pragma once
// The warning panel of every scene: a full-screen dark panel with its centred label "errorText"
// and a back button (its text given by the scene) at the top left, as the host app's own back control. It starts hidden
// (alpha 0, input off); the behaviour that shows it turns its input on with the alpha.
#include <string>

#include "scenes/Layout.h"

namespace qorvote::scenes {

struct WarningPanel {
    engine::CanvasGroup& group;
    engine::Text& label;
    ButtonParts back;
};

WarningPanel BuildWarningPanel(engine::GameObject& canvas, const std::string& labelText, const std::string& backText);

}  // namespace qorvote::scenes
