#pragma once
// The save/load facility: text, bytes and images by entry name under the data folder.
//
// Contract:
// - Entry names map to files by one rule (engine/formats/FileName.h): a name without "/" is one
//   file in the data folder; for a name with "/", the part before the first "/" is a folder of the
//   data folder and the rest is one file inside it ("headshots/https://x/a.png" is the file
//   "headshots/https%3A%2F%2Fx%2Fa.png"). The same name always finds the same file and no name
//   reaches outside the data folder. The empty name (or an empty part) is an error, and so is
//   writing an entry whose file would be an existing folder ("headshots" while
//   "headshots/..." entries exist) or the other way round.
// - Writes replace the file atomically: a temporary file in the same folder, flushed and synced,
//   then renamed over the old one. A reader sees the old content or the new, never a part.
// - Every failure comes back as an error text naming the entry; nothing is logged here.
// - Safe to use from several threads for different entries.
//
// Usage:
//   engine::Storage storage(dataFolder);
//   storage.SaveText("targets", body);
//   if (auto text = storage.LoadText("targets"); text.ok()) Use(text.value());
//   storage.DeleteDirectory("headshots");
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Texture.h"
#include "engine/base/Result.h"

namespace engine {

class Storage {
public:
    explicit Storage(std::filesystem::path dataFolder);

    const std::filesystem::path& DataFolder() const { return folder_; }
    // The file an entry name maps to; nullopt for a name that has none.
    std::optional<std::filesystem::path> PathOf(std::string_view entry) const;

    bool Exists(std::string_view entry) const;
    Result<std::string> LoadText(std::string_view entry) const;
    Result<std::vector<uint8_t>> LoadBytes(std::string_view entry) const;
    // PNG or JPEG; a file that is not a readable picture is an error.
    Result<TexturePtr> LoadImage(std::string_view entry) const;

    Status SaveText(std::string_view entry, std::string_view text) const;
    Status SaveBytes(std::string_view entry, std::span<const uint8_t> bytes) const;
    Status SaveImage(std::string_view entry, const Texture& texture) const;  // as PNG

    Status Delete(std::string_view entry) const;  // a missing entry is not an error
    bool DirectoryExists(std::string_view name) const;
    Status DeleteDirectory(std::string_view name) const;  // a missing folder is not an error


private:
    std::filesystem::path folder_;
};

}  // namespace engine
