/*
 * Maps entry names to files in one data folder and loads, saves or deletes them; failed loads,
 * saves and deletes come back as error texts that quote the name. Entry calls all go through
 * PathOf, so a name finds the same file whether it is read, written or removed. The text and image
 * calls are layers over LoadBytes and SaveBytes, while the folder calls encode their name with
 * Inside directly. The only state is the folder path, which no method changes.
 */
#include "engine/device/Storage.h"

#include "engine/base/Files.h"
#include "engine/device/PictureCache.h"
#include "engine/device/TextureImages.h"
#include "engine/formats/FileName.h"
#include "engine/formats/Image.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Views the same memory without copying, so the span is valid only as long as the text it came
// from.
std::span<const uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string Quoted(std::string_view entry) { return "\"" + std::string(entry) + "\""; }

}  // namespace

Storage::Storage(fs::path dataFolder) : folder_(std::move(dataFolder)) {}

// Only the first slash separates folder from file; later ones are encoded into the file name, so
// "a/b/c" gives folder "a" and file "b%2Fc". "a/" and "/b" each have an empty half and give
// nullopt.
std::optional<fs::path> Storage::PathOf(std::string_view entry) const {
    size_t slash = entry.find('/');
    if (slash == std::string_view::npos) return Inside(folder_, entry);
    auto dir = SafeFileName(entry.substr(0, slash));
    auto file = SafeFileName(entry.substr(slash + 1));
    if (!dir || !file) return std::nullopt;
    return folder_ / *dir / *file;
}

bool Storage::Exists(std::string_view entry) const {
    auto path = PathOf(entry);
    std::error_code ec;
    return path && fs::is_regular_file(*path, ec);
}

Result<std::vector<uint8_t>> Storage::LoadBytes(std::string_view entry) const {
    auto path = PathOf(entry);
    if (!path) return Fail("no file name for entry " + Quoted(entry));
    auto result = ReadFile(*path);
    if (!result.ok()) return Fail("cannot read entry " + Quoted(entry) + ": " + result.error());
    return result;
}

Result<std::string> Storage::LoadText(std::string_view entry) const {
    auto bytes = LoadBytes(entry);
    if (!bytes.ok()) return Fail(bytes.error());
    return std::string(bytes->begin(), bytes->end());
}

Result<TexturePtr> Storage::LoadImage(std::string_view entry) const {
    auto bytes = LoadBytes(entry);
    if (!bytes.ok()) return Fail(bytes.error());
    auto picture = DecodePicture(std::span<const uint8_t>(bytes.value()));
    if (!picture) return Fail("entry " + Quoted(entry) + ": " + picture.error());
    return TextureFromPicture(picture.value(), std::string(entry));
}

Status Storage::SaveBytes(std::string_view entry, std::span<const uint8_t> bytes) const {
    auto path = PathOf(entry);
    if (!path) return Fail("no file name for entry " + Quoted(entry));
    Status status = WriteFileAtomically(*path, bytes);
    if (!status.ok()) return Fail("cannot write entry " + Quoted(entry) + ": " + status.error());
    return status;
}

Status Storage::SaveText(std::string_view entry, std::string_view text) const {
    return SaveBytes(entry, AsBytes(text));
}

Status Storage::SaveImage(std::string_view entry, const Texture& texture) const {
    auto png = image::EncodePng(ImageFromTexture(texture));
    // An empty buffer means encoding failed; returning before SaveBytes leaves a file already
    // stored under this entry untouched.
    if (png.empty()) return Fail("cannot encode entry " + Quoted(entry) + " as PNG");
    return SaveBytes(entry, png);
}

Status Storage::Delete(std::string_view entry) const {
    auto path = PathOf(entry);
    if (!path) return Fail("no file name for entry " + Quoted(entry));
    std::error_code ec;
    // For a file that is not there this overload returns false and leaves ec clear, so testing ec
    // alone makes deleting a missing entry succeed.
    fs::remove(*path, ec);
    if (ec) return Fail("cannot delete entry " + Quoted(entry) + ": " + ec.message());
    return Ok();
}

bool Storage::DirectoryExists(std::string_view name) const {
    auto path = Inside(folder_, name);
    std::error_code ec;
    return path && fs::is_directory(*path, ec);
}

Status Storage::DeleteDirectory(std::string_view name) const {
    // The whole name becomes one component here, unlike in PathOf: "a/b" means the folder "a%2Fb",
    // not "b" inside "a".
    auto path = Inside(folder_, name);
    if (!path) return Fail("no folder name for " + Quoted(name));
    std::error_code ec;
    fs::remove_all(*path, ec);
    if (ec) return Fail("cannot delete folder " + Quoted(name) + ": " + ec.message());
    return Ok();
}

}  // namespace engine
