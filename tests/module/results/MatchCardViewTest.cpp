// A results card: every state of a game, the logos and connector word for the club's own code,
// the winner or tied-winners picture, the once-a-second refresh with one text handler, and its
// controls.
#include "engine/ui/Button.h"
#include "tests/module/results/ResultsFixture.h"

namespace {

using namespace resultstest;
using qorvote::MatchCardModel;
using qorvote::Winners;

// The situations a card is tested in. Model turns them into three flags: Finished sets
// isVotingDone alone, Live sets isLiveGame alone, and LiveVoted sets isLiveGame together with
// IsLiveButVoted, so an accepted vote still counts as a live game.
enum class State { Finished, Live, LiveVoted };

// Builds a model ready to raise on a card's SetDataModel. The target name, the game number and the
// title share one string, so a test can look for "Matchday 2" in the label, the events and the log
// alike. By default SRN plays at RVL, which makes the club the second team, and there is one
// winner.
MatchCardModel Model(State state, std::string answer = {}, size_t winnerCount = 1) {
    MatchCardModel m;
    m.TargetName = m.GameNumber = m.Title = "Matchday 2";
    m.homeTeam = "SRN";
    m.awayTeam = "RVL";
    m.HomeTeamURL = "https://logos.test/srn.png";
    m.AwayTeamURL = "https://logos.test/rvl.png";
    m.YourAnswer = std::move(answer);
    m.isVotingDone = state == State::Finished;
    m.isLiveGame = state != State::Finished;
    m.IsLiveButVoted = state == State::LiveVoted;
    std::vector<Winners> w;
    // Names and pictures count from 0 but player numbers from 1: a count of 2 gives Player 0 with
    // number 1 and Player 1 with number 2. With a count of 0 the list is still assigned, only
    // empty.
    for (size_t i = 0; i < winnerCount; ++i)
        w.push_back({"Player " + std::to_string(i), std::to_string(i + 1), "50", "MF",
                     "https://img.test/" + std::to_string(i) + ".png"});
    m.Winners = w;
    return m;
}

class MatchCardViewTest : public ResultsTest {
protected:
    // Four cards match the four rows of the largest tables, where each row takes a fresh card; a
    // longer table needs more cards here. The base constructor has built the scene and run a frame
    // by now, so the cards exist when the configuration is announced.
    MatchCardViewTest() : ResultsTest(4) { Announce(); }
    qorvote::MatchCardView& card() { return *cards[0]; }
    engine::Button* ButtonOn(const engine::Component* c) { return c->GetComponent<engine::Button>(); }
    engine::Button* VoteButton() { return card().VoteNow->GetComponent<engine::Button>(); }
};

TEST_F(MatchCardViewTest, EachStateShowsItsControlsAndAnswer) {
    struct Case {
        const char* what;
        MatchCardModel model;
        bool winnerShown, voteNowShown, answerShown;
        std::string answer;
        bool cardInteractable;
        engine::Button::Transition winnerTransition, voteTransition;
    } cases[] = {
        {"finished, predicted", Model(State::Finished, "Jordi Vila"), true, false, true, "Your vote\nJordi Vila", true,
         engine::Button::Transition::None, engine::Button::Transition::SpriteSwap},
        {"finished, not predicted", Model(State::Finished), true, false, true, "You did not vote", true,
         engine::Button::Transition::None, engine::Button::Transition::SpriteSwap},
        {"live, no vote", Model(State::Live), false, true, false, "", true,
         engine::Button::Transition::SpriteSwap, engine::Button::Transition::SpriteSwap},
        {"live, vote accepted", Model(State::LiveVoted, "Aitor Sanz"), false, true, true, "Your vote\nAitor Sanz", false,
         engine::Button::Transition::None, engine::Button::Transition::None},
    };
    for (int i = 0; i < 4; ++i) {
        const auto& c = cases[i];
        auto& view = *cards[i];  // each case on a card that has shown nothing yet
        // The checks follow with no frame in between, so the card has to take on the whole state
        // inside Raise.
        view.SetDataModel.Raise(c.model);
        EXPECT_EQ(Shown(view.winner.get()), c.winnerShown) << c.what;
        EXPECT_EQ(view.VoteNow->activeSelf(), c.voteNowShown) << c.what;
        EXPECT_EQ(Shown(view.yourAnswer.get()), c.answerShown) << c.what;
        if (c.answerShown) {
            EXPECT_EQ(TextOf(view.yourAnswer), c.answer) << c.what;
        }
        // This is the button on the card itself, apart from those on the winner picture and the
        // vote control. An accepted live vote is the one case that switches it off.
        EXPECT_EQ(view.GetComponent<engine::Button>()->interactable(), c.cardInteractable) << c.what;
        // Shown games end with both controls interactable; the transitions stay off where the
        // state turned them off.
        EXPECT_TRUE(ButtonOn(view.winner.get())->interactable()) << c.what;
        EXPECT_TRUE(view.VoteNow->GetComponent<engine::Button>()->interactable()) << c.what;
        EXPECT_EQ(ButtonOn(view.winner.get())->transition, c.winnerTransition) << c.what;
        EXPECT_EQ(view.VoteNow->GetComponent<engine::Button>()->transition, c.voteTransition) << c.what;
        EXPECT_EQ(TextOf(view.gameNumber), "Matchday 2") << c.what;
    }
}

TEST_F(MatchCardViewTest, ALiveCardGivenAFinishedGameOffersNoVote) {
    // The same card takes both games, unlike in the table test above, so this catches a vote
    // control left on from the live game.
    card().SetDataModel.Raise(Model(State::Live));
    ASSERT_TRUE(card().VoteNow->activeSelf());
    card().SetDataModel.Raise(Model(State::Finished));
    EXPECT_FALSE(card().VoteNow->activeSelf());
    EXPECT_TRUE(Shown(card().winner.get()));
}

TEST_F(MatchCardViewTest, LogosAndConnectorFollowTheClubsOwnCode) {
    // The development settings name RVL as the club.
    struct Case {
        const char* what;
        std::string home, away;
        bool homeCached, awayCached;
        const char* left;   // which logo the left image shows: "home", "away", "none"
        const char* right;
        std::string word;
    } cases[] = {
        {"own home game", "RVL", "MNT", true, true, "home", "away", "vs"},
        {"own away game", "SRN", "RVL", true, true, "away", "home", "at"},
        {"own home game, only the away logo cached", "RVL", "MNT", false, true, "none", "away", "vs"},
        {"other side's home game, only its logo cached", "SRN", "RVL", true, false, "none", "home", "at"},
    };
    for (int i = 0; i < 4; ++i) {
        const auto& c = cases[i];
        auto m = Model(State::Finished);
        m.homeTeam = c.home;
        m.awayTeam = c.away;
        // The row number keeps the addresses apart. The image cache is shared by the cards, so
        // with equal addresses a logo cached for one row would also turn up in a row that expects
        // it to be missing.
        m.HomeTeamURL = "https://logos.test/" + std::to_string(i) + "-home.png";
        m.AwayTeamURL = "https://logos.test/" + std::to_string(i) + "-away.png";
        auto home = c.homeCached ? Cache(m.HomeTeamURL) : nullptr;
        auto away = c.awayCached ? Cache(m.AwayTeamURL) : nullptr;
        auto& view = *cards[i];
        view.SetDataModel.Raise(m);
        auto pick = [&](const char* which) -> engine::TexturePtr {
            return std::string(which) == "home" ? home : std::string(which) == "away" ? away : nullptr;
        };
        // The fields name the left and right images, not the sides of the game: for SRN at RVL,
        // homeTeam shows RVL's logo and awayTeam shows SRN's, with "at" between them.
        EXPECT_EQ(view.homeTeam->texture, pick(c.left)) << c.what;
        EXPECT_EQ(view.awayTeam->texture, pick(c.right)) << c.what;
        EXPECT_EQ(TextOf(view.atOrVs), c.word) << c.what;
    }
    // Neither logo cached: what the card showed stays.
    auto before = cards[0]->homeTeam->texture;
    // This game is SRN at RVL, which would read "at" if the card took it over. Finding "vs" still
    // there, from the first row's RVL against MNT, shows that the word is left alone along with
    // the logos.
    auto m = Model(State::Finished);
    m.HomeTeamURL = "https://logos.test/none-home.png";
    m.AwayTeamURL = "https://logos.test/none-away.png";
    cards[0]->SetDataModel.Raise(m);
    EXPECT_EQ(cards[0]->homeTeam->texture, before);
    EXPECT_EQ(TextOf(cards[0]->atOrVs), "vs");
}

TEST_F(MatchCardViewTest, OneWinnerShowsTheHeadshotTiesAndNoVotesTheTiedWinnersPicture) {
    auto icon = Cache(Url("/qor/shared/Unity/Motm/multiple_winners.png"));  // the configuration's address
    auto headshot = Cache("https://img.test/0.png");
    struct Case {
        const char* what;
        size_t winners;
        engine::TexturePtr picture;
        std::string word;
        bool marker;
    } cases[] = {
        {"one winner", 1, headshot, "WINNER", false},
        {"two tied", 2, icon, "", true},
        {"nobody (no named player)", 0, icon, "", true},
    };
    for (int i = 0; i < 3; ++i) {
        const auto& c = cases[i];
        auto& view = *cards[i];
        view.SetDataModel.Raise(Model(State::Finished, "", c.winners));
        EXPECT_EQ(view.winner->texture, c.picture) << c.what;
        EXPECT_EQ(TextOf(view.winnerText), c.word) << c.what;
        EXPECT_EQ(view.winnerText->color, engine::Color::Black()) << c.what;
        EXPECT_EQ(view.MultipleWinner->activeSelf(), c.marker) << c.what;
        if (c.marker) {
            EXPECT_FALSE(view.MultipleWinner->GetComponent<engine::Button>()->interactable()) << c.what;
        }
    }
}

TEST_F(MatchCardViewTest, PicturesCachedLaterShowWithinASecondThroughOneTextHandler) {
    auto* language = qorvote::LanguageManager::Instance();
    const int handlersBefore = language->LanguageStringsReady.Count();
    EXPECT_EQ(handlersBefore, 4) << "one handler per card, and nothing else listens in this scene";

    auto m = Model(State::Finished, "Jordi Vila");
    // Nothing is cached yet, so the card starts without logos and has to pick them up by itself
    // later; the model is not raised again.
    card().SetDataModel.Raise(m);
    EXPECT_EQ(card().homeTeam->texture, nullptr);
    auto home = Cache(m.HomeTeamURL);
    runner.RunFor(1.05);
    EXPECT_EQ(card().awayTeam->texture, home);  // SRN at RVL: the home side on the right
    EXPECT_EQ(TextOf(card().atOrVs), "at");
    // The argument true includes inactive objects, needed because VoteNow is switched off for a
    // finished game.
    EXPECT_EQ(TextOf(card().VoteNow->GetComponentInChildren<engine::Text>(true)), "VOTE");

    // The texts follow the language at each refresh.
    language->AppStrings.yourPrediction = "Tu voto";
    language->AppStrings.at = "en";
    language->RefreshLanguage();
    EXPECT_EQ(TextOf(card().yourAnswer), "Tu voto\nJordi Vila");
    EXPECT_EQ(TextOf(card().atOrVs), "en");
    // An unchanged count after several refreshes means that they reuse the card's handler; adding
    // one per refresh would make it grow.
    EXPECT_EQ(language->LanguageStringsReady.Count(), handlersBefore);
}

TEST_F(MatchCardViewTest, ControlsRaiseTheirEventsAndLog) {
    std::vector<std::string> clicked;
    std::vector<size_t> popups;
    card().CardClick.Add([&](const std::string& t) { clicked.push_back(t); });
    card().MultipleWinnersPopUp.Add([&](const qorvote::MultipleWinnersModel& m) { popups.push_back(m.Winners.size()); });
    // Live with two winners: one model serves both controls, and the popup event carries the list
    // of two.
    card().SetDataModel.Raise(Model(State::Live, "", 2));
    card().OnClickVoteNow();
    card().OnClickMultipleWinners();
    EXPECT_EQ(clicked, std::vector<std::string>{"Matchday 2"});
    EXPECT_EQ(popups, std::vector<size_t>{2});
    EXPECT_TRUE(log.Contains("Card Click: Matchday 2"));
    EXPECT_TRUE(log.Contains("Multiple Winner Button: 2"));
}

TEST_F(MatchCardViewTest, ATapOnAPredictedFinishedGameAsksForItsPrizeUntilThePrizePopupCloses) {
    std::vector<std::string> asked;
    qorvote::DataFetcher::Instance()->GetUserPrizes.Add([&](const std::string& t) { asked.push_back(t); });
    // Each of these two cards misses one condition, the answer or the finished state, so a tap
    // that checked just one of them would be caught.
    cards[1]->SetDataModel.Raise(Model(State::Finished));  // not predicted
    cards[1]->OnClickCard();
    cards[2]->SetDataModel.Raise(Model(State::Live, "Ana"));  // not finished
    cards[2]->OnClickCard();
    EXPECT_TRUE(asked.empty());

    card().SetDataModel.Raise(Model(State::Finished, "Jordi Vila"));
    card().OnClickCard();
    // The first request goes out within the tap, not after the first interval.
    EXPECT_EQ(asked, std::vector<std::string>{"Matchday 2"});
    EXPECT_TRUE(card().IsInvoking("RepeatedUserPrizeCall"));  // every "updatePrizeInterval" seconds
    runner.RunFor(1.1);  // DelayedStart has tied the card to the popup
    // The card stops repeating because the popup reports its closing; nothing is called on the
    // card itself.
    prize->HidePrizePopUp();
    EXPECT_FALSE(card().IsInvoking("RepeatedUserPrizeCall"));
}

}  // namespace
