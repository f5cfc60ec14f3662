#pragma once
// Packs a folder of team content into a content package and writes the folder's manifest.
//
// Contract:
// - A package is a zip archive. Each regular file under the source folder becomes one entry named
//   by its path relative to the folder, with "/" separators, in lower case. Entries are written in
//   byte order of those names, with a fixed modification time, so the same folder always gives the
//   same bytes (and the same content hash).
// - Two files whose names differ only in letter case, or a name with a space or control character,
//   make the pack fail: a reader looks paths up ignoring case and the names must stay unambiguous.
// - The manifest is a zip archive with one entry, "AssetBundleManifest", a text of one header line
//   "qorvote-manifest 1" and then one line per archive of the output folder (every file but the
//   manifest itself), sorted by name: the archive's name, one space, its XXH3-128 content hash
//   (seed 0) as 32 lower-case hex digits, high 64 bits first; each line ends with "\n".
// - Failures come back as a failed result with its message; nothing throws.
//
// Usage:
//   auto r = devserver::PackFolder("stage/Tigres", "out/UnityAssetBundles/Android");
//   if (!r.ok()) std::cerr << r.error();
//   else std::cout << r->hash;
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"

namespace devserver {

struct PackedFolder {
    std::filesystem::path package;     // the written package
    std::filesystem::path manifest;    // the written manifest archive
    std::string hash;                  // the package's content hash, 32 hex digits
    std::vector<std::string> entries;  // entry names, in archive order
};

struct PackOptions {
    std::string packageName = "facepaintbundle";
    // Empty: the output folder's own name, so "…/Android" gets the manifest "…/Android/Android".
    std::string manifestName;
};

engine::Result<PackedFolder> PackFolder(const std::filesystem::path& folder, const std::filesystem::path& outDir,
                      const PackOptions& options = {});

// Rewrites the manifest of outDir from the archives found there.
engine::Status WriteManifest(const std::filesystem::path& outDir, const std::string& manifestName);

// XXH3-128 of bytes as 32 lower-case hex digits, high 64 bits first.
std::string ContentHashHex(std::string_view bytes);

// Reads a manifest's "AssetBundleManifest" text into (name, hash) pairs; empty on any fault.
std::vector<std::pair<std::string, std::string>> ParseManifestText(std::string_view text);

}  // namespace devserver
