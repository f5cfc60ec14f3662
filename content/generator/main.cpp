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
#include <utility>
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
// The image-set files by screen shape. Each is drawn at the size of the whole screen on the
// scaled canvas (1080 x 1920 reference, widened or heightened to the shape), so it is shown
// without being scaled up or squeezed: 9:16 phones 1080 x 1920, the tall phone 1080 x 2339,
// 2:3 1280 x 1920, 3:4 tablets 1440 x 1920.
constexpr Shape kShapes[] = {{"iphonex", 1080, 2339},    {"iphone6p7p", 1080, 1920}, {"iphone67", 1080, 1920},
                             {"iphone5", 1080, 1917},    {"iphone4", 1280, 1920},    {"ipad", 1440, 1920},
                             {"ipadretina", 1440, 1920}, {"android", 1080, 1920}};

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

// Draws a picture once per size and copies it to the other files of that size.
class SizedPictures {
public:
    template <typename Draw>
    void Make(int width, int height, const fs::path& out, Draw draw) {
        auto [it, fresh] = drawn_.try_emplace({width, height}, out);
        if (fresh) {
            Check(draw(width, height, out), out.string());
            return;
        }
        std::error_code ec;
        fs::create_directories(out.parent_path(), ec);
        fs::copy_file(it->second, out, fs::copy_options::overwrite_existing, ec);
        Check(!ec, out.string());
    }

private:
    std::map<std::pair<int, int>, fs::path> drawn_;
};

void ImageSets(const SampleClub& club, const fs::path& images) {
    for (const auto& [lang, t] : kPages) {
        auto set = [&](const std::string& kind, const std::string& folder, const std::string& title,
                       const std::string& body) {
            SizedPictures pictures;
            for (const Shape& s : kShapes)
                pictures.Make(s.width, s.height, images / folder / (std::string(s.file) + ".png"),
                              [&](int w, int h, const fs::path& p) { return SetPage(club, kind, title, body, w, h, p); });
        };
        set("splash", "splash_" + lang, t.splashTitle, t.splashBody);
        set("instructions", "instructions_" + lang, t.howTitle, t.howBody);
        set("background", "background_" + lang, "", "");
        if (lang == "en") {
            set("splash", "splash", t.splashTitle, t.splashBody);
            set("instructions", "instructions", t.howTitle, t.howBody);
            set("background", "background", "", "");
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
    // The splash is fitted to the whole screen: each file at the canvas size of the shapes it is
    // chosen for (tall phones, 9:16, up to 3:5, wider).
    fs::path splash = assets / "images/splash";
    struct SplashFile {
        const char* name;
        int width, height;
        bool jpeg;
    };
    constexpr SplashFile kSplashes[] = {{"splash_iphonex.jpg", 1080, 2339, true},
                                        {"splash_iOS_standard.jpg", 1080, 1920, true},
                                        {"splash_tab.jpg", 1152, 1920, true},
                                        {"splash_android_standard.jpg", 1440, 1920, true},
                                        {"mobile_splash.png", 1080, 1920, false},
                                        {"tablet_splash.png", 1440, 1920, false}};
    for (const SplashFile& f : kSplashes)
        Check(SplashPicture(club, f.width, f.height, club.hashtags, splash / f.name, f.jpeg), f.name);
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
    // The prizes at the size of their boxes on the prizes screen (the popup's box has the same shape).
    Check(PrizePicture(*home, false, 908, 674, motm / "prizes/regular_prize.png"), "prize");
    Check(PrizePicture(*home, true, 908, 674, motm / "prizes/grand_prize.png"), "prize");

    fs::path frost = out / "ivh/shared/ivh_stg/images/frost_predictor";
    Check(LoadingPicture(256, 256, frost / "team_loading.png"), "team loading");
    Check(LoadingPicture(256, 256, frost / "player_loading.png"), "player loading");
    Check(MultipleWinners(*home, frost / "multiple_winners.png"), "multiple winners");

    fs::path bmb = out / "zq/shared/bmb";
    // The season's background covers the screen; its instructions fill the box below the bar.
    Check(SetPage(*home, "background", "", "", 1080, 1920, bmb / "unity_sponsor_PoTS.png"), "season bg");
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
        Check(SetPage(*home, "instructions", t.howTitle, t.howBody, 1080, 1690, p), p.string());
    }

    // Not served: a camera for `qorvote run --camera` (a moving face).
    const fs::path video = out.parent_path() / "camera" / "face-moving.avi";
    Check(CameraVideo(src / "demos/facepaint/astronaut-selfie.jpg", video), video.string());

    // Hand back the font caches, so leak checkers see a clean exit.
    cairo_debug_reset_static_data();
    FcFini();
    return failed ? 1 : 0;
}
