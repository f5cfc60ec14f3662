/*
 * Animates values over time. The factory functions wrap a setter in an apply function taking eased
 * progress, and Start registers the shared state with the current engine's runner. Update advances
 * it, applies it and fires the completion callback, while a Handle can change or end the same
 * state from outside. The target's life token is checked before apply is called, which is what
 * lets the setters hold raw pointers to their transform.
 */
#include "engine/core/Tween.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine::tween {

float Evaluate(Ease ease, float t) {
    t = Clamp01(t);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::OutCubic: { float u = 1.0f - t; return 1.0f - u * u * u; }
        case Ease::InQuad: return t * t;
        case Ease::InCubic: return t * t * t;
        // Two parabolas that meet at 0.5; t = 0.75 gives 1 - 2 * 0.0625 = 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1.0f - 2 * (1.0f - t) * (1.0f - t);
    }
    return t;
}

Handle& Handle::OnComplete(std::function<void()> call) {
    if (state_) state_->onComplete = std::move(call);
    return *this;
}

Handle& Handle::OnComplete(const Object& owner, std::function<void()> call) {
    // Captures the life token rather than the owner, so the check still works after the owner is
    // gone.
    return OnComplete([life = owner.Token(), call = std::move(call)] {
        if (life->alive) call();
    });
}

Handle& Handle::SetEase(Ease ease) {
    if (state_) state_->ease = ease;
    return *this;
}

bool Handle::IsActive() const { return state_ && !state_->done && state_->target->alive; }

void Handle::Kill(bool complete) {
    if (!state_ || state_->done) return;
    // Set before apply and the callback run, so a Kill made from inside them returns at once.
    state_->done = true;
    if (complete && state_->target->alive) {
        // Passes the end value directly, without going through the ease.
        state_->apply(1.0f);
        if (auto cb = std::move(state_->onComplete)) cb();
    }
}

static Handle Start(const Object& target, float duration, Ease ease, std::function<void(float)> apply) {
    auto s = std::make_shared<TweenState>();
    s->target = target.Token();
    // A negative duration becomes zero, which Update finishes in its first step.
    s->duration = std::max(0.0f, duration);
    s->ease = ease;
    s->apply = std::move(apply);
    Engine::Current().tweens().Add(s);
    return Handle(s);
}

Handle Float(const Object& target, float from, float to, float duration, std::function<void(float)> set, Ease ease) {
    // Writes the exact end value at the end, because the interpolation could miss it by a rounding
    // error.
    return Start(target, duration, ease, [from, to, set = std::move(set)](float e) { set(e >= 1.0f ? to : from + (to - from) * e); });
}

Handle To(const Object& target, const std::function<float()>& get, std::function<void(float)> set, float to,
          float duration, Ease ease) {
    // The start value is read once, here; later changes to the source do not shift the path.
    return Float(target, get(), to, duration, std::move(set), ease);
}

Handle Scale(Transform& t, Vec3 to, float duration, Ease ease) {
    Vec3 from = t.localScale;
    Transform* tp = &t;
    return Start(t, duration, ease, [=](float e) { tp->localScale = e >= 1.0f ? to : from + (to - from) * e; });
}

Handle Scale(Transform& t, float to, float duration, Ease ease) { return Scale(t, Vec3{to, to, to}, duration, ease); }

Handle LocalRotate(Transform& t, Vec3 toEuler, float duration, Ease ease) {
    Vec3 from = t.localEulerAngles;
    Vec3 delta{DeltaAngle(from.x, toEuler.x), DeltaAngle(from.y, toEuler.y), DeltaAngle(from.z, toEuler.z)};
    Transform* tp = &t;
    // Adding the delta may end a whole turn away from toEuler, so the last step stores the angles
    // as given.
    return Start(t, duration, ease, [=](float e) { tp->localEulerAngles = e >= 1.0f ? toEuler : from + delta * e; });
}

Handle AnchorPos(RectTransform& t, Vec2 to, float duration, Ease ease) {
    Vec2 from = t.anchoredPosition;
    RectTransform* tp = &t;
    return Start(t, duration, ease, [=](float e) { tp->anchoredPosition = e >= 1.0f ? to : from + (to - from) * e; });
}

int KillAll(const Object& target, bool complete) { return Engine::Current().tweens().KillTarget(target, complete); }

void TweenRunner::Update(float dt) {
    const size_t count = tweens_.size();  // tweens started by a callback begin next frame
    for (size_t i = 0; i < count; ++i) {
        // A copy of the pointer, so the state outlives changes a callback makes to the list.
        auto s = tweens_[i];
        if (s->done) continue;
        if (!s->target->alive) {
            s->done = true;
            continue;
        }
        s->elapsed += dt;
        // Zero duration counts as complete, which also avoids dividing by it. With duration 2 and
        // 0.5 elapsed, t is 0.25 and OutQuad gives 1 - 0.75 * 0.75 = 0.4375.
        float t = s->duration <= 0 ? 1.0f : std::min(1.0f, s->elapsed / s->duration);
        s->apply(Evaluate(s->ease, t));
        if (t >= 1.0f) {
            s->done = true;
            if (auto cb = std::move(s->onComplete)) cb();
        }
    }
    std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& s) { return s->done; });
}

int TweenRunner::Count() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                          [](const auto& s) { return !s->done && s->target->alive; }));
}

int TweenRunner::KillTarget(const Object& target, bool complete) {
    auto token = target.Token();
    int n = 0;
    // Walks a copy, since a completion callback may start tweens and change the list. Those new
    // ones are not killed, and killed entries stay listed until the next Update erases them.
    for (auto& s : std::vector<std::shared_ptr<TweenState>>(tweens_))
        if (!s->done && s->target == token) {
            Handle(s).Kill(complete);
            ++n;
        }
    return n;
}

}  // namespace engine::tween
