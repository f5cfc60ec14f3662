// The generated sample content, as the server serves it: team packages with every picture the
// camera scene asks for, division lists whose lines name their logos, and the feed's team logos.
#include <gtest/gtest.h>
#include <simdjson.h>
#include <xxhash.h>
#include <zip.h>

#include <algorithm>
#include <sstream>
#include <utility>

#include "TestServer.h"
#include "devserver/packer/ContentPacker.h"
#include "devserver/server/SampleData.h"

namespace {

using devtest::TestServer;

// Opens the archive from memory. The last argument 0 of zip_source_buffer_create leaves the buffer
// with the caller, so bytes must outlive z. A successful open hands the source over to the
// archive, and zip_close releases it; only after a failed open does it have to be freed here.
std::vector<std::string> Names(const std::string& bytes) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
    zip_t* z = src ? zip_open_from_source(src, ZIP_RDONLY, &err) : nullptr;
    std::vector<std::string> names;
    if (z) {
        for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) names.push_back(zip_get_name(z, zip_uint64_t(i), 0));
        zip_close(z);
    } else if (src) {
        zip_source_free(src);
    }
    zip_error_fini(&err);
    return names;
}

// Reads one entry of an archive held in memory. Empty text means that the archive did not open or
// has no such entry; for a manifest this ends in a parsed list of the wrong size, so the caller
// needs no check of its own.
std::string EntryText(const std::string& bytes, const char* name) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
    zip_t* z = zip_open_from_source(src, ZIP_RDONLY, &err);
    std::string out;
    zip_stat_t st;
    if (z && zip_stat(z, name, 0, &st) == 0) {
        zip_file_t* f = zip_fopen(z, name, 0);
        out.resize(st.size);
        zip_fread(f, out.data(), st.size);
        zip_fclose(f);
    }
    if (z) zip_close(z);
    zip_error_fini(&err);
    return out;
}

// Fetches each team's package and manifest over TLS and checks them against each other: the
// required pictures, the lower-case names, a face texture for each mask icon, and the hash in the
// manifest.
TEST(SampleContent, TeamPackagesHoldEveryPictureAndTheirManifestsMatch) {
    TestServer t(true, "sample");
    auto c = t.Client();
    const std::vector<std::string> required = {
        "assets/images/ui/mask_button.png", "assets/images/ui/mask_button_tap.png",
        "assets/images/ui/headline_bar.png", "assets/images/ui/headline_bar_sponsor.png",
        "assets/images/ui/photo_frame.png", "assets/images/ui/photo_frame_capture.png",
        "assets/images/ui/photo_frame_sponsor_top_left.png", "assets/images/ui/photo_frame_sponsor_bottom_left.png",
        "assets/images/ui/photo_frame_sponsor_bottom_right.png", "assets/images/ui/photo_frame_sponsor_top_right.png",
        "assets/images/ui/camera_button.png", "assets/images/ui/bottom_cam_seg.png",
        "assets/images/ui/bottom_cam_seg_logo.png", "assets/images/ui/share_button.png",
        "assets/images/ui/save_button.png", "assets/images/ui/delete_button.png",
        "assets/images/ui/back_button.png", "assets/resources/file/hashtags.txt",
        "assets/images/splash/splash_iphonex.jpg", "assets/images/splash/splash_ios_standard.jpg",
        "assets/images/splash/splash_tab.jpg", "assets/images/splash/splash_android_standard.jpg"};
    // Both addresses end in a slash, so the platform's part can be appended as it is.
    for (const std::string folder : {"/qor/shared/Unity/RVL/UnityAssetBundles/",
                                     "/gld/Unity/Primora/UnityAssetBundles/Montalba/"}) {
        // The folder's own address has to answer too, not only the files below it.
        ASSERT_EQ(c->Head(folder.c_str())->status, 200) << folder;
        auto pkg = c->Get((folder + "Android/facepaintbundle").c_str());
        auto manifest = c->Get((folder + "Android/Android").c_str());
        ASSERT_TRUE(pkg && manifest);
        ASSERT_EQ(pkg->status, 200);
        auto names = Names(pkg->body);
        for (const auto& r : required)
            EXPECT_NE(std::find(names.begin(), names.end(), r), names.end()) << folder << r;
        int masks = 0;
        for (const auto& n : names) {
            // A name passes only if lowering it changes nothing. The package is searched by exact
            // spelling, so a capital letter would make a picture impossible to find.
            EXPECT_EQ(n, [&] { std::string l = n; for (char& ch : l) ch = char(std::tolower(ch)); return l; }());
            if (n.find("images/mask_icons/") == std::string::npos) continue;
            ++masks;
            // The icon's name before "_" names its face texture.
            std::string mask = n.substr(n.rfind('/') + 1);
            // For "assets/images/mask_icons/tiger_icon.png" the step above leaves "tiger_icon.png"
            // and this one "tiger", so the package must also hold "assets/resources/tiger.png".
            mask = mask.substr(0, mask.find('_'));
            EXPECT_NE(std::find(names.begin(), names.end(), "assets/resources/" + mask + ".png"), names.end()) << n;
        }
        // Without this lower bound a package that has no mask icons would pass, as the checks in
        // the loop would never run.
        EXPECT_GE(masks, 2) << folder;
        auto listed = devserver::ParseManifestText(EntryText(manifest->body, "AssetBundleManifest"));
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].first, "facepaintbundle");
        // Hashes the body as it was received, so this also shows that the server delivers the
        // package byte for byte as the manifest describes it.
        EXPECT_EQ(listed[0].second, devserver::ContentHashHex(pkg->body));
    }
}

// Each line of a teams.txt serves twice: as a whole it is the file name of a logo in the
// division's folder, and the part between its first two underscores names the team's package
// folder.
TEST(SampleContent, DivisionListsNameTheirLogosAndTeamFolders) {
    TestServer t(false, "divisions");
    auto c = t.Client();
    for (const std::string division : {"/gld/Unity/Primora/PrimoraCobalt", "/gld/Unity/Primora/Primora123"}) {
        auto list = c->Get((division + "/teams.txt").c_str());
        ASSERT_TRUE(list);
        ASSERT_EQ(list->status, 200);
        std::istringstream lines(list->body);
        std::string line;
        int teams = 0;
        while (std::getline(lines, line)) {
            // A blank line inside the list is an error. A newline at the very end is not, because
            // getline gives no extra empty line for it.
            ASSERT_FALSE(line.empty()) << division;
            // For "01_Montalba_logo.png" a is 2 and b is 11, so the team is the 8 characters from
            // position 3, "Montalba". With no underscore at all a is npos, a + 1 wraps to 0 and
            // the second search fails as well, so the one check on b covers lines with no
            // underscore or just one.
            size_t a = line.find('_'), b = line.find('_', a + 1);
            ASSERT_NE(b, std::string::npos) << line;
            std::string team = line.substr(a + 1, b - a - 1);
            EXPECT_EQ(c->Get((division + "/" + line).c_str())->get_header_value("Content-Type"), "image/png");
            // Team folders are not below their division: both divisions look them up in the same
            // UnityAssetBundles folder.
            EXPECT_EQ(c->Head(("/gld/Unity/Primora/UnityAssetBundles/" + team + "/").c_str())->status, 200);
            ++teams;
        }
        // Keeps an empty or very short list from passing unnoticed.
        EXPECT_GE(teams, 3) << division;
    }
}

TEST(SampleContent, EveryTeamOfTheFeedHasBothLogos) {
    TestServer t(false, "logos");
    auto c = t.Client();
    // Owns the parsed document, so it has to outlive the loop over the targets and must not parse
    // anything else meanwhile.
    simdjson::dom::parser p;
    auto feed = c->Get("/ivh/shared/ivh_stg/Unity/temp/IVHSTG_target_test.json");
    ASSERT_TRUE(feed);
    for (auto g : p.parse(feed->body)["targets"].get_array()) {
        for (const char* side : {"homeTeam", "awayTeam"}) {
            std::string code(std::string_view(g["metaData"][side]));
            // The feed's codes are lowered for the address: a code "RVL" asks for esp_rvl_dark.png
            // and esp_rvl_white.png.
            for (char& ch : code) ch = char(std::tolower(ch));
            for (const char* variant : {"_dark.png", "_white.png"})
                EXPECT_EQ(c->Head(("/qor/shared/logos/esp_" + code + variant).c_str())->status, 200) << code;
        }
    }
    // These addresses are not derived from the feed, so they are listed one by one.
    for (const char* path : {"/ivh/shared/ivh_stg/images/frost_predictor/team_loading.png",
                             "/ivh/shared/ivh_stg/images/frost_predictor/player_loading.png",
                             "/ivh/shared/ivh_stg/images/frost_predictor/multiple_winners.png",
                             "/qor/shared/Unity/Motm/multiple_winners.png", "/zq/shared/bmb/unity_sponsor_PoTS.png",
                             "/zq/shared/bmb/unity_instructions_PoTS.png", "/zq/shared/bmb/unity_instructions_PoTS_en.png",
                             "/zq/shared/bmb/unity_instructions_PoTS_ca.png", "/zq/shared/bmb/unity_instructions_PoTS_eu.png",
                             "/qor/shared/Unity/LanguageFacePaint.xml"})
        EXPECT_EQ(c->Head(path)->status, 200) << path;
}

}  // namespace

namespace {

// The feeds name playing positions in the asker's language (the sample data writes them in English).
TEST(SampleContent, TheFeedsSpeakTheAskersLanguage) {
    TestServer t(false, "positions");
    auto c = t.Client();
    // Spanish, Catalan and Basque get their own word. A language without a translation, here
    // pt-BR, and a request without the header both fall back to English.
    struct Case {
        const char* locale;  // nullptr: no header
        const char* goalkeeper;
    } cases[] = {{"en-GB", "Goalkeeper"}, {"es-ES", "Portero"}, {"ca-ES", "Porter"},
                 {"eu-ES", "Atezaina"},   {"pt-BR", "Goalkeeper"}, {nullptr, "Goalkeeper"}};
    // Both feeds have the same shape, targets with responses whose metaData holds playerPosition,
    // so one loop can read either.
    for (const char* path : {"/ivh/shared/ivh_stg/Unity/temp/IVHSTG_target_test.json", "/argame2/bramblers/questions?v=2"}) {
        for (const auto& c2 : cases) {
            SCOPED_TRACE(std::string(path) + " " + (c2.locale ? c2.locale : "no header"));
            httplib::Headers headers;
            if (c2.locale) headers.emplace("Accept-Language", c2.locale);
            auto feed = c->Get(path, headers);
            ASSERT_TRUE(feed);
            simdjson::dom::parser p;
            std::vector<std::string> positions;
            for (auto g : p.parse(feed->body)["targets"].get_array())
                for (auto r : g["responses"].get_array())
                    positions.emplace_back(std::string_view(r["metaData"]["playerPosition"]));
            // Asks only that the expected word occurs among the positions; the other positions are
            // not compared.
            EXPECT_NE(std::find(positions.begin(), positions.end(), c2.goalkeeper), positions.end());
        }
    }
}

// A schedule may bring players of its own besides the clubs' squad (a large squad for a
// measurement); they are found by id, and a squad player's id keeps the squad's record.
TEST(SampleContent, AScheduleNamesPlayersOfItsOwn) {
    testsupport::TempFolder folder("schedule-players");
    const auto games = folder.path() / "games.json";
    // "sq-1" is known only to this schedule, while "rvl-01" repeats the id of a squad player under
    // another name, to show which record wins.
    testsupport::WriteFile(games, R"({"games": [{"targetName": "Big", "responses": [{"player": "sq-1"}, {"player": "rvl-01"}]}],
        "players": [{"id": "sq-1", "name": "Player 1", "number": "2", "position": "Defender"},
                    {"id": "rvl-01", "name": "Not the squad's"}]})");
    // The data folder is the real one from the source tree and only the schedule is replaced, so
    // the squad is loaded as usual.
    auto data = devserver::SampleData::Load(testsupport::SourceDir() / "content" / "data", games);
    ASSERT_TRUE(data.ok()) << data.error();
    // "rvl-02" does not occur in the schedule and must still be found in the squad. "sq-2" and the
    // empty id belong to nobody and must give a null pointer, not some default player.
    struct Case {
        const char* id;
        const char* name;  // nullptr: unknown
    } cases[] = {{"sq-1", "Player 1"}, {"rvl-01", "Iker Zubeldia"}, {"rvl-02", "Pau Ferrer"}, {"sq-2", nullptr}, {"", nullptr}};
    const devserver::SampleData copy = data.value();  // a copy finds its own players
    // as_const makes both pointers const, since a braced list in a range-for needs elements of a
    // single type.
    for (const devserver::SampleData* d : {&std::as_const(data.value()), &copy})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.id);
            const auto* p = d->Player(c.id);
            if (!c.name) {
                EXPECT_EQ(p, nullptr);
                continue;
            }
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->name, c.name);
        }
}

}  // namespace
