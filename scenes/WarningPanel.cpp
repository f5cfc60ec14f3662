/*
 * Builds the warning panel as a hidden group holding a label and a back button, then returns
 * handles to all three and leaves the click binding to the caller.
 */
#include "scenes/WarningPanel.h"

namespace qorvote::scenes {

namespace box {
// A fixed 240 by 120, set 32 in from the corner.
constexpr Box Back = Box::Pinned({0, 1}, {240, 120}, {32, -32});
constexpr Box Label{{0.1f, 0.4f}, {0.9f, 0.6f}};
}  // namespace box

WarningPanel BuildWarningPanel(engine::GameObject& canvas, const std::string& labelText, const std::string& backText) {
    auto& group = Panel(canvas, "WarningPanel", Box::Full(), {.hidden = true, .background = engine::Color(0.08f, 0.08f, 0.1f, 1)});
    auto& label = Label(group.gameObject(), "errorText", box::Label, labelText, {.size = 48});
    auto back = Button(group.gameObject(), "BackButton", box::Back, {.color = engine::Color(0.2f, 0.2f, 0.24f, 1), .text = backText});
    KeepSafe(back.object);
    return {group, label, back};
}

}  // namespace qorvote::scenes
