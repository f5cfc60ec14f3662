/*
 * Keeps the object tree linked and hands lifecycle work to the current engine, which is told of
 * attached components, active changes and destroy requests. Parent links live in the transforms
 * while roots sit in the engine's list, so reparenting edits both. An object needs its
 * RectTransform attached before its parent is read or changed, because transform_ is used there
 * unchecked.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

GameObject::GameObject() = default;
GameObject::~GameObject() = default;

RectTransform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }

GameObject& GameObject::Create(std::string name, GameObject* parent) {
    return Engine::Current().NewObject(std::move(name), parent);
}

GameObject* GameObject::parentObject() const {
    auto* p = transform_->parent();
    return p ? &p->gameObject() : nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    // The first RectTransform becomes the object's transform without being reported to the engine;
    // a later one is reported like any other component.
    if (!transform_) {
        if (auto* rt = dynamic_cast<RectTransform*>(&c)) {
            transform_ = rt;
            return;
        }
    }
    Engine::Current().OnComponentAttached(*this, c);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool was = activeInHierarchy_;
    activeSelf_ = active;
    Engine::Current().OnActiveChanged(*this, was);
}

void GameObject::SetParentInternal(RectTransform* newParent, bool worldPositionStays) {
    RectTransform& self = *transform_;
    if (newParent == self.parent_) return;
    // A cycle would make the subtree walk below endless.
    if (newParent && newParent->IsChildOf(self)) {
        LogError("Cannot make '" + name + "' a child of its own descendant");
        return;
    }
    // Read before relinking, because world values depend on the parent chain.
    Vec3 worldPos = self.position();
    Quaternion worldRot = self.rotation();
    Vec3 worldScale = self.lossyScale();

    auto& engine = Engine::Current();
    // Bound while parent_ still names the old parent; a null parent means the engine's root list
    // holds this transform.
    auto& oldList = self.parent_ ? self.parent_->children_ : engine.RootTransformsMutable();
    std::erase(oldList, &self);
    self.parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(&self);
    } else {
        engine.RootTransformsMutable().push_back(&self);
    }
    if (worldPositionStays) {
        self.SetRotation(worldRot);
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3::One();
        // World scale 2 under a parent scaled 4 becomes local 0.5; a zero parent axis keeps the
        // world value instead of dividing by zero.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        self.localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        self.SetPosition(worldPos);
    }
    // The whole subtree takes the new parent's scene index, inactive children included; an object
    // moved to the root keeps its own.
    if (newParent) {
        int idx = newParent->gameObject().sceneIndex_;
        std::vector<GameObject*> stack{this};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            g->sceneIndex_ = idx;
            for (auto* c : g->transform_->children_) stack.push_back(&c->gameObject());
        }
    }
    bool was = activeInHierarchy_;
    // An active object moved under an inactive parent goes from true to false and is reported; a
    // move between two active parents is not.
    bool now = activeSelf_ && (!newParent || newParent->gameObject().activeInHierarchy_);
    if (was != now) engine.OnActiveChanged(*this, was);
}

GameObject* GameObject::Find(std::string_view name) {
    // A linear scan in the engine's list order, so among duplicate names the first match wins.
    for (auto& go : Engine::Current().Objects())
        if (go->activeInHierarchy_ && !go->destroyPending_ && go->name == name) return go.get();
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (auto& go : Engine::Current().Objects())
        if (go->activeInHierarchy_ && !go->destroyPending_ && go->tag == tag) return go.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (auto& go : Engine::Current().Objects())
        if (go->activeInHierarchy_ && !go->destroyPending_ && go->tag == tag) out.push_back(go.get());
    return out;
}

void Destroy(GameObject& object) { Engine::Current().RequestDestroy(object); }
void Destroy(Component& component) { Engine::Current().RequestDestroy(component); }
void DontDestroyOnLoad(GameObject& object) { Engine::Current().DontDestroyOnLoad(object); }

}  // namespace engine
