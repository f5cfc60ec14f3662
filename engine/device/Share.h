#pragma once
// The share plug-in and the gallery, desktop stand-ins with real files.
//
// Contract:
// - SaveToGallery writes the picture as a PNG file into <gallery folder>/<album>/ (album by the
//   file-name rule), under a new name each time ("IMG_<n>.png"), and returns the file or an error.
// - SharePicture writes the picture to <gallery folder>/.shared/ and records the file and the
//   message, as the system share sheet would have received them.
// - Thread-safe.
//
//   auto saved = engine::Device::Share().SaveToGallery(*texture, "My Album");
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Texture.h"
#include "engine/formats/Image.h"
#include "engine/base/Result.h"

namespace engine {

class Share {
public:
    struct Shared {
        std::filesystem::path file;
        std::string message;
    };

    explicit Share(std::filesystem::path galleryFolder);

    Result<std::filesystem::path> SaveToGallery(const Texture& picture, const std::string& album);
    Result<std::filesystem::path> SharePicture(const Texture& picture, const std::string& message);
    // The same from a picture's own pixels (what a worker takes along, as a texture belongs to
    // the main thread).
    Result<std::filesystem::path> SaveToGallery(const image::Image& picture, const std::string& album);
    Result<std::filesystem::path> SharePicture(const image::Image& picture, const std::string& message);

    std::vector<Shared> SharedItems() const;
    const std::filesystem::path& GalleryFolder() const { return folder_; }

private:
    Result<std::filesystem::path> WriteNew(const image::Image& picture, const std::filesystem::path& dir);

    std::filesystem::path folder_;
    mutable std::mutex mutex_;
    std::vector<Shared> shared_;
};

}  // namespace engine
