#pragma once
// A snapshot of part of the last drawn frame, as the share screen takes it: the picture as an
// opaque texture (the preview) and as a JPEG file (temporary file, synced, renamed over the old).
//
// Taking one again refills the previous snapshot's texture in place when it has the same size
// (its holders see the new picture, marked changed) and reuses one encoder, so a repeated shot
// takes no new pixel memory. Without a renderer the picture is opaque black.
//
//   engine::TexturePtr preview;  // kept between shots
//   auto written = engine::render::TakeSnapshot({0, 480, 1080, 960}, preview, file, 100);
#include <filesystem>

#include "engine/base/Result.h"
#include "engine/core/Math.h"
#include "engine/core/Texture.h"

namespace engine::render {

// `area` in screen pixels (lower-left origin). `texture` is the caller's previous snapshot or
// empty; afterwards it holds this one, even when the file could not be written (the error says why).
Status TakeSnapshot(Rect area, TexturePtr& texture, const std::filesystem::path& file, int quality);

}  // namespace engine::render
