/*
 * Turns pointer events into handler calls on UI objects. Process keeps one PointerState per
 * pointer id and passes each event to Press, Move or Release, which hit-test through Raycast,
 * update the hover and call handlers through events::Execute. Press picks the pressed object and
 * the drag object; later moves and the release use those wherever the pointer then is. The
 * selection is shared by all pointers.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

namespace {

bool IsRaycastTarget(const GameObject& go) {
    for (auto& c : go.components())
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget && g->enabled()) return true;
    return false;
}

bool HasMask(const GameObject& go) {
    auto* m = go.GetComponent<RectMask2D>();
    return m && m->enabled();
}

// Depth-first from the top of the drawing order: children (last first) before their parent.
void Collect(RectTransform& t, const WorldMatrix* parent, Vec2 p, bool blocks, std::vector<GameObject*>& out,
             bool firstOnly) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy() || go.destroyPending()) return;
    // Alpha and interactable go in as neutral values and their results are dropped, so a group
    // with alpha 0 still catches touches unless it also stops blocking raycasts.
    blocks = CanvasGroup::Combine({1, true, blocks}, go).blocksRaycasts;
    const WorldMatrix world = parent ? WorldMatrix::Child(*parent, t) : WorldMatrix::Of(t);
    const Affine2D m = world.ToScreen();
    // Returning before the children are visited makes a miss on the mask rule out the whole
    // subtree, including children that reach beyond the mask's rectangle.
    if (HasMask(go) && !ScreenPointInRect(m, t.rect(), p)) return;
    const auto& kids = t.children();
    // The index is tested before it is decremented, so the unsigned value is never used after
    // wrapping: three children give 2, 1, 0 and no children give no pass.
    for (size_t i = kids.size(); i-- > 0;) {
        Collect(*kids[i], &world, p, blocks, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
    if (blocks && IsRaycastTarget(go) && ScreenPointInRect(m, t.rect(), p)) out.push_back(&go);
}

std::vector<GameObject*> Hits(const std::vector<RectTransform*>& roots, Vec2 p, bool firstOnly) {
    std::vector<GameObject*> out;
    for (size_t i = roots.size(); i-- > 0;) {
        Collect(*roots[i], nullptr, p, true, out, firstOnly);
        if (firstOnly && !out.empty()) break;
    }
    return out;
}

std::vector<GameObject*> Chain(GameObject* go) {
    std::vector<GameObject*> out;
    for (; go; go = go->parentObject()) out.push_back(go);
    return out;
}

}  // namespace

EventSystem::EventSystem(Engine& engine, InputSystem& input)
    : EngineSystem(engine, FrameStage::Events, [this] { ProcessFrame(); }), engine_(engine), input_(input) {}

GameObject* EventSystem::Raycast(Vec2 p) const {
    auto hits = Hits(engine_.RootTransforms(), p, true);
    return hits.empty() ? nullptr : hits.front();
}

std::vector<GameObject*> EventSystem::RaycastAll(Vec2 p) const { return Hits(engine_.RootTransforms(), p, false); }

void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (selected_.get() == go) return;
    GameObject* old = selected_.get();
    // Stored before the handlers run, so a handler that reads the selection sees the new object,
    // and selecting that object again returns at once.
    selected_ = go;
    events::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    events::Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.down && it->second.data.pointerCurrentRaycast;
}

void EventSystem::ProcessFrame() {
    for (const auto& e : input_.pointerEvents()) Process(e);
}

void EventSystem::Process(const PointerEvent& e) {
    // The first event of an id creates its state. A std::map keeps this reference valid even if a
    // handler makes Process add another pointer.
    auto& s = pointers_[e.pointerId];
    s.data.pointerId = e.pointerId;
    switch (e.kind) {
        case PointerEvent::Kind::Down:
            if (s.down) Release(s, s.data.position);  // a lost release: end the old press first
            Press(s, e.position);
            break;
        case PointerEvent::Kind::Move: Move(s, e.position); break;
        case PointerEvent::Kind::Up:
            if (!s.down) break;
            // A release at a new position counts as a last movement, so it can still begin a drag
            // or deliver one more OnDrag before the press ends.
            if (!(e.position == s.data.position)) Move(s, e.position);
            Release(s, e.position);
            break;
    }
}

void EventSystem::UpdateHover(PointerState& s, GameObject* over) {
    GameObject* old = s.enter.get();
    if (old == over) return;
    auto oldChain = Chain(old), newChain = Chain(over);
    auto common = [&](GameObject* g, const std::vector<GameObject*>& other) {
        return std::find(other.begin(), other.end(), g) != other.end();
    };
    s.enter = over;
    // Both chains run from the object up to its root, so everything above the first shared
    // ancestor is shared too and the walk can stop there. Going from C (under B under A) to D
    // (under A) exits C and B, then enters D; A notices nothing.
    for (auto* g : oldChain) {
        if (common(g, newChain)) break;
        events::Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(s.data); });
    }
    for (auto* g : newChain) {
        if (common(g, oldChain)) break;
        events::Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(s.data); });
    }
}

void EventSystem::Press(PointerState& s, Vec2 p) {
    auto& d = s.data;
    d.position = p;
    d.delta = {};
    d.pressPosition = p;
    d.dragging = false;
    d.pointerDrag = nullptr;
    s.down = true;
    s.eligibleForClick = true;
    GameObject* hit = Raycast(p);
    d.pointerCurrentRaycast = hit;
    UpdateHover(s, hit);

    // Pressing elsewhere than the selected object drops the selection.
    if (events::GetEventHandler<ISelectHandler>(hit) != selected_.get()) SetSelectedGameObject(nullptr);

    GameObject* press = nullptr;
    // Searching and delivering are one step: Execute returns false where no active handler exists,
    // so the walk climbs until one object takes the press.
    for (GameObject* g = hit; g; g = g->parentObject())
        if (events::Execute<IPointerDownHandler>(g, [&](IPointerDownHandler& h) { h.OnPointerDown(d); })) {
            press = g;
            break;
        }
    // An object that handles only clicks gets no OnPointerDown, but becomes the pressed object so
    // that the release can click it.
    if (!press) press = events::GetEventHandler<IPointerClickHandler>(hit);
    d.pointerPress = press;
    // Looked up from the hit object, not the pressed one, so press and drag may belong to
    // different objects.
    d.pointerDrag = events::GetEventHandler<IDragHandler>(hit);
}

void EventSystem::Move(PointerState& s, Vec2 p) {
    auto& d = s.data;
    // Needs the previous position, so it comes before the overwrite below.
    d.delta = p - d.position;
    d.position = p;
    // While the pointer is up, only its position and delta are recorded.
    if (!s.down) return;
    GameObject* over = Raycast(p);
    d.pointerCurrentRaycast = over;
    UpdateHover(s, over);
    GameObject* drag = d.pointerDrag.get();
    if (!drag) return;
    // Measured from the press point, so small steps add up: with a threshold of 10, being (6, 8)
    // away is a length of 10 and begins the drag.
    if (!d.dragging && (p - d.pressPosition).Length() >= pixelDragThreshold) {
        events::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
        if (d.pointerPress.get() != drag) {
            // The drag belongs to another object (a scroll view behind a button): the press ends.
            GameObject* press = d.pointerPress.get();
            events::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            s.eligibleForClick = false;
            d.pointerPress = nullptr;
        }
    }
    // Follows the drag begin in the same call, so the movement that crossed the threshold is
    // delivered too. pointerDrag is tested again because the handlers above receive d by reference
    // and may have cleared it.
    if (d.dragging && !(d.delta == Vec2{}) && d.pointerDrag)
        events::Execute<IDragHandler>(d.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(PointerState& s, Vec2 p) {
    auto& d = s.data;
    d.position = p;
    GameObject* over = Raycast(p);
    d.pointerCurrentRaycast = over;
    GameObject* press = d.pointerPress.get();
    events::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // The handler is looked up from what lies under the pointer now, so releasing on a child of
    // the pressed object still clicks it. A drag taken by the pressed object itself leaves the
    // click possible.
    if (press && s.eligibleForClick && events::GetEventHandler<IPointerClickHandler>(over) == press)
        events::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (d.dragging && d.pointerDrag)
        events::Execute<IEndDragHandler>(d.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    // Reset only after the handlers, which read these fields through d; IsPointerOverGameObject
    // also still sees the pointer as down while they run.
    d.dragging = false;
    d.pointerPress = nullptr;
    d.pointerDrag = nullptr;
    s.down = false;
    s.eligibleForClick = false;
    UpdateHover(s, nullptr);  // the finger has left the screen
}

}  // namespace engine
