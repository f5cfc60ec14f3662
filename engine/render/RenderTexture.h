#pragma once
// An off-screen picture that a Camera draws into each frame: a Texture (so an image can show it)
// whose pixels the renderer rewrites after every frame it draws, with its size set when it is made.
//
// Read-back: one render texture at a time is the active one (SetActive); ReadPixels copies a
// rectangle of it into another texture. Rectangles are in pixels from the lower-left corner (y up);
// the copy lands at (destX, destY) from the destination's lower-left corner; what falls outside
// either picture is left out. Only the main thread touches these.
//
//   auto target = engine::RenderTexture::Create(512, 320, "card");
//   camera.targetTexture = target;
//   engine::RenderTexture::SetActive(target);
//   auto copy = engine::Texture::Create(target->width, target->height);
//   engine::RenderTexture::ReadPixels(*copy, {0, 0, 512, 320}, 0, 0);
#include <memory>
#include <string>

#include "engine/core/Texture.h"

namespace engine {

class RenderTexture : public Texture {
public:
    static std::shared_ptr<RenderTexture> Create(int width, int height, std::string name = {});

    static void SetActive(const std::shared_ptr<RenderTexture>& target) { active_ = target; }
    static std::shared_ptr<RenderTexture> Active() { return active_.lock(); }

    // From the active render texture into `into`; false (nothing copied) when none is active.
    static bool ReadPixels(Texture& into, Rect source, int destX, int destY);

private:
    static inline std::weak_ptr<RenderTexture> active_;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace engine
