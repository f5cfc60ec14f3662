/*
 * Turns pictures into numbered PNG files under the gallery folder. Both public paths end in
 * WriteNew, the Texture overloads first getting an image from the texture; SharePicture also
 * appends to shared_. The mutex covers the choice of names as well as that list.
 */
#include "engine/device/Share.h"

#include "engine/base/Files.h"
#include "engine/device/TextureImages.h"
#include "engine/formats/FileName.h"
#include "engine/formats/Image.h"

namespace engine {

namespace fs = std::filesystem;

Share::Share(fs::path galleryFolder) : folder_(std::move(galleryFolder)) {}

Result<fs::path> Share::WriteNew(const image::Image& picture, const fs::path& dir) {
    auto png = image::EncodePng(picture);
    if (png.empty()) return Fail("the picture is empty");
    // Held from the search for a free name to the end of the write, so two threads cannot both
    // settle on IMG_1.png. Encoding is done before, outside the lock.
    std::lock_guard lock(mutex_);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return Fail("cannot create the album folder: " + ec.message());
    fs::path file;
    for (int n = 1;; ++n) {
        file = dir / ("IMG_" + std::to_string(n) + ".png");
        if (!fs::exists(file, ec)) break;
    }
    Status written = WriteFileAtomically(file, png);
    if (!written.ok()) return Fail("cannot save the picture: " + written.error());
    return file;
}

Result<fs::path> Share::SaveToGallery(const Texture& picture, const std::string& album) {
    return SaveToGallery(ImageFromTexture(picture), album);
}

Result<fs::path> Share::SharePicture(const Texture& picture, const std::string& message) {
    return SharePicture(ImageFromTexture(picture), message);
}

Result<fs::path> Share::SaveToGallery(const image::Image& picture, const std::string& album) {
    auto dir = Inside(folder_, album);
    if (!dir) return Fail("the album has no name");
    return WriteNew(picture, *dir);
}

Result<fs::path> Share::SharePicture(const image::Image& picture, const std::string& message) {
    auto result = WriteNew(picture, folder_ / ".shared");
    if (result.ok()) {
        // WriteNew has released the mutex by now; it is not recursive, so locking around that call
        // would deadlock.
        std::lock_guard lock(mutex_);
        shared_.push_back({result.value(), message});
    }
    return result;
}

std::vector<Share::Shared> Share::SharedItems() const {
    std::lock_guard lock(mutex_);
    return shared_;
}

}  // namespace engine
