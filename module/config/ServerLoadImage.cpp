/*
 * Puts a remote or built-in picture on a raw image according to the screen's shape. The ratio is
 * sorted into a shape, which selects either a file name of the image set or a built-in texture.
 * The current address is the shared state: it is stored before anything is shown or requested, and
 * a finished download is shown only if it carries that address, so late arrivals of an earlier one
 * are ignored.
 */
#include "module/config/ServerLoadImage.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RawImage.h"
#include "module/config/ImageDownloader.h"
#include "module/common/AspectRatio.h"

namespace qorvote {

// The bands do not overlap. A 9 by 16 screen has r = 0.5625, just above 0.5624, and gets iphone67;
// 0.5628 fits no band and falls through to android.
ServerLoadImage::Shape ServerLoadImage::ShapeFor(float r) {
    if (r <= 0.5f) return Shape::iphonex;
    if (r > 0.5f && r <= 0.5624f) return Shape::iphone6p7p;
    if (r > 0.5624f && r <= 0.5626f) return Shape::iphone67;
    if (r > 0.563f && r <= 0.6f) return Shape::iphone5;
    if (r > 0.6f && r <= 0.7f) return Shape::iphone4;
    if (r > 0.7f) return Shape::ipad;
    return Shape::android;  // the gap (0.5626, 0.563] and NaN
}

std::string_view ServerLoadImage::FileNameFor(Shape shape) {
    switch (shape) {
        case Shape::iphonex: return "iphonex.png";
        case Shape::iphone6p7p: return "iphone6p7p.png";
        case Shape::iphone67: return "iphone67.png";
        case Shape::iphone5: return "iphone5.png";
        case Shape::iphone4: return "iphone4.png";
        case Shape::ipad: return "ipad.png";
        case Shape::android: break;
    }
    return "android.png";
}

float ServerLoadImage::ScreenRatio() {
    const engine::Vec2 ratio = AspectRatio::GetAspectRatio(engine::Screen::width(), engine::Screen::height());
    return ratio.x / ratio.y;
}

engine::TexturePtr ServerLoadImage::BuiltInFor(Shape shape) const {
    switch (shape) {
        case Shape::iphonex: return iphonex;
        case Shape::iphone6p7p: return iphone6p7p;
        case Shape::iphone67: return iphone67;
        case Shape::iphone5: return iphone5;
        case Shape::iphone4: return iphone4;
        case Shape::ipad: return ipad;
        case Shape::android: break;
    }
    return android;
}

void ServerLoadImage::Start() {
    rawImage = GetComponent<engine::RawImage>();
    if (ImageDownloader* downloader = ImageDownloader::Instance())
        downloader->ImageDownloadingDone.Add(*this, [this](const std::string& url) { OnImageDownloadingDone(url); });
    else
        engine::LogWarning("ServerLoadImage: no ImageDownloader in this scene");
    // rawImage has to be taken before this call, because SetOfflineAssets does not look it up and
    // does nothing without it.
    if (offlineMode) SetOfflineAssets();
}

void ServerLoadImage::ImageURL(std::string url) {
    imageURL = std::move(url);
    ShowCached();
}

void ServerLoadImage::SetOfflineAssets() {
    if (rawImage) rawImage->texture = BuiltInFor(ShapeFor(ScreenRatio()));
}

void ServerLoadImage::SetAssetUrl(const MultipleScreenAssets& assets) {
    const float r = ScreenRatio();
    engine::Log(std::to_string(r));
    imageURL = assets.parentUrl + std::string(FileNameFor(ShapeFor(r)));
    ShowCached();
    // imageURL already holds this address, so the arrival of the download passes the comparison in
    // OnImageDownloadingDone.
    if (ImageDownloader* downloader = ImageDownloader::Instance())
        StartRoutine(downloader->GetTexture2DFromURL(imageURL));
}

void ServerLoadImage::OnImageDownloadingDone(const std::string& url) {
    if (url == imageURL) ShowCached();
}

// Looks the component up itself, since an address may be set before Start has run. On a cache miss
// the picture shown so far stays.
void ServerLoadImage::ShowCached() {
    if (!rawImage) rawImage = GetComponent<engine::RawImage>();
    if (auto texture = ImageDownloader::TryGet(imageURL); texture && rawImage) rawImage->texture = texture;
}

}  // namespace qorvote
