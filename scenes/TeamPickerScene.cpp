/*
 * Builds the screen on which a user picks a division and then a team, and wires its buttons to the
 * components that act on them. The division panel starts visible, while the two team panels and
 * the loading panel start hidden. The helpers hand back references to what they made, and the
 * scene's build function passes these on as pointers before it binds the clicks. No logo is placed
 * during the build: the scene registers a named template, and a logo comes into being when that
 * template is called.
 */
#include "scenes/TeamPickerScene.h"

#include "engine/ui/ScrollRect.h"
#include "module/common/SceneIndices.h"
#include "module/facepaint/DivisionSelector.h"
#include "module/facepaint/TeamLogoButton.h"
#include "module/facepaint/TeamSelector.h"
#include "scenes/ChildGrid.h"
#include "scenes/ChoicePictures.h"
#include "scenes/FacepaintCameraScene.h"
#include "scenes/FacepaintEntryScene.h"
#include "scenes/Layout.h"
#include "scenes/SceneTexts.h"

namespace qorvote::scenes {

namespace {

using engine::Color;
using engine::GameObject;

const Color kPage(0.95f, 0.95f, 0.97f, 1);
const Color kBlue(0.1f, 0.4f, 0.8f, 1);
const Color kInk(0.1f, 0.1f, 0.12f, 1);

// The screen, top to bottom.
// The scene's words (the division names are names).
namespace text {
// An entry holds one phrase in English, Spanish, Catalan and Basque, in that order. Position alone
// marks the language, so a new entry has to keep to it.
constexpr Words ChooseTeam{"Choose your team", "Elige tu equipo", "Tria el teu equip", "Aukeratu zure taldea"};
constexpr Words ChooseDivision{"Choose your division", "Elige tu divisi\u00f3n", "Tria la teva divisi\u00f3",
                               "Aukeratu zure maila"};
constexpr Words Continue{"Continue", "Continuar", "Continua", "Jarraitu"};
constexpr Words Exit{"Exit", "Salir", "Surt", "Irten"};
constexpr Words Loading{"LOADING...", "CARGANDO...", "CARREGANT...", "KARGATZEN..."};
}  // namespace text

namespace box {
// Top left, as the host app's own back control.
constexpr Box Exit = Box::Pinned({0, 1}, {240, 120}, {32, -32});
constexpr Box Title{{0.05f, 0.8f}, {0.95f, 0.88f}};
constexpr Box Cobalt{{0.1f, 0.6f}, {0.9f, 0.75f}};
constexpr Box Division123{{0.1f, 0.4f}, {0.9f, 0.55f}};
constexpr Box DivisionContinue{{0.25f, 0.1f}, {0.75f, 0.17f}};
// A team panel: its title, its list of logos and its continue button.
constexpr Box TeamTitle{{0.05f, 0.87f}, {0.95f, 0.95f}};
constexpr Box TeamList{{0.05f, 0.15f}, {0.95f, 0.85f}};
constexpr Box TeamContinue{{0.25f, 0.04f}, {0.75f, 0.11f}};
}  // namespace box

// Borrowed references to the parts that still need wiring once a panel is built. The struct owns
// nothing and goes away when the build function returns, while the objects it refers to stay in
// the scene.
struct TeamPanel {
    engine::CanvasGroup& panel;
    engine::ScrollRect& list;
    GameObject& content;
    engine::Button& next;
};

// A team panel (hidden until its division is chosen): a vertical list of logos, three a row.
TeamPanel MakeTeamPanel(GameObject& canvas, const std::string& name) {
    auto& panel = Panel(canvas, name, Box::Full(), {.hidden = true, .background = kPage});
    Label(panel.gameObject(), "Title", box::TeamTitle, Say(text::ChooseTeam), {.size = 56, .color = kInk, .style = engine::Text::FontStyle::Bold});
    auto& view = Area(panel.gameObject(), "ScrollView", box::TeamList);
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    AddPicture(view, {.color = Color(1, 1, 1, 0), .catchesTouches = true});  // drags start anywhere on it
    // The content grows down from the list's top edge.
    auto& content = Area(view, "Content", {.min = {0, 1}, .max = {1, 1}, .size = {0, 1200}, .pivot = {0.5f, 1}});
    scroll.content = &content.transform();
    scroll.horizontal = false;
    auto& grid = content.AddComponent<ChildGrid>();
    // Three logos a row, centred on the list whatever its width.
    grid.columns = 3;
    // Starting from the middle of the top edge and one 300-pixel cell to the left, the columns
    // step at -300, 0 and 300 about the centre line. A 250-pixel logo in such a cell leaves 50
    // pixels between neighbours. A different column count or cell width needs this padding worked
    // out again.
    grid.anchor = {0.5f, 1};
    grid.padding = {-300, -20};
    grid.cell = {300, 300};
    auto next = Button(panel.gameObject(), "TeamContinue", box::TeamContinue, {.color = kBlue, .text = Say(text::Continue)});
    return {panel, scroll, content, next.button};
}

// A division button: its own picture, the chosen look and the not-chosen look (the picker swaps
// them in on a tap).
ButtonParts DivisionButton(GameObject& parent, const std::string& name, Box box, Color color, const std::string& text) {
    auto division = Button(parent, name, box, {.text = text, .label = {.size = 44}});
    ChoicePictures look = MakeChoicePictures(color);
    // The sprite state doubles as the store for the two other looks: chosen in the highlighted
    // slot, not chosen in the disabled one. Code that swaps the picture has to take them from
    // these same slots.
    division.image.sprite = look.normal;
    division.button.spriteState.highlightedSprite = look.chosen;
    division.button.spriteState.disabledSprite = look.notChosen;
    return division;
}

}  // namespace

// Stores a recipe, not an object. The outer lambda captures nothing, so it can be called long
// after this function has returned, and a call builds a separate logo under the parent it is
// given.
void RegisterTeamLogoTemplate(engine::Engine& engine) {
    engine.RegisterTemplate("Prefab/TeamLogoButton", [](GameObject* parent) -> GameObject& {
        auto& root = GameObject::Create("TeamLogoButton", parent);
        root.transform().sizeDelta = {250, 250};
        auto& logo = AddRawPicture(root, {.catchesTouches = true});
        auto& button = root.AddComponent<engine::Button>();
        // The button shows no change of its own when pressed; the corner mark below is what tells
        // a selected logo from the rest.
        button.transition = engine::Button::Transition::None;
        // On a 250-pixel logo these fractions run from 175 to 237.5, a square of about 62 pixels
        // in the upper right corner. It starts inactive, so a new logo appears unselected.
        auto& mark = Picture(root, "Selected", {{0.7f, 0.7f}, {0.95f, 0.95f}}, {.color = Color(0.1f, 0.8f, 0.3f, 1)});
        mark.gameObject().SetActive(false);
        auto& team = root.AddComponent<TeamLogoButton>();
        team.TeamButton = &logo;
        team.TeamSelectedIcon = &mark.gameObject();
        // The capture refers to the component itself, not to the local name, so it outlives this
        // call but must not be used after the component is gone.
        button.onClick.Add(team, [&team] { team.ButtonClicked(); });
        return root;
    });
}

// The order matters: the template and the panels come first, then the components that point at
// them, and the click bindings last, because they call those components.
void BuildTeamPickerScene() {
    RegisterTeamLogoTemplate(engine::Engine::Current());
    auto& canvas = Canvas();

    auto& divisions = Panel(canvas, "DivisionPanel", Box::Full(), {.background = kPage});
    auto exit = Button(divisions.gameObject(), "ExitButton", box::Exit, {.color = Color(0.2f, 0.2f, 0.24f, 1), .text = Say(text::Exit)});
    Label(divisions.gameObject(), "Title", box::Title, Say(text::ChooseDivision), {.size = 56, .color = kInk, .style = engine::Text::FontStyle::Bold});
    auto cobalt = DivisionButton(divisions.gameObject(), "PrimoraCobaltDivision", box::Cobalt, Color(0.15f, 0.3f, 0.7f, 1), "Primora Cobalt");
    auto d123 = DivisionButton(divisions.gameObject(), "Primora123Division", box::Division123, Color(0.7f, 0.3f, 0.15f, 1), "Primora 123");
    auto go = Button(divisions.gameObject(), "DivisionContinue", box::DivisionContinue, {.color = kBlue, .text = Say(text::Continue)});

    TeamPanel cobaltTeams = MakeTeamPanel(canvas, "PrimoraCobaltTeamSelector");
    TeamPanel teams123 = MakeTeamPanel(canvas, "Primora123TeamSelector");

    auto& loading = Panel(canvas, "LoadingPanel", Box::Full(), {.hidden = true, .background = Color(0, 0, 0, 0.6f)});
    Label(loading.gameObject(), "Text", Box::Full(), Say(text::Loading), {.size = 44});

    // References and bindings.
    auto& picker = divisions.gameObject().AddComponent<DivisionSelector>();
    // These pointers are filled in after the component has been added, so its constructor cannot
    // rely on them. A Cobalt field paired with a 123 object would still compile, as both have the
    // same type.
    picker.PrimoraCobaltDivision = &cobalt.object;
    picker.Primora123Division = &d123.object;
    picker.PrimoraCobaltTeamSelector = &cobaltTeams.panel.gameObject();
    picker.Primora123TeamSelector = &teams123.panel.gameObject();
    picker.PrimoraCobaltScrollContent = &cobaltTeams.content;
    picker.Primora123ScrollContent = &teams123.content;
    picker.ScrollViewCobalt = &cobaltTeams.list.gameObject();
    picker.ScrollView123 = &teams123.list.gameObject();
    picker.LoadingPanel = &loading.gameObject();

    auto& selector = canvas.AddComponent<TeamSelector>();
    selector.PrimoraCobaltTeamSelector = &cobaltTeams.panel.gameObject();
    selector.Primora123TeamSelector = &teams123.panel.gameObject();

    // The handlers take no arguments; which division was tapped is told by which method is called.
    cobalt.button.onClick.Add(picker, [&picker] { picker.ClickPrimoraCobaltButton(); });
    d123.button.onClick.Add(picker, [&picker] { picker.ClickPrimora123Button(); });
    go.button.onClick.Add(picker, [&picker] { picker.ClickDivisionContinue(); });
    exit.button.onClick.Add(picker, [&picker] { picker.ExitFeature(); });
    // Both team panels share one pair of handlers. Neither the panel nor the scroll position is
    // passed on, so the picker has to know from its own state which list is in use.
    for (TeamPanel* p : {&cobaltTeams, &teams123}) {
        p->next.onClick.Add(picker, [&picker] { picker.ClickTeamContinueButton(); });
        p->list.onValueChanged.Add(picker, [&picker](engine::Vec2) { picker.OnScrollChange(); });
    }
}

// The build function is handed over uncalled, so no object is made here. The picker takes index 0,
// which the standard build gives to its dispatcher, so one registry cannot hold both at that
// place.
void AddPickerBuild(engine::SceneRegistry& registry) {
    registry.Add(SceneIndex::TeamPicker, "TeamPicker", BuildTeamPickerScene);
    AddFacepaintEntryScene(registry);
    AddFacepaintCameraScene(registry);
}

}  // namespace qorvote::scenes
