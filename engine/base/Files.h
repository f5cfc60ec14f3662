#pragma once
// Whole files, the one reader and the one writer every layer (and the development server) uses.
//
// - ReadFile reads the whole file at once; a missing or unreadable file (or a folder) is a failure
//   whose message is the system's reason ("No such file or directory"), for the caller to put
//   after its own words.
// - WriteFileAtomically writes through a temporary file beside the target (synced, then renamed
//   over it, and the rename synced), so a reader sees the old bytes or the new ones, never a part.
//   Missing folders on the way are created.
//
//   auto text = engine::ReadTextFile(path);
//   if (!text.ok()) return engine::Fail("cannot read " + path.string() + ": " + text.error());
//   auto written = engine::WriteFileAtomically(path, json);
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"

namespace engine {

Result<std::vector<uint8_t>> ReadFile(const std::filesystem::path& path);
Result<std::string> ReadTextFile(const std::filesystem::path& path);

Status WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes);
inline Status WriteFileAtomically(const std::filesystem::path& path, std::string_view text) {
    return WriteFileAtomically(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace engine
