// Content packages from any bytes: the archive reader (entries with lying sizes included), every
// entry read as text and as a picture, and the manifest found in it.
#include <cstdint>

#include "engine/assets/Archive.h"
#include "engine/assets/ArchiveManifest.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto opened = engine::Archive::OpenBytes(std::vector<uint8_t>(data, data + size));
    if (!opened.ok()) return 0;
    auto archive = opened.value();
    size_t n = 0;
    for (const std::string& name : archive->AssetNames()) {
        if (++n > 32) break;
        if (auto text = archive->LoadText(name))
            fuzz::Check(text->text.size() <= engine::ArchiveLimits{}.maxEntryBytes, "an entry over the limit was read");
        archive->LoadTexture(name);
    }
    auto manifest = engine::ArchiveManifest::FromArchive(*archive);
    if (manifest.ok())
        for (const auto& bundle : manifest->GetAllAssetBundles()) manifest->GetAssetBundleHash(bundle);
    archive->Unload(true);
    return 0;
}
