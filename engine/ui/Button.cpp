/*
 * Keeps a button's pointer and selection flags and derives its look from them. The event handlers
 * set a flag and then apply the state, which puts the matching sprite on the target graphic.
 * LateUpdate applies it again, to catch changes that reach the button without an event, such as a
 * canvas group's.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace engine {

void Button::SetInteractable(bool on) {
    interactable_ = on;
    if (!on && selected_) {
        // Another object's selection is left alone.
        if (auto* es = EventSystem::Current(); es && es->currentSelectedGameObject() == &gameObject())
            es->SetSelectedGameObject(nullptr);
    }
    ApplyState();
}

bool Button::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(gameObject()); }

Button::State Button::currentState() const {
    // The order is the priority: a press also selects, so after release the button shows Selected,
    // not Highlighted, even with the pointer still inside.
    if (!IsInteractable()) return State::Disabled;
    if (pointerDown_) return State::Pressed;
    if (selected_) return State::Selected;
    if (pointerInside_) return State::Highlighted;
    return State::Normal;
}

void Button::ApplyState() {
    if (transition != Transition::SpriteSwap || !targetGraphic) return;
    SpritePtr s;
    switch (currentState()) {
        // The sprite stays null, which clears the override.
        case State::Normal: break;
        case State::Highlighted: s = spriteState.highlightedSprite; break;
        case State::Pressed: s = spriteState.pressedSprite; break;
        case State::Selected: s = spriteState.selectedSprite; break;
        case State::Disabled: s = spriteState.disabledSprite; break;
    }
    if (targetGraphic->overrideSprite != s) targetGraphic->overrideSprite = s;
}

void Button::OnEnable() { ApplyState(); }

void Button::OnDisable() {
    // Otherwise a button disabled while held could come back Pressed, since OnEnable applies the
    // state from these flags.
    pointerDown_ = pointerInside_ = false;
    if (targetGraphic && transition == Transition::SpriteSwap) targetGraphic->overrideSprite = nullptr;
}

void Button::LateUpdate() { ApplyState(); }

void Button::OnPointerDown(PointerEventData&) {
    if (IsInteractable())
        if (auto* es = EventSystem::Current()) es->SetSelectedGameObject(&gameObject());
    // Set even when not interactable; Disabled is tested first, so the press shows only if the
    // button becomes interactable while held.
    pointerDown_ = true;
    ApplyState();
}

void Button::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    ApplyState();
}

void Button::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Raise();
}

void Button::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    ApplyState();
}

void Button::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    ApplyState();
}

void Button::OnSelect() {
    selected_ = true;
    ApplyState();
}

void Button::OnDeselect() {
    selected_ = false;
    ApplyState();
}

}  // namespace engine
