#pragma once
// Scales a root canvas from a reference resolution, so sizes written in the scene (text, pinned
// boxes, offsets, cards) are reference pixels and every screen shows the same layout, finer or
// coarser. The canvas's rectangle becomes the screen in reference units and its scale the factor.
//
// The factor mixes the width and height ratios on a log scale: 0 follows the width, 1 the
// height. `expand` picks the smaller ratio instead (the match that keeps the whole reference
// area on the screen: width on screens taller than the reference, height on wider ones), so
// what fits on the reference fits on every shape.
//
// Applied when added through Apply() and again whenever the screen size changes.
//
//   auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
//   scaler.Apply();                      // now, for a scene still being built
//   engine::Vec2 units = scaler.CanvasSize();   // 720 x 1280: 1080 x 1920
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class CanvasScaler : public Behaviour {
public:
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;
    bool expand = true;

    // The factor for a screen size.
    float ScaleFor(int width, int height) const;
    float scaleFactor() const { return scale_; }
    // The canvas in reference units.
    Vec2 CanvasSize() const;
    void Apply();
    // Screen pixels to canvas units, for pointer moves.
    Vec2 ToCanvas(Vec2 screenDelta) const { return screenDelta / scale_; }
    // The factor of the canvas `go` lies on (1 without one).
    static float ScaleAbove(const GameObject& go);

    void Update() override;

private:
    float scale_ = 1;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
