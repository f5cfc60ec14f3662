#pragma once
// The single-instance rule of long-lived behaviours: the first one created takes the place and
// keeps it while it lives; one destroyed (with its scene) counts as none. TakeInstance is the
// other rule some behaviours follow: the newcomer takes the place from a live one.
//
//   class Config : public engine::Behaviour, public engine::SingleInstance<Config> {
//       void Awake() override { ClaimInstance(); }
//   };
//   if (auto* c = Config::Instance()) ...
#include "engine/core/Ref.h"

namespace engine {

template <class T>
class SingleInstance {
public:
    static T* Instance() { return instance_.get(); }

protected:
    // Takes the place if it is free; true when this object holds it.
    bool ClaimInstance() {
        T* self = static_cast<T*>(this);
        if (!instance_) instance_ = Ref<T>(self);
        return instance_.get() == self;
    }
    void TakeInstance() { instance_ = Ref<T>(static_cast<T*>(this)); }

private:
    static inline Ref<T> instance_;
};

}  // namespace engine
