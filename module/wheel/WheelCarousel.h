#pragma once
// The drag model both wheels share: a vertical drag turns the wheel transform about its z axis,
// the release turns into a fling, and a press stops a running snap.
//
// - A drag step turns the wheel by the length of its movement (capped at 60 pixels) / 10 degrees:
//   the angle decreases while the finger moves up (SpinningClockwise true) and increases while it
//   moves down (false); a purely horizontal step changes nothing, not even the flag.
// - The release velocity is the drag's vertical distance / (its duration x 300), clamped to
//   [-30, 30]; FinishDrag gets it negated, so an upward flick turns the wheel clockwise.
// - The angle is written directly and kept in [0, 360), as CurrentRotation reports it.
// Derived wheels choose what a drag begin tells others, whether drags count, and the fling.
//
//   wheelCarousel.wheel = &wheelObject.transform();   // its children are the cards
//   float z = wheelCarousel.CurrentRotation();
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"
#include "engine/ui/EventHandlers.h"

namespace qorvote {

class WheelCarousel : public engine::Behaviour,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IPointerClickHandler,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler {
public:
    static constexpr float kMaxStepPixels = 60;
    static constexpr float kDegreesPerPixel = 1.0f / 10;
    static constexpr float kVelocityDivisor = 300;
    static constexpr float kVelocityLimit = 30;
    static constexpr float kNudgeDegrees = 0.5f;
    static constexpr float kNudgeSeconds = 0.5f;

    engine::Ref<engine::RectTransform> wheel;
    bool SpinningClockwise = false;
    float startPointerY = 0;
    float endPointerY = 0;
    float startDragTime = 0;
    float endDragTime = 0;
    engine::tween::Handle rotationTween;
    engine::tween::Handle autoRotateAdjustTween;

    // The wheel's z angle in [0, 360).
    float CurrentRotation() const;

    // The fling, with a velocity in the z angle's sign convention (negative turns clockwise).
    virtual void FinishDrag(float velocity) = 0;
    // A small turn with every card in place, after a Reset.
    void AutoRotate();
    void Reset();

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData&) override {}
    void OnPointerClick(engine::PointerEventData&) override {}
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

    // The turn of one drag step in degrees (signed as the z angle moves); 0 for no vertical move.
    static float DragStepDegrees(engine::Vec2 delta);
    // The release velocity of a drag, before its sign is turned for FinishDrag.
    static float ReleaseVelocity(float startY, float endY, float startTime, float endTime);
    // An angle brought into [0, 360).
    static float Normalized(float degrees);

protected:
    // Whether drags move the wheel now.
    virtual bool TakesDrags() const { return true; }
    // What a drag begin tells others before the tweens stop.
    virtual void OnDragBegins() {}
    void SetZ(float degrees);
    engine::tween::Handle TurnTo(float z, float seconds, engine::tween::Ease ease);
};

}  // namespace qorvote
