// Remote images: the scene's downloader and its cache, pictures that show their own address, the
// file chosen by the screen's shape, and the vector helper.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/formats/Image.h"
#include "engine/ui/RawImage.h"
#include "module/config/Config.h"
#include "module/config/ConfigDocument.h"
#include "module/config/ImageDownloader.h"
#include "module/config/ServerLoadImage.h"
#include "tests/module/ModuleFixture.h"

namespace {

using namespace qvtest;
using qorvote::ImageDownloader;
using qorvote::ServerLoadImage;
using Shape = ServerLoadImage::Shape;

// Returns the bytes of a 4 x 4 PNG in one opaque colour: 16 pixels of four bytes each. With a
// different colour per file, a single pixel tells which file a texture came from.
std::string Png(uint8_t r, uint8_t g, uint8_t b) {
    engine::image::Image img;
    img.width = img.height = 4;
    for (int i = 0; i < 16; ++i) img.rgba.insert(img.rgba.end(), {r, g, b, 255});
    auto bytes = engine::image::EncodePng(img);
    return std::string(bytes.begin(), bytes.end());
}

// Serves three pictures and registers a scene with a Config, a downloader and three
// ServerLoadImage objects. The server's request counts and the arrival list live in the fixture,
// so they carry on when a test opens the scene a second time.
class RemoteImagesTest : public ModuleTest {
protected:
    RemoteImagesTest() {
        WriteContent("qor/shared/Unity/Motm/images/a.png", Png(255, 0, 0));
        WriteContent("qor/shared/Unity/Motm/images/b.png", Png(0, 255, 0));
        WriteContent("qor/shared/Unity/Motm/images/c.png", Png(0, 0, 255));
        engine::SceneRegistry scenes;
        // This builder runs on each start of the scene and refills pictures, so the array is empty
        // before Open and refers to the newest scene after it.
        scenes.Add(3, "pictures", [this] {
            using engine::GameObject;
            GameObject::Create("Config").AddComponent<qorvote::Config>();
            GameObject::Create("ImageDownloader").AddComponent<ImageDownloader>();
            for (int i = 0; i < 3; ++i) {
                auto& go = GameObject::Create("Picture" + std::to_string(i));
                go.AddComponent<engine::RawImage>();
                auto& picture = go.AddComponent<ServerLoadImage>();
                picture.offlineMode = false;
                pictures[i] = &picture;
            }
        });
        engine.SetScenes(std::move(scenes));
    }

    // The frame lets the scene come up before the downloader is looked up. The handlers belong to
    // that one downloader and must be added again after each start. Open does not reset arrivals
    // or allDone; a test that opens twice clears what it counts.
    void Open() {
        engine.StartScene(3);
        Frames(1);
        downloader = ImageDownloader::Instance();
        ASSERT_TRUE(downloader);
        downloader->ImageDownloadingDone.Add([this](const std::string& url) { arrivals.push_back(url); });
        downloader->AllImagesDownloaded.Add([this] {
            // The counter is copied inside the event, since later downloads go on raising it.
            ++allDone;
            downloadedWhenAllDone = downloader->ImageDownloaded;
        });
    }

    std::string Image(const std::string& name) const { return Url("/qor/shared/Unity/Motm/images/" + name); }
    int Requests(const std::string& name) const { return server->RequestCount("/qor/shared/Unity/Motm/images/" + name); }

    // Starts a download on picture i, as the screens do.
    void Download(int i, const std::string& url) { pictures[i]->StartRoutine(downloader->GetTexture2DFromURL(url)); }
    // Here n is the total since arrivals was last cleared, not the number of new ones.
    bool WaitArrivals(size_t n) { return FramesUntil([&] { return arrivals.size() >= n; }); }
    // A picture without a RawImage reads as showing nothing, the same as one whose texture is not
    // set.
    engine::TexturePtr Shown(int i) const { return pictures[i]->rawImage ? pictures[i]->rawImage->texture : nullptr; }

    engine::Ref<ServerLoadImage> pictures[3];
    engine::Ref<ImageDownloader> downloader;
    std::vector<std::string> arrivals;
    int allDone = 0;
    int downloadedWhenAllDone = -1;
};

TEST_F(RemoteImagesTest, AllImagesDownloadedOnceWhenTheExpectedNumberIsReached) {
    Open();
    EXPECT_EQ(downloader->TotalImages, 6);  // until the configuration sets it
    downloader->TotalImages = 2;
    Download(0, Image("a.png"));
    // Each download is awaited before the next begins, which fixes the order that the list of
    // arrivals is compared with.
    ASSERT_TRUE(WaitArrivals(1));
    EXPECT_EQ(allDone, 0);
    Download(0, Image("b.png"));
    ASSERT_TRUE(WaitArrivals(2));
    EXPECT_EQ(allDone, 1);
    EXPECT_EQ(downloadedWhenAllDone, 2);
    EXPECT_TRUE(downloader->isDownloadImageTiggred);
    EXPECT_EQ(log.Count("Downloaded All Images"), 1);
    Download(0, Image("c.png"));
    ASSERT_TRUE(WaitArrivals(3));
    // The third picture takes the counter to 3, past the total of 2, and the event is not raised
    // again.
    EXPECT_EQ(allDone, 1);
    EXPECT_EQ(downloader->ImageDownloaded, 3);
    EXPECT_EQ(arrivals, (std::vector<std::string>{Image("a.png"), Image("b.png"), Image("c.png")}));
}

TEST_F(RemoteImagesTest, TotalImagesFromTheConfiguration) {
    Open();
    // The text is parsed and announced directly, without a server. The scene has to be open first,
    // so that a downloader is there to hear it.
    qorvote::ConfigDocument::ParseAndAnnounce(R"({"motm": {"totalNumberOfImages": 3}})");
    EXPECT_EQ(downloader->TotalImages, 3);
}

TEST_F(RemoteImagesTest, OneAddressAskedTwiceInOneFrameIsDownloadedOnceAndShownByBoth) {
    Open();
    // Both addresses are set before the downloads start, because a picture compares each arrival
    // with its own address.
    pictures[0]->ImageURL(Image("a.png"));
    pictures[1]->ImageURL(Image("a.png"));
    Download(0, Image("a.png"));
    Download(1, Image("a.png"));
    ASSERT_TRUE(WaitArrivals(2));
    EXPECT_EQ(Requests("a.png"), 1);
    // Two routines give two arrivals but one request, and the counter follows downloads rather
    // than arrivals.
    EXPECT_EQ(downloader->ImageDownloaded, 1);
    auto cached = ImageDownloader::TryGet(Image("a.png"));
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->wrap, engine::WrapMode::Clamp);
    EXPECT_EQ(cached->GetPixel(1, 1), engine::Color(1, 0, 0, 1));
    // These compare pointers: both pictures share the cached texture itself and hold no copies.
    EXPECT_EQ(Shown(0), cached);
    EXPECT_EQ(Shown(1), cached);
    EXPECT_EQ(Shown(2), nullptr);  // every picture hears every arrival and keeps only its own
}

TEST_F(RemoteImagesTest, CachedAddressIsShownAtOnceWithoutARequest) {
    Open();
    Download(0, Image("b.png"));
    ASSERT_TRUE(WaitArrivals(1));
    ASSERT_EQ(Requests("b.png"), 1);

    // Picture 2 had no address when b.png arrived and so ignored it. Setting the address now looks
    // in the cache, and no frame passes before the check.
    pictures[2]->ImageURL(Image("b.png"));
    EXPECT_EQ(Shown(2), ImageDownloader::TryGet(Image("b.png")));
    EXPECT_EQ(pictures[2]->ImageURL(), Image("b.png"));

    // Asking again costs frames, not a request, and adds nothing.
    Download(2, Image("b.png"));
    // The cached path also waits before it announces, so the second arrival needs these frames.
    Frames(2);
    EXPECT_EQ(arrivals.size(), 2u);
    EXPECT_EQ(Requests("b.png"), 1);
    EXPECT_EQ(downloader->ImageDownloaded, 1);
}

TEST_F(RemoteImagesTest, FailedDownloadIsCachedAsThePlaceholderAndCounts) {
    Open();
    // With a total of 1, the failed download alone has to complete the set, so one missing file
    // cannot hold back AllImagesDownloaded.
    downloader->TotalImages = 1;
    pictures[0]->ImageURL(Image("missing.png"));
    Download(0, Image("missing.png"));
    ASSERT_TRUE(WaitArrivals(1));
    auto cached = ImageDownloader::TryGet(Image("missing.png"));
    ASSERT_TRUE(cached);
    EXPECT_TRUE(cached->isPlaceholder);
    EXPECT_EQ(Shown(0), cached);
    EXPECT_EQ(allDone, 1);
    Download(1, Image("missing.png"));
    ASSERT_TRUE(WaitArrivals(2));
    EXPECT_EQ(Requests("missing.png"), 1);  // not fetched again while the cache lives
}

TEST_F(RemoteImagesTest, EmptyAddressIsNeverFetchedButStillAnnounced) {
    Open();
    Download(0, "");
    // The announcement comes in the second frame, not the first, even though there is nothing to
    // fetch.
    Frames(1);
    EXPECT_TRUE(arrivals.empty());
    Frames(1);
    EXPECT_EQ(arrivals, (std::vector<std::string>{""}));
    EXPECT_EQ(downloader->ImageDownloaded, 0);
    EXPECT_EQ(Shown(0), nullptr);
}

TEST_F(RemoteImagesTest, EachDownloaderStartsWithAnEmptyCache) {
    Open();
    Download(0, Image("a.png"));
    ASSERT_TRUE(WaitArrivals(1));
    ASSERT_TRUE(ImageDownloader::TryGet(Image("a.png")));
    arrivals.clear();
    Open();  // the scene again: a new downloader
    // TryGet is static and reads the cache of the current downloader, so a texture from the
    // earlier scene is no longer found.
    EXPECT_FALSE(ImageDownloader::TryGet(Image("a.png")));
    Download(0, Image("a.png"));
    ASSERT_TRUE(WaitArrivals(1));
    // The server counted one request from each scene.
    EXPECT_EQ(Requests("a.png"), 2);
}

// The upper end of a band belongs to it: 0.5 is still iphonex and 0.5001 is the next shape, and
// the same holds at 0.6 and 0.7. The bands near 9:16 are very narrow, with 0.5624, 0.5625 and
// 0.5628 giving three different shapes. NaN fails every comparison and has to end at android.
TEST(ScreenShape, Bands) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float r;
        Shape shape;
    } cases[] = {
        {0.3f, Shape::iphonex},     {0.5f, Shape::iphonex},     {0.5001f, Shape::iphone6p7p},
        {0.5624f, Shape::iphone6p7p}, {0.56245f, Shape::iphone67}, {0.5625f, Shape::iphone67},
        {0.5626f, Shape::iphone67}, {0.5628f, Shape::android},  {0.563f, Shape::android},
        {0.5631f, Shape::iphone5},  {0.6f, Shape::iphone5},     {0.6001f, Shape::iphone4},
        {0.7f, Shape::iphone4},     {0.7001f, Shape::ipad},     {1.7f, Shape::ipad},
        {nan, Shape::android},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(ServerLoadImage::ShapeFor(c.r), c.shape);
    }
}

TEST_F(RemoteImagesTest, FileAndBuiltInPictureByScreenSize) {
    struct Case {
        int width, height;
        std::string file;
    } cases[] = {
        {1080, 1920, "iphone67.png"}, {1536, 2048, "ipad.png"}, {1125, 2436, "iphonex.png"},
        {1242, 2208, "iphone67.png"}, {640, 960, "iphone4.png"}, {1200, 1920, "iphone4.png"},
    };
    qorvote::MultipleScreenAssets assets;
    // The file name is appended as it is, so the parent address has to end with a slash.
    assets.parentUrl = Image("set/");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // The size is set before the scene starts, so the new pictures do not meet the size of the
        // case before.
        engine.SetScreenSize(c.width, c.height);
        Open();
        auto& picture = *pictures[0];
        // One distinct built-in texture per slot, named after its file.
        std::map<std::string, engine::TexturePtr> builtIn;
        // With a texture of its own in each slot, comparing pointers shows exactly which slot was
        // chosen.
        for (auto [slot, name] : std::initializer_list<std::pair<engine::TexturePtr*, const char*>>{
                 {&picture.iphonex, "iphonex.png"}, {&picture.iphone6p7p, "iphone6p7p.png"},
                 {&picture.iphone67, "iphone67.png"}, {&picture.iphone5, "iphone5.png"},
                 {&picture.iphone4, "iphone4.png"}, {&picture.ipad, "ipad.png"},
                 {&picture.android, "android.png"}}) {
            *slot = engine::Texture::Create(1, 1, name);
            builtIn[name] = *slot;
        }
        picture.SetOfflineAssets();
        EXPECT_EQ(Shown(0), builtIn[c.file]);
        picture.SetAssetUrl(assets);
        EXPECT_EQ(picture.ImageURL(), Image("set/" + c.file));
    }
}

}  // namespace
