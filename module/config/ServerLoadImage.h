#pragma once
// One picture of a screen that shows a remote image of the scene's ImageDownloader.
//
// On start it takes the raw image of its own object, listens to ImageDownloadingDone (keeping
// only arrivals of its own address) and, with offlineMode, shows the built-in texture for the
// screen's shape. ImageURL(url) stores the address and shows its cached image at once if there
// is one, without downloading; SetAssetUrl picks the file for the screen shape from an image set
// of the configuration, shows it if cached and starts its download.
//
// Screen shape: r = x / y of the screen's aspect ratio (x, y), in bands tested in this order:
//   r <= 0.5 iphonex, <= 0.5624 iphone6p7p, <= 0.5626 iphone67, (0.563, 0.6] iphone5,
//   <= 0.7 iphone4, > 0.7 ipad; anything else (0.5626 < r <= 0.563, not a number) android.
//
//   picture.SetAssetUrl(config.motm.background);
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Texture.h"
#include "module/config/ConfigModel.h"

namespace engine {
class RawImage;
}

namespace qorvote {

class ServerLoadImage : public engine::Behaviour {
public:
    engine::Ref<engine::RawImage> rawImage;
    engine::TexturePtr android, ipad, ipadretina, iphone4, iphone5, iphone6p7p, iphone67, iphonex;
    std::string imageURL;
    bool offlineMode = true;

    void Start() override;

    const std::string& ImageURL() const { return imageURL; }
    void ImageURL(std::string url);

    void SetAssetUrl(const MultipleScreenAssets& assets);
    void SetOfflineAssets();
    void OnImageDownloadingDone(const std::string& url);

    enum class Shape { iphonex, iphone6p7p, iphone67, iphone5, iphone4, ipad, android };
    static Shape ShapeFor(float r);
    // "iphonex.png" ...
    static std::string_view FileNameFor(Shape shape);
    // r of the current screen.
    static float ScreenRatio();

private:
    engine::TexturePtr BuiltInFor(Shape shape) const;
    void ShowCached();
};

}  // namespace qorvote
