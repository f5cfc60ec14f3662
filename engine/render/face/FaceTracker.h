#pragma once
// The face-tracking component of the camera scene: shows the front camera behind the interface
// and keeps the face layer's mesh on the face in view.
//
// Contract:
// - While enabled it draws the front camera's current picture behind the whole interface (a
//   background drawer of the current engine::Renderer), scaled to cover the screen and centred.
// - The thread of a face-tracking camera starts when the tracker is enabled with that camera set
//   (or at its first frame), and reads the detector's models at once.
// - Every frame (LateUpdate) it finds the face of the picture in view: a camera of real pictures
//   (CameraSource::trackFaces) is read and goes through face tracking (FaceTracking.h, once per
//   new camera frame) on a thread of its own (CameraFeed.h), which also scales the picture for the
//   screen, and the frame shows the newest camera picture tracked, with its own face: in real time it never waits for the tracker; in virtual
//   time (Engine::realTime off) it waits for the camera frame at its own time, so runs are
//   reproducible. A description-file camera gives its face rectangle, in which the layout's face
//   is placed upright, in the frame.
// - With a face, faceLayer's MeshRenderer gets the face mesh (FaceLayout.h: its points on the
//   screen, their texture places, its triangles) and faceLayer's rect transform follows the face:
//   centred on it (anchors at the screen's lower left, pivot in the middle), the face box's size,
//   turned by the face's roll. Without a face the mesh is emptied: nothing is painted (the layer
//   keeps its last place and its active state, which the catalogue owns).
// - Right after the camera picture it paints the mesh with the renderer's main texture, while the
//   layer is active and the renderer enabled. Mask textures are drawn for the layout's texture
//   square (FaceLayout.h).
// - No camera (CameraSource::Front() empty) draws nothing and leaves the layer as it is.
//
//   auto& tracker = scene.AddComponent<engine::FaceTracker>();
//   tracker.faceLayer = &faceLayerObject;
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Texture.h"
#include "engine/render/face/CameraFeed.h"
#include "engine/render/face/FaceTracking.h"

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
    // A point of the picture (pixels, top-left origin, y down) on the screen (y up).
    static Vec2 OnScreen(Vec2 picturePoint, Vec2 pictureSize, Rect shown);
    // The face of the last frame, in picture pixels (found = false: none).
    const face::TrackedFace& face() const { return face_; }

private:
    void Attach();
    void Detach();
    void StartFeed();
    void Draw(DrawContext& dc);
    void FaceOfFrame(const CameraFrame& frame);
    void PlaceLayer(const Texture& shownPicture);

    Renderer* attachedTo_ = nullptr;
    int backgroundId_ = 0;
    face::TrackedFace face_;
    // Cameras of real pictures: their frames are read and tracked on the feed's thread, and shown
    // from shown_, which holds the picture of face_ (screen_: the same made ready for the screen).
    TexturePtr shown_;
    face::ScreenPicture screen_;
    std::unique_ptr<face::CameraFeed> feed_;  // last: its thread ends first
};

}  // namespace engine
