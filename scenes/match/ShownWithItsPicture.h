#pragma once
// Keeps a remote picture out of sight, and out of the way of touches, until its picture is in: a
// raw image without a texture would draw a plain white rectangle, and a full-screen one (the
// splash while it downloads) would hide the screen under it and hold its touches.
//
//   go.AddComponent<ShownWithItsPicture>().picture = &raw;
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/RawImage.h"

namespace qorvote::scenes {

class ShownWithItsPicture : public engine::Behaviour {
public:
    engine::Ref<engine::RawImage> picture;

    void LateUpdate() override {
        if (!picture) return;
        const bool has = picture->texture != nullptr;
        if (picture->enabled() != has) picture->SetEnabled(has);
    }
};

}  // namespace qorvote::scenes
