#pragma once
// A button: raises onClick when clicked while it is interactable (its own flag and every canvas
// group above it) and enabled. With transition SpriteSwap its target image shows the sprite of its
// state through the image's overrideSprite: pressed while held down, selected after a press
// (until something else is pressed), highlighted while the pointer is over it, disabled when not
// interactable; a state without a sprite shows the image's own sprite.
//
//   auto& button = go.AddComponent<engine::Button>();
//   button.targetGraphic = go.GetComponent<engine::Image>();
//   button.onClick.Add(*this, [this] { OnClickVote(); });
//   button.SetInteractable(false);   // no click, disabled sprite
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Texture.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Image;

class Button : public Behaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler,
               public ISelectHandler,
               public IDeselectHandler {
public:
    enum class Transition { None, SpriteSwap };
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };
    struct SpriteState {
        SpritePtr highlightedSprite, pressedSprite, selectedSprite, disabledSprite;
    };

    Transition transition = Transition::SpriteSwap;
    SpriteState spriteState;
    Ref<Image> targetGraphic;
    Event<> onClick;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Its own flag and the canvas groups above it.
    bool IsInteractable() const;
    State currentState() const;

    void OnEnable() override;
    void OnDisable() override;
    // Keeps the sprite in step with canvas groups that change under it.
    void LateUpdate() override;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

private:
    void ApplyState();
    bool interactable_ = true;
    bool pointerDown_ = false, pointerInside_ = false, selected_ = false;
};

}  // namespace engine
