#include "tests/engine/ui/UiFixture.h"

#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2D.h"

using namespace uitest;
using engine::Vec2;

namespace {

// Writes "<self> enter|stay|exit <other>" for every trigger call.
class TriggerLog : public engine::Behaviour {
public:
    explicit TriggerLog(std::vector<std::string>* log, bool stays = false) : log_(log), stays_(stays) {}
    void OnTriggerEnter2D(engine::Collider2D& other) override { Note("enter", other); }
    void OnTriggerStay2D(engine::Collider2D& other) override {
        ++stayCount;
        if (stays_) Note("stay", other);
    }
    void OnTriggerExit2D(engine::Collider2D& other) override { Note("exit", other); }
    int stayCount = 0;

private:
    void Note(const char* what, engine::Collider2D& other) {
        log_->push_back(gameObject().name + " " + what + " " + other.gameObject().name);
    }
    std::vector<std::string>* log_;
    bool stays_;
};

engine::BoxCollider2D& Collider(engine::GameObject& go, Vec2 size, bool trigger) {
    auto& c = go.AddComponent<engine::BoxCollider2D>();
    c.size = size;
    c.isTrigger = trigger;
    return c;
}

}  // namespace

// Twelve cards every 30 degrees around a wheel; a fixed zone to the wheel's right at the 0-degree
// card's place. Turning the wheel 30 degrees a step brings each card into the zone in turn.
class WheelTest : public UiTest {
protected:
    WheelTest() {
        wheel = &Box("wheel", {540, 800, 0, 0});
        for (int i = 0; i < 12; ++i) {
            auto& slot = engine::GameObject::Create("slot" + std::to_string(i), wheel);
            slot.transform().sizeDelta = {0, 0};
            slot.transform().localEulerAngles = {0, 0, 30.0f * i};
            auto& card = engine::GameObject::Create("card" + std::to_string(i), &slot);
            card.transform().sizeDelta = {160, 120};
            card.transform().anchoredPosition = {400, 0};
            Collider(card, {160, 120}, false);
            card.AddComponent<TriggerLog>(&log);
            cards.push_back(&card);
        }
        zone = &Box("zone", {0, 0, 120, 40});
        zone->transform().pivot = {0.5f, 0.5f};
        zone->transform().anchoredPosition = {540 + 400, 800};
        Collider(*zone, {120, 40}, true);
        zoneLog = &zone->AddComponent<TriggerLog>(&log);
    }
    // Turns the wheel to `degrees` and runs one fixed step.
    void TurnTo(float degrees) {
        wheel->transform().localEulerAngles = {0, 0, degrees};
        ui.physics.Step();
    }
    std::vector<std::string> log;
    engine::GameObject* wheel = nullptr;
    engine::GameObject* zone = nullptr;
    TriggerLog* zoneLog = nullptr;
    std::vector<engine::GameObject*> cards;
};

TEST_F(WheelTest, EachCardEntersAndLeavesTheZoneAsTheWheelTurns) {
    ui.physics.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"card0 enter zone", "zone enter card0"}));
    // Card k sits at 30k degrees; turning by -30 brings card k+1 into the zone (clockwise turn).
    for (int step = 1; step <= 12; ++step) {
        log.clear();
        TurnTo(-30.0f * step);
        int left = (step - 1) % 12, came = step % 12;
        std::vector<std::string> expected{"card" + std::to_string(left) + " exit zone",
                                          "zone exit card" + std::to_string(left),
                                          "card" + std::to_string(came) + " enter zone",
                                          "zone enter card" + std::to_string(came)};
        std::sort(expected.begin(), expected.end());
        std::sort(log.begin(), log.end());
        EXPECT_EQ(log, expected) << "step " << step;
        EXPECT_EQ(ui.physics.contactCount(), 1);
    }
    // Half way between two rest angles no card overlaps the zone.
    log.clear();
    TurnTo(-375);
    EXPECT_EQ(log, (std::vector<std::string>{"card0 exit zone", "zone exit card0"}));
    EXPECT_EQ(ui.physics.contactCount(), 0);
}

TEST_F(WheelTest, ACardStaysWhileItOverlapsAndLeavesOnTheSideItCameInAfterAReversal) {
    // Small steps: card 1 comes in from above (the wheel turns clockwise), then the wheel turns back.
    std::vector<float> angles = {-10, -20, -25, -30, -35, -30, -25, -20, -10, 0};
    std::vector<int> inZone;
    for (float a : angles) {
        TurnTo(a);
        inZone.push_back(ui.physics.IsTouching(*cards[1]->GetComponent<engine::Collider2D>(),
                                               *zone->GetComponent<engine::Collider2D>()));
    }
    // card1 at 30 + a degrees overlaps the zone while |30 + a| < 14.5: it comes in over the top at -20,
    // turns back inside at -35 and leaves over the top again after -20.
    EXPECT_EQ(inZone, (std::vector<int>{0, 1, 1, 1, 1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "zone enter card1"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "zone exit card1"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "card1 enter zone"), 1);
    // Six steps inside after the entering one.
    EXPECT_EQ(cards[1]->GetComponent<TriggerLog>()->stayCount, 6);
    auto enter = std::find(log.begin(), log.end(), "zone enter card1");
    auto exit = std::find(log.begin(), log.end(), "zone exit card1");
    EXPECT_LT(enter, exit);
}

TEST_F(WheelTest, DeactivatingOrDestroyingACardEndsItsContactWithAnExit) {
    ui.physics.Step();
    log.clear();
    cards[0]->SetActive(false);  // at once, without waiting for a step
    EXPECT_EQ(log, (std::vector<std::string>{"zone exit card0"}));
    ui.physics.Step();
    EXPECT_EQ(log.size(), 1u);
    cards[0]->SetActive(true);
    ui.physics.Step();
    EXPECT_EQ(log.back(), "zone enter card0");
    log.clear();

    // Switching off just the collider tells both sides.
    cards[0]->GetComponent<engine::Collider2D>()->SetEnabled(false);
    EXPECT_EQ(log, (std::vector<std::string>{"card0 exit zone", "zone exit card0"}));
    cards[0]->GetComponent<engine::Collider2D>()->SetEnabled(true);
    ui.physics.Step();
    log.clear();

    engine::Destroy(*cards[0]);
    Frames(1);  // destruction happens at the end of the frame
    EXPECT_NE(std::find(log.begin(), log.end(), "zone exit card0"), log.end());
    EXPECT_EQ(ui.physics.contactCount(), 0);
    log.clear();
    Frames(3);
    EXPECT_TRUE(log.empty());
}

TEST_F(WheelTest, ContactsRunInTheFixedStepsOfAFrame) {
    zoneLog->SetEnabled(true);
    Frames(1);  // 1/60 s: no fixed step yet
    EXPECT_TRUE(log.empty());
    Frames(1);  // the first fixed step
    EXPECT_EQ(std::count(log.begin(), log.end(), "zone enter card0"), 1);
    Seconds(1.0);
    EXPECT_EQ(zoneLog->stayCount, 50);  // 50 more fixed steps in that second
}

TEST(Overlap, RotatedBoxesOverlapExactlyNotByTheirBounds) {
    auto box = [](Vec2 c, float w, float h, float deg) {
        float r = deg * engine::kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
        std::array<Vec2, 4> q;
        Vec2 local[4] = {{-w / 2, -h / 2}, {-w / 2, h / 2}, {w / 2, h / 2}, {w / 2, -h / 2}};
        for (int i = 0; i < 4; ++i) q[i] = {c.x + local[i].x * cs - local[i].y * sn, c.y + local[i].x * sn + local[i].y * cs};
        return q;
    };
    struct Case {
        const char* what;
        std::array<Vec2, 4> a, b;
        bool overlap;
    } cases[] = {
        {"apart", box({0, 0}, 10, 10, 0), box({20, 0}, 10, 10, 0), false},
        {"touching edges", box({0, 0}, 10, 10, 0), box({10, 0}, 10, 10, 0), false},
        {"overlapping", box({0, 0}, 10, 10, 0), box({9, 0}, 10, 10, 0), true},
        // A diamond near a square's corner: the bounds overlap, the shapes do not.
        {"diamond by the corner", box({0, 0}, 10, 10, 0), box({11.5f, 11.5f}, 10, 10, 45), false},
        {"diamond into the corner", box({0, 0}, 10, 10, 0), box({8, 8}, 10, 10, 45), true},
        {"thin crossing bars", box({0, 0}, 100, 2, 30), box({0, 0}, 100, 2, -30), true},
        {"contained", box({0, 0}, 100, 100, 10), box({5, 5}, 4, 4, 70), true},
        {"parallel long bars", box({0, 0}, 100, 2, 45), box({3, -3}, 100, 2, 45), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::Physics2D::Overlap(c.a, c.b), c.overlap) << c.what;
        EXPECT_EQ(engine::Physics2D::Overlap(c.b, c.a), c.overlap) << c.what << " (swapped)";
    }
}

TEST_F(UiTest, OnlyPairsWithATriggerMakeContacts) {
    std::vector<std::string> log;
    auto& a = Box("a", {0, 0, 100, 100});
    auto& b = Box("b", {50, 0, 100, 100});
    auto& ca = Collider(a, {100, 100}, false);
    auto& cb = Collider(b, {100, 100}, false);
    ca.offset = {50, 50};  // pivot at the lower-left: move the box onto the rect
    cb.offset = {50, 50};
    a.AddComponent<TriggerLog>(&log);
    b.AddComponent<TriggerLog>(&log);
    ui.physics.Step();
    EXPECT_TRUE(log.empty());
    cb.isTrigger = true;
    ui.physics.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a enter b", "b enter a"}));
    // A disabled behaviour hears nothing; the contact goes on.
    a.GetComponent<TriggerLog>()->SetEnabled(false);
    cb.offset = {500, 50};
    ui.physics.Step();
    EXPECT_EQ(log.back(), "b exit a");
    EXPECT_EQ(log.size(), 3u);
}
