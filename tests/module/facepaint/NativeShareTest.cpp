/*
 * Takes snapshots of a painted face in the camera scene and checks the file, the preview, saving,
 * sharing and leaving. SetUp packs a small red team package, puts a one-colour camera picture with
 * a known face area in front and opens the scene, so expected pixels can be worked out by hand.
 * Snapshot writes the picture to screenShotPath and opens the preview; Save and Share then work
 * from it, and Close or the back key drops it. Gallery and share work runs on worker threads, so
 * tests wait for the workers before counting results.
 */
#include <gtest/gtest.h>

#include "engine/core/Workers.h"
#include "engine/device/camera/CameraSource.h"
#include "engine/device/TextureImages.h"
#include "engine/formats/FileName.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "module/facepaint/Facepaint/NativeShare.h"
#include "module/facepaint/LoadAssetBundle.h"
#include "module/facepaint/MaskIconButton.h"
#include "tests/module/facepaint/FacepaintFixture.h"

namespace {

using qorvote::Facepaint::NativeShare;
using qvtest::PngOf;
namespace fs = std::filesystem;

// One flat colour makes a pixel read from the snapshot show whether it came from the camera or
// from the paint.
engine::TexturePtr Solid(int w, int h, engine::Color c) {
    auto t = engine::Texture::Create(w, h, "camera");
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->SetPixel(x, y, c);
    return t;
}

struct Rgb {
    int r, g, b;
};
// Counts rows from the top, as the decoded picture stores them, with four bytes a pixel: (540,
// 480) in a picture 1080 wide starts at byte (480 * 1080 + 540) * 4 = 2075760. The point must lie
// inside the picture.
Rgb PixelOf(const engine::image::Image& img, int x, int yFromTop) {
    const uint8_t* p = &img.rgba[(size_t(yFromTop) * img.width + x) * 4];
    return {p[0], p[1], p[2]};
}

class NativeShareTest : public qvtest::FacepaintTest {
protected:
    void SetUp() override {
        engine.SetScreenSize(1080, 1920);
        // As in the host's runs on the virtual clock: a frame is drawn when its pixels are read
        // (the snapshot), not every frame of the waits in between.
        renderer.SetDrawOnDemand(true);
        // Fully transparent, so the photo frames laid over the picture do not change the colours
        // that the tests read.
        const std::string clear = PngOf(8, 8, 0, 0, 0, 0);
        folder_ = PackedTeam("Red", {
            {"assets/images/splash/splash_ios_standard.jpg", PngOf(4, 4, 9, 9, 9)},
            {"assets/images/mask_icons/red_icon.png", PngOf(8, 8, 255, 0, 0)},
            {"assets/resources/red.png", PngOf(64, 64, 255, 0, 0)},
            {"assets/images/ui/mask_button.png", PngOf(8, 8, 90, 90, 90)},
            {"assets/images/ui/photo_frame.png", clear},
            {"assets/images/ui/photo_frame_capture.png", clear},
            {"assets/resources/file/hashtags.txt", "#red #paint"},
        });
        // The camera has to be in front before OpenCamera brings up the scene that uses it. The
        // frame has the screen's 9:16 shape, so its face area of 0.3, 0.4, 0.4, 0.2 covers x 324
        // to 756 and y 768 to 1152 on the 1080 x 1920 screen.
        camera_ = std::make_shared<engine::CameraSource>();
        camera_->AddFrame(Solid(108, 192, engine::Color(0, 0, 1)), engine::Rect(0.3f, 0.4f, 0.4f, 0.2f));
        engine::CameraSource::SetFront(camera_);
        OpenCamera(folder_);
        share = engine::GameObject::FindObjectOfType<NativeShare>();
        ASSERT_TRUE(share);
        runner.RunFor(0.6);  // the cover fades out
        auto* mask = engine::GameObject::FindObjectOfType<qorvote::MaskIconButton>();
        ASSERT_TRUE(mask);
        mask->Button_Click();  // the red paint on the face
    }
    // The front camera is static state and would otherwise carry over into the next test.
    void TearDown() override { engine::CameraSource::SetFront(nullptr); }

    // The capture and the fade into the preview take several frames; after 0.3 seconds the file is
    // written and the preview is open.
    void Snapshot() {
        share->ShareScreenshotWithText("");
        runner.RunFor(0.3);
    }
    bool PreviewOpen() const { return share->shareScreenOrClose->alpha() >= 0.1f; }
    // A file that does not decode gives an empty picture of width 0, so a test should check the
    // size before reading pixels.
    engine::image::Image SnapshotFile() const {
        auto bytes = qvtest::ReadFile(share->screenShotPath);
        auto img = engine::image::Decode(bytes);
        return img ? *img : engine::image::Image{};
    }

    engine::Renderer renderer{engine};
    engine::InputSystem input{engine};
    std::shared_ptr<engine::CameraSource> camera_;
    std::string folder_;
    // A Ref turns false once its object is destroyed, which the last test relies on.
    engine::Ref<NativeShare> share;
};

TEST_F(NativeShareTest, CaptureAreaOfTheSharePanelAnchors) {
    // Anchors are shares of the screen: 0.25 * 1920 = 480 for the lower edge and (0.75 - 0.25) *
    // 1920 = 960 for the height, over the full width of 1080.
    auto& panel = share->SharePanel->transform();
    panel.anchorMin = {0, 0.25f};
    panel.anchorMax = {1, 0.75f};
    NativeShare::Area a = share->CaptureArea();
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.y, 480);
    EXPECT_EQ(a.width, 1080);
    EXPECT_EQ(a.height, 960);
}

TEST_F(NativeShareTest, SnapshotIsAJpegOfThePaintedFace) {
    Snapshot();
    ASSERT_TRUE(share->texture);
    EXPECT_EQ(share->texture->width, 1080);
    EXPECT_EQ(share->texture->height, 960);
    EXPECT_TRUE(PreviewOpen());
    EXPECT_EQ(share->ScreenshotImage->GetComponent<engine::RawImage>()->texture, share->texture);
    // While the preview is open, neither a second snapshot nor the back button may get in.
    EXPECT_FALSE(share->clickButton->interactable());
    EXPECT_FALSE(share->backButton->enabled());

    auto bytes = qvtest::ReadFile(share->screenShotPath);
    ASSERT_GT(bytes.size(), 4u);
    // Sniff goes by the bytes, not the name: the file holds a JPEG although it is called
    // screenshot.png.
    EXPECT_EQ(engine::image::Sniff(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())),
              engine::image::Format::Jpeg);
    EXPECT_EQ(fs::path(share->screenShotPath).filename(), "screenshot.png");
    auto img = SnapshotFile();
    ASSERT_EQ(img.width, 1080);
    ASSERT_EQ(img.height, 960);
    // The face (screen y 768..1152) is painted; the rest of the capture is the camera picture.
    Rgb face = PixelOf(img, 540, 1440 - 960);
    // JPEG is lossy, so the colours are checked against wide limits instead of pure red and blue.
    EXPECT_GT(face.r, 200);
    EXPECT_LT(face.b, 60);
    // The capture spans screen y 480 to 1440, so a screen height turns into a row as 1440 - y.
    // Height 600 becomes row 840, below the face, and x 100 is left of it, so the camera's blue
    // must show.
    Rgb cheek = PixelOf(img, 100, 1440 - 600);
    EXPECT_LT(cheek.r, 60);
    EXPECT_GT(cheek.b, 200);
}

TEST_F(NativeShareTest, TwoSnapshotsLeaveOnlyTheSecond) {
    Snapshot();
    // Close lets go of the picture and makes the shutter button usable again, which the second
    // snapshot needs.
    share->Close();
    EXPECT_FALSE(share->texture);
    EXPECT_TRUE(share->clickButton->interactable());
    // A green camera tells the two snapshots apart: a leftover first file would still be blue.
    camera_ = std::make_shared<engine::CameraSource>();
    camera_->AddFrame(Solid(108, 192, engine::Color(0, 1, 0)), engine::Rect(0.3f, 0.4f, 0.4f, 0.2f));
    engine::CameraSource::SetFront(camera_);
    Snapshot();
    // Row 100 is screen y 1340, above the face's upper edge at 1152, so this point shows the bare
    // camera picture.
    Rgb background = PixelOf(SnapshotFile(), 100, 100);
    EXPECT_GT(background.g, 200);
    EXPECT_LT(background.b, 60);
    int files = 0;
    // Adds one for each file name containing screenshot, so a second snapshot stored under a
    // numbered name would be noticed.
    for (auto& e : fs::directory_iterator(fs::path(share->screenShotPath).parent_path()))
        files += e.path().filename().string().find("screenshot") != std::string::npos;
    EXPECT_EQ(files, 1);
}

TEST_F(NativeShareTest, SaveAndShare) {
    engine::Device::Preferences().SetString("MediaSaveText", "Saved!");
    Snapshot();
    share->SaveToCameraRoll();
    Frames(1);
    EXPECT_TRUE(share->MediaSaveText->gameObject().activeSelf());
    EXPECT_EQ(share->MediaSaveText->text(), "Saved!");
    // The notice stays for 1.5 seconds, so 1.6 is just past its end.
    runner.RunFor(1.6);
    EXPECT_FALSE(share->MediaSaveText->gameObject().activeSelf());
    engine::Workers::WaitAll();  // the picture is encoded and written off the main thread
    fs::path album = engine::Device::Share().GalleryFolder() / *engine::SafeFileName("Veza Zaviz");
    ASSERT_TRUE(fs::is_directory(album));
    EXPECT_EQ(std::distance(fs::directory_iterator(album), fs::directory_iterator()), 1);

    share->Share();
    // The hashtags from the package go to the clipboard, while the shared item itself carries an
    // empty message.
    EXPECT_EQ(engine::Device::Clipboard().Text(), "#red #paint");
    engine::Workers::WaitAll();
    auto items = engine::Device::Share().SharedItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].message, "");

    // Without the snapshot file a share drops the picture and only logs.
    fs::remove(share->screenShotPath);
    share->Share();
    EXPECT_TRUE(log.Contains("Error sharing .Try again later"));
    EXPECT_FALSE(share->texture);
    // Still the one item from the first share: the failed one added nothing.
    EXPECT_EQ(engine::Device::Share().SharedItems().size(), 1u);
}

TEST_F(NativeShareTest, BackKeyClosesAPreviewAndOtherwiseQuits) {
    Snapshot();
    input.QueueKeyDown("Escape");
    Frames(1);
    // The key is released in between so that the second key down counts as a new press.
    input.QueueKeyUp("Escape");
    Frames(1);
    EXPECT_FALSE(PreviewOpen());
    EXPECT_FALSE(share->texture);
    EXPECT_FALSE(engine.quitRequested());
    input.QueueKeyDown("Escape");
    Frames(1);
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(NativeShareTest, QuitKeepsTheKeysAndTheCacheAndBackResetsThem) {
    engine::Device::Preferences().SetInt("scene_id", 0);
    // Opening the scene left the package in the cache; without this the check after Quit would
    // mean nothing.
    ASSERT_EQ(engine::ArchiveCache::CachedVersionCount(), 1);
    share->Quit();
    EXPECT_EQ(quitCalls, 1);
    EXPECT_EQ(engine::Device::Preferences().GetInt("scene_id", 99), 0);
    EXPECT_EQ(engine::Device::Preferences().GetString("facepaint_url", ""), folder_);
    EXPECT_EQ(engine::ArchiveCache::CachedVersionCount(), 1);
    EXPECT_TRUE(Manager()->asset_bundle);

    // Back quits as well, hence a total of 2, but it also resets the keys, unloads the package and
    // empties the cache.
    share->Back();
    EXPECT_EQ(quitCalls, 2);
    EXPECT_EQ(engine::Device::Preferences().GetInt("scene_id", 99), -1);
    EXPECT_EQ(engine::Device::Preferences().GetString("facepaint_url", "<missing>"), "");
    EXPECT_EQ(engine::ArchiveCache::CachedVersionCount(), 0);
    EXPECT_FALSE(Manager()->asset_bundle);
}

// Two saves make two gallery pictures; each save shows the notice and hides it 1.5 seconds after
// its own start, so a save 1 second after another sees the notice go at the first one's end.
TEST_F(NativeShareTest, EachSaveShowsTheNoticeAndHidesIt1Point5SecondsAfterItsOwnStart) {
    struct Case {
        double secondSaveAfter;
        std::vector<std::pair<double, bool>> shownAt;  // seconds after the first save
    };
    // With the second save at 2.0 its notice runs to 3.5, so it is seen at 3.4 and gone at 3.6.
    // With the save at 1.0 the first one's end at 1.5 hides the shared label, and it stays hidden
    // at 2.4 although the second save would run to 2.5.
    const Case cases[] = {
        {2.0, {{0.1, true}, {1.6, false}, {2.1, true}, {3.4, true}, {3.6, false}}},
        {1.0, {{0.1, true}, {1.1, true}, {1.6, false}, {2.4, false}, {2.6, false}}},
    };
    engine::Device::Preferences().SetString("MediaSaveText", "Saved!");
    fs::path album = engine::Device::Share().GalleryFolder() / *engine::SafeFileName("Veza Zaviz");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondSaveAfter);
        // Empties the album so that the count of 2 below covers this case alone.
        fs::remove_all(album);
        Snapshot();
        double now = 0;
        bool saved = false;
        share->SaveToCameraRoll();
        for (auto [at, shown] : c.shownAt) {
            // Fits the second save in before the first check that lies after it. For 2.0 the clock
            // stands at 1.6 when the 2.1 check comes up: it runs 0.4, saves, then runs 0.1 more.
            if (!saved && at > c.secondSaveAfter) {
                runner.RunFor(c.secondSaveAfter - now);
                now = c.secondSaveAfter;
                share->SaveToCameraRoll();
                saved = true;
            }
            // The table holds times since the first save while RunFor takes a duration, so the
            // time already run is subtracted.
            runner.RunFor(at - now);
            now = at;
            EXPECT_EQ(share->MediaSaveText->gameObject().activeSelf(), shown) << "at " << at;
        }
        engine::Workers::WaitAll();  // the gallery copies are written off the main thread
        EXPECT_EQ(std::distance(fs::directory_iterator(album), fs::directory_iterator()), 2);
        share->Close();
        runner.RunFor(0.5);
    }
}

// The fade into the preview calls back into NativeShare: gone before the fade ends, it is not
// called (the fade itself runs on with the share screen).
TEST_F(NativeShareTest, SnapshotFadeEndsQuietlyWhenTheBehaviourGoesFirst) {
    // Both the preview group and the path are copied out first, because share can no longer be
    // read once it is destroyed.
    engine::Ref<engine::CanvasGroup> preview = share->shareScreenOrClose.get();
    std::string snapshotFile = share->screenShotPath;
    share->ShareScreenshotWithText("");
    // Destroyed before a frame has run, so the snapshot has been asked for but not taken; no file
    // may appear and the preview must stay transparent.
    engine::Destroy(*share);
    runner.RunFor(0.3);
    EXPECT_FALSE(share);
    EXPECT_EQ(preview->alpha(), 0.0f);
    EXPECT_FALSE(fs::exists(snapshotFile));
}

}  // namespace
