// The voting wheel in the real panel: the drag steps, flings and snaps under real pointer input,
// and the endless wheel that brings the players under the marker in order whichever way it turns.
#include <cmath>

#include "VotingFixture.h"

namespace {

using namespace votingtest;

constexpr engine::Vec2 kOnWheel{300, 1100};

TEST_F(VotingTest, DragStepsFlingsAndSnaps) {
    Open();
    Seconds(0.6);  // the show's small turn has ended
    struct Row {
        const char* what;
        float start;
        bool startClockwise;
        engine::Vec2 step;  // a drag step through the event system; none: FinishDrag(velocity)
        float velocity;
        float moved;        // the turn of the step, or of the fling when it completes
        double seconds;     // the fling's length
        float rest;
        bool clockwise;     // at rest
    } rows[] = {
        {"step (0, 100) counts 60 pixels", 0, false, {0, 100}, 0, -6, 0.25, 0, false},
        {"step (30, 40) counts its length", 0, false, {30, 40}, 0, -5, 0.25, 0, false},
        {"step (0, -40) turns the other way", 0, true, {0, -40}, 0, 4, 0.25, 0, true},
        {"step (50, 0) changes nothing", 0, true, {50, 0}, 0, 0, 0.25, 0, true},
        {"slow release at 44 snaps back", 44, false, {}, 0.5f, 0, 0.25, 30, true},
        {"slow release at 46 snaps on", 46, true, {}, -0.9f, 0, 0.25, 60, false},
        {"velocity 30 is strong", 0, false, {}, 30, 120, 0.75, 120, true},
        {"velocity -30 is strong, clockwise", 90, false, {}, -30, -120, 0.75, 330, true},
        {"velocity 27 is not strong", 0, false, {}, 27, 54, 0.25, 60, false},
        {"velocity 1 counts", 29, false, {}, 1, 2, 0.25, 30, true},
        {"halfway goes on clockwise", 45, true, {}, 0, 0, 0.25, 30, true},
        {"halfway goes on counter-clockwise", 45, false, {}, 0, 0, 0.25, 60, false},
        {"a rest angle snaps to itself", 60, false, {}, 0, 0, 0.25, 60, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        wheelCarousel->wheel->localEulerAngles.z = row.start;
        wheelCarousel->SpinningClockwise = row.startClockwise;
        Frames(2);
        if (row.step == engine::Vec2{}) {
            marker->SpinningStart();
            wheelCarousel->FinishDrag(row.velocity);
        } else {
            ui.input.QueuePointerDown(kOnWheel);
            Frames(1);
            ui.input.QueuePointerMove(kOnWheel + row.step);
            Frames(1);
            EXPECT_NEAR(std::remainder(wheelCarousel->CurrentRotation() - row.start, 360.0f), row.moved, 1e-3);
            EXPECT_EQ(wheelCarousel->SpinningClockwise, row.step.y == 0 ? row.startClockwise : row.step.y > 0);
            EXPECT_FALSE(VoteButton().activeSelf());  // the drag began: spinning
            Seconds(2);                               // held still: the release is slow
            ui.input.QueuePointerUp(kOnWheel + row.step);
            Frames(1);
        }
        double flung = 0;
        while (wheelCarousel->rotationTween.IsActive() && flung < 2) Frames(1), flung += 1.0 / 60;
        if (row.step == engine::Vec2{}) {
            EXPECT_NEAR(flung, row.seconds, 1.5 / 60);
            EXPECT_NEAR(std::remainder(wheelCarousel->CurrentRotation() - row.start, 360.0f), row.moved, 1e-3);
        }
        // The snap has begun: the marker stopped spinning and offers the vote at once.
        EXPECT_TRUE(wheelCarousel->autoRotateAdjustTween.IsActive());
        EXPECT_TRUE(VoteButton().activeSelf());
        Seconds(0.3);
        EXPECT_NEAR(wheelCarousel->CurrentRotation(), row.rest, 1e-3);
        EXPECT_EQ(wheelCarousel->SpinningClockwise, row.clockwise);
    }
}

TEST_F(VotingTest, APressDuringASnapStopsItWhereItIs) {
    Open();
    Seconds(0.6);
    wheelCarousel->wheel->localEulerAngles.z = 44;
    wheelCarousel->FinishDrag(0);
    Seconds(0.3);  // the fling of no movement has ended; the snap runs toward 30
    ASSERT_TRUE(wheelCarousel->autoRotateAdjustTween.IsActive());
    ui.input.QueuePointerDown(kOnWheel);
    Frames(1);
    const float stopped = wheelCarousel->CurrentRotation();
    EXPECT_GT(stopped, 30);
    EXPECT_LT(stopped, 44);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(wheelCarousel->CurrentRotation(), stopped);
    EXPECT_TRUE(VoteButton().activeSelf());  // offered when the snap began
    ui.input.QueuePointerUp(kOnWheel);
    Frames(1);
}

// Turns the wheel by real drag steps of `degrees` each (positive: counter-clockwise, the finger
// moving down), one a frame, and returns the players that came under the marker, in order.
class EndlessWheelTest : public VotingTest {
protected:
    struct Seen {
        std::vector<int> players;
        double turned = 0;  // degrees counter-clockwise since the start
    };
    void Turn(Seen& seen, float degrees, int steps) {
        for (int i = 0; i < steps; ++i) {
            const float before = wheelCarousel->CurrentRotation();
            at_ += engine::Vec2{0, -degrees * 10};
            ui.input.QueuePointerMove(at_);
            Frames(1);
            seen.turned += engine::DeltaAngle(before, wheelCarousel->CurrentRotation());
            Record(seen);
        }
    }
    void Record(Seen& seen) {
        const std::string& under = marker->currentPlayerName;
        if (under.empty()) return;
        const int player = std::stoi(under.substr(std::string("Player ").size()));
        if (seen.players.empty() || seen.players.back() != player) {
            seen.players.push_back(player);
            // The player under the marker is always the one this many cards on from the start.
            const int cards = int(std::lround(seen.turned / 30));
            EXPECT_EQ(player, ((cards % 20) + 20) % 20) << "after turning " << seen.turned << " degrees";
        }
    }
    void Press() {
        at_ = {300, 1500};
        ui.input.QueuePointerDown(at_);
        Frames(1);
    }
    void Release(Seen& seen) {
        Seconds(1);
        ui.input.QueuePointerUp(at_);
        for (int i = 0; i < 60; ++i) {
            const float before = wheelCarousel->CurrentRotation();
            Frames(1);
            seen.turned += engine::DeltaAngle(before, wheelCarousel->CurrentRotation());
            Record(seen);
        }
    }
    engine::Vec2 at_;
};

TEST_F(EndlessWheelTest, TwentyPlayersComeUnderTheMarkerInOrderEitherWay) {
    Open();
    Apply(Feed(Players(20)));
    Seconds(1);
    ASSERT_EQ(marker->currentPlayerName, "Player 0");

    struct Case {
        const char* what;
        float degrees;  // per step
        std::vector<int> first;
    } cases[] = {
        {"counter-clockwise", 1.5f, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 1}},
        {"clockwise", -1.5f, {0, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 19}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        screen->ShowScreen.Raise();  // back to the first cards
        Seconds(1);
        Seen seen;
        Record(seen);
        Press();
        Turn(seen, c.degrees, 21 * 20 + 10);  // 21 cards on, and a little more
        Release(seen);
        ASSERT_GE(seen.players.size(), c.first.size());
        EXPECT_EQ(std::vector<int>(seen.players.begin(), seen.players.begin() + c.first.size()), c.first);
    }
}

TEST_F(EndlessWheelTest, ReversingWhileACardIsInTheLoadZoneKeepsTheOrder) {
    Open();
    Apply(Feed(Players(20)));
    Seconds(1);
    int loads = 0;
    screen->loadPlayerCarouselCardDataTrigger->LoadDataTrigger.Add([&](qorvote::PlayerCarouselCardView&) { ++loads; });
    Seen seen;
    Record(seen);
    Press();
    // Forward until a card has just entered the load zone, back out the way it came, forward again;
    // four times, then once more the other way.
    for (float direction : {1.0f, 1.0f, 1.0f, 1.0f, -1.0f}) {
        const int before = loads;
        int guard = 0;
        while (loads == before && guard++ < 100) Turn(seen, direction * 1.5f, 1);
        ASSERT_EQ(loads, before + 1);
        Turn(seen, -direction * 1.5f, 8);  // out again on the side it came in: loaded once more
        EXPECT_GE(loads, before + 2);
        Turn(seen, direction * 1.5f, 40);
    }
    Turn(seen, -1.5f, 20 * 12);
    Release(seen);
    EXPECT_GE(seen.players.size(), 20u);
}

}  // namespace
