// The camera description file (a picture and a face rectangle a line), next to two real pictures.
#include <cstdint>

#include "engine/core/Asset.h"
#include "engine/device/camera/CameraSource.h"
#include "engine/formats/Image.h"
#include "fuzz/FuzzSupport.h"

namespace {
const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        auto f = fuzz::Scratch() / "camera";
        engine::image::Image img;
        img.width = img.height = 4;
        img.rgba.assign(4 * 4 * 4, 200);
        auto png = engine::image::EncodePng(img);
        auto jpg = engine::image::EncodeJpeg(img, 90);
        fuzz::WriteFile(f / "a.png", std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
        fuzz::WriteFile(f / "b.jpg", std::string_view(reinterpret_cast<const char*>(jpg.data()), jpg.size()));
        return f;
    }();
    return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = Folder() / "camera.txt";
    fuzz::WriteFile(file, fuzz::Text(data, size));
    // The registry holds every texture until the engine unloads what is unused, as between scenes.
    struct Unload {
        ~Unload() { engine::Assets::UnloadUnused(); }
    } unload;
    auto camera = engine::CameraSource::Load(file);
    fuzz::Check(camera.ok() ? camera.value() != nullptr : !camera.error().empty(),
                "a description gives neither a camera nor a reason");
    return 0;
}
