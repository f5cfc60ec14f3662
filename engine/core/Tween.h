#pragma once
// Tweens: a value driven from where it is to a target over a duration, once a frame, after the
// timed calls. A tween ends with its target (no callback then), on Kill(), or when it completes
// (its completion callback runs once). Two tweens on one property both run; the one started later
// runs later in the frame and so decides the value.
//
//   engine::tween::Fade(group, 1.0f, 0.5f).OnComplete(*this, [this] { OnShown(); });
//   auto h = engine::tween::LocalRotate(wheel.transform(), {0, 0, 90}, 0.3f, engine::tween::Ease::OutCubic);
//   h.Kill();
//
// UI tweens (canvas group and label alpha, fill amount) live in engine/ui/UiTweens.h.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
class RectTransform;
}

namespace engine::tween {

enum class Ease { Linear, OutQuad, OutCubic, InQuad, InCubic, InOutQuad };
float Evaluate(Ease ease, float t);

struct TweenState {
    WeakLife target;
    float duration = 0;
    float elapsed = 0;
    Ease ease = Ease::OutQuad;
    std::function<void(float)> apply;  // eased progress in [0, 1]
    std::function<void()> onComplete;
    bool done = false;
};

class Handle {
public:
    Handle() = default;
    explicit Handle(std::shared_ptr<TweenState> s) : state_(std::move(s)) {}
    Handle& OnComplete(std::function<void()> call);
    // A callback into another object than the target (a screen fading its panel): it is dropped
    // if `owner` is destroyed first, while the tween itself runs on with its target.
    Handle& OnComplete(const Object& owner, std::function<void()> call);
    Handle& SetEase(Ease ease);
    // Stops the tween where it is; with complete = true it jumps to the end and runs the callback.
    void Kill(bool complete = false);
    bool IsActive() const;

private:
    std::shared_ptr<TweenState> state_;
};

// Generic: drives `set` from `from` to `to`.
Handle Float(const Object& target, float from, float to, float duration, std::function<void(float)> set,
             Ease ease = Ease::OutQuad);
// Generic: reads the start value now through `get`.
Handle To(const Object& target, const std::function<float()>& get, std::function<void(float)> set, float to,
          float duration, Ease ease = Ease::OutQuad);
Handle Scale(Transform& t, Vec3 to, float duration, Ease ease = Ease::OutQuad);
Handle Scale(Transform& t, float to, float duration, Ease ease = Ease::OutQuad);
// Local Euler rotation, each angle the short way round.
Handle LocalRotate(Transform& t, Vec3 toEuler, float duration, Ease ease = Ease::OutQuad);
Handle AnchorPos(RectTransform& t, Vec2 to, float duration, Ease ease = Ease::OutQuad);

// Kills every tween whose target is `target`.
int KillAll(const Object& target, bool complete = false);

class TweenRunner {
public:
    void Add(std::shared_ptr<TweenState> s) { tweens_.push_back(std::move(s)); }
    void Update(float dt);
    int Count() const;
    int KillTarget(const Object& target, bool complete);
    void Clear() { tweens_.clear(); }

private:
    std::vector<std::shared_ptr<TweenState>> tweens_;
};

}  // namespace engine::tween
