// The manifest text on any bytes; every package it lists is looked up again.
#include <cstdint>

#include "engine/assets/ArchiveManifest.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto manifest = engine::ArchiveManifest::Parse(fuzz::Text(data, size));
    if (!manifest.ok()) return 0;
    for (const auto& bundle : manifest->GetAllAssetBundles()) manifest->GetAssetBundleHash(bundle);
    return 0;
}
