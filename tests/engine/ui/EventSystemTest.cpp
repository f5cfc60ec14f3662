#include "PointerProbe.h"
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

using namespace uitest;
using engine::Vec2;

namespace {

std::string Name(engine::GameObject* go) { return go ? go->name : "<none>"; }

}  // namespace

TEST_F(UiTest, HitTestingGoesFromTheTopOfTheDrawingOrder) {
    // back (whole area) < panel < panel/child ; front drawn last over part of the area.
    auto& back = ImageBox("back", {0, 0, 1080, 1920});
    auto& panel = ImageBox("panel", {100, 100, 600, 600});
    ImageBox("child", {50, 50, 200, 200}, &panel.gameObject());
    ImageBox("front", {400, 400, 400, 400});
    auto& ghost = ImageBox("ghost", {0, 0, 1080, 1920});  // on top of everything, lets touches through
    ghost.raycastTarget = false;
    auto& off = ImageBox("off", {0, 0, 1080, 1920});       // inactive: neither seen nor hit
    off.gameObject().SetActive(false);
    auto& label = Box("label", {900, 0, 180, 100}).AddComponent<engine::Text>();  // a label catches touches too
    label.SetText("x");

    struct Case {
        Vec2 at;
        std::string expected;
    } cases[] = {
        {{10, 10}, "back"},      {{120, 120}, "panel"}, {{200, 200}, "child"}, {{500, 500}, "front"},
        {{650, 650}, "front"},   {{120, 680}, "panel"}, {{1000, 50}, "label"}, {{1000, 1900}, "back"},
        {{-5, 10}, "<none>"},
    };
    for (const auto& c : cases) EXPECT_EQ(Name(ui.events.Raycast(c.at)), c.expected) << c.at.x << "," << c.at.y;

    // Raising a sibling changes who is on top.
    panel.transform().SetAsLastSibling();
    EXPECT_EQ(Name(ui.events.Raycast({500, 500})), "panel");
    auto all = ui.events.RaycastAll({200, 200});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->name, "child");
    EXPECT_EQ(all[1]->name, "panel");
    EXPECT_EQ(all[2]->name, "back");
    (void)back;
}

TEST_F(UiTest, CanvasGroupsAndMasksDecideWhatCanBeHit) {
    ImageBox("back", {0, 0, 1080, 1920});
    auto& popup = ImageBox("popup", {200, 200, 600, 600});
    auto& group = popup.gameObject().AddComponent<engine::CanvasGroup>();
    ImageBox("ok", {100, 100, 200, 100}, &popup.gameObject());

    EXPECT_EQ(Name(ui.events.Raycast({350, 350})), "ok");
    // Not interactable: still catches the touch (nothing behind reacts).
    group.SetInteractable(false);
    EXPECT_EQ(Name(ui.events.Raycast({350, 350})), "ok");
    // Hidden the way screens hide: touches go through the whole subtree.
    group.SetBlocksRaycasts(false);
    EXPECT_EQ(Name(ui.events.Raycast({350, 350})), "back");
    // A group further down cannot turn blocking back on.
    group.SetBlocksRaycasts(true);
    auto& inner = popup.transform().GetChild(0)->gameObject().AddComponent<engine::CanvasGroup>();
    inner.SetBlocksRaycasts(false);
    EXPECT_EQ(Name(ui.events.Raycast({350, 350})), "popup");
    group.SetBlocksRaycasts(false);
    inner.SetBlocksRaycasts(true);
    EXPECT_EQ(Name(ui.events.Raycast({350, 350})), "back");

    // A mask clips the touches of its subtree to its rect.
    auto& view = Box("view", {0, 1000, 500, 300});
    view.AddComponent<engine::RectMask2D>();
    ImageBox("row", {0, 200, 800, 200}, &view);  // sticks out above and to the right
    EXPECT_EQ(Name(ui.events.Raycast({100, 1250})), "row");
    EXPECT_EQ(Name(ui.events.Raycast({100, 1350})), "back");
    EXPECT_EQ(Name(ui.events.Raycast({700, 1250})), "back");
}

TEST_F(UiTest, TurnedAndScaledObjectsAreHitWhereTheyAre) {
    auto& wheel = Box("wheel", {540, 960, 0, 0});
    auto& card = ImageBox("card", {300, -50, 100, 100}, &wheel);
    EXPECT_EQ(Name(ui.events.Raycast({540 + 350, 960})), "card");
    wheel.transform().localEulerAngles = {0, 0, 90};  // the card is now above the centre
    EXPECT_EQ(Name(ui.events.Raycast({540 + 350, 960})), "<none>");
    EXPECT_EQ(Name(ui.events.Raycast({540, 960 + 350})), "card");
    wheel.transform().localScale = {2, 2, 1};
    EXPECT_EQ(Name(ui.events.Raycast({540, 960 + 700})), "card");
    // Turned edge-on about x: nothing left to touch.
    card.transform().localEulerAngles = {90, 0, 0};
    EXPECT_EQ(Name(ui.events.Raycast({540, 960 + 700})), "<none>");
}

TEST_F(UiTest, PressReleaseAndClickGoToTheObjectUnderThePress) {
    std::vector<std::string> log;
    auto& a = ImageBox("a", {0, 0, 500, 500});
    a.gameObject().AddComponent<Probe>(&log);
    auto& b = ImageBox("b", {600, 0, 400, 500});
    b.gameObject().AddComponent<Probe>(&log);
    // A child graphic without handlers passes the press up to its parent.
    ImageBox("icon", {10, 10, 50, 50}, &a.gameObject());

    Tap({20, 20});
    EXPECT_EQ(log, (std::vector<std::string>{"a.down", "a.up", "a.click"}));
    log.clear();
    // Released over another object: the press still ends where it began, with no click.
    ui.input.QueuePointerDown({100, 100});
    Frames(1);
    ui.input.QueuePointerUp({700, 100});
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a.down", "a.begin", "a.drag", "a.up", "a.end"}));
}

TEST_F(UiTest, ADragIsRoutedToTheObjectUnderThePress) {
    std::vector<std::string> log;
    auto& wheel = ImageBox("wheel", {0, 0, 1080, 1000});
    auto& probe = wheel.gameObject().AddComponent<Probe>(&log);
    ImageBox("card", {400, 400, 200, 200}, &wheel.gameObject());  // what the finger lands on
    auto& other = ImageBox("other", {0, 1000, 1080, 920});
    other.gameObject().AddComponent<Probe>(&log);

    // Under the threshold: no drag yet; then up past the wheel onto the other object.
    ui.input.QueuePointerDown({500, 500});
    Frames(1);
    ui.input.QueuePointerMove({500, 505});
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"wheel.down"}));
    ui.input.QueuePointerMove({500, 560});
    Frames(1);
    ui.input.QueuePointerMove({500, 1200});
    Frames(1);
    ui.input.QueuePointerUp({500, 1300});
    Frames(1);
    // Released over the other object: the wheel keeps the drag to its end, and nobody gets a click.
    EXPECT_EQ(log, (std::vector<std::string>{"wheel.down", "wheel.begin", "wheel.drag", "wheel.drag", "wheel.drag",
                                             "wheel.up", "wheel.end"}));
    // Deltas are per step in pixels and add up to the whole movement after the begin frame.
    EXPECT_EQ(probe.beginPress, (Vec2{500, 500}));
    EXPECT_FLOAT_EQ(probe.dragged.y, 1300 - 505);
    EXPECT_EQ(probe.endPosition, (Vec2{500, 1300}));
}

TEST_F(UiTest, ADragTakenByAParentEndsTheChildsPressWithoutAClick) {
    std::vector<std::string> log;
    auto& scroll = ImageBox("scroll", {0, 0, 1080, 1000});
    class DragOnly : public engine::Behaviour, public engine::IBeginDragHandler, public engine::IDragHandler {
    public:
        explicit DragOnly(std::vector<std::string>* l) : l_(l) {}
        void OnBeginDrag(engine::PointerEventData&) override { l_->push_back("scroll.begin"); }
        void OnDrag(engine::PointerEventData&) override { l_->push_back("scroll.drag"); }
        std::vector<std::string>* l_;
    };
    scroll.gameObject().AddComponent<DragOnly>(&log);
    auto& row = ImageBox("row", {0, 400, 1080, 100}, &scroll.gameObject());
    auto& button = row.gameObject().AddComponent<engine::Button>();
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });

    ui.input.Play(engine::InputScript().Drag(0, {500, 450}, {500, 700}, 0.2));
    Seconds(0.5);
    EXPECT_EQ(clicks, 0);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "scroll.begin");
    Tap({500, 450});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, AButtonThatIsNotInteractableGetsNoClick) {
    auto& panel = Box("panel", {0, 0, 1080, 1920});
    auto& group = panel.AddComponent<engine::CanvasGroup>();
    auto& img = ImageBox("vote", {400, 400, 300, 120}, &panel);
    auto& button = img.gameObject().AddComponent<engine::Button>();
    button.targetGraphic = &img;
    auto normal = engine::Sprite::Create(engine::Texture::Create(2, 2), "normal");
    auto pressed = engine::Sprite::Create(engine::Texture::Create(2, 2), "pressed");
    auto disabled = engine::Sprite::Create(engine::Texture::Create(2, 2), "disabled");
    auto selected = engine::Sprite::Create(engine::Texture::Create(2, 2), "selected");
    img.sprite = normal;
    button.spriteState.pressedSprite = pressed;
    button.spriteState.disabledSprite = disabled;
    button.spriteState.selectedSprite = selected;
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    Frames(1);

    Tap({500, 450});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(img.activeSprite(), selected);  // selected after the press
    ui.input.QueuePointerDown({500, 450});
    Frames(1);
    EXPECT_EQ(img.activeSprite(), pressed);
    ui.input.QueuePointerUp({500, 450});
    Frames(1);
    EXPECT_EQ(clicks, 2);

    struct Case {
        const char* what;
        bool buttonOn, groupOn, enabled;
    } cases[] = {
        {"button off", false, true, true},
        {"group off", true, false, true},
        {"button disabled", true, true, false},
    };
    for (const auto& c : cases) {
        button.SetInteractable(c.buttonOn);
        group.SetInteractable(c.groupOn);
        button.SetEnabled(c.enabled);
        Frames(1);
        int before = clicks;
        Tap({500, 450});
        EXPECT_EQ(clicks, before) << c.what;
        EXPECT_EQ(Name(ui.events.Raycast({500, 450})), "vote") << c.what << ": still catches the touch";
        if (c.enabled) {
            EXPECT_EQ(img.activeSprite(), disabled) << c.what;
        }
    }
    button.SetInteractable(true);
    group.SetInteractable(true);
    button.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(img.activeSprite(), normal);  // the selection was dropped while it was off
    Tap({500, 450});
    EXPECT_EQ(clicks, 3);
    // Pressing elsewhere drops the selection.
    Tap({10, 10});
    EXPECT_EQ(img.activeSprite(), normal);
}
