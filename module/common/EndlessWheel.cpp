#include "module/common/EndlessWheel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace qorvote {

namespace {

// The angle of `t`'s position seen from the wheel's centre, in the wheel's own (turning) frame.
float AngleOn(const engine::Transform& wheel, const engine::Transform& t) {
    const engine::Vec3 p = wheel.InverseTransformPoint(t.position());
    return std::atan2(p.y, p.x) * engine::kRad2Deg;
}

float Degrees360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

}  // namespace

void EndlessWheel::Deal(const engine::Transform& wheel, const std::vector<const engine::Transform*>& cards,
                        const engine::Transform* zone, const std::function<bool(size_t)>& inZone, bool zoneClockwise) {
    const size_t n = cards.size();
    if (!zone || n == 0 || !cards[0]) return DealInOrder(n);
    const float step = 360.0f / static_cast<float>(n);
    // Everything measured counter-clockwise from the zone, in the wheel's frame: the front is where
    // card 0 stood at angle 0.
    const float cut = AngleOn(wheel, *zone);
    const float front = Degrees360(AngleOn(wheel, *cards[0]) - wheel.localEulerAngles.z - cut);
    steps_.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        if (!cards[i]) continue;
        float at = Degrees360(AngleOn(wheel, *cards[i]) - cut);
        // Within half a step of the zone the side is the one the zone sent the card to.
        const bool nearZone = at < step / 2 || at > 360.0f - step / 2;
        if (nearZone && inZone && inZone(i)) at = zoneClockwise ? (at < 180 ? at + 360.0f : at) : (at > 180 ? at - 360.0f : at);
        steps_[i] = static_cast<int>(std::floor((front - at) / step + 0.5f));
    }
}

void EndlessWheel::DealInOrder(size_t cards) {
    steps_.resize(cards);
    const int half = static_cast<int>(cards / 2);
    for (int i = 0; i < static_cast<int>(cards); ++i) steps_[i] = i < half ? i : i - static_cast<int>(cards);
}

int EndlessWheel::Entry(size_t card, int count) const {
    if (card >= steps_.size()) return 0;
    return Wrap(steps_[card], count);
}

int EndlessWheel::Load(size_t card, bool clockwise, int count) {
    if (card >= steps_.size()) return 0;
    const int n = static_cast<int>(steps_.size());
    if (n == 1) return Entry(card, count);
    // The card becomes the farthest ahead (or behind) of the others, keeping its place on the wheel
    // (its step modulo the number of cards). Asked again for a card already there, it stays.
    int ahead = std::numeric_limits<int>::min(), behind = std::numeric_limits<int>::max();
    for (int i = 0; i < n; ++i) {
        if (i == static_cast<int>(card)) continue;
        ahead = std::max(ahead, steps_[i]);
        behind = std::min(behind, steps_[i]);
    }
    int& step = steps_[card];
    if (clockwise)
        step = behind - 1 - Wrap(behind - 1 - step, n);
    else
        step = ahead + 1 + Wrap(step - (ahead + 1), n);
    return Entry(card, count);
}

int EndlessWheel::Front(int count) const {
    if (steps_.empty()) return 0;
    return Wrap(*std::max_element(steps_.begin(), steps_.end()), count);
}

int EndlessWheel::Back(int count) const {
    if (steps_.empty()) return 0;
    return Wrap(*std::min_element(steps_.begin(), steps_.end()), count);
}

}  // namespace qorvote
