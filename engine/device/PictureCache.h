#pragma once
// Pictures decoded once per process: the same PNG or JPEG bytes (a team logo served to every
// scene, a package opened again, a headshot read back from the device) give the same decoded
// picture without decoding them again.
//
// Contract:
// - DecodePicture gives what image::Decode gives for these bytes and limits; a failure is never
//   kept, so the same bytes fail again with the same reason. A hit is checked byte for byte.
// - withDrawForm: the entry also carries the pixels premultiplied (engine/core/Premultiplied.h),
//   made once for the entry on first asking; without it drawForm may still be there.
// - The pixels are shared and never written; TextureFromPicture gives a texture of its own pixels
//   (a copy: textures may be written) with the shared premultiplied form for the renderer.
// - Entries are kept while their decoded size fits the budget, the least recently used dropped
//   first; a picture over a quarter of the budget is decoded but not kept.
// Thread-safe: decoding runs outside the lock, so two threads may decode the same bytes at once
// (the first to finish is kept).
//
//   auto picture = engine::DecodePicture(body, {}, true);
//   engine::TexturePtr tex = picture.ok() ? engine::TextureFromPicture(picture.value(), url)
//                                         : engine::PlaceholderTexture();
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Result.h"
#include "engine/core/Texture.h"
#include "engine/formats/Image.h"

namespace engine {

struct DecodedPicture {
    std::shared_ptr<const image::Image> image;               // never null in a result
    std::shared_ptr<const std::vector<uint32_t>> drawForm;  // premultiplied, if made
};

Result<DecodedPicture> DecodePicture(std::span<const uint8_t> bytes, const image::Limits& limits = {},
                                        bool withDrawForm = false);
TexturePtr TextureFromPicture(const DecodedPicture& picture, std::string name = {});
// The same with the texture's own pixels copied already (`pixels`, a copy of *picture.image, made
// on a worker so that a large picture costs the main thread no copy).
TexturePtr TextureFromPicture(const DecodedPicture& picture, image::Image pixels, std::string name);

namespace picture_cache {
void SetBudget(size_t decodedBytes);  // 0 keeps nothing; drops what no longer fits
size_t KeptBytes();
void Clear();
}  // namespace picture_cache

}  // namespace engine
