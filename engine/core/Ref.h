#pragma once
// engine::Ref<T>: a handle to an engine object that becomes null when the object is destroyed.
//
//   engine::Ref<engine::Text> label = &someText;   // set by the scene
//   if (label) label->SetText("Loading...");
//   // after Destroy(label's object) and the end of the frame: label == nullptr
//
// A Ref never keeps its object alive; it keeps only the object's small life record.
#include <cstddef>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }
    Ref(T& object) { Reset(&object); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.get());
    }

    T* get() const { return (ptr_ && life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return get() == o.get();
    }
    bool operator==(const T* o) const { return get() == o; }

    void Reset(T* object = nullptr) {
        ptr_ = object;
        if (object) {
            life_ = static_cast<const Object*>(object)->Token();
        } else {
            life_.reset();
        }
    }

private:
    T* ptr_ = nullptr;
    WeakLife life_;
};

}  // namespace engine
