/*
 * Ties a component to its game object through a plain back pointer that GameObject and Engine may
 * reach as friends. gameObject() dereferences it unchecked, so it must be set first.
 */
#pragma once
// A component lives on exactly one game object and dies with it.
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class RectTransform;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    RectTransform& transform() const;
    const std::string& name() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    // Makes a repeated destroy request a no-op; Engine::ActivateBehaviours() also skips a
    // behaviour marked so.
    bool destroyPending_ = false;
};

}  // namespace engine
