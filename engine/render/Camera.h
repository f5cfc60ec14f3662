#pragma once
// A camera that draws a part of the scene into its own off-screen picture. After the screen is
// drawn, every enabled camera on an active object with a target texture draws the rectangle of its
// own object (wherever it sits on the screen, turned or scaled) stretched over the whole target,
// whose size the scene sets: first its background colour, then `subject`'s tree (or, without a
// subject, every open scene) as the screen would draw it, the canvas groups above the subject
// left out. The target then holds that frame's picture until the next frame is drawn. Cameras
// draw in the order they were enabled. Nothing draws while the renderer is switched off.
//
//   auto& camera = card.AddComponent<engine::Camera>();
//   camera.targetTexture = engine::RenderTexture::Create(600, 400, "card");
//   camera.subject = &card;
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class GameObject;

class Camera : public Behaviour {
public:
    RenderTexturePtr targetTexture;
    Ref<GameObject> subject;
    Color backgroundColor = Color::Clear();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The enabled cameras, in the order they were enabled.
    static std::vector<Camera*> Enabled();

private:
    static inline std::vector<Ref<Camera>> enabled_;  // a camera gone with its engine reads as null
};

}  // namespace engine
