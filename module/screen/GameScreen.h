#pragma once
// The base of every full-screen panel of the voting feature. A panel stays present and active;
// it is shown or hidden only through its canvas group.
//
// - On creation (Awake) the screen takes its object's canvas group and is the first subscriber of
//   its own ShowScreen and HideScreen, so on every raise the base fade starts before any other
//   handler (a derived screen's own show handler sees the alpha unchanged in that frame).
// - Show: alpha to 1 over 0.5 s, input on at once. Hide: alpha to 0 over 0.5 s, input off at once.
//   Each fade raises its completion event once when it ends (if anyone listens). Fades never stop
//   each other: both run, and the one started last decides the end state.
// - A panel without a canvas group is a fault of the scene: it logs a yellow line at creation and at
//   each show, and showing or hiding it changes nothing.
//
//   screen.ShowScreenComplete.Add(*this, [this] { OnShown(); });
//   screen.ShowScreen.Raise();
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class CanvasGroup;
}

namespace qorvote {

class GameScreen : public engine::Behaviour {
public:
    static constexpr float kFadeSeconds = 0.5f;

    engine::Event<> ShowScreen;
    engine::Event<> HideScreen;
    engine::Event<> ShowScreenComplete;
    engine::Event<> HideScreenComplete;

    // Derived screens that override Awake call this first.
    void Awake() override;

    // The panel's canvas group as last taken (null for a panel without one).
    engine::CanvasGroup* canvasGroup() const { return screenCG.get(); }

protected:
    void OnShowScreen();
    void OnHideScreen();

private:
    engine::Ref<engine::CanvasGroup> screenCG;
};

}  // namespace qorvote
