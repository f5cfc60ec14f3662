/*
 * Turns vertical pointer drags into rotation of a wheel about its z axis. The start of a drag
 * stores its height and time, each move turns the wheel directly, and the end derives a velocity
 * from the two stored pairs for FinishDrag. Angles are normalized to 0 up to but excluding 360 on
 * the way in and out.
 */
#include "module/wheel/WheelCarousel.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/CanvasScaler.h"

namespace qorvote {

float WheelCarousel::Normalized(float degrees) {
    float z = std::fmod(degrees, 360.0f);
    if (z < 0) z += 360.0f;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which must become 0.
    return z >= 360.0f ? 0.0f : z;
}

float WheelCarousel::CurrentRotation() const { return wheel ? Normalized(wheel->localEulerAngles.z) : 0.0f; }

void WheelCarousel::SetZ(float degrees) {
    if (wheel) wheel->localEulerAngles.z = Normalized(degrees);
}

engine::tween::Handle WheelCarousel::TurnTo(float z, float seconds, engine::tween::Ease ease) {
    if (!wheel) return {};
    const engine::Vec3 now = wheel->localEulerAngles;
    return engine::tween::LocalRotate(*wheel, {now.x, now.y, Normalized(z)}, seconds, ease);
}

void WheelCarousel::AutoRotate() {
    TurnTo(CurrentRotation() + kNudgeDegrees, kNudgeSeconds, engine::tween::Ease::OutQuad);
    SpinningClockwise = false;
}

void WheelCarousel::Reset() { SetZ(0); }

void WheelCarousel::OnPointerDown(engine::PointerEventData&) { autoRotateAdjustTween.Kill(); }

void WheelCarousel::OnBeginDrag(engine::PointerEventData& e) {
    if (!TakesDrags()) return;
    OnDragBegins();
    autoRotateAdjustTween.Kill();
    // A spin still running would keep writing the angle against the drag.
    rotationTween.Kill();
    startPointerY = e.position.y / engine::CanvasScaler::ScaleAbove(gameObject());
    startDragTime = static_cast<float>(engine::Time::time());
}

float WheelCarousel::DragStepDegrees(engine::Vec2 delta) {
    if (delta.y == 0) return 0;
    // The whole length sets the amount and y only the sign: a delta of (3, 4) counts as 5 pixels,
    // before the cap.
    const float amount = std::min(delta.Length(), kMaxStepPixels) * kDegreesPerPixel;
    return delta.y > 0 ? -amount : amount;
}

void WheelCarousel::OnDrag(engine::PointerEventData& e) {
    if (!TakesDrags() || e.delta.y == 0) return;
    // In canvas units, so a drag over the same part of any screen turns the wheel as far.
    SetZ(CurrentRotation() + DragStepDegrees(e.delta / engine::CanvasScaler::ScaleAbove(gameObject())));
    // Sideways moves have returned already, so the last vertical direction stands.
    SpinningClockwise = e.delta.y > 0;
}

float WheelCarousel::ReleaseVelocity(float startY, float endY, float startTime, float endTime) {
    const float distance = endY - startY;
    const float seconds = endTime - startTime;
    // A drag within one frame has no duration: the limit in its direction, or none.
    if (seconds <= 0) return distance > 0 ? kVelocityLimit : (distance < 0 ? -kVelocityLimit : 0.0f);
    return std::clamp(distance / (seconds * kVelocityDivisor), -kVelocityLimit, kVelocityLimit);
}

void WheelCarousel::OnEndDrag(engine::PointerEventData& e) {
    if (!TakesDrags()) return;
    endPointerY = e.position.y / engine::CanvasScaler::ScaleAbove(gameObject());
    endDragTime = static_cast<float>(engine::Time::time());
    // Negated because an upward drag lowers the angle, so the fling continues the way the drag
    // turned.
    FinishDrag(-ReleaseVelocity(startPointerY, endPointerY, startDragTime, endDragTime));
}

}  // namespace qorvote
