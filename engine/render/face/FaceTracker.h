#pragma once
// The face-tracking component of the camera scene (desktop stand-in over CameraSource).
//
// Contract:
// - While enabled it draws the front camera's current picture behind the whole interface (a
//   background drawer of the current engine::Renderer), scaled to cover the screen and centred.
// - Every frame (LateUpdate) it fits faceLayer's rect transform on the face rectangle that the
//   camera reports for the picture in view, in screen pixels (anchors and pivot at the lower left
//   of the screen). With no face in view the layer keeps its last place and nothing is painted.
// - Right after the camera picture it paints the face layer: the main texture of its MeshRenderer
//   stretched over the face rectangle, while the layer is active and the renderer enabled. The
//   mask textures are drawn for this layout: the texture's whole square is the face's box.
// - No camera (CameraSource::Front() empty) draws nothing and leaves the layer where it is.
//
//   auto& tracker = scene.AddComponent<engine::FaceTracker>();
//   tracker.faceLayer = &faceLayerObject;
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class CameraSource;
class DrawContext;
class Renderer;
struct CameraFrame;

class FaceTracker : public Behaviour {
public:
    Ref<GameObject> faceLayer;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Where a picture of `pictureSize` lands on a screen of `screenSize` (cover, centred).
    static Rect CoverRect(Vec2 pictureSize, Vec2 screenSize);
    // The face rectangle of `frame` on the screen, if the frame has one.
    static bool FaceOnScreen(const CameraFrame& frame, Vec2 screenSize, Rect& out);

private:
    void Attach();
    void Detach();
    void Draw(DrawContext& dc);

    Renderer* attachedTo_ = nullptr;
    int backgroundId_ = 0;
};

}  // namespace engine
