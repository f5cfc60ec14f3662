#pragma once
// Base of everything the UI draws (Image, RawImage, Text): a colour (multiplied into the picture;
// its alpha times the canvas groups' alpha is the opacity) and whether it catches touches.
// A graphic draws and catches touches only while its object is active and it is enabled.
// Graphics hold data only; engine/render draws them and the event system hit-tests them.
//
//   label.color.a = 0;                // invisible, still catches touches
//   image.raycastTarget = false;      // touches go to what lies below
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class Graphic : public Behaviour {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    void SetAlpha(float a) { color.a = a; }
    // The object's rectangle in its own space (its rect transform's rect()).
    Rect rect() const;
};

}  // namespace engine
