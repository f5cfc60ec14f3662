#pragma once
// The division and team picker. A division button chooses the division; its continue button loads
// that division's logo list ("teams.txt" on the content host) and places one logo button per line,
// the logo taken from the device when a copy is there and fetched (and then kept) otherwise. A logo
// tap writes the team's content folder to "facepaint_url"; the team continue button opens the next
// scene by build index (the content download scene).
//
// Logo copies live in the data folder under the team's name passed through the file-name rule, so
// a name from the list never leaves that folder. The team name in the content address is one
// percent-encoded path segment.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Texture.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine

namespace qorvote {

class DivisionSelector : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> PrimoraCobaltDivision, Primora123Division;
    engine::Ref<engine::GameObject> PrimoraCobaltTeamSelector, Primora123TeamSelector;
    engine::Ref<engine::GameObject> PrimoraCobaltScrollContent, Primora123ScrollContent;
    engine::Ref<engine::GameObject> ScrollViewCobalt, ScrollView123;
    std::string TeamLogoPrefab = "Prefab/TeamLogoButton";  // template path
    engine::Ref<engine::GameObject> LoadingPanel;
    int selectID = -1;
    std::string teamImageURL;
    std::string pathToSaveImage;
    engine::Ref<engine::GameObject> previousTappedTeamButton;
    int teamIconCountCobalt = 0, teamIconCount123 = 0;

    void OnEnable() override;

    void ClickPrimoraCobaltButton();
    void ClickPrimora123Button();
    void ClickDivisionContinue();
    void ClickTeamContinueButton();
    void OnScrollChange();
    void ExitFeature();

    void LoadTeamImages(int teamSelectID);
    engine::Routine LoadImageAssetsFromURL(std::string url);
    engine::Routine LoadImageFromURL(std::string url, std::string teamname);
    engine::Routine FadeOutScreen(engine::Ref<engine::CanvasGroup> cg, float time);
    engine::Routine FadeInScreen(engine::Ref<engine::CanvasGroup> cg, float time);
    void GetTeamButton(const std::string& teamNameID, engine::GameObject* g);

    void saveImage(const std::string& path, const std::vector<uint8_t>& imageBytes);
    std::optional<std::vector<uint8_t>> loadImage(const std::string& path);

    // The team name of a list line: its second "_"-separated part ("" when it has none).
    static std::string TeamNameOf(const std::string& line);
    // Where the logo copy of a team lives; nullopt for a name that gives no file name.
    std::optional<std::string> LogoPathOf(const std::string& teamName) const;
    // The height of one logo button (the template's size delta y).
    float TeamLogoHeight();

private:
    void PlaceLogo(const std::string& teamname, engine::TexturePtr texture);
    bool firstEnable_ = true;
    std::optional<float> logoHeight_;
};

}  // namespace qorvote
