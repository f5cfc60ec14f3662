#pragma once
// A mesh renderer draws its object's mesh with a material; the material's main texture is the
// picture laid on the mesh. The face layer of the camera scene carries one: FaceTracker fits its
// mesh on the tracked face every frame and draws it (see FaceTracker.h). No main texture, or an
// empty mesh (no face found), draws nothing.
//
//   if (auto* r = faceLayer.GetComponent<engine::MeshRenderer>()) r->material.mainTexture = mask;
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Texture.h"

namespace engine {

struct Material {
    TexturePtr mainTexture;
    Color color = Color::White();
};

// Vertices in screen pixels (y up), uv as fractions of the texture from its top-left corner.
struct Mesh {
    std::vector<Vec2> vertices;
    std::vector<Vec2> uv;
    std::vector<std::array<int, 3>> triangles;
    bool empty() const { return vertices.empty() || triangles.empty(); }
    void Clear() { vertices.clear(); }
};

class MeshRenderer : public Component {
public:
    Material material;
    Mesh mesh;
    bool enabled = true;
};

}  // namespace engine
