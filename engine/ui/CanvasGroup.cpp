/*
 * Folds canvas group settings from the root down: Effective recurses to the topmost parent first,
 * then Combine applies each object's own groups to the state its parent passed on.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

CanvasGroup::State CanvasGroup::Combine(State s, const GameObject& go) {
    for (auto& c : go.components()) {
        auto* g = dynamic_cast<const CanvasGroup*>(c.get());
        if (!g) continue;
        s.alpha *= g->alpha_;
        s.interactable = s.interactable && g->interactable_;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts_;
    }
    return s;
}

CanvasGroup::State CanvasGroup::Effective(const GameObject& go) {
    State s = go.parentObject() ? Effective(*go.parentObject()) : State{};
    return Combine(s, go);
}

}  // namespace engine
