/*
 * Ties a named scene object to its components and to its place in the parent-child tree. The
 * object owns its components in one vector, and lookups by type walk that vector with
 * dynamic_cast. Tree lookups recurse through the transform's children or climb through
 * parentObject(), while scene-wide ones walk the object list of Engine::Current(). Component
 * lookups skip whatever is waiting to be destroyed. The two templates that use Engine stand after
 * the late include of Engine.h, because they need its full definition and the class itself needs
 * only the forward declaration.
 */
#pragma once
// Game objects: a name, a tag, an active flag, a RectTransform and components.
// Objects are owned by the engine. Create() places a new object in the scene being built or the
// active scene; Destroy() takes effect at the end of the frame; DontDestroyOnLoad() keeps a root
// object (with its children) across scene loads.
//
//   auto& panel = engine::GameObject::Create("WarningPanel", &canvas);
//   auto& label = panel.AddComponent<engine::Text>();
//   engine::Destroy(panel);
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;

class GameObject : public Object {
public:
    std::string name;
    std::string tag = "Untagged";

    static GameObject& Create(std::string name, GameObject* parent = nullptr);
    ~GameObject() override;

    RectTransform& transform() const { return *transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // Build index of the scene the object belongs to; -1 once kept across loads.
    int sceneIndex() const { return sceneIndex_; }
    bool destroyPending() const { return destroyPending_; }

    // Builds the component on the heap and hands its ownership to Attach. The returned reference
    // is borrowed and is valid only while the component lives.
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        // Taken before the move, since `owned` is null afterwards; the component itself stays at
        // the same address.
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    // Gives the first match in vector order, or null. Because of dynamic_cast, T may also be a
    // base class or an interface of the component. A component already marked for destruction is
    // passed over, although it stays in the vector for now.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.push_back(t);
        return out;
    }
    // Depth-first search that tries this object before its children. Without includeInactive, an
    // inactive object ends the search of its whole branch, so nothing below it is looked at.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : transform_->children())
            if (auto* t = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Starts at this object, not at its parent, and pays no heed to active flags on the way up.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parentObject())
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    GameObject* parentObject() const;

    // Searches over live objects. Find and the tag searches see active objects only.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

private:
    friend class Engine;
    friend class Transform;
    // Private, so that objects are made through members such as Create() or by the friend classes,
    // and not directly by behaviours.
    GameObject();
    void Attach(std::unique_ptr<Component> component);
    void SetParentInternal(RectTransform* parent, bool worldPositionStays);
    // Appends to the caller's vector in pre-order: this object's matches first, then each child's
    // whole branch in turn. It cuts off inactive branches just as GetComponentInChildren does.
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto* child : transform_->children())
            child->gameObject().template CollectInChildren<T>(out, includeInactive);
    }

    std::vector<std::unique_ptr<Component>> components_;
    // A borrowed pointer. transform() and the child searches dereference it unchecked, so it must
    // be set before they are used.
    RectTransform* transform_ = nullptr;
    bool activeSelf_ = true;
    // Starts false although activeSelf_ starts true, so searches for active objects pass over a
    // new object until this flag is set.
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool inConstruction_ = false;
    int sceneIndex_ = 0;
};

void Destroy(GameObject& object);
void Destroy(Component& component);
void DontDestroyOnLoad(GameObject& object);

// Component's lookups are defined here because they need the complete GameObject. They start at
// the owning object, so a component can find its siblings and also itself; gameObject_ must be set
// by then.
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine

#include "engine/core/Engine.h"

namespace engine {
template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    for (auto& owned : Engine::Current().Objects()) {
        GameObject* go = owned.get();
        // includeInactive lifts only the active test; an object waiting to be destroyed is left
        // out either way.
        if (go->destroyPending_ || (!includeInactive && !go->activeInHierarchy_)) continue;
        if (auto* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
}
// An object with several matching components adds one entry for each, so the result can be longer
// than the number of objects.
template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (auto& owned : Engine::Current().Objects()) {
        GameObject* go = owned.get();
        if (go->destroyPending_ || (!includeInactive && !go->activeInHierarchy_)) continue;
        for (auto* t : go->GetComponents<T>()) out.push_back(t);
    }
    return out;
}
}  // namespace engine
