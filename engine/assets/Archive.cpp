/*
 * Opens a zip package from memory or from disk and turns its entries into textures, sprites and
 * texts on request. Both open paths end in Open, which checks the limits and builds the name list
 * and the lower-case index that lookups use. The loaders find an entry, try the cache, then read,
 * decode and remember the result. The archive holds its assets only weakly, so callers decide how
 * long they live. After Unload, lookups find nothing.
 */
#include "engine/assets/Archive.h"

#include <zip.h>

#include <algorithm>
#include <cctype>

#include "engine/device/PictureCache.h"
#include "engine/device/TextureImages.h"
#include "engine/formats/Ascii.h"
#include "engine/formats/Image.h"

namespace engine {

// Does not close the handle itself: Unload discards it before deleting this.
struct Archive::Zip {
    zip_t* handle = nullptr;
};

namespace {

// The asset name of an entry: its file name without the extension.
std::string StemOf(std::string_view path) {
    // Only the last extension goes, and a leading dot does not start one: "ui/logo.png" gives
    // "logo", "a.tar.gz" gives "a.tar" and ".cfg" stays ".cfg".
    auto slash = path.rfind('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    auto dot = file.rfind('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? file : file.substr(0, dot));
}

// An asset path is relative and plain: no "..", "." or empty segment, no back slash, no control
// character. Anything else is a name that could point outside a folder if it were ever written.
bool IsAssetName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '\\') return false;
    // Checks each part between slashes. "a//b" and "a/" fail on an empty part and "a/../b" on
    // "..", while "a..b" passes because only whole parts are compared.
    size_t start = 0;
    for (;;) {
        size_t slash = name.find('/', start);
        std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

// A symbolic link entry (Unix attributes): its bytes are a link target, not an asset.
bool IsLink(zip_t* z, zip_uint64_t index) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(z, index, 0, &opsys, &attributes) != 0) return false;
    // Unix archivers keep the file mode in the upper 16 bits. The mask 0170000 leaves the file
    // type, and 0120000 is a link: mode 0120777 gives 0120000, an ordinary 0100644 gives 0100000.
    return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & 0170000) == 0120000;
}

}  // namespace

// Closes the zip but leaves assets already handed out intact for their holders.
Archive::~Archive() { Unload(false); }

Result<std::shared_ptr<Archive>> Archive::OpenBytes(std::vector<uint8_t> bytes, const ArchiveLimits& limits) {
    std::shared_ptr<Archive> archive(new Archive());
    archive->bytes_ = std::move(bytes);
    zip_error_t ze;
    zip_error_init(&ze);
    // The archive keeps the bytes for as long as the zip handle lives, so the source need not copy.
    zip_source_t* src = zip_source_buffer_create(archive->bytes_.data(), archive->bytes_.size(), 0, &ze);
    if (!src) {
        std::string error = std::string("not a readable archive: ") + zip_error_strerror(&ze);
        zip_error_fini(&ze);
        return Fail(error);
    }
    zip_error_fini(&ze);
    return Open(std::move(archive), src, limits);
}

Result<std::shared_ptr<Archive>> Archive::OpenFile(const std::filesystem::path& file, const ArchiveLimits& limits) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) return Fail("cannot read archive: " + ec.message());
    // The total limit is applied to the packed file here and again to the sum of the unpacked
    // sizes in Open.
    if (size > limits.maxTotalBytes) return Fail("archive file is larger than " + std::to_string(limits.maxTotalBytes) + " bytes");
    // Entries are read from the file when asked for, so a large package costs no memory; the open
    // file stays readable even when its name is removed.
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return Fail("cannot read archive file");
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* src = zip_source_filep_create(f, 0, -1, &ze);
    if (!src) {
        // The file is closed by hand only here; once the source exists it owns the file and closes
        // it when it is freed.
        std::fclose(f);
        std::string error = std::string("cannot read archive file: ") + zip_error_strerror(&ze);
        zip_error_fini(&ze);
        return Fail(error);
    }
    zip_error_fini(&ze);
    return Open(std::shared_ptr<Archive>(new Archive()), src, limits);
}

// Takes over `src`: a failed open frees it here, and after a successful one the zip handle owns
// it.
Result<std::shared_ptr<Archive>> Archive::Open(std::shared_ptr<Archive> archive, zip_source_t* src,
                                               const ArchiveLimits& limits) {
    archive->limits_ = limits;
    zip_error_t ze;
    zip_error_init(&ze);
    zip_t* z = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &ze);
    if (!z) {
        std::string error = std::string("not a readable archive: ") + zip_error_strerror(&ze);
        zip_source_free(src);
        zip_error_fini(&ze);
        return Fail(error);
    }
    zip_error_fini(&ze);
    // From here on the archive owns the handle, so the failure returns below need no cleanup:
    // dropping the last pointer runs the destructor, which discards it.
    archive->zip_ = new Zip{z};
    zip_int64_t count = zip_get_num_entries(z, 0);
    if (count < 0 || uint64_t(count) > limits.maxEntries)
        return Fail("archive has " + std::to_string(count) + " entries, more than " + std::to_string(limits.maxEntries));
    uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return Fail("archive entry " + std::to_string(i) + " is unreadable");
        std::string n = st.name;
        // Skipped entries take no place in `names_`, so its positions differ from zip indexes.
        // With "ui/" and "ui/logo.png" in the zip, the logo is zip index 1 but position 0 here.
        if (!n.empty() && n.back() == '/') continue;  // folder entries are not assets
        if (!IsAssetName(n) || IsLink(z, zip_uint64_t(i))) {
            ++archive->refused_;  // not an asset: never listed, never loaded
            continue;
        }
        // Declared sizes are checked here, before anything is inflated or allocated for them.
        if (!(st.valid & ZIP_STAT_SIZE) || st.size > limits.maxEntryBytes)
            return Fail("archive entry " + n + " is larger than " + std::to_string(limits.maxEntryBytes) + " bytes");
        total += st.size;
        if (total > limits.maxTotalBytes)
            return Fail("archive entries are larger than " + std::to_string(limits.maxTotalBytes) + " bytes in all");
        // size() is the position the name is about to get, so this comes before the push_back,
        // which also moves `n` away. emplace keeps the first of two names that differ only in
        // case: with "Logo.png" then "logo.png", both spellings find the first, though both are
        // listed.
        archive->byLowerName_.emplace(engine::AsciiLower(n), archive->names_.size());
        archive->names_.push_back(std::move(n));
    }
    return archive;
}

// Ignores ASCII case and returns a position in `names_`, which the caches and failure sets use as
// their key.
std::optional<size_t> Archive::Find(std::string_view path) const {
    if (!zip_) return std::nullopt;
    auto it = byLowerName_.find(engine::AsciiLower(path));
    if (it == byLowerName_.end()) return std::nullopt;
    return it->second;
}

// Inflates the whole entry on each successful call and keeps no copy; caching is left to the
// loaders.
Result<std::vector<uint8_t>> Archive::ReadBytes(std::string_view path) const {
    auto index = Find(path);
    if (!index) return Fail("no entry " + std::string(path));
    const std::string& name = names_[*index];
    if (unreadable_.count(*index)) return Fail("entry " + name + " did not read before");
    // Although the method is const, a failure is noted in `unreadable_`, and later asks for that
    // entry fail at once. An unknown path is not noted, as it has no position.
    auto failed = [&](std::string why) -> Result<std::vector<uint8_t>> {
        unreadable_.insert(*index);  // a bad entry costs its inflating once, not at every ask
        return Fail(std::move(why));
    };
    // Opens by the stored spelling, not the caller's, because this lookup is case-sensitive. A
    // name is needed since `names_` positions are not zip indexes.
    zip_file_t* f = zip_fopen(zip_->handle, name.c_str(), 0);
    if (!f) return failed("cannot open entry " + name + ": " + zip_strerror(zip_->handle));
    // Bounded chunks up to the limit: the declared size is not trusted for the allocation.
    std::vector<uint8_t> out;
    uint8_t chunk[64 * 1024];
    for (;;) {
        zip_int64_t got = zip_fread(f, chunk, sizeof chunk);
        if (got < 0) {
            std::string error = "cannot read entry " + name + ": " + zip_file_strerror(f);
            zip_fclose(f);
            return failed(error);
        }
        if (got == 0) break;
        // Checked before the chunk is appended, so `out` never grows past the limit. With a limit
        // of 100000, a first chunk of 65536 is kept and a second of 40000 would make 105536, so
        // the read fails.
        if (out.size() + uint64_t(got) > limits_.maxEntryBytes) {
            zip_fclose(f);
            return failed("entry " + name + " inflates past " + std::to_string(limits_.maxEntryBytes) + " bytes");
        }
        out.insert(out.end(), chunk, chunk + got);
    }
    zip_fclose(f);
    return out;
}

// Null when the entry was never loaded as this kind or when its last holder has let go; the caller
// then loads it again.
std::shared_ptr<Asset> Archive::Cached(size_t index, Kind kind) const {
    auto it = loaded_.find({index, kind});
    return it == loaded_.end() ? nullptr : it->second.lock();
}

// `loaded_` keeps the latest asset for an entry and kind, while `given_` keeps every one,
// including those since replaced there, so that Unload can still reach them.
void Archive::Remember(size_t index, Kind kind, const std::shared_ptr<Asset>& asset) {
    loaded_[{index, kind}] = asset;
    given_.push_back(asset);
}

// Does not cache the texture; the callers do that with Remember. Entries that read but do not
// decode are noted here, and failed reads are noted by ReadBytes, so neither is tried twice.
TexturePtr Archive::DecodeTexture(size_t index) {
    if (undecodable_.count(index)) return nullptr;
    auto bytes = ReadBytes(names_[index]);
    if (!bytes.ok()) return nullptr;
    auto decoded = DecodePicture(std::span<const uint8_t>(bytes.value()));
    if (!decoded) {
        undecodable_.insert(index);
        return nullptr;
    }
    return TextureFromPicture(decoded.value(), StemOf(names_[index]));
}

SpritePtr Archive::LoadSprite(std::string_view path) {
    auto index = Find(path);
    if (!index) return nullptr;
    if (auto hit = Cached(*index, Kind::Sprite)) return std::static_pointer_cast<Sprite>(hit);
    auto texture = DecodeTexture(*index);
    if (!texture) return nullptr;
    auto sprite = Sprite::Create(texture, StemOf(names_[*index]));
    // The texture is remembered under its own kind as well, so a later LoadTexture of this path
    // shares the sprite's texture while it lives.
    Remember(*index, Kind::Texture, texture);
    Remember(*index, Kind::Sprite, sprite);
    return sprite;
}

TexturePtr Archive::LoadTexture(std::string_view path) {
    auto index = Find(path);
    if (!index) return nullptr;
    if (auto hit = Cached(*index, Kind::Texture)) return std::static_pointer_cast<Texture>(hit);
    auto texture = DecodeTexture(*index);
    if (!texture) return nullptr;
    Remember(*index, Kind::Texture, texture);
    return texture;
}

// Takes a picture that is already decoded and gives it the same name and cache entries as
// LoadSprite or LoadTexture would. If the asset is already cached, that one is returned and the
// passed picture is dropped. The path must still name an entry, otherwise the result is null.
std::shared_ptr<Asset> Archive::AdoptPicture(std::string_view path, bool asSprite, image::Image decoded,
                                             std::shared_ptr<const std::vector<uint32_t>> drawReady) {
    auto index = Find(path);
    if (!index) return nullptr;
    if (auto hit = Cached(*index, asSprite ? Kind::Sprite : Kind::Texture)) return hit;
    auto texture = TextureFromImage(std::move(decoded), StemOf(names_[*index]));
    texture->SetDrawReady(std::move(drawReady));
    Remember(*index, Kind::Texture, texture);
    if (!asSprite) return texture;
    auto sprite = Sprite::Create(texture, StemOf(names_[*index]));
    Remember(*index, Kind::Sprite, sprite);
    return sprite;
}

TextAssetPtr Archive::LoadText(std::string_view path) {
    auto index = Find(path);
    if (!index) return nullptr;
    if (auto hit = Cached(*index, Kind::Text)) return std::static_pointer_cast<TextAsset>(hit);
    auto bytes = ReadBytes(names_[*index]);
    if (!bytes.ok()) return nullptr;
    auto text = std::make_shared<TextAsset>();
    text->name = StemOf(names_[*index]);
    // The bytes are taken as they are, with no decoding or trimming.
    text->text.assign(bytes->begin(), bytes->end());
    Assets::Register(text);
    Remember(*index, Kind::Text, text);
    return text;
}

// Counts assets that someone still holds. One LoadSprite adds two, the sprite and its texture, for
// as long as both live.
int Archive::LoadedObjectCount() const {
    return int(std::count_if(given_.begin(), given_.end(), [](const auto& w) { return !w.expired(); }));
}

// With true, assets still held elsewhere are emptied in place, since the archive cannot take them
// back from their holders. With false they stay usable, but `given_` is cleared, so a later call
// with true no longer reaches them.
void Archive::Unload(bool unloadAllLoadedObjects) {
    if (zip_) {
        // The handle goes before `bytes_` is cleared below, because an archive opened from memory
        // reads straight from that buffer. Discarding closes it without writing anything.
        zip_discard(zip_->handle);
        delete zip_;
        zip_ = nullptr;
    }
    if (unloadAllLoadedObjects) {
        for (auto& weak : given_) {
            auto asset = weak.lock();
            if (!asset) continue;
            if (auto* tex = dynamic_cast<Texture*>(asset.get())) {
                tex->width = tex->height = 0;
                tex->rgba.clear();
                // clear() alone keeps the capacity; this asks for the pixel memory to be given
                // back.
                tex->rgba.shrink_to_fit();
                tex->MarkChanged();
            } else if (auto* sprite = dynamic_cast<Sprite*>(asset.get())) {
                sprite->texture.reset();
            } else if (auto* text = dynamic_cast<TextAsset*>(asset.get())) {
                text->text.clear();
            }
        }
    }
    given_.clear();
    loaded_.clear();
    unreadable_.clear();
    undecodable_.clear();
    names_.clear();
    byLowerName_.clear();
    // These are cleared together because the caches and sets refer to positions in `names_` and
    // mean nothing without it.
    bytes_.clear();
    bytes_.shrink_to_fit();
}

}  // namespace engine
