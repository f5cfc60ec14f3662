#pragma once
// A mesh renderer draws its object's mesh with a material; the material's main texture is the
// picture laid on the mesh. The face layer of the camera scene carries one: its mesh is the
// tracked face and FaceTracker draws it (see FaceTracker.h). No main texture draws nothing.
//
//   if (auto* r = faceLayer.GetComponent<engine::MeshRenderer>()) r->material.mainTexture = mask;
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Texture.h"

namespace engine {

struct Material {
    TexturePtr mainTexture;
    Color color = Color::White();
};

class MeshRenderer : public Component {
public:
    Material material;
    bool enabled = true;
};

}  // namespace engine
