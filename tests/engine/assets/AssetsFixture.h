#pragma once
// Packages made by the test with the development server's packer and served by it.
#include "devserver/packer/ContentPacker.h"
#include "engine/formats/Image.h"
#include "tests/module/ModuleFixture.h"

namespace qvtest {

inline std::string PngOf(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    engine::image::Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(size_t(w) * h * 4);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = r, img.rgba[i + 1] = g, img.rgba[i + 2] = b, img.rgba[i + 3] = 255;
    }
    auto bytes = engine::image::EncodePng(img);
    return std::string(bytes.begin(), bytes.end());
}

class AssetsTest : public ModuleTest {
protected:
    // Packs `files` (path -> bytes) as the team folder's package; returns the folder address.
    std::string PackTeam(const std::string& team, const std::map<std::string, std::string>& files,
                         std::string* hash = nullptr) {
        fs::path stage = root / "stage" / team;
        fs::remove_all(stage);
        for (const auto& [path, bytes] : files) WriteFile(stage / path, bytes);
        fs::path out = root / "content" / "teams" / team / "Android";
        auto packed = devserver::PackFolder(stage, out);
        EXPECT_TRUE(packed.ok()) << packed.error();
        if (hash) *hash = packed->hash;
        return Url("/teams/" + team + "/");
    }
};

}  // namespace qvtest
