#include "scenes/TeamPickerScene.h"

#include "engine/ui/ScrollRect.h"
#include "module/common/SceneIndices.h"
#include "module/facepaint/DivisionSelector.h"
#include "module/facepaint/TeamLogoButton.h"
#include "module/facepaint/TeamSelector.h"
#include "scenes/FacepaintCameraScene.h"
#include "scenes/FacepaintEntryScene.h"
#include "scenes/ChildGrid.h"
#include "scenes/FacepaintSceneKit.h"

namespace qorvote::scenes {

using engine::GameObject;
using namespace kit;

void RegisterTeamLogoTemplate(engine::Engine& engine) {
    engine.RegisterTemplate("Prefab/TeamLogoButton", [](GameObject* parent) -> GameObject& {
        auto& root = GameObject::Create("TeamLogoButton", parent);
        root.transform().sizeDelta = {250, 250};
        auto& logo = root.AddComponent<engine::RawImage>();
        auto& button = root.AddComponent<engine::Button>();
        button.transition = engine::Button::Transition::None;
        auto& mark = Area("Selected", &root, {0.7f, 0.7f}, {0.95f, 0.95f});
        ImageIn(mark, engine::Color(0.1f, 0.8f, 0.3f, 1)).raycastTarget = false;
        mark.SetActive(false);
        auto& team = root.AddComponent<TeamLogoButton>();
        team.TeamButton = &logo;
        team.TeamSelectedIcon = &mark;
        button.onClick.Add(team, [&team] { team.ButtonClicked(); });
        return root;
    });
}

namespace {

struct TeamPanel {
    GameObject* panel;
    GameObject* content;
    GameObject* view;
    engine::Button* next;
};

TeamPanel MakeTeamPanel(const std::string& name, GameObject& canvas) {
    auto& panel = Area(name, &canvas, {0, 0}, {1, 1});
    Hidden(panel);
    ImageIn(panel, engine::Color(0.95f, 0.95f, 0.97f, 1));
    auto& view = Area("ScrollView", &panel, {0.05f, 0.15f}, {0.95f, 0.85f});
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    ImageIn(view, engine::Color(1, 1, 1, 0));
    auto& content = Area("Content", &view, {0, 1}, {1, 1});
    content.transform().pivot = {0.5f, 1};
    content.transform().sizeDelta = {0, 1200};
    scroll.content = &content.transform();
    scroll.horizontal = false;
    auto& grid = content.AddComponent<ChildGrid>();
    grid.columns = 3;
    grid.anchor = {0, 1};
    grid.padding = {40, -20};
    grid.cell = {300, 300};
    auto& next = Area("TeamContinue", &panel, {0.25f, 0.04f}, {0.75f, 0.11f});
    auto& nextButton = ButtonIn(next, engine::Color(0.1f, 0.4f, 0.8f, 1));
    Label("Text", &next, "Continue", 40);
    return {&panel, &content, &view, &nextButton};
}

}  // namespace

void BuildTeamPickerScene() {
    RegisterTeamLogoTemplate(engine::Engine::Current());
    auto& canvas = Area("Canvas", nullptr, {0, 0}, {1, 1});

    auto& divisions = Area("DivisionPanel", &canvas, {0, 0}, {1, 1});
    divisions.AddComponent<engine::CanvasGroup>();
    ImageIn(divisions, engine::Color(0.95f, 0.95f, 0.97f, 1));
    auto& cobalt = Area("PrimoraCobaltDivision", &divisions, {0.1f, 0.6f}, {0.9f, 0.75f});
    auto& cobaltButton = ButtonIn(cobalt, engine::Color(0.15f, 0.3f, 0.7f, 1));
    Label("Text", &cobalt, "Primora Cobalt", 44);
    auto& d123 = Area("Primora123Division", &divisions, {0.1f, 0.4f}, {0.9f, 0.55f});
    auto& d123Button = ButtonIn(d123, engine::Color(0.7f, 0.3f, 0.15f, 1));
    Label("Text", &d123, "Primora 123", 44);
    auto& go = Area("DivisionContinue", &divisions, {0.25f, 0.1f}, {0.75f, 0.17f});
    auto& goButton = ButtonIn(go, engine::Color(0.1f, 0.4f, 0.8f, 1));
    Label("Text", &go, "Continue", 40);
    auto& exit = Area("ExitButton", &divisions, {0.02f, 0.92f}, {0.16f, 0.98f});
    auto& exitButton = ButtonIn(exit, engine::Color(0.3f, 0.3f, 0.3f, 1));

    TeamPanel cobaltTeams = MakeTeamPanel("PrimoraCobaltTeamSelector", canvas);
    TeamPanel teams123 = MakeTeamPanel("Primora123TeamSelector", canvas);

    auto& loading = Area("LoadingPanel", &canvas, {0, 0}, {1, 1});
    auto& loadingGroup = Hidden(loading);
    ImageIn(loading, engine::Color(0, 0, 0, 0.6f));
    Label("Text", &loading, "LOADING...", 44);

    auto& picker = divisions.AddComponent<DivisionSelector>();
    picker.PrimoraCobaltDivision = &cobalt;
    picker.Primora123Division = &d123;
    picker.PrimoraCobaltTeamSelector = cobaltTeams.panel;
    picker.Primora123TeamSelector = teams123.panel;
    picker.PrimoraCobaltScrollContent = cobaltTeams.content;
    picker.Primora123ScrollContent = teams123.content;
    picker.ScrollViewCobalt = cobaltTeams.view;
    picker.ScrollView123 = teams123.view;
    picker.LoadingPanel = &loading;

    auto& selector = canvas.AddComponent<TeamSelector>();
    selector.PrimoraCobaltTeamSelector = cobaltTeams.panel;
    selector.Primora123TeamSelector = teams123.panel;

    cobaltButton.onClick.Add(picker, [&picker] { picker.ClickPrimoraCobaltButton(); });
    d123Button.onClick.Add(picker, [&picker] { picker.ClickPrimora123Button(); });
    goButton.onClick.Add(picker, [&picker, &loadingGroup] {
        if (picker.selectID == 0 || picker.selectID == 1) {
            loadingGroup.SetAlpha(1);
            loadingGroup.SetBlocksRaycasts(true);
        }
        picker.ClickDivisionContinue();
    });
    exitButton.onClick.Add(picker, [&picker] { picker.ExitFeature(); });
    for (TeamPanel* p : {&cobaltTeams, &teams123}) {
        p->next->onClick.Add(picker, [&picker] { picker.ClickTeamContinueButton(); });
        p->view->GetComponent<engine::ScrollRect>()->onValueChanged.Add(picker,
                                                                        [&picker](engine::Vec2) { picker.OnScrollChange(); });
    }
}

void AddPickerBuild(engine::SceneRegistry& registry) {
    registry.Add(SceneIndex::TeamPicker, "TeamPicker", BuildTeamPickerScene);
    AddFacepaintEntryScene(registry);
    AddFacepaintCameraScene(registry);
}

}  // namespace qorvote::scenes
