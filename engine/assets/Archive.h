#pragma once
// A content package opened for reading: a zip archive whose entries are the package's assets,
// named by their full lower-case paths ("assets/images/ui/mask_button.png").
//
// Contract:
// - AssetNames() lists the entries in the archive's own order (the packer writes them sorted),
//   leaving out those that are no asset (see RefusedEntryCount): nothing lists or loads them.
// - Lookups by path ignore letter case: "assets/Images/ui/x.png" finds "assets/images/ui/x.png".
// - LoadSprite / LoadTexture decode a PNG or JPEG entry; LoadText reads an entry as text. A missing
//   entry, one over the entry limit (ArchiveLimits), or one that is not of the asked kind, gives nullptr. An asset is named after its file
//   name without the extension ("tiger" for "assets/resources/tiger.png"). Loading the same path as
//   the same kind again gives the same object while it is alive. An entry that failed to read (or
//   to decode as a picture) is remembered: asking for it again fails at once, without inflating it.
// - Unload(true) closes the archive and releases every object taken from it: their textures lose
//   their pixels (0 x 0), sprites lose their texture, texts become empty, so nothing keeps showing
//   the package. Unload(false) closes the archive and leaves the objects as they are. After either,
//   the archive lists nothing and loads nothing.
// - OpenBytes holds the archive in memory; OpenFile keeps the file open and reads an entry from it
//   when asked, so a package of any size costs little memory. Either way the file it came from
//   may be removed while the archive is open.
// - Sizes are bounded before any memory is taken: an archive whose entries declare more than
//   ArchiveLimits allows (one entry, all of them, how many) does not open; an entry is read in
//   bounded chunks and never past its limit, whatever its header says, so a package that lies
//   about its sizes or inflates without end fails like any unreadable one.
// - Main thread only (textures are registered with the asset registry).
//
// Usage:
//   auto archive = engine::Archive::OpenFile(path);
//   if (!archive.ok()) { engine::Log(archive.error()); return; }
//   for (const auto& name : archive.value()->AssetNames()) ...;
//   engine::SpritePtr icon = archive->LoadSprite("assets/images/mask_icons/tiger_icon.png");
//   archive->Unload(true);
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"
#include "engine/core/Asset.h"
#include "engine/core/Texture.h"

struct zip_source;

namespace engine {

namespace image {
struct Image;
}

// A text entry of a package.
class TextAsset : public Asset {
public:
    std::string text;
};
using TextAssetPtr = std::shared_ptr<TextAsset>;

// What a package may hold: fit for its pictures (the image decoder takes up to 64 MB of input).
struct ArchiveLimits {
    uint64_t maxEntryBytes = 64ull * 1024 * 1024;
    uint64_t maxTotalBytes = 512ull * 1024 * 1024;  // all entries, uncompressed
    uint64_t maxEntries = 10000;
};

class Archive {
public:
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // Fails with the reason when the bytes are not a readable archive within the limits.
    static Result<std::shared_ptr<Archive>> OpenBytes(std::vector<uint8_t> bytes, const ArchiveLimits& limits = {});
    static Result<std::shared_ptr<Archive>> OpenFile(const std::filesystem::path& file,
                                                     const ArchiveLimits& limits = {});

    const std::vector<std::string>& AssetNames() const { return names_; }
    // Entries left out of AssetNames: a name that is not a plain relative path (a ".." or "."
    // segment, an empty one, a leading "/", a back slash, a control character) or a symbolic link.
    int RefusedEntryCount() const { return refused_; }
    bool Contains(std::string_view path) const { return Find(path).has_value(); }

    SpritePtr LoadSprite(std::string_view path);
    TexturePtr LoadTexture(std::string_view path);
    TextAssetPtr LoadText(std::string_view path);
    // A picture entry decoded elsewhere (on a worker, from ReadBytes) taken in as if LoadSprite
    // (asSprite) or LoadTexture had decoded it: while the returned object lives, they give it
    // without decoding. Null when the path is missing; an object already loaded is returned as is.
    // `drawReady`: the same pixels premultiplied (engine/core/Premultiplied.h), if the worker made them.
    std::shared_ptr<Asset> AdoptPicture(std::string_view path, bool asSprite, image::Image decoded,
                                        std::shared_ptr<const std::vector<uint32_t>> drawReady = {});
    // The raw bytes of an entry; fails when it is missing, unreadable or over the entry limit.
    Result<std::vector<uint8_t>> ReadBytes(std::string_view path) const;

    void Unload(bool unloadAllLoadedObjects);
    bool IsLoaded() const { return zip_ != nullptr; }
    // Objects taken from the archive that are still alive (tests, memory checks).
    int LoadedObjectCount() const;

private:
    enum class Kind { Sprite, Texture, Text };
    Archive() = default;
    static Result<std::shared_ptr<Archive>> Open(std::shared_ptr<Archive> archive, zip_source* src,
                                                 const ArchiveLimits& limits);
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
    ArchiveLimits limits_;
    int refused_ = 0;
    // Entries that failed, remembered for the archive's life: asked again, they fail at once.
    mutable std::set<size_t> unreadable_;
    std::set<size_t> undecodable_;  // read, but no picture
};

using ArchivePtr = std::shared_ptr<Archive>;

}  // namespace engine
