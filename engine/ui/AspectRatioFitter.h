#pragma once
// Keeps a raw image's picture in its proportions: the object's rectangle takes the texture's
// aspect inside the box its anchors give (Fit: the whole picture shows, centred) or around it
// (Envelope: the box is covered, the picture's overflow lies past its edges). Only the size is
// changed, never the anchors, so a box kept in the safe area stays there. Without a texture the
// object fills its box. Checked every frame, since remote pictures arrive late.
//
//   go.AddComponent<engine::AspectRatioFitter>().mode = engine::AspectRatioFitter::Mode::Envelope;
#include "engine/core/Behaviour.h"

namespace engine {

class AspectRatioFitter : public Behaviour {
public:
    enum class Mode { Fit, Envelope };
    Mode mode = Mode::Fit;

    void Apply();
    void Update() override { Apply(); }
};

}  // namespace engine
