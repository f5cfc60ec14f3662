#include "UiFixture.h"

#include "engine/core/Event.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

using namespace uitest;
using engine::Vec2;

namespace {

// A row like the leaderboard's: hides itself on start until the list fills it.
class Row : public engine::Behaviour {
public:
    engine::Event<int> SetDataModel;
    int shown = -1;
    int fills = 0;
    void Start() override {
        SetDataModel.Add(*this, [this](int i) { shown = i, ++fills; });
        gameObject().SetActive(false);
    }
};

}  // namespace

class ScrollTest : public UiTest {
protected:
    // A 1080 x 600 viewport at y 600 with a mask; content anchored to its top.
    ScrollTest() {
        auto& view = Box("view", {0, 600, 1080, 600});
        view.AddComponent<engine::Image>();
        view.AddComponent<engine::RectMask2D>();
        scroll = &view.AddComponent<engine::ScrollRect>();
        scroll->horizontal = false;
        content = &engine::GameObject::Create("content", &view);
        scroll->content = &content->transform();
    }
    void Drag(Vec2 from, Vec2 to) {
        ui.input.Play(engine::InputScript().Drag(0, from, to, 0.25));
        Seconds(0.4);
    }
    engine::ScrollRect* scroll = nullptr;
    engine::GameObject* content = nullptr;
};

TEST_F(ScrollTest, DraggingMovesTheContentWithinItsBounds) {
    auto& c = content->transform();
    c.anchorMin = {0, 1};
    c.anchorMax = {1, 1};
    c.pivot = {0.5f, 1};
    c.sizeDelta = {0, 1500};
    std::vector<float> positions;
    scroll->onValueChanged.Add([&](Vec2 p) { positions.push_back(p.y); });

    Drag({500, 700}, {800, 1000});  // up 300 (and sideways, which does not count)
    EXPECT_NEAR(c.anchoredPosition.y, 300, 1);
    EXPECT_FLOAT_EQ(c.anchoredPosition.x, 0);
    ASSERT_FALSE(positions.empty());
    EXPECT_NEAR(positions.back(), 1 - 300.0f / 900, 1e-3);  // 1 = at the top
    Drag({500, 700}, {500, 1500});   // past the end: stops with the content's bottom at the viewport's
    EXPECT_NEAR(c.anchoredPosition.y, 900, 1e-3);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4);
    Drag({500, 1100}, {500, 100});   // back down past the top
    EXPECT_NEAR(c.anchoredPosition.y, 0, 1e-3);

    // A disabled scroll view does not move.
    scroll->SetEnabled(false);
    Drag({500, 700}, {500, 1000});
    EXPECT_NEAR(c.anchoredPosition.y, 0, 1e-3);
    // Content shorter than the viewport stays at the top.
    scroll->SetEnabled(true);
    c.sizeDelta = {0, 300};
    Drag({500, 700}, {500, 1000});
    EXPECT_NEAR(c.anchoredPosition.y, 0, 1e-3);
}

TEST_F(ScrollTest, TheListFillsAFewRowsByIndexAsItScrolls) {
    auto& list = content->AddComponent<engine::RecyclingListView>();
    list.scrollRect = scroll;
    list.rowHeight = 100;
    int built = 0;
    list.rowBuilder = [&](engine::GameObject* parent) -> engine::GameObject& {
        auto& row = engine::GameObject::Create("row" + std::to_string(built++), parent);
        row.AddComponent<engine::Image>().raycastTarget = false;
        row.AddComponent<Row>();
        return row;
    };
    std::vector<int> filled;
    list.SetItemCallback([&](int i, engine::GameObject& row) {
        filled.push_back(i);
        row.GetComponent<Row>()->SetDataModel.Raise(i);
    });
    list.SetItemCount(250);
    EXPECT_EQ(content->transform().sizeDelta.y, 25000);
    Frames(2);  // rows start (and hide themselves); the list shows and fills them again

    EXPECT_EQ(built, 7);  // 600 / 100 + 1
    auto shownItems = [&] {
        std::vector<int> out;
        for (auto* r : list.rows())
            if (r->activeInHierarchy()) out.push_back(r->GetComponent<Row>()->shown);
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(shownItems(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    ASSERT_TRUE(list.RowForItem(3));
    EXPECT_NEAR(list.RowForItem(3)->transform().WorldRect().yMax(), 1200 - 300, 1e-3);

    // Scroll up 250 pixels: items 2 .. 8 show; only rows coming into view were filled.
    filled.clear();
    Drag({500, 700}, {500, 950});
    EXPECT_EQ(shownItems(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
    std::sort(filled.begin(), filled.end());
    EXPECT_EQ(filled, (std::vector<int>{7, 8}));
    EXPECT_EQ(built, 7);

    // Far down and a new, shorter count: the list clamps and shows what is left.
    list.ScrollToItem(248);  // as far as the content goes
    Frames(1);
    EXPECT_EQ(shownItems().back(), 249);
    list.SetItemCount(3);
    Frames(1);
    EXPECT_EQ(shownItems(), (std::vector<int>{0, 1, 2}));
    EXPECT_NEAR(content->transform().anchoredPosition.y, 0, 1e-3);
    list.SetItemCount(0);
    Frames(1);
    EXPECT_TRUE(shownItems().empty());
}

TEST_F(UiTest, UiTweensDriveAlphaAndFillAndEndWithTheirTarget) {
    auto& panel = Box("panel", {0, 0, 100, 100});
    auto& group = panel.AddComponent<engine::CanvasGroup>();
    group.SetAlpha(0);
    auto& label = Box("label", {0, 0, 100, 100}).AddComponent<engine::Text>();
    auto& bar = ImageBox("bar", {0, 0, 100, 10});
    bar.type = engine::Image::Type::Filled;
    bar.fillAmount = 0;
    bool shown = false;
    engine::tween::Fade(group, 1.0f, 0.5f).OnComplete([&] { shown = true; });
    engine::tween::Fade(label, 0.0f, 0.5f, engine::tween::Ease::Linear);
    engine::tween::FillAmount(bar, 1.0f, 0.5f, engine::tween::Ease::Linear);
    Seconds(0.25);
    EXPECT_GT(group.alpha(), 0.5f);  // out-quad is past half way at half time
    EXPECT_NEAR(label.color.a, 0.5f, 0.05f);
    EXPECT_NEAR(bar.fillAmount, 0.5f, 0.05f);
    Seconds(0.3);
    EXPECT_TRUE(shown);
    EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
    EXPECT_FLOAT_EQ(label.color.a, 0.0f);
    EXPECT_FLOAT_EQ(bar.fillAmount, 1.0f);

    // A tween whose image goes away stops with it.
    engine::tween::FillAmount(bar, 0.0f, 1.0f);
    engine::Destroy(bar.gameObject());
    Seconds(0.2);
    EXPECT_EQ(engine.tweens().Count(), 0);
}

TEST_F(UiTest, NestedCanvasGroupsCombine) {
    auto& a = Box("a", {0, 0, 10, 10});
    auto& b = Box("b", {0, 0, 10, 10}, &a);
    auto& c = Box("c", {0, 0, 10, 10}, &b);
    auto& ga = a.AddComponent<engine::CanvasGroup>();
    auto& gb = b.AddComponent<engine::CanvasGroup>();
    ga.SetAlpha(0.5f);
    gb.SetAlpha(0.4f);
    gb.SetInteractable(false);
    auto s = engine::CanvasGroup::Effective(c);
    EXPECT_FLOAT_EQ(s.alpha, 0.2f);
    EXPECT_FALSE(s.interactable);
    EXPECT_TRUE(s.blocksRaycasts);
    EXPECT_TRUE(engine::CanvasGroup::AllowsInteraction(a));
    ga.SetAlpha(3);  // kept in 0..1
    EXPECT_FLOAT_EQ(ga.alpha(), 1.0f);
}
