// Builds the sample content tree: copies the texts and documents, draws every picture with cairo
// and packs each team's content package. Run by the build; the result is the tree the development
// server serves.
//
//   qorvote-content-generator <content source folder> <output folder> <staging folder>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <vector>

#include "CameraVideo.h"
#include "Pictures.h"
#include "devserver/packer/ContentPacker.h"
#include "devserver/server/SampleData.h"
#include "engine/formats/Ascii.h"

namespace {

using namespace content;
namespace fs = std::filesystem;

struct Shape {
    const char* file;
    int width, height;
};
// The image-set files by screen shape, drawn at phone-point size in each shape's proportions.
constexpr Shape kShapes[] = {{"iphonex", 375, 812}, {"iphone6p7p", 414, 736}, {"iphone67", 375, 667},
                             {"iphone5", 320, 568}, {"iphone4", 320, 480},    {"ipad", 384, 512},
                             {"ipadretina", 768, 1024}, {"android", 360, 640}};

struct PageTexts {
    std::string splashTitle, splashBody, howTitle, howBody;
};
const std::map<std::string, PageTexts> kPages = {
    {"en", {"Man of the Match", "Vote for your man of the match after every game", "How to vote",
            "Spin the wheel to see every player. Tap your player of the match. Confirm your vote and "
            "follow the results."}},
    {"es", {"Jugador del partido", "Vota al jugador del partido después de cada encuentro",
            "Cómo votar",
            "Gira la rueda para ver a todos los jugadores. Toca a tu jugador del partido. Confirma tu "
            "voto y sigue los resultados."}},
    {"ca", {"Jugador del partit", "Vota el jugador del partit després de cada partit", "Com votar",
            "Gira la roda per veure tots els jugadors. Toca el teu jugador del partit. Confirma el teu "
            "vot i segueix els resultats."}},
    {"eu", {"Partidako jokalaria", "Bozkatu partidako jokalaria partida bakoitzaren ondoren",
            "Nola bozkatu",
            "Biratu gurpila jokalari guztiak ikusteko. Sakatu zure partidako jokalaria. Berretsi zure "
            "botoa eta jarraitu emaitzak."}},
};

bool failed = false;
void Check(bool ok, const std::string& what) {
    if (!ok) {
        std::cerr << "content generator: cannot make " << what << "\n";
        failed = true;
    }
}

void CopyTree(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_directories(to, ec);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    Check(!ec, to.string() + " (" + ec.message() + ")");
}

void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    Check(bool(out << text), path.string());
}

void ImageSets(const SampleClub& club, const fs::path& images) {
    for (const auto& [lang, t] : kPages) {
        for (const Shape& s : kShapes) {
            std::string file = std::string(s.file) + ".png";
            auto page = [&](const std::string& kind, const std::string& set, const std::string& title,
                            const std::string& body) {
                fs::path p = images / set / file;
                Check(SetPage(club, kind, title, body, s.width, s.height, p), p.string());
            };
            page("splash", "splash_" + lang, t.splashTitle, t.splashBody);
            page("instructions", "instructions_" + lang, t.howTitle, t.howBody);
            page("background", "background_" + lang, "", "");
            if (lang == "en") {
                page("splash", "splash", t.splashTitle, t.splashBody);
                page("instructions", "instructions", t.howTitle, t.howBody);
                page("background", "background", "", "");
            }
        }
    }
}

// The asset tree of one team package, as the camera scene reads it.
void StageTeam(const SampleClub& club, const fs::path& stage) {
    fs::path assets = stage / "assets";
    for (const std::string& mask : club.masks) {
        fs::path icon = assets / "images/mask_icons" / (mask + "_icon.png");
        Check(MaskIcon(club, mask, icon), icon.string());
        fs::path tex = assets / "resources" / (mask + ".png");
        Check(MaskTexture(club, mask, tex), tex.string());
    }
    fs::create_directories(assets / "images/ui");
    Check(SkinPictures(club, assets / "images/ui"), club.name + " skin");
    fs::path splash = assets / "images/splash";
    Check(SplashPicture(club, 375, 812, club.hashtags, splash / "splash_iphonex.jpg", true), "splash");
    Check(SplashPicture(club, 360, 640, club.hashtags, splash / "splash_iOS_standard.jpg", true), "splash");
    Check(SplashPicture(club, 360, 600, club.hashtags, splash / "splash_tab.jpg", true), "splash");
    Check(SplashPicture(club, 480, 640, club.hashtags, splash / "splash_android_standard.jpg", true), "splash");
    Check(SplashPicture(club, 360, 640, club.hashtags, splash / "mobile_splash.png", false), "splash");
    Check(SplashPicture(club, 480, 640, club.hashtags, splash / "tablet_splash.png", false), "splash");
    WriteText(assets / "resources/file/hashtags.txt", club.hashtags);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: qorvote-content-generator <content source> <output> <staging>\n";
        return 2;
    }
    fs::path src = argv[1], out = argv[2], stageRoot = argv[3];
    std::error_code ec;
    fs::remove_all(out, ec);
    fs::remove_all(stageRoot, ec);
    fs::create_directories(out);

    CopyTree(src / "static", out);
    CopyTree(src / "data", out / "data");

    auto loaded = devserver::SampleData::Load(src / "data");
    if (!loaded.ok()) {
        std::cerr << "content generator: " << loaded.error() << "\n";
        return 1;
    }
    const devserver::SampleData& data = loaded.value();
    const SampleClub* home = data.Club(data.clubs.club);
    if (!home) {
        std::cerr << "content generator: the app's club " << data.clubs.club << " is not listed\n";
        return 1;
    }

    // Team logos for the feeds, division lists and logos, and every team's package.
    std::map<std::string, std::vector<std::string>> divisionLines;
    for (const SampleClub& club : data.clubs.clubs) {
        fs::path logos = out / "qor/shared/logos";
        Check(ClubLogo(club, true, logos / ("esp_" + engine::AsciiLower(club.code) + "_dark.png")), club.code);
        Check(ClubLogo(club, false, logos / ("esp_" + engine::AsciiLower(club.code) + "_white.png")), club.code);

        auto& lines = divisionLines[club.division];
        char number[8];
        std::snprintf(number, sizeof number, "%02zu", lines.size() + 1);
        std::string line = std::string(number) + "_" + club.name + "_logo.png";
        lines.push_back(line);
        Check(DivisionLogo(club, out / "gld/Unity/Primora" / club.division / line), line);

        fs::path stage = stageRoot / club.name;
        StageTeam(club, stage);
        fs::path byName = out / "gld/Unity/Primora/UnityAssetBundles" / club.name / "Android";
        auto packed = devserver::PackFolder(stage, byName);
        Check(packed.ok(), club.name + " package: " + packed.error());
        // The club-code folder holds the same package, for hosts that open facepaint by club code.
        fs::path byCode = out / "qor/shared/Unity" / club.code / "UnityAssetBundles/Android";
        fs::create_directories(byCode);
        for (const char* f : {"Android", "facepaintbundle"})
            fs::copy_file(byName / f, byCode / f, fs::copy_options::overwrite_existing, ec);
        Check(!ec, club.code + " package copy");
    }
    for (const auto& [division, lines] : divisionLines) {
        std::string text;
        for (const auto& l : lines) text += (text.empty() ? "" : "\n") + l;  // no empty last line
        WriteText(out / "gld/Unity/Primora" / division / "teams.txt", text);
    }

    // Match-vote pictures of the app's club.
    fs::path motm = out / "qor/shared/Unity/Motm";
    for (const SamplePlayer& p : data.clubs.players)
        Check(Portrait(p, *home, motm / "players" / (p.id + ".png")), p.id);
    ImageSets(*home, motm / "images");
    Check(Banner(*home, "NORVIA", 400, 120, motm / "sponsor.png"), "sponsor");
    Check(Banner(*home, "NORVIA", 300, 90, motm / "sponsor_instructions.png"), "sponsor");
    Check(SponsorStrip(*home, 1080, 140, motm / "sponsorbar.png"), "sponsorbar");
    Check(Banner(*home, home->code, 240, 120, motm / "sponsorbar_logo.png"), "sponsorbar logo");
    Check(MultipleWinners(*home, motm / "multiple_winners.png"), "multiple winners");
    Check(PrizePicture(*home, "Prize", "A signed club scarf", false, motm / "prizes/regular_prize.png"), "prize");
    Check(PrizePicture(*home, "Grand prize", "Two tickets for the next home game", true,
                       motm / "prizes/grand_prize.png"), "prize");

    fs::path frost = out / "ivh/shared/ivh_stg/images/frost_predictor";
    Check(LoadingPicture("loading", 256, 256, frost / "team_loading.png"), "team loading");
    Check(LoadingPicture("loading", 256, 256, frost / "player_loading.png"), "player loading");
    Check(MultipleWinners(*home, frost / "multiple_winners.png"), "multiple winners");

    fs::path bmb = out / "zq/shared/bmb";
    Check(SetPage(*home, "background", "", "", 360, 640, bmb / "unity_sponsor_PoTS.png"), "season bg");
    // The season instructions, one picture per language (Spanish under the plain name).
    const std::map<std::string, PageTexts> seasonPages = {
        {"en", {"", "", "Player of the Season",
                "Spin the wheel to see the candidates. Tap your player of the season. Confirm your vote: "
                "one vote per fan."}},
        {"es", {"", "", "Jugador de la temporada",
                "Gira la rueda para ver a los candidatos. Toca a tu jugador de la temporada. Confirma tu "
                "voto: un voto por aficionado."}},
        {"ca", {"", "", "Jugador de la temporada",
                "Gira la roda per veure els candidats. Toca el teu jugador de la temporada. Confirma el teu "
                "vot: un vot per aficionat."}},
        {"eu", {"", "", "Denboraldiko jokalaria",
                "Biratu gurpila hautagaiak ikusteko. Sakatu zure denboraldiko jokalaria. Berretsi zure "
                "botoa: zale bakoitzeko boto bat."}},
    };
    for (const auto& [lang, t] : seasonPages) {
        const fs::path p = bmb / (lang == "es" ? std::string("unity_instructions_PoTS.png")
                                               : "unity_instructions_PoTS_" + lang + ".png");
        Check(SetPage(*home, "instructions", t.howTitle, t.howBody, 360, 640, p), p.string());
    }

    // Not served: a camera for `qorvote run --camera` (a moving face).
    const fs::path video = out.parent_path() / "camera" / "face-moving.avi";
    Check(CameraVideo(src / "demos/facepaint/face.png", video), video.string());

    // Hand back the font caches, so leak checkers see a clean exit.
    cairo_debug_reset_static_data();
    FcFini();
    return failed ? 1 : 0;
}
