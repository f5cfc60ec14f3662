#pragma once
// A canvas group sets alpha and input for its object's whole subtree. Nested groups combine:
// alphas multiply, and interactable / blocks-raycasts hold only where every group above allows them.
// - alpha scales the drawing of every graphic below (0 draws nothing);
// - blocksRaycasts = false lets touches pass through the subtree's graphics to whatever lies below;
// - interactable = false turns off the buttons below (they show their disabled sprite and take no
//   click) while the graphics still catch touches, so nothing behind them reacts either.
//
//   auto& group = panel.AddComponent<engine::CanvasGroup>();
//   group.SetAlpha(0); group.SetInteractable(false); group.SetBlocksRaycasts(false);
//   group.SetShown(true);   // alpha 1 with input on; SetShown(false): alpha 0 with input off
//   float seen = engine::CanvasGroup::EffectiveAlpha(panelChild);   // product up the tree
#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = Clamp(a); }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    // A panel shown is alpha 1 and takes touches; hidden, alpha 0 and takes none.
    void SetShown(bool shown) {
        SetAlpha(shown ? 1.0f : 0.0f);
        interactable_ = blocksRaycasts_ = shown;
    }

    // The combined state of every group on `go` and above it.
    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static State Effective(const GameObject& go);
    static float EffectiveAlpha(const GameObject& go) { return Effective(go).alpha; }
    static bool AllowsInteraction(const GameObject& go) { return Effective(go).interactable; }
    // `parent` combined with the groups on `go` alone (for walks down the tree).
    static State Combine(State parent, const GameObject& go);

private:
    static float Clamp(float a) { return a < 0 ? 0 : (a > 1 ? 1 : a); }
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

}  // namespace engine
