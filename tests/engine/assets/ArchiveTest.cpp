/*
 * Tests a zip-backed asset archive through two kinds of input: packages the fixture packs to disk,
 * and zips assembled in memory with libzip and opened from bytes. The fixture tests start from
 * Open(), then follow an asset from its listed name through loading or adoption to what Unload
 * leaves of it. The byte tests check what is turned away when an archive is opened and what is
 * turned away only when an entry is read. The last test covers the text manifest parser, which
 * needs no archive.
 */
#include <gtest/gtest.h>

#include <zip.h>

#include "engine/assets/Archive.h"
#include "engine/assets/ArchiveManifest.h"
#include "engine/formats/Image.h"
#include "tests/engine/assets/AssetsFixture.h"

namespace {

using qvtest::AssetsTest;
using qvtest::PngOf;

class ArchiveTest : public AssetsTest {
protected:
    // Stages four entries with mixed-case paths, packs them and opens the resulting file. Callers
    // must still check the pointer, because a failed open is recorded here but does not stop the
    // test.
    engine::ArchivePtr Open() {
        PackTeam("Tigres", {{"Assets/Images/UI/Mask_Button.png", PngOf(4, 2, 255, 0, 0)},
                            {"assets/images/mask_icons/tiger_icon.png", PngOf(2, 2, 0, 255, 0)},
                            {"assets/resources/file/hashtags.txt", "#tigres #face"},
                            {"assets/resources/tiger.png", PngOf(8, 8, 0, 0, 255)}});
        auto archive = engine::Archive::OpenFile(root / "content/teams/Tigres/Android/facepaintbundle");
        // EXPECT and not ASSERT: the ASSERT macros return without a value, which a function
        // returning a pointer cannot do. A failure therefore goes on as a null pointer to the
        // caller's ASSERT_TRUE.
        EXPECT_TRUE(archive.ok()) << archive.error();
        return archive.value_or(nullptr);
    }
};

TEST_F(ArchiveTest, ListsLowerCaseNamesInArchiveOrderAndFindsThemIgnoringCase) {
    auto archive = Open();
    ASSERT_TRUE(archive);
    // The order follows the lower-case names, so mask_icons comes before ui. Sorted by the staged
    // spelling, the path with the capital A would have come first.
    EXPECT_EQ(archive->AssetNames(),
              (std::vector<std::string>{"assets/images/mask_icons/tiger_icon.png", "assets/images/ui/mask_button.png",
                                        "assets/resources/file/hashtags.txt", "assets/resources/tiger.png"}));
    // This spelling matches neither the packed path nor the listed one, so only a lookup that
    // ignores case can find it.
    auto sprite = archive->LoadSprite("assets/Images/ui/mask_button.png");
    ASSERT_TRUE(sprite);
    // The object's name is the lower-case file name without folders or extension.
    EXPECT_EQ(sprite->name, "mask_button");
    ASSERT_TRUE(sprite->texture);
    EXPECT_EQ(sprite->texture->width, 4);
    // The packed red byte 255 reads back as the float 1.0.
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
    // This path was never packed; a missing entry gives an empty pointer, just like an entry of
    // the wrong kind.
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
    // Two textures, one sprite and one text make four, although only three loads were asked for.
    EXPECT_EQ(archive->LoadedObjectCount(), 4);  // the sprite brings its texture
    archive->Unload(true);
    EXPECT_FALSE(archive->IsLoaded());
    EXPECT_TRUE(archive->AssetNames().empty());
    EXPECT_FALSE(archive->LoadTexture("assets/resources/tiger.png"));
    // The test's own pointers keep the objects alive, so Unload(true) has to empty them in place:
    // the sprite loses its texture, the texture its size and pixels, the text its characters. Code
    // that holds such a pointer must expect an empty object after the unload.
    EXPECT_FALSE(sprite->texture);
    EXPECT_EQ(texture->width, 0);
    EXPECT_TRUE(texture->rgba.empty());
    EXPECT_TRUE(text->text.empty());
}

// Pictures decoded on a worker from the entry's bytes are what the loads then give, with no second
// decode, and they are released with the archive like any loaded object.
TEST_F(ArchiveTest, AnAdoptedPictureIsWhatLoadingGivesAndGoesWithTheArchive) {
    auto archive = Open();
    ASSERT_TRUE(archive);
    // Does the worker's part on the test's own thread: fetches the entry's still encoded bytes
    // from the archive, then decodes them without creating a loaded object.
    auto decode = [&](const char* path) {
        auto bytes = archive->ReadBytes(path);
        EXPECT_TRUE(bytes.ok());
        auto picture = engine::image::Decode(std::span<const uint8_t>(bytes.value()));
        EXPECT_TRUE(picture.ok());
        // Moves the pixels out of the result, which is about to go out of scope, instead of
        // copying them.
        return std::move(picture.value());
    };
    // The button's entry is red; an adopted picture that is not proves no decode of its own.
    auto green = decode("assets/images/mask_icons/tiger_icon.png");
    // The flag chooses the kind: true makes a sprite with its texture, which LoadSprite then
    // returns, and false a bare texture for LoadTexture. The picture is passed as a named value
    // because it is offered twice more below.
    auto button = archive->AdoptPicture("assets/images/ui/mask_button.png", true, green);
    auto mask = archive->AdoptPicture("assets/resources/tiger.png", false, decode("assets/resources/tiger.png"));
    ASSERT_TRUE(button && mask);
    auto sprite = archive->LoadSprite("assets/images/ui/mask_button.png");
    // Compares pointers, so an equal but separately built sprite would fail.
    EXPECT_EQ(sprite, button);
    ASSERT_TRUE(sprite && sprite->texture);
    EXPECT_EQ(sprite->name, "mask_button");
    // The adopted picture is 2 by 2 and green, while the button's own entry is 4 by 2 and red, so
    // width 2 shows which pixels are in use.
    EXPECT_EQ(sprite->texture->width, 2);
    EXPECT_EQ(sprite->texture->GetPixel(0, 0).g, 1.0f);
    EXPECT_EQ(archive->LoadTexture("assets/resources/tiger.png"), mask);
    // Taken in again: the object already loaded stays.
    EXPECT_EQ(archive->AdoptPicture("assets/images/ui/mask_button.png", true, green), button);
    // Adoption works only for a name the archive holds; share_button.png was not packed, so
    // nothing is taken in.
    EXPECT_FALSE(archive->AdoptPicture("assets/images/ui/share_button.png", true, green));
    archive->Unload(true);
    EXPECT_FALSE(sprite->texture);
    // AdoptPicture returns a more general pointer type for both kinds. The static cast is valid
    // because this picture was adopted with the flag false, which makes a texture.
    EXPECT_TRUE(std::static_pointer_cast<engine::Texture>(mask)->rgba.empty());
}

TEST_F(ArchiveTest, UnloadWithoutObjectsKeepsThem) {
    auto archive = Open();
    ASSERT_TRUE(archive);
    auto texture = archive->LoadTexture("assets/resources/tiger.png");
    archive->Unload(false);
    // The texture keeps its 8 pixel width because the unload left loaded objects alone.
    EXPECT_EQ(texture->width, 8);
    // The archive itself is closed either way: even a name whose texture is still alive can no
    // longer be loaded through it.
    EXPECT_FALSE(archive->LoadTexture("assets/resources/tiger.png"));
}

TEST(ArchiveBytes, NotAnArchiveIsAnError) {
    auto opened = engine::Archive::OpenBytes({'n', 'o', 't', ' ', 'z', 'i', 'p'});
    EXPECT_FALSE(opened.ok());
    // Matches only a part of the message, so the wording around it may change.
    EXPECT_NE(opened.error().find("not a readable archive"), std::string::npos) << opened.error();
}

// An archive with one stored text entry whose stated size (local and central headers) is patched.
std::vector<uint8_t> ArchiveClaiming(uint32_t claimedSize) {
    // libzip does not copy this buffer and reads it only in zip_close, so the text must live at
    // least until then.
    static const std::string text = "#tigres #face";
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &ze);
    // zip_close gives up the archive's reference to the buffer source. This extra one keeps the
    // source alive so the finished bytes can be read back, and the zip_source_free below releases
    // it.
    zip_source_keep(out);
    zip_t* z = zip_open_from_source(out, ZIP_TRUNCATE, &ze);
    zip_source_t* entry = zip_source_buffer(z, text.data(), text.size(), 0);
    zip_int64_t index = zip_file_add(z, "hashtags.txt", entry, ZIP_FL_OVERWRITE);
    // Stored without compression, so the entry's data is the 13 characters themselves.
    zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_STORE, 0);
    // The zip is written into the buffer only here; reading the source earlier would not give the
    // finished archive.
    zip_close(z);
    zip_source_open(out);
    // Seeking to the end and asking for the position gives the size for the vector; the second
    // seek goes back to the start for the read.
    zip_source_seek(out, 0, SEEK_END);
    std::vector<uint8_t> bytes(size_t(zip_source_tell(out)));
    zip_source_seek(out, 0, SEEK_SET);
    zip_source_read(out, bytes.data(), bytes.size());
    zip_source_close(out);
    zip_source_free(out);
    // Writes a number lowest byte first, as zip headers store it: 40 becomes 28 00 00 00 in hex.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(v >> (8 * i));
    };
    // Looks for the header signatures at every offset instead of parsing the zip. The bound keeps
    // the four-byte read inside the buffer. Both headers get the same claim, so they agree with
    // each other and differ only from the data.
    for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
        // Only the top byte needs the cast: shifted left by 24 as a plain int, a byte of 0x80 or
        // more would reach the sign bit.
        uint32_t sig = bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 | uint32_t(bytes[i + 3]) << 24;
        if (sig == 0x04034b50) put32(i + 22, claimedSize);  // local header: uncompressed size
        if (sig == 0x02014b50) put32(i + 24, claimedSize);  // central directory: uncompressed size
    }
    return bytes;
}

// Entries whose names are no plain relative path, and link entries, are left out: the catalogue
// that lists the package never shows them.
TEST(ArchiveBytes, EntriesThatAreNoAssetAreNotListed) {
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &ze);
    zip_source_keep(out);
    zip_t* z = zip_open_from_source(out, ZIP_TRUNCATE, &ze);
    // One plain name, then one example of each refused form: parent steps, a dot step, a leading
    // slash, an empty step and backslashes. The last name is itself well formed and is refused
    // only for being a link.
    const char* names[] = {"assets/images/mask_icons/tiger_icon.png",
                           "assets/images/mask_icons/../../../../EVIL_icon.png",
                           "assets/images/mask_icons/./dot_icon.png",
                           "/assets/images/mask_icons/rooted_icon.png",
                           "assets/images/mask_icons//empty_icon.png",
                           "assets\\images\\mask_icons\\slash_icon.png",
                           "assets/images/mask_icons/link_icon.png"};
    static const std::string bytes = "x";
    for (const char* name : names) {
        zip_int64_t index = zip_file_add(z, name, zip_source_buffer(z, bytes.data(), bytes.size(), 0), 0);
        ASSERT_GE(index, 0) << name;
        // Marks the entry as a symbolic link: for entries made on Unix, the file mode sits in the
        // upper 16 bits of the external attributes.
        if (std::string_view(name).find("link_") != std::string_view::npos)
            zip_file_set_external_attributes(z, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, 0120777u << 16);
    }
    ASSERT_EQ(zip_close(z), 0);
    zip_source_open(out);
    zip_source_seek(out, 0, SEEK_END);
    std::vector<uint8_t> zipped(size_t(zip_source_tell(out)));
    zip_source_seek(out, 0, SEEK_SET);
    zip_source_read(out, zipped.data(), zipped.size());
    zip_source_close(out);
    zip_source_free(out);

    auto opened = engine::Archive::OpenBytes(zipped);
    ASSERT_TRUE(opened.ok()) << opened.error();
    EXPECT_EQ(opened.value()->AssetNames(), std::vector<std::string>{"assets/images/mask_icons/tiger_icon.png"});
    // Seven entries less the one listed leaves six, so refused entries are counted and not
    // silently dropped.
    EXPECT_EQ(opened.value()->RefusedEntryCount(), 6);
    EXPECT_FALSE(opened.value()->LoadText("assets/images/mask_icons/link_icon.png"));
    // Asking with the exact stored name does not reach a refused entry either.
    EXPECT_FALSE(opened.value()->Contains("assets/images/mask_icons/../../../../EVIL_icon.png"));
}

// A bad entry is inflated once: asked again (the skin asks for its pictures many times), it
// fails at once for as long as the archive is open.
TEST(ArchiveBytes, AFailedEntryIsRememberedAsFailed) {
    // The entry claims 40 bytes and holds 13. Opening still succeeds, because the mismatch shows
    // only when the entry is read.
    auto opened = engine::Archive::OpenBytes(ArchiveClaiming(40));  // more bytes than stored
    ASSERT_TRUE(opened.ok()) << opened.error();
    auto& archive = *opened.value();
    auto first = archive.ReadBytes("hashtags.txt");
    ASSERT_FALSE(first.ok());
    // The first failure must report the real read error; the word "before" belongs to the
    // remembered one.
    EXPECT_EQ(first.error().find("before"), std::string::npos) << first.error();
    EXPECT_FALSE(archive.LoadText("hashtags.txt"));
    EXPECT_FALSE(archive.LoadSprite("hashtags.txt"));
    auto again = archive.ReadBytes("hashtags.txt");
    // The full message shows that this answer came from the record of the first failure.
    EXPECT_EQ(again.error(), "entry hashtags.txt did not read before");
}

// Each case patches the same 13-byte entry with another claimed size; only the claim of 13 matches
// the data. The limit case is computed from ArchiveLimits, so it follows a change of the limit.
TEST(ArchiveBytes, AnEntryWithALyingSizeReadsAsMissing) {
    struct Case {
        const char* what;
        uint32_t claimed;
        bool readable;
    } cases[] = {
        {"the true size", 13, true},
        {"4 GiB claimed", 0xFFFFFF00u, false},
        {"just over the entry limit", uint32_t(engine::ArchiveLimits{}.maxEntryBytes + 1), false},
        {"fewer bytes than stored", 5, false},
        {"more bytes than stored", 40, false},
    };
    for (const auto& c : cases) {
        auto opened = engine::Archive::OpenBytes(ArchiveClaiming(c.claimed));
        // A bad claim may be refused for the whole archive at opening or for the entry at loading.
        // Either is accepted, but the true size must pass both.
        if (!opened.ok()) {
            EXPECT_FALSE(c.readable) << c.what << ": " << opened.error();
            continue;
        }
        auto text = opened.value()->LoadText("hashtags.txt");
        EXPECT_EQ(bool(text), c.readable) << c.what;
        // A null text where one was expected has already failed above; this check only prevents
        // dereferencing it.
        if (text) {
            EXPECT_EQ(text->text, "#tigres #face");
        }
    }
}

// The cases fix these rules: the header must carry version 1, CRLF line ends are accepted, hash
// digits may be upper case but print in lower case, and a shortened hash fails the parse. A name
// the manifest does not list is no parse error.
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
        // ASSERT stops the table at the first wrong verdict, and the lookup below runs only on a
        // parsed manifest, since a failed one has no value.
        ASSERT_EQ(m.ok(), c.ok) << c.text;
        if (m.ok()) {
            EXPECT_EQ(m->GetAssetBundleHash("facepaintbundle").ToString(), c.hashOfPackage) << c.text;
        }
    }
}

}  // namespace
