#pragma once
// A content package opened for reading: a zip archive whose entries are the package's assets,
// named by their full lower-case paths ("assets/images/ui/mask_button.png").
//
// Contract:
// - AssetNames() lists the entries in the archive's own order (the packer writes them sorted).
// - Lookups by path ignore letter case: "assets/Images/ui/x.png" finds "assets/images/ui/x.png".
// - LoadSprite / LoadTexture decode a PNG or JPEG entry; LoadText reads an entry as text. A missing
//   entry, one over kMaxEntryBytes, or one that is not of the asked kind, gives nullptr. An asset is named after its file
//   name without the extension ("tiger" for "assets/resources/tiger.png"). Loading the same path as
//   the same kind again gives the same object while it is alive.
// - Unload(true) closes the archive and releases every object taken from it: their textures lose
//   their pixels (0 x 0), sprites lose their texture, texts become empty, so nothing keeps showing
//   the package. Unload(false) closes the archive and leaves the objects as they are. After either,
//   the archive lists nothing and loads nothing.
// - The whole archive is held in memory, so the file it came from may be removed while it is open.
// - Main thread only (textures are registered with the asset registry).
//
// Usage:
//   std::string error;
//   auto archive = engine::Archive::OpenFile(path, &error);
//   for (const auto& name : archive->AssetNames()) ...;
//   engine::SpritePtr icon = archive->LoadSprite("assets/images/mask_icons/tiger_icon.png");
//   archive->Unload(true);
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Texture.h"

namespace engine {

// A text entry of a package.
class TextAsset : public Asset {
public:
    std::string text;
};
using TextAssetPtr = std::shared_ptr<TextAsset>;

class Archive {
public:
    // An entry larger than this (by the size the archive states) reads as missing.
    static constexpr uint64_t kMaxEntryBytes = 64u * 1024 * 1024;

    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // nullptr (and the reason in *error) when the bytes are not a readable archive.
    static std::shared_ptr<Archive> OpenBytes(std::vector<uint8_t> bytes, std::string* error = nullptr);
    static std::shared_ptr<Archive> OpenFile(const std::filesystem::path& file, std::string* error = nullptr);

    const std::vector<std::string>& AssetNames() const { return names_; }
    bool Contains(std::string_view path) const { return Find(path).has_value(); }

    SpritePtr LoadSprite(std::string_view path);
    TexturePtr LoadTexture(std::string_view path);
    TextAssetPtr LoadText(std::string_view path);
    // The raw bytes of an entry; nullopt when it is missing or unreadable.
    std::optional<std::vector<uint8_t>> ReadBytes(std::string_view path) const;

    void Unload(bool unloadAllLoadedObjects);
    bool IsLoaded() const { return zip_ != nullptr; }
    // Objects taken from the archive that are still alive (tests, memory checks).
    int LoadedObjectCount() const;

private:
    enum class Kind { Sprite, Texture, Text };
    Archive() = default;
    std::optional<size_t> Find(std::string_view path) const;
    TexturePtr DecodeTexture(size_t index);
    std::shared_ptr<Asset> Cached(size_t index, Kind kind) const;
    void Remember(size_t index, Kind kind, const std::shared_ptr<Asset>& asset);

    struct Zip;
    Zip* zip_ = nullptr;
    std::vector<uint8_t> bytes_;
    std::vector<std::string> names_;
    std::map<std::string, size_t, std::less<>> byLowerName_;
    std::map<std::pair<size_t, Kind>, std::weak_ptr<Asset>> loaded_;
    std::vector<std::weak_ptr<Asset>> given_;
};

using ArchivePtr = std::shared_ptr<Archive>;

}  // namespace engine
