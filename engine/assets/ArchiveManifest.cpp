/*
 * Turns manifest text into a map from archive name to hash and answers lookups from it.
 * FromArchive reads the entry's bytes and hands them to Parse, where one bad line rejects the
 * whole text.
 */
#include "engine/assets/ArchiveManifest.h"

namespace engine {

Result<ArchiveManifest> ArchiveManifest::Parse(std::string_view text) {
    auto fail = [](std::string why) -> Result<ArchiveManifest> { return Fail(std::move(why)); };
    ArchiveManifest m;
    size_t pos = 0;
    bool header = true;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? text.size() - pos : end - pos);
        // A last line without a newline is still read; pos then lands on the end and stops the
        // loop.
        pos = end == std::string_view::npos ? text.size() : end + 1;
        // Stripped before the header comparison, so text with CRLF line ends passes too.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (header) {
            if (line != kHeader) return fail("manifest header missing");
            header = false;
            continue;
        }
        if (line.empty()) continue;
        auto space = line.find(' ');
        if (space == std::string_view::npos || space == 0) return fail("manifest line without a hash");
        auto hash = Hash128::Parse(line.substr(space + 1));
        if (!hash) return fail("manifest hash is not 32 hex digits");
        // A name listed twice keeps its last hash.
        m.hashes_[std::string(line.substr(0, space))] = *hash;
    }
    // Empty text never enters the loop and fails here.
    if (header) return fail("manifest header missing");
    return m;
}

Result<ArchiveManifest> ArchiveManifest::FromArchive(Archive& archive) {
    if (!archive.Contains(kEntryName)) return Fail("manifest entry missing");
    auto bytes = archive.ReadBytes(kEntryName);
    if (!bytes.ok()) return Fail(bytes.error());
    return Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

Hash128 ArchiveManifest::GetAssetBundleHash(std::string_view name) const {
    auto it = hashes_.find(name);
    return it == hashes_.end() ? Hash128{} : it->second;
}

std::vector<std::string> ArchiveManifest::GetAllAssetBundles() const {
    // Names come out in map order, sorted, not in manifest order.
    std::vector<std::string> out;
    for (const auto& [name, hash] : hashes_) out.push_back(name);
    return out;
}

}  // namespace engine
