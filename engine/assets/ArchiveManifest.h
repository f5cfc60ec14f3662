#pragma once
// The manifest of a content folder: every archive of the folder with its 128-bit content hash.
//
// Format: the manifest archive (the folder's platform file, "Android/Android") holds one entry,
// "AssetBundleManifest", a text whose first line is "qorvote-manifest 1", followed by one line per
// archive: its name, one space, 32 hex digits of its hash. A text that breaks this is no manifest.
//
//   auto m = engine::ArchiveManifest::FromArchive(*archive);
//   if (m.ok()) hash = m->GetAssetBundleHash("facepaintbundle");   // zero hash when not listed
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Archive.h"
#include "engine/assets/Hash128.h"

namespace engine {

class ArchiveManifest {
public:
    static constexpr std::string_view kEntryName = "AssetBundleManifest";
    static constexpr std::string_view kHeader = "qorvote-manifest 1";

    static Result<ArchiveManifest> Parse(std::string_view text);
    static Result<ArchiveManifest> FromArchive(Archive& archive);

    Hash128 GetAssetBundleHash(std::string_view name) const;
    std::vector<std::string> GetAllAssetBundles() const;

private:
    std::map<std::string, Hash128, std::less<>> hashes_;
};

}  // namespace engine
