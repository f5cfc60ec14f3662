/*
 * Lets the user pick a division and then a team, and leaves the team's content address in the
 * preferences for the next scene. selectID carries the choice through the steps: -1 is none, 0 is
 * Cobalt and 1 is 123, and it decides the address folder, the scroll content and the team screen.
 * Continue starts a routine that reads the list and places the logos one after another, from disk
 * or network, before the screens change over. OnEnable has to run first, since it sets the storage
 * folder and subscribes to the logo taps.
 */
#include "module/facepaint/DivisionSelector.h"

#include <algorithm>
#include <filesystem>

#include "engine/base/Files.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/device/Http.h"
#include "engine/device/TextureImages.h"
#include "engine/formats/FileName.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiTweens.h"
#include "module/common/ContentAddresses.h"
#include "module/common/PrefKeys.h"
#include "module/facepaint/TeamLogoButton.h"

namespace qorvote {

namespace fs = std::filesystem;

namespace {

std::string Backslashed(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

engine::CanvasGroup* GroupOf(const engine::Ref<engine::GameObject>& go) {
    return go ? go->GetComponent<engine::CanvasGroup>() : nullptr;
}

// Sets the sprite directly: the highlighted sprite marks the chosen division and the disabled
// sprite the other one. A division without a button or target graphic is left as it is.
void ShowDivisionLook(const engine::Ref<engine::GameObject>& division, bool chosen) {
    if (!division) return;
    auto* button = division->GetComponentInChildren<engine::Button>(true);
    if (!button || !button->targetGraphic) return;
    button->targetGraphic->sprite = chosen ? button->spriteState.highlightedSprite : button->spriteState.disabledSprite;
}

}  // namespace

// For "12_Red Hawks_logo.png" the underscores are at 2 and 12, so 9 characters from position 3
// give "Red Hawks". With a single underscore the rest of the line is the name, extension included.
std::string DivisionSelector::TeamNameOf(const std::string& line) {
    auto first = line.find('_');
    if (first == std::string::npos) return {};
    auto second = line.find('_', first + 1);
    return line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

std::optional<std::string> DivisionSelector::LogoPathOf(const std::string& teamName) const {
    auto name = engine::SafeFileName(teamName);
    if (!name) return std::nullopt;
    return pathToSaveImage + *name;
}

// The guard keeps a later enable from clearing the choice and the logo counts, and from adding the
// tap handler a second time.
void DivisionSelector::OnEnable() {
    if (!firstEnable_) return;
    firstEnable_ = false;
    selectID = -1;
    teamIconCountCobalt = teamIconCount123 = 0;
    // The closing slash matters: LogoPathOf appends the file name with no separator of its own.
    pathToSaveImage = engine::Device::Storage().DataFolder().string() + "/";
    TeamLogoButton::onButtonClick.Add(*this, [this](std::string team, engine::GameObject* g) { GetTeamButton(team, g); });
}

// Both looks are set on each click, so switching back and forth leaves just the latest choice
// marked. Nothing loads until continue is pressed.
void DivisionSelector::ClickPrimoraCobaltButton() {
    ShowDivisionLook(Primora123Division, false);
    ShowDivisionLook(PrimoraCobaltDivision, true);
    selectID = 0;
}

void DivisionSelector::ClickPrimora123Button() {
    ShowDivisionLook(PrimoraCobaltDivision, false);
    ShowDivisionLook(Primora123Division, true);
    selectID = 1;
}

void DivisionSelector::ClickDivisionContinue() {
    // The loading cover is up while a chosen division's list loads; the list's end fades it out.
    if (selectID == 0 || selectID == 1)
        if (auto* cover = GroupOf(LoadingPanel)) {
            cover->SetAlpha(1);
            cover->SetBlocksRaycasts(true);
        }
    LoadTeamImages(selectID);
}

// With no division chosen (-1) this returns before any request, so continue does nothing.
void DivisionSelector::LoadTeamImages(int teamSelectID) {
    if (teamSelectID != 0 && teamSelectID != 1) return;
    teamImageURL = ContentAddresses::DivisionFolder(teamSelectID);
    StartRoutine(LoadImageAssetsFromURL(teamImageURL));
}

// The address is taken by value because the routine outlives the call that starts it; a reference
// could dangle after the first wait.
engine::Routine DivisionSelector::LoadImageAssetsFromURL(std::string url) {
    engine::HttpResponse list = co_await engine::http::GetText(url + "/teams.txt");
    if (!list.ok()) {
        engine::Log(list.error());
        co_return;
    }
    std::vector<std::string> lines;
    // Splits on newlines and keeps the last piece even without one: "a\nb" gives "a" and "b",
    // while "a\n" gives "a" and an empty line. Moving pos past the end stops the loop.
    for (size_t pos = 0; pos <= list.text().size();) {
        size_t end = list.text().find('\n', pos);
        if (end == std::string::npos) end = list.text().size();
        lines.push_back(list.text().substr(pos, end - pos));
        pos = end + 1;
    }
    for (const std::string& line : lines) {
        std::string team = TeamNameOf(line);
        // A line that names no team (an empty last line, say) places nothing.
        if (team.empty()) continue;
        // Waiting for each logo before asking for the next keeps the buttons in list order, at the
        // cost of one request at a time.
        co_await LoadImageFromURL(url + "/" + line, team);
    }
    if (selectID == 0 || selectID == 1) {
        // The 0.5 is a delay before each fade starts, not its length. The team screen therefore
        // begins to appear half a second after this screen began to fade, just as that half-second
        // fade ends.
        co_await FadeOutScreen(GroupOf(gameObject()), 0.5f);
        co_await FadeInScreen(GroupOf(selectID == 0 ? PrimoraCobaltTeamSelector : Primora123TeamSelector), 0.5f);
    }
    co_await FadeOutScreen(GroupOf(LoadingPanel), 0.01f);
}

engine::Routine DivisionSelector::LoadImageFromURL(std::string url, std::string teamname) {
    auto path = LogoPathOf(teamname);
    if (!path) co_return;
    std::error_code ec;
    // The error_code form reports a file system failure as "not there" instead of throwing, so the
    // logo is then downloaded.
    if (fs::exists(*path, ec)) {
        auto bytes = loadImage(*path);
        engine::TexturePtr texture = engine::TextureFromBytes(bytes ? *bytes : std::vector<uint8_t>{}, teamname);
        if (selectID == 0 || selectID == 1) PlaceLogo(teamname, texture);
        co_return;
    }
    engine::HttpResponse logo = co_await engine::http::GetImage(url);
    // PlaceLogo takes any value other than 0 as the 123 division, so its callers check for 0 or 1
    // first.
    if (selectID != 0 && selectID != 1) co_return;
    PlaceLogo(teamname, logo.texture);
    // A stored copy is used for good, so only a real picture is kept: a failed download shows what
    // it brought for now and is asked for again next time.
    if (!logo.ok() || !logo.texture || logo.texture->isPlaceholder) co_return;
    auto bytes = logo.bytes();
    saveImage(*path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// Adds one logo button to the chosen division's content. The count raised here sets how far
// OnScrollChange lets that content move.
void DivisionSelector::PlaceLogo(const std::string& teamname, engine::TexturePtr texture) {
    auto& content = selectID == 0 ? PrimoraCobaltScrollContent : Primora123ScrollContent;
    (selectID == 0 ? teamIconCountCobalt : teamIconCount123) += 1;
    engine::GameObject* button = engine::Instantiate(TeamLogoPrefab, content.get());
    if (!button) {
        engine::LogError("there is a problem: " + TeamLogoPrefab + " is missing");
        return;
    }
    button->name = teamname;
    button->transform().localScale = {1, 1, 1};
    button->transform().SetLocalPosition({0, 0, 0});
    if (auto* logo = button->GetComponentInChildren<TeamLogoButton>(true))
        if (logo->TeamButton) logo->TeamButton->texture = std::move(texture);
}

// Remembers the tapped object and switches off the one tapped before; tapping the same one again
// changes neither. The address is written on each tap, so the last tap decides.
void DivisionSelector::GetTeamButton(const std::string& teamNameID, engine::GameObject* g) {
    if (!previousTappedTeamButton) {
        previousTappedTeamButton = g;
    } else if (previousTappedTeamButton.get() != g) {
        previousTappedTeamButton->SetActive(false);
        previousTappedTeamButton = g;
    }
    prefs::Set(prefs::FacepaintUrl, ContentAddresses::TeamContentUrl(teamNameID));
}

void DivisionSelector::ClickTeamContinueButton() {
    // Before the first tap no team address has been written here, so the scene stays.
    if (!previousTappedTeamButton) return;
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveSceneIndex() + 1);
}

float DivisionSelector::TeamLogoHeight() {
    if (!logoHeight_) {
        // Measured once on a throw-away copy of the template.
        float height = 0;
        if (engine::GameObject* probe = engine::Instantiate(TeamLogoPrefab, nullptr)) {
            probe->SetActive(false);
            height = probe->transform().sizeDelta.y;
            engine::Destroy(*probe);
        }
        // Stored even when the template could not be created: the height is then 0 and is not
        // measured again.
        logoHeight_ = height;
    }
    return *logoHeight_;
}

void DivisionSelector::OnScrollChange() {
    if (selectID != 0 && selectID != 1) return;
    auto& content = selectID == 1 ? Primora123ScrollContent : PrimoraCobaltScrollContent;
    if (!content) return;
    const float a = TeamLogoHeight();
    const int n = selectID == 1 ? teamIconCount123 : teamIconCountCobalt;
    // Whole-number division steps the limit: 4 logos give 5 / 3 = 1, so 200, and 7 logos give 8 /
    // 3 = 2, so 400.
    const float upper = float(((n + 1) / 3) * 200);
    auto& t = content->transform();
    const float y0 = t.localPosition().y;
    if (y0 >= upper) t.SetLocalPosition({t.localPosition().x, upper, 0});
    // Both checks use the position read before either move. When the upper limit lies below the
    // button height, this later check wins: with 1 logo, a height of 150 and y at 50, the content
    // goes to 0 and then to 150.
    if (y0 <= a) t.SetLocalPosition({t.localPosition().x, a, 0});
}

// Waits the given seconds, then starts a half-second fade and returns without waiting for it. The
// group is checked after the wait because it may have gone meanwhile, and input is cut off as the
// fade starts.
engine::Routine DivisionSelector::FadeOutScreen(engine::Ref<engine::CanvasGroup> cg, float time) {
    co_await engine::Seconds{time};
    if (!cg) co_return;
    engine::tween::Fade(*cg, 0.0f, 0.5f);
    cg->SetInteractable(false);
    cg->SetBlocksRaycasts(false);
}

engine::Routine DivisionSelector::FadeInScreen(engine::Ref<engine::CanvasGroup> cg, float time) {
    co_await engine::Seconds{time};
    if (!cg) co_return;
    engine::tween::Fade(*cg, 1.0f, 0.5f);
    cg->SetInteractable(true);
    cg->SetBlocksRaycasts(true);
}

// A failed write is only logged. The logo is already on screen by then, and with no file stored
// the next load downloads it again.
void DivisionSelector::saveImage(const std::string& path, const std::vector<uint8_t>& imageBytes) {
    auto written = engine::WriteFileAtomically(path, imageBytes);
    if (written.ok()) {
        engine::Log("Saved Data to: " + Backslashed(path));
    } else {
        engine::LogWarning("Failed To Save Data to: " + Backslashed(path));
        engine::LogWarning("Error: " + written.error());
    }
}

// Gives nullopt for a missing or unreadable file, which callers can tell apart from a file that is
// empty.
std::optional<std::vector<uint8_t>> DivisionSelector::loadImage(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        engine::Log("File does not exist");
        return std::nullopt;
    }
    auto bytes = engine::ReadFile(path);
    if (!bytes.ok()) {
        engine::LogWarning("Failed To Load Data from: " + Backslashed(path));
        engine::LogWarning("Error: " + bytes.error());
        return std::nullopt;
    }
    engine::Log("Loaded Data from: " + Backslashed(path));
    return bytes.value();
}

void DivisionSelector::ExitFeature() {
    engine::Resources::UnloadUnusedAssets();
    engine::GC::Collect();
    engine::Application::Quit();
}

}  // namespace qorvote
