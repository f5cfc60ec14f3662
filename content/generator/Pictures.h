#pragma once
// The sample pictures, each drawn from a club's colours and a few texts.
#include <filesystem>
#include <string>

#include "Canvas.h"
#include "devserver/server/SampleData.h"

namespace content {

using devserver::SampleClub;
using devserver::SamplePlayer;
namespace fs = std::filesystem;

struct Colours {
    Rgb primary, secondary, accent;
    explicit Colours(const SampleClub& c)
        : primary(Rgb::Html(c.primary)), secondary(Rgb::Html(c.secondary)), accent(Rgb::Html(c.accent)) {}
};

bool ClubLogo(const SampleClub& club, bool dark, const fs::path& out);
bool DivisionLogo(const SampleClub& club, const fs::path& out);
bool Portrait(const SamplePlayer& player, const SampleClub& club, const fs::path& out);
bool MaskIcon(const SampleClub& club, const std::string& mask, const fs::path& out);
bool MaskTexture(const SampleClub& club, const std::string& mask, const fs::path& out);
// Every picture under assets/images/ui/ of a team package.
bool SkinPictures(const SampleClub& club, const fs::path& uiFolder);
bool SplashPicture(const SampleClub& club, int width, int height, const std::string& line,
                   const fs::path& out, bool jpeg);
// One page of an image set: kind "splash", "instructions" or "background".
bool SetPage(const SampleClub& club, const std::string& kind, const std::string& title,
             const std::string& body, int width, int height, const fs::path& out);
bool Banner(const SampleClub& club, const std::string& text, int width, int height, const fs::path& out);
// The headline's sponsor strip: club colours without text (the logos lie on it).
bool SponsorStrip(const SampleClub& club, int width, int height, const fs::path& out);
bool MultipleWinners(const SampleClub& club, const fs::path& out);
bool LoadingPicture(int width, int height, const fs::path& out);
bool PrizePicture(const SampleClub& club, bool grand, int width, int height, const fs::path& out);

}  // namespace content
