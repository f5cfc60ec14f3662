#pragma once
// Keeps an element inside the screen's safe area (clear of a notch and a home indicator): its
// anchors, as written for the whole parent, are laid over the part of the parent that is safe.
// Backgrounds stay full-screen; only what carries this component moves in. On a screen without
// unsafe bands it changes nothing.
//
// Applied through Apply() (a scene still being built) and again when the screen or its safe
// area changes. The parent should not turn (the safe part is found through its screen corners).
//
//   auto& bar = Area(canvas, "Headline", {{0, 0.88f}, {1, 1}});
//   bar.AddComponent<engine::SafeArea>().Apply();
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class SafeArea : public Behaviour {
public:
    void Apply();
    void Update() override;

private:
    bool captured_ = false;
    Vec2 designMin_, designMax_;
    Rect appliedFor_;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
