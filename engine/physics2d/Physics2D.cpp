/*
 * Finds which trigger colliders overlap and tells their objects when contact begins, lasts and
 * ends. Step snapshots the registered colliders, collects the overlapping pairs and compares them
 * with contacts_, the pairs known from before, to send exits, then enters, then stays. Callbacks
 * may switch colliders off, which calls EndContacts and changes contacts_ in the middle of a step,
 * so entries are looked up again before each delivery.
 */
#include "engine/physics2d/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"

namespace engine {

namespace detail {
std::vector<Collider2D*>& ColliderRegistry();
}

namespace {

enum Kind { kEnter = 0, kStay = 1, kExit = 2 };

// One collider as it stood at the start of the step: its corners and their bounding box are worked
// out once and reused for every pair.
struct Item {
    Collider2D* c;
    std::array<Vec2, 4> q;
    float minX, maxX, minY, maxY;
    const GameObject* go;
    bool trigger;
};

// Projection of a quad on an axis.
inline void Project(const std::array<Vec2, 4>& q, Vec2 axis, float& lo, float& hi) {
    lo = hi = Vec2::Dot(q[0], axis);
    for (int i = 1; i < 4; ++i) {
        float v = Vec2::Dot(q[i], axis);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
}

// True when one of `q`'s edge normals separates the two shapes.
inline bool Separated(const std::array<Vec2, 4>& q, const std::array<Vec2, 4>& other) {
    // Two convex shapes are apart if their projections on some edge normal do not overlap. This
    // tries the normals of q only, so Overlap calls it once for each shape.
    for (int i = 0; i < 4; ++i) {
        Vec2 e = q[(i + 1) % 4] - q[i];
        Vec2 axis{-e.y, e.x};
        float len = axis.Length();
        if (len < 1e-6f) continue;  // a flattened box: its other edges carry the test
        // Unit length makes the projections screen distances, which the tolerance below relies on.
        axis = axis / len;
        float a0, a1, b0, b1;
        Project(q, axis, a0, a1);
        Project(other, axis, b0, b1);
        // Touching (or a gap the size of float noise) is no overlap.
        const float eps = 1e-4f * std::max({1.0f, std::fabs(a1), std::fabs(b1)});
        if (a1 <= b0 + eps || b1 <= a0 + eps) return true;
    }
    return false;
}

}  // namespace

Physics2D::Physics2D(Engine& engine) : EngineSystem(engine, FrameStage::Physics, [this] { Step(); }) {}

const std::vector<Collider2D*>& Physics2D::Colliders() { return detail::ColliderRegistry(); }

// Gives one key for a pair in either order, with the smaller id in the upper half: ids 7 and 3
// both ways give (3 << 32) | 7.
uint64_t Physics2D::Key(const Collider2D& a, const Collider2D& b) {
    uint64_t x = a.id(), y = b.id();
    if (x > y) std::swap(x, y);
    return (x << 32) | y;
}

bool Physics2D::Overlap(const std::array<Vec2, 4>& a, const std::array<Vec2, 4>& b) {
    return !Separated(a, b) && !Separated(b, a);
}

bool Physics2D::Overlap(const Collider2D& a, const Collider2D& b) { return Overlap(a.ScreenCorners(), b.ScreenCorners()); }

bool Physics2D::IsTouching(const Collider2D& a, const Collider2D& b) const { return contacts_.count(Key(a, b)) > 0; }

void Physics2D::Deliver(int kind, Collider2D& self, Collider2D& other) {
    GameObject& go = self.gameObject();
    if (!go.IsAlive() || !go.activeInHierarchy() || go.destroyPending()) return;
    // The targets are gathered first because a callback may add or remove components, which would
    // upset a loop over the live list. Colliders are behaviours too but are left out.
    std::vector<Ref<Behaviour>> targets;
    for (auto& c : go.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !dynamic_cast<Collider2D*>(b)) targets.emplace_back(b);
    for (auto& t : targets) {
        // Checked again for each target, since an earlier callback may have destroyed or disabled
        // it.
        if (!t || !t->isActiveAndEnabled()) continue;
        switch (kind) {
            case kEnter: t->OnTriggerEnter2D(other); break;
            case kStay: t->OnTriggerStay2D(other); break;
            default: t->OnTriggerExit2D(other); break;
        }
    }
}

void Physics2D::DeliverPair(int kind, Collider2D& a, Collider2D& b) {
    Deliver(kind, a, b);
    Deliver(kind, b, a);
}

void Physics2D::EndContacts(Collider2D& c) {
    // Contacts are removed first and reported afterwards. An exit callback may disable another
    // collider and so re-enter this method, which would break an iterator still in use; the
    // removal also keeps Step from sending the same exit again.
    std::vector<Contact> ended;
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        if (it->second.a.get() == &c || it->second.b.get() == &c) {
            ended.push_back(it->second);
            it = contacts_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& e : ended)
        if (e.a && e.b) DeliverPair(kExit, *e.a, *e.b);
}

void Physics2D::Step() {
    const auto& all = Colliders();
    std::vector<Item> items;
    items.reserve(all.size());
    for (Collider2D* c : all) {
        const GameObject& go = c->gameObject();
        // A collider left out here forms no pair, so its old contacts end as exits below.
        if (!go.activeInHierarchy() || go.destroyPending()) continue;
        Item it{c, c->ScreenCorners(), 0, 0, 0, 0, &go, c->isTrigger};
        it.minX = it.maxX = it.q[0].x;
        it.minY = it.maxY = it.q[0].y;
        for (auto p : it.q) {
            it.minX = std::min(it.minX, p.x), it.maxX = std::max(it.maxX, p.x);
            it.minY = std::min(it.minY, p.y), it.maxY = std::max(it.maxY, p.y);
        }
        items.push_back(it);
    }
    // Sweep along x: only boxes whose x ranges meet are tested exactly.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.minX < b.minX; });
    struct Pair {
        uint64_t key;
        Collider2D *a, *b;
    };
    std::vector<Pair> now;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& p = items[i];
        // With items sorted by left edge, the first one starting at or beyond p.maxX ends the
        // search, as all later ones start no further left. If p spans 0 to 100, an item starting
        // at 100 stops it.
        for (size_t j = i + 1; j < items.size() && items[j].minX < p.maxX; ++j) {
            const Item& q = items[j];
            // A pair counts when at least one side is a trigger, and colliders of the same object
            // never meet each other.
            if (!p.trigger && !q.trigger) continue;
            if (p.go == q.go) continue;
            if (q.minY >= p.maxY || p.minY >= q.maxY) continue;
            if (!Overlap(p.q, q.q)) continue;
            Collider2D* a = p.c;
            Collider2D* b = q.c;
            // The lower id goes first, so the order of callbacks within a pair does not depend on
            // which box lies further left.
            if (a->id() > b->id()) std::swap(a, b);
            now.push_back({Key(*a, *b), a, b});
        }
    }
    // Sorted for the binary search below; it also makes enters and stays go out in id order.
    std::sort(now.begin(), now.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });

    // 1. exits
    std::vector<uint64_t> gone;
    for (auto& [key, contact] : contacts_) {
        auto found = std::lower_bound(now.begin(), now.end(), key, [](const Pair& p, uint64_t k) { return p.key < k; });
        if (found == now.end() || found->key != key) gone.push_back(key);
    }
    // Works from a list of keys because callbacks can erase entries of contacts_, which would
    // break a loop over the map itself.
    for (uint64_t key : gone) {
        auto it = contacts_.find(key);
        if (it == contacts_.end()) continue;  // ended meanwhile by a callback
        // Copied and erased before the callbacks, so IsTouching is already false inside them and
        // the exit cannot be sent twice.
        Contact c = it->second;
        contacts_.erase(it);
        if (c.a && c.b) DeliverPair(kExit, *c.a, *c.b);
    }
    // 2. enters, 3. stays (colliders switched off by a callback meanwhile are skipped)
    std::vector<Pair> stays;
    for (auto& p : now) {
        if (!p.a->registered() || !p.b->registered()) continue;
        // A pair known before this step gets a stay; a new one gets only its enter now and its
        // first stay on the next step. Stays are set aside so that every enter goes out first.
        if (contacts_.count(p.key)) {
            stays.push_back(p);
            continue;
        }
        // Recorded before the callbacks, so IsTouching is true inside them and a collider disabled
        // there still gets its exit through EndContacts.
        contacts_[p.key] = Contact{Ref<Collider2D>(p.a), Ref<Collider2D>(p.b)};
        DeliverPair(kEnter, *p.a, *p.b);
    }
    for (auto& p : stays) {
        // An enter or stay callback just run may have ended this contact.
        if (!contacts_.count(p.key) || !p.a->registered() || !p.b->registered()) continue;
        DeliverPair(kStay, *p.a, *p.b);
    }
}

}  // namespace engine
