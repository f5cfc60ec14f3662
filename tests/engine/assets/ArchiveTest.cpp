#include <gtest/gtest.h>

#include "engine/assets/Archive.h"
#include "engine/assets/ArchiveManifest.h"
#include "tests/engine/assets/AssetsFixture.h"

namespace {

using qvtest::AssetsTest;
using qvtest::PngOf;

class ArchiveTest : public AssetsTest {
protected:
    engine::ArchivePtr Open() {
        PackTeam("Tigres", {{"Assets/Images/UI/Mask_Button.png", PngOf(4, 2, 255, 0, 0)},
                            {"assets/images/mask_icons/tiger_icon.png", PngOf(2, 2, 0, 255, 0)},
                            {"assets/resources/file/hashtags.txt", "#tigres #face"},
                            {"assets/resources/tiger.png", PngOf(8, 8, 0, 0, 255)}});
        auto archive = engine::Archive::OpenFile(root / "content/teams/Tigres/Android/facepaintbundle");
        EXPECT_TRUE(archive.ok()) << archive.error();
        return archive.value_or(nullptr);
    }
};

TEST_F(ArchiveTest, ListsLowerCaseNamesInArchiveOrderAndFindsThemIgnoringCase) {
    auto archive = Open();
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->AssetNames(),
              (std::vector<std::string>{"assets/images/mask_icons/tiger_icon.png", "assets/images/ui/mask_button.png",
                                        "assets/resources/file/hashtags.txt", "assets/resources/tiger.png"}));
    auto sprite = archive->LoadSprite("assets/Images/ui/mask_button.png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->name, "mask_button");
    ASSERT_TRUE(sprite->texture);
    EXPECT_EQ(sprite->texture->width, 4);
    EXPECT_EQ(sprite->texture->GetPixel(0, 0).r, 1.0f);

    auto texture = archive->LoadTexture("ASSETS/RESOURCES/TIGER.PNG");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->name, "tiger");
    EXPECT_EQ(texture, archive->LoadTexture("assets/resources/tiger.png"));  // same object again

    auto text = archive->LoadText("assets/resources/file/hashtags.txt");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "#tigres #face");
}

TEST_F(ArchiveTest, MissingOrWrongKindGivesNothing) {
    auto archive = Open();
    ASSERT_TRUE(archive);
    EXPECT_FALSE(archive->LoadSprite("assets/images/ui/share_button.png"));
    EXPECT_FALSE(archive->LoadTexture("assets/resources/file/hashtags.txt"));  // text is no picture
    EXPECT_FALSE(archive->LoadSprite("images/ui/mask_button.png"));            // no partial paths
}

TEST_F(ArchiveTest, UnloadWithObjectsReleasesEverythingTakenFromIt) {
    auto archive = Open();
    ASSERT_TRUE(archive);
    auto sprite = archive->LoadSprite("assets/images/ui/mask_button.png");
    auto texture = archive->LoadTexture("assets/resources/tiger.png");
    auto text = archive->LoadText("assets/resources/file/hashtags.txt");
    EXPECT_EQ(archive->LoadedObjectCount(), 4);  // the sprite brings its texture
    archive->Unload(true);
    EXPECT_FALSE(archive->IsLoaded());
    EXPECT_TRUE(archive->AssetNames().empty());
    EXPECT_FALSE(archive->LoadTexture("assets/resources/tiger.png"));
    EXPECT_FALSE(sprite->texture);
    EXPECT_EQ(texture->width, 0);
    EXPECT_TRUE(texture->rgba.empty());
    EXPECT_TRUE(text->text.empty());
}

TEST_F(ArchiveTest, UnloadWithoutObjectsKeepsThem) {
    auto archive = Open();
    ASSERT_TRUE(archive);
    auto texture = archive->LoadTexture("assets/resources/tiger.png");
    archive->Unload(false);
    EXPECT_EQ(texture->width, 8);
    EXPECT_FALSE(archive->LoadTexture("assets/resources/tiger.png"));
}

TEST(ArchiveBytes, NotAnArchiveIsAnError) {
    auto opened = engine::Archive::OpenBytes({'n', 'o', 't', ' ', 'z', 'i', 'p'});
    EXPECT_FALSE(opened.ok());
    EXPECT_NE(opened.error().find("not a readable archive"), std::string::npos) << opened.error();
}

TEST(ArchiveManifestText, ParsesTheManifestFormat) {
    struct Case {
        std::string text;
        bool ok;
        std::string hashOfPackage;
    } cases[] = {
        {"qorvote-manifest 1\nfacepaintbundle 0f1e2d3c4b5a69788796a5b4c3d2e1f0\n", true,
         "0f1e2d3c4b5a69788796a5b4c3d2e1f0"},
        {"qorvote-manifest 1\r\nfacepaintbundle 0F1E2D3C4B5A69788796A5B4C3D2E1F0\r\n", true,
         "0f1e2d3c4b5a69788796a5b4c3d2e1f0"},
        {"qorvote-manifest 1\nother 00000000000000000000000000000001\n", true, "00000000000000000000000000000000"},
        {"qorvote-manifest 2\nfacepaintbundle 0f1e2d3c4b5a69788796a5b4c3d2e1f0\n", false, ""},
        {"qorvote-manifest 1\nfacepaintbundle 0f1e2d\n", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        auto m = engine::ArchiveManifest::Parse(c.text);
        ASSERT_EQ(m.ok(), c.ok) << c.text;
        if (m.ok()) {
            EXPECT_EQ(m->GetAssetBundleHash("facepaintbundle").ToString(), c.hashOfPackage) << c.text;
        }
    }
}

}  // namespace
