// The results screen in the real match-vote scene, on the virtual clock: the layouts by the number
// of started games, the endless wheel and its load zone, the card states, the user's answers,
// the tied-winners popup, the vote-now control and the rewards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics2d/Physics2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "module/results/MatchCardDataTrigger.h"
#include "module/results/MatchCardView.h"
#include "module/results/MultipleWinnerView.h"
#include "module/config/ServerLoadImage.h"
#include "module/results/RewardsScreen.h"
#include "module/wheel/AllResultCarousel.h"
#include "module/voting/VotingScreen.h"
#include "tests/module/shell/MatchVoteSceneFixture.h"
#include "tests/support/WheelTurns.h"

namespace {

using qorvote::AllResultCarousel;
using qorvote::MatchCardView;
using qorvote::TargetsDataModel;

constexpr long long kNow = 1'800'000'000;  // the device's clock, seconds

enum class When { Over, Live, Future };

// A game of the feed; `votes` per named candidate r0, r1, ...
qorvote::targets Game(const std::string& name, When when, std::vector<int> votes = {3, 1}) {
    qorvote::targets g;
    g.targetName = name;
    const double hour = 3600'000.0, now = kNow * 1000.0;
    g.startTime = when == When::Future ? now + hour : now - 2 * hour;
    g.endTime = when == When::Over ? now - hour : now + 2 * hour;
    g.metaData.homeTeam = "RVL";
    g.metaData.awayTeam = "MNT";
    for (size_t i = 0; i < votes.size(); ++i) {
        qorvote::responses r;
        r.response = "r" + std::to_string(i);
        r.votes = votes[i];
        r.metaData.playerName = "Player " + std::to_string(i);
        r.metaData.playerNumber = std::to_string(i + 1);
        r.metaData.playerImage = "https://img.test/" + name + "/" + std::to_string(i) + ".png";
        g.responses.push_back(r);
    }
    return g;
}

TargetsDataModel Over(int n, const std::string& prefix = "Game ") {
    TargetsDataModel feed;
    for (int i = 0; i < n; ++i) feed.targets.push_back(Game(prefix + std::to_string(i), When::Over));
    return feed;
}

class ResultsSceneTest : public shelltest::MatchVoteTest {
protected:
    ResultsSceneTest() { engine::Device::WallClock().Set(engine::WallClock::FromUnixSeconds(kNow)); }

    void Apply(const TargetsDataModel& feed) { results->TargetDataModelReceived.Raise(feed); }
    MatchCardView& Card(int i) { return *results->CarouselCards.at(i); }
    bool Active(int i) { return Card(i).gameObject().activeSelf(); }
    std::string Shows(int i) {
        return Card(i).CurrentDataModel ? Card(i).CurrentDataModel->TargetName : std::string("<nothing>");
    }
    std::vector<int> ActiveCards() {
        std::vector<int> out;
        for (int i = 0; i < 12; ++i)
            if (Active(i)) out.push_back(i);
        return out;
    }
    AllResultCarousel& Wheel() { return *AllResultCarousel::Instance(); }
    // Opened, with the splash and the instructions picture gone, so touches reach the results.
    void OpenForTouch() {
        OpenLoaded();
        Seconds(6);
    }

    engine::Physics2D physics{engine};
};

TEST_F(ResultsSceneTest, SixGamesOrFewerUseTheFixedLayouts) {
    OpenLoaded();
    ASSERT_EQ(results->CarouselCards.size(), 12u);
    struct Case {
        int games;
        std::vector<int> active;
        std::vector<std::pair<int, int>> shows;  // card, game
        bool locked;
        float angle;
    } cases[] = {
        {2, {0, 1}, {{0, 0}, {1, 1}}, true, 20},
        {3, {0, 1, 11}, {{0, 0}, {1, 1}, {11, 2}}, true, 8},
        {4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {{0, 0}, {3, 3}, {4, 0}, {11, 3}}, false, 8},
        // A wheel that turns has its games in order around it: the last one below the first.
        {5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {{4, 4}, {5, 0}, {6, 1}, {7, 0}, {11, 4}}, false, 8},
        {6, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {{5, 5}, {6, 0}, {11, 5}}, false, 8},
        {1, {0}, {{0, 0}}, true, 8},  // one game: the angle stays where it was
        {0, {}, {}, true, 8},
    };
    for (const auto& c : cases) {
        Apply(Over(c.games));
        EXPECT_EQ(results->totalMatchCardValidToShow, c.games);
        EXPECT_EQ(ActiveCards(), c.active) << c.games << " games";
        for (const auto& [card, game] : c.shows) EXPECT_EQ(Shows(card), "Game " + std::to_string(game)) << c.games;
        EXPECT_EQ(Wheel().IsFixedRotation, c.locked) << c.games << " games";
        EXPECT_NEAR(Wheel().CurrentRotation(), c.angle, 1e-3) << c.games << " games";
    }
}

TEST_F(ResultsSceneTest, SevenGamesMakeTheWheelEndlessAndLaterFeedsKeepEachCardOnItsGame) {
    OpenLoaded();
    Apply(Over(5));  // unlocked, every card shown
    Apply(Over(7));
    // In order around the wheel: games 0 to 6 from the front card up, the last ones below it.
    const auto dealt = [](int card) { return "Game " + std::to_string(card <= 6 ? card : card - 12 + 7); };
    for (int i = 0; i < 12; ++i) EXPECT_EQ(Shows(i), dealt(i)) << "card " << i;
    EXPECT_EQ(results->currentIndex, 6);
    EXPECT_EQ(results->backCurrentIndex, 2);
    EXPECT_FALSE(results->loadingCardDataFirstTime);
    EXPECT_FALSE(Wheel().IsFixedRotation);

    // The same games again (the cards' states may change): each card keeps its game.
    Seconds(2);
    Apply(Over(7));
    for (int i = 0; i < 12; ++i) EXPECT_EQ(Shows(i), dealt(i)) << "card " << i;

    // Other games (one more, in another order): dealt again in the new order.
    TargetsDataModel later = Over(7);
    std::reverse(later.targets.begin(), later.targets.end());
    later.targets.insert(later.targets.begin(), Game("Game 7", When::Over));
    Apply(later);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(Shows(i), later.targets[(i <= 6 ? i : i - 12 + 8)].targetName) << "card " << i;
}

TEST_F(ResultsSceneTest, FromThreeToSevenGamesTheHiddenCardsStayHiddenAndTheWheelLocked) {
    OpenLoaded();
    Apply(Over(3));
    Apply(Over(7));
    EXPECT_EQ(ActiveCards(), (std::vector<int>{0, 1, 11}));
    EXPECT_TRUE(Wheel().IsFixedRotation);
    EXPECT_EQ(Shows(11), "Game 6");  // dealt like every card, though hidden: the last game below the first
    Apply(Over(4));
    EXPECT_EQ(ActiveCards().size(), 12u);
    EXPECT_FALSE(Wheel().IsFixedRotation);
}

TEST_F(ResultsSceneTest, FutureGamesGetNoCardAndLiveGamesAreAnnounced) {
    OpenLoaded();
    std::vector<std::string> live;
    controller->LiveGameFound.Add([&](const std::string& t) { live.push_back(t); });
    TargetsDataModel feed;
    feed.targets = {Game("Past", When::Over), Game("Next", When::Future), Game("Now", When::Live)};
    EXPECT_FALSE(results->isAtleastOneGameLive);
    Apply(feed);
    EXPECT_EQ(results->totalMatchCardValidToShow, 2);
    EXPECT_EQ(Shows(0), "Past");
    EXPECT_EQ(Shows(1), "Now");
    EXPECT_EQ(ActiveCards(), (std::vector<int>{0, 1}));
    EXPECT_EQ(live, std::vector<std::string>{"Now"});
    EXPECT_TRUE(results->isAtleastOneGameLive);
    Apply(Over(2));
    EXPECT_TRUE(results->isAtleastOneGameLive) << "once seen, it stays";
}

TEST_F(ResultsSceneTest, LiveCardsWithAndWithoutAnAcceptedVote) {
    OpenLoaded();
    prefs().SetInt("Voted", 0);  // this device's vote was accepted
    prefs().SetString("vote-Voted", "r1");
    TargetsDataModel feed;
    feed.targets = {Game("Open", When::Live), Game("Voted", When::Live)};
    Apply(feed);
    MatchCardView& open = Card(0);
    EXPECT_TRUE(open.VoteNow->activeSelf());
    EXPECT_FALSE(open.yourAnswer->gameObject().activeSelf());
    EXPECT_FALSE(open.winner->gameObject().activeSelf());
    MatchCardView& voted = Card(1);
    EXPECT_TRUE(voted.VoteNow->activeSelf());
    EXPECT_EQ(voted.VoteNow->GetComponent<engine::Button>()->transition, engine::Button::Transition::None);
    EXPECT_FALSE(voted.GetComponent<engine::Button>()->interactable());
    EXPECT_TRUE(voted.yourAnswer->gameObject().activeSelf());
    EXPECT_EQ(voted.yourAnswer->text(), "\nPlayer 1");  // the test configuration has no texts
    EXPECT_FALSE(voted.winner->gameObject().activeSelf());
}

TEST_F(ResultsSceneTest, TiesAndGamesWithoutVotesShowTheTiedWinnersMarker) {
    OpenForTouch();
    TargetsDataModel feed;
    feed.targets = {Game("Clear", When::Over, {5, 2}), Game("Tie", When::Over, {4, 4, 1}),
                    Game("Silent", When::Over, {0, 0})};
    Apply(feed);
    EXPECT_FALSE(Card(0).MultipleWinner->activeSelf());
    EXPECT_TRUE(Card(1).MultipleWinner->activeSelf());
    EXPECT_EQ(Card(1).winnerText->text(), "");
    EXPECT_TRUE(Card(11).MultipleWinner->activeSelf());
    ASSERT_TRUE(Card(11).CurrentDataModel->Winners);
    EXPECT_EQ(Card(11).CurrentDataModel->Winners->size(), 2u);
    EXPECT_EQ(Card(11).CurrentDataModel->Winners->at(0).VotingPercent, "0");

    // The winner picture of the tie opens the popup with the two players.
    Tap(Card(1).winner->gameObject());
    auto* popup = results->multipleWinnerView.get();
    EXPECT_EQ(popup->popUp->childCount(), 2);
    EXPECT_TRUE(popup->cg->blocksRaycasts());
}

TEST_F(ResultsSceneTest, TheTiedWinnersPopupHoldsExactlyItsRowsWithoutEmptySlots) {
    OpenForTouch();
    struct Case {
        const char* game;
        std::vector<int> votes;
        int rows;
    } cases[] = {{"Two", {4, 4, 1}, 2}, {"Three", {3, 3, 3}, 3}, {"Silent", {0, 0}, 2}};
    for (const auto& c : cases) {
        TargetsDataModel feed;
        feed.targets = {Game(c.game, When::Over, c.votes)};
        Apply(feed);
        Frames(1);
        Tap(Card(0).winner->gameObject());
        Frames(1);
        auto* popup = results->multipleWinnerView.get();
        ASSERT_EQ(popup->popUp->childCount(), c.rows) << c.game;
        const engine::RectTransform& box = *popup->popUp->parent();
        const engine::Rect outer = box.WorldRect();
        const engine::Rect close = box.Find("CloseWinners")->WorldRect();
        const float rowHeight = popup->popUp->children().front()->WorldRect().height;
        float lowest = outer.yMax();
        for (auto* row : popup->popUp->children()) {
            const engine::Rect r = row->WorldRect();
            EXPECT_TRUE(r.xMin() >= outer.xMin() && r.xMax() <= outer.xMax() && r.yMin() >= close.yMax() &&
                        r.yMax() <= outer.yMax())
                << c.game << ": a row outside its box, or over the close control";
            lowest = std::min(lowest, r.yMin());
        }
        // Under the last row only a margin and the close control: no room for another row.
        EXPECT_LT(lowest - close.yMax(), rowHeight) << c.game;
        EXPECT_LT(outer.yMax() - popup->popUp->children().front()->WorldRect().yMax(), rowHeight) << c.game;
        EXPECT_GT(close.yMin(), outer.yMin()) << c.game;
        Tap(box.Find("CloseWinners")->gameObject());
        Frames(20);
        EXPECT_EQ(popup->popUp->childCount(), 0) << c.game;
    }
}

TEST_F(ResultsSceneTest, TheHistoryAnswerWinsOverTheStoredVoteAndIsNeverReplaced) {
    OpenLoaded();
    prefs().SetString("vote-Game 0", "r0");
    prefs().SetString("vote-Game 1", "r9");  // matches no response
    prefs().SetInt("Game 0", 0);             // both accepted by the server
    prefs().SetInt("Game 1", 0);
    Apply(Over(2));
    EXPECT_EQ(Card(0).CurrentDataModel->YourAnswer, "Player 0");
    EXPECT_EQ(Card(1).CurrentDataModel->YourAnswer, "");

    auto history = [](const std::string& target, const std::string& input) {
        qorvote::UserHistory::UserHistoryModel h;
        h.scores.push_back({});
        h.scores.back().targetName = target;
        h.scores.back().input = input;
        return h;
    };
    auto* dispatcher = qorvote::DataDispatcher::Instance();
    dispatcher->UserHistoryModelReceived.Raise(history("Game 0", "r1"));
    EXPECT_EQ(Card(0).CurrentDataModel->YourAnswer, "Player 1");
    dispatcher->UserHistoryModelReceived.Raise(history("Game 0", "r0"));
    EXPECT_EQ(Card(0).CurrentDataModel->YourAnswer, "Player 1") << "the first answer stays";
    EXPECT_EQ(results->UserHistory.size(), 1u);
}

TEST_F(ResultsSceneTest, TheVoteNowControlOpensTheVotingScreenOnThatGame) {
    OpenForTouch();
    TargetsDataModel feed;
    feed.targets = {Game("Past", When::Over), Game("Now", When::Live)};
    Apply(feed);
    Tap(*Card(1).VoteNow);
    EXPECT_TRUE(log.Contains("Card Click: Now"));
    EXPECT_TRUE(log.Contains("On Card Click: Now"));
    EXPECT_EQ(controller->CurrentScreen, shelltest::MotmScreen::Voting);
    EXPECT_EQ(voting->targetName, "Now");
}

TEST_F(ResultsSceneTest, ADragTurnsTheEndlessWheelAndTheLoadZoneDealsTheNextGames) {
    OpenForTouch();
    Apply(Over(5));  // the scene's empty feed locked the wheel; five games unlock it
    Apply(Over(9));
    std::vector<MatchCardView*> dealt;
    Frames(3);  // a card resting on the far side has been dealt its next game by now
    const int back0 = results->backCurrentIndex, current0 = results->currentIndex;
    results->loadMatchCardDataTrigger->LoadDataTrigger.Add([&](MatchCardView& c) { dealt.push_back(&c); });
    const float before = Wheel().CurrentRotation();
    const auto& area = Wheel().gameObject().transform();
    const engine::Vec3 c = area.TransformPoint({area.rect().center().x, area.rect().center().y, 0});
    // A slow drag up: the wheel turns clockwise with the finger, without a fling.
    input.QueuePointerDown({c.x - 200, c.y - 300});
    Frames(1);
    for (int i = 1; i <= 30; ++i) {
        input.QueuePointerMove({c.x - 200, c.y - 300 + i * 20.0f});
        Seconds(0.05);
    }
    input.QueuePointerUp({c.x - 200, c.y + 300});
    Seconds(1.5);
    EXPECT_TRUE(Wheel().SpinningClockwise);
    const float turned = before - Wheel().CurrentRotation();
    EXPECT_GT(std::fmod(turned + 360.0f, 360.0f), 30.0f);
    // Each card that passed the far side was dealt the game before, stepping back through the list.
    ASSERT_FALSE(dealt.empty());
    const int n = 9, steps = static_cast<int>(dealt.size());
    EXPECT_EQ(results->backCurrentIndex, ((back0 - steps) % n + n) % n);
    EXPECT_EQ(results->currentIndex, ((current0 - steps) % n + n) % n);
    EXPECT_EQ(dealt.back()->CurrentDataModel->TargetName, "Game " + std::to_string(results->backCurrentIndex));
    EXPECT_EQ(dealt.back()->CurrentDataModel->CardIndex, results->backCurrentIndex);
}

TEST_F(ResultsSceneTest, TheRewardsPicturesShowOnlyOnceAGameIsLive) {
    OpenLoaded();
    Apply(Over(3));
    Seconds(0.1);
    EXPECT_FALSE(rewards->ShowPrizes);
    EXPECT_FALSE(rewards->grandPrize->gameObject().activeSelf());
    EXPECT_FALSE(rewards->regularPrize->gameObject().activeSelf());
    TargetsDataModel feed = Over(2);
    feed.targets.push_back(Game("Now", When::Live));
    Apply(feed);
    Seconds(0.1);
    EXPECT_TRUE(rewards->grandPrize->gameObject().activeSelf());
    EXPECT_TRUE(rewards->regularPrize->gameObject().activeSelf());
}

}  // namespace

namespace {

// What the user sees at the middle of the results wheel (the card facing left), turning it a full
// round and a step more each way, in one go and with reversals in the load zone: every game once,
// in feed order, none twice in a row or skipped, and no finished game offering a vote.
class ResultsWheelOrderTest : public ResultsSceneTest {
protected:
    static std::string Seen(const std::vector<std::pair<int, std::string>>& seen) {
        std::string out = "; seen:";
        for (const auto& [rest, shown] : seen) out += " " + std::to_string(rest) + "=" + shown;
        return out;
    }
    std::string FrontGame() {
        MatchCardView* front = nullptr;
        for (auto& card : results->CarouselCards)
            if (card->gameObject().activeInHierarchy() &&
                (!front || card->transform().position().x < front->transform().position().x))
                front = card.get();
        if (!front || !front->CurrentDataModel) return "<nothing>";
        // A finished game that offers a vote is not what the user should see.
        if (front->CurrentDataModel->isVotingDone && front->VoteNow->activeInHierarchy()) return "VOTE on a finished game";
        return front->CurrentDataModel->TargetName;
    }
    std::vector<std::pair<int, std::string>> TurnWheel(const std::vector<float>& moves) {
        const auto& area = Wheel().gameObject().transform();
        const engine::Vec3 c = area.TransformPoint({area.rect().center().x, area.rect().center().y, 0});
        engine::Vec2 at{c.x - 200, c.y};
        input.QueuePointerDown(at);
        Frames(1);
        auto seen = testsupport::TurnAndRead(
            moves,
            [&](float degrees) {
                at += engine::Vec2{0, -degrees * 10};
                input.QueuePointerMove(at);
                Frames(1);
            },
            [&] { return Wheel().CurrentRotation(); }, [&] { return FrontGame(); });
        input.QueuePointerUp(at);
        Seconds(1.5);
        return seen;
    }
};

TEST_F(ResultsWheelOrderTest, EveryGameComesToTheMiddleOnceInOrderTurningEitherWay) {
    OpenForTouch();
    using testsupport::Turn;
    for (int games : {7, 8, 9, 10, 11, 12, 13, 17, 23, 24, 25, 36, 60}) {
        for (Turn way : {Turn::CounterClockwise, Turn::Clockwise}) {
            for (bool reversals : {false, true}) {
                SCOPED_TRACE(std::to_string(games) + " games, " + (way == Turn::Clockwise ? "clockwise" : "counter-clockwise") +
                             (reversals ? ", with reversals" : ""));
                // Live games among the finished ones, so cards go from one kind to the other.
                TargetsDataModel feed;
                for (int i = 0; i < games; ++i)
                    feed.targets.push_back(Game("Game " + std::to_string(i), i % 4 == 3 ? When::Live : When::Over));
                Apply(Over(5));  // unlocked: the wheel turns
                Apply(feed);
                Frames(3);
                const auto seen = TurnWheel(testsupport::Moves(way, 30.0f * (games + 1), reversals));
                ASSERT_GE(seen.size(), size_t(games + 1));
                for (const auto& [rest, shown] : seen)
                    ASSERT_EQ(shown, "Game " + std::to_string(((rest % games) + games) % games)) << "at rest " << rest << Seen(seen);
            }
        }
    }
}

}  // namespace

namespace {

// With the feed cache on, the stored feed is replayed at start and the server's feed follows; the
// user's answers from the server's history still come (here a vote the server holds from before,
// as after another device or a reinstall) and the finished game shows the user's pick.
TEST_F(ResultsSceneTest, TheServersHistoryComesOnEveryOpeningWithTheCacheOn) {
    std::string config = shelltest::ConfigText({});
    config.replace(config.find("\"useCache\":false"), 16, "\"useCache\":true");
    config.replace(config.find("\"endpoints\":{"), 13,
                   "\"endpoints\":{\"userHistoryData\":\"{{base}}/argame2/frostwings/history\",");
    WriteContent(qvtest::kConfigPath, config);
    const std::string feed = R"({"targets":[{"targetName":"Matchday 1","startTime":)" +
                             std::to_string((kNow - 7200) * 1000) + R"(,"endTime":)" +
                             std::to_string((kNow - 3600) * 1000) +
                             R"(,"metaData":{"homeTeam":"RVL","awayTeam":"MNT"},"responses":[)"
                             R"({"response":"rvl-01","votes":2,"metaData":{"playerName":"Iker Zubeldia"}},)"
                             R"({"response":"rvl-10","votes":5,"metaData":{"playerName":"Nico Arregi"}}]}]})";
    WriteContent("qor/test/feed.json", feed);
    ASSERT_TRUE(engine::Device::Storage().SaveText("targets", feed).ok());  // a feed stored by an earlier visit
    ASSERT_TRUE(server->AddEarlierVote(engine::Device::UniqueIdentifier(), "Matchday 1", "rvl-10"));

    OpenLoaded();
    ASSERT_TRUE(FramesUntil([&] {
        return Card(0).CurrentDataModel && Card(0).CurrentDataModel->YourAnswer == "Nico Arregi";
    })) << "the history never came";
    EXPECT_EQ(results->UserHistory.at("Matchday 1"), "Nico Arregi");
}

}  // namespace

namespace {

// A prize is asked for until the server answers (a plain "{}" is the answer "no prize"), and
// only for the game the card shows.
TEST_F(ResultsSceneTest, APrizeIsAskedForUntilAnsweredAndOnlyForTheGameOnTheCard) {
    std::string config = shelltest::ConfigText({});
    config.replace(config.find("\"motm\":{"), 8, "\"motm\":{\"updatePrizeInterval\":2,");
    config.replace(config.find("\"endpoints\":{"), 13,
                   "\"endpoints\":{\"userPrizeData\":\"{{base}}/argame2/frostwings/prizes\",");
    WriteContent(qvtest::kConfigPath, config);
    OpenLoaded();
    const std::string path = "/argame2/frostwings/prizes";
    prefs().SetString("vote-Game 0", "r0");
    prefs().SetInt("Game 0", 0);  // accepted by the server
    Apply(Over(2));
    ASSERT_EQ(Shows(0), "Game 0");

    Card(0).OnClickCard();
    ASSERT_TRUE(FramesUntil([&] { return server->RequestCount(path) == 1 && engine::Device::Http().InFlight() == 0; }));
    Frames(2);
    Seconds(7);
    EXPECT_EQ(server->RequestCount(path), 1) << "answered \"{}\": asked once";

    // Unanswered, it is asked again at each interval; once the card shows another game, no more.
    server->SetFault(path, {.kind = devserver::Fault::Kind::Status, .status = 503});
    Card(0).OnClickCard();
    Seconds(5);
    // The ask made at 4 s may still be on its way on a busy machine: counted once it is answered.
    const auto settled = [] { return engine::Device::Http().InFlight() == 0; };
    ASSERT_TRUE(FramesUntil(settled));
    const int asked = server->RequestCount(path);
    EXPECT_GE(asked, 1 + 3);  // at 0, 2 and 4 s
    Apply(Over(2, "Other "));
    ASSERT_EQ(Shows(0), "Other 0");
    Seconds(7);
    ASSERT_TRUE(FramesUntil(settled));
    EXPECT_EQ(server->RequestCount(path), asked);
}

}  // namespace
