#pragma once
// The headline bars' drop-down menu view: shown or hidden by a 0.25-second fade, its input
// switched at once (a closing menu takes no touch while it fades).
//
//   FadeMenuView(menuView.get(), true);
namespace engine {
class CanvasGroup;
}

namespace qorvote {

inline constexpr float kMenuViewFadeSeconds = 0.25f;

void FadeMenuView(engine::CanvasGroup* view, bool shown);

}  // namespace qorvote
