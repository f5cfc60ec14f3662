// The voting screen's application of the feed: which player each card shows, the percentages,
// the vote state from the preferences and the clock, and the cards that follow their players.
#include "VotingFixture.h"
#include "module/common/PrefKeys.h"

namespace {

using namespace votingtest;

std::vector<std::string> Names(std::initializer_list<int> players) {
    std::vector<std::string> out;
    for (int p : players) out.push_back("Player " + std::to_string(p));
    return out;
}

TEST_F(VotingTest, FirstAssignmentSpreadsThePlayersOverTheTwelveCards) {
    Open();
    struct Case {
        int players;
        std::vector<std::string> cards;
    } cases[] = {
        {3, Names({0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2})},
        {5, Names({0, 1, 2, 3, 4, 0, 4, 0, 1, 2, 3, 4})},
        {11, Names({0, 1, 2, 3, 4, 5, 5, 6, 7, 8, 9, 10})},  // the last card holds the last player
        {12, Names({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})},
        {20, Names({0, 1, 2, 3, 4, 5, 14, 15, 16, 17, 18, 19})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.players);
        screen->ShowScreen.Raise();
        Apply(Feed(Players(c.players)));
        EXPECT_EQ(CardNames(), c.cards);
        // The window's ends: player 5 ahead and player P - 6 behind, around the list.
        EXPECT_EQ(screen->currentIndex, 5 % c.players);
        EXPECT_EQ(screen->backCurrentIndex, (c.players - 6 % c.players) % c.players);
        EXPECT_EQ(screen->totalNumberOfPlayers, c.players);
        Seconds(0.6);  // the re-applications and the show's small turn keep every card on its player
        EXPECT_EQ(CardNames(), c.cards);
        EXPECT_EQ(screen->currentIndex, 5 % c.players);
    }
}

TEST_F(VotingTest, PercentagesFollowTheTotalOfEveryResponse) {
    Open();
    struct Case {
        const char* what;
        std::vector<Player> players;
        std::vector<std::string> scores;  // of the valid players, in order
    } cases[] = {
        {"no votes", {{"A", 0}, {"B", 0}, {"C", 0}}, {"0", "0", "0"}},
        {"one each: the floor of a third", {{"A", 1}, {"B", 1}, {"C", 1}}, {"33", "33", "33"}},
        {"a disabled and a nameless response count in the total",
         {{"A", 1}, {"B", 1}, {"C", 2, false}, {"", 4}},
         {"12", "12"}},
        {"single precision", {{"A", 7}, {"B", 93}}, {"7", "93"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Apply(Feed(c.players));
        Frames(2);  // the totals come one frame later, then the record is applied again
        ASSERT_EQ(screen->PlayerCardData.size(), c.scores.size());
        for (size_t i = 0; i < c.scores.size(); ++i) EXPECT_EQ(screen->PlayerCardData[i]->VoteScore, c.scores[i]);
        EXPECT_EQ(screen->badFields, int(c.players.size() - c.scores.size()));
    }
    EXPECT_EQ(VotingScreen::VotePercentage(0, 0), 0);
    EXPECT_TRUE(log.Contains("Too many bad fields!"));  // two skipped of four
}

TEST_F(VotingTest, VoteStateFromTheGamesKeyAndTheEndTime) {
    Open();
    using SB = VotingScreen::SnackBar;
    struct Case {
        const char* what;
        double endIn;
        int gameKey;  // -1: unset
        bool voted;
        SB message;
    } cases[] = {
        {"open", 3600, -1, false, SB::votingInProgress},
        {"voted", 3600, 0, true, SB::thankyouForVoting},
        {"any other key value keeps it open", 3600, 1, false, SB::votingInProgress},
        {"over without a vote", -1, -1, true, SB::votingIsOver},
        {"over after a vote", -3600, 0, true, SB::votingIsOver},
        {"now equal to the end: only the key counts, the message stays", 0, -1, false, SB::votingIsOver},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.gameKey == -1)
            prefs().DeleteKey(kLiveGame);
        else
            prefs().SetInt(kLiveGame, c.gameKey);
        Apply(Feed({{"A", 2}, {"B", 1}}, c.endIn));
        Frames(2);
        EXPECT_EQ(screen->alreadyVoted, c.voted);
        EXPECT_EQ(screen->pendingMessage(), c.message);
        EXPECT_EQ(VoteOffered(), !c.voted);
        EXPECT_EQ(marker->alreadyVoted, c.voted);
        // Scores show on every card exactly when the vote is closed.
        for (auto& card : screen->CarouselCards) EXPECT_EQ(card->voteScore->gameObject().activeSelf(), c.voted);
    }
}

TEST_F(VotingTest, SnackBarAndLabelsInTheUsersLanguage) {
    Open("ca-ES");
    Apply(Feed({{"A", 1}}));
    Seconds(1.2);  // a language refresh
    EXPECT_EQ(screen->snackBarText->text(), Texts().votingInProgress);
    EXPECT_EQ(Texts().votingInProgress, config->Model().motm.ca.votingInProgress);
    EXPECT_GT(screen->snackbarCG->alpha(), 0.9f);
    EXPECT_EQ(marker->confirmationWindowVote->text(), Texts().confirmVote);
    EXPECT_EQ(screen->weekNumber->text(), kLiveGame);
    EXPECT_FALSE(screen->PlayerCardData[0]->alreadyVoted);
    prefs().SetInt(kLiveGame, 0);  // the same record, applied again: the models follow the key
    Seconds(1.1);
    EXPECT_EQ(screen->snackBarText->text(), Texts().thankyouForVoting);
    EXPECT_TRUE(screen->PlayerCardData[0]->alreadyVoted);
    EXPECT_TRUE(screen->CarouselCards[0]->voteScore->gameObject().activeSelf());
}

TEST_F(VotingTest, CardsFollowTheirPlayerByName) {
    Open();
    Apply(Feed({{"Ana"}, {"Ana"}, {"Bea"}}));
    const auto first = screen->CarouselCards[0]->CurrentDataModel;
    EXPECT_EQ(first->ResponseID, kLiveCandidates[0]);
    first->CardIndex = 7;
    Frames(1);
    EXPECT_EQ(first->CardIndex, 7);  // a model someone holds is never rewritten by later applications
    // Two cards holding the same name both take the last model of that name.
    EXPECT_EQ(screen->CarouselCards[0]->CurrentDataModel->ResponseID, kLiveCandidates[1]);
    EXPECT_EQ(screen->CarouselCards[1]->CurrentDataModel->ResponseID, kLiveCandidates[1]);
    EXPECT_EQ(CardName(2), "Bea");

    // A card whose player left keeps its model; the others move to the new record's models.
    Apply(Feed({{"Bea", 5}, {"Cid"}}));
    Frames(1);
    EXPECT_EQ(CardName(0), "Ana");
    EXPECT_EQ(screen->CarouselCards[2]->CurrentDataModel->ResponseID, kLiveCandidates[0]);
    // A game missing from the feed: the error line, and the game found before stays current.
    Apply(Feed({{"Dan"}}, 3600, "Matchday 9"));
    EXPECT_FALSE(log.Contains(
        "Current Game does not exists in the data feed!. Make sure current_game shared pref. is set currectly."));
    EXPECT_EQ(CardName(2), "Bea");  // the only game is at the index found before: followed by name
}

TEST_F(VotingTest, AMissingGameOnTheFirstRecordFallsBackToTheFirstGame) {
    Open("en-GB", "Matchday 9");
    Apply(Feed(Players(2)));
    EXPECT_TRUE(log.Contains(
        "Current Game does not exists in the data feed!. Make sure current_game shared pref. is set currectly."));
    EXPECT_EQ(screen->currentTargetIndex, 0);
    EXPECT_EQ(CardName(0), "Player 0");
}

TEST_F(VotingTest, NoValidPlayerLeavesTheCardsAndTheLoadZoneAlone) {
    Open();
    Apply(Feed({{"", 3}, {"Off", 2, false}}));
    Frames(2);
    EXPECT_EQ(CardName(0), "(none)");
    EXPECT_EQ(screen->totalNumberOfPlayers, 0);
    EXPECT_TRUE(screen->loadingCardDataFirstTime);  // the next record still assigns afresh
    screen->loadPlayerCarouselCardDataTrigger->LoadDataTrigger.Raise(*screen->CarouselCards[5]);
    EXPECT_EQ(screen->currentIndex, 5);
    Apply(Feed(Players(3)));
    EXPECT_EQ(CardName(11), "Player 2");
}

TEST_F(VotingTest, HistoryMarksTheModelOfTheUsersVote) {
    Open();
    Apply(Feed(Players(3)));
    qorvote::UserHistory::UserHistoryModel history;
    history.scores.resize(2);
    history.scores[0].targetName = "Matchday 1";
    history.scores[0].input = kLiveCandidates[0];
    history.scores[1].targetName = kLiveGame;
    history.scores[1].input = kLiveCandidates[2];
    screen->UserHistoryModelReceived.Raise(history);
    EXPECT_TRUE(screen->PlayerCardData[2]->IsUserVote);
    EXPECT_FALSE(screen->PlayerCardData[0]->IsUserVote);
    EXPECT_TRUE(log.Contains(kLiveGame));
    Frames(1);  // the next application makes the models afresh: the mark is not kept
    EXPECT_FALSE(screen->PlayerCardData[2]->IsUserVote);
    // No entry for this game: the first entry is used.
    history.scores.erase(history.scores.begin() + 1);
    screen->UserHistoryModelReceived.Raise(history);
    EXPECT_TRUE(screen->PlayerCardData[0]->IsUserVote);
}

}  // namespace

// What the user sees under the marker, turning the wheel a full round and a step more each way,
// in one go and with reversals inside the load zone: every player in order, none twice in a row,
// none skipped, for every squad size up to 30.
TEST_F(VotingTest, EveryPlayerComesUnderTheMarkerInOrderTurningEitherWay) {
    Open();
    testsupport::ExpectEverySquadInOrder(
        30,
        [&](int players) {
            screen->ShowScreen.Raise();
            Apply(Feed(Players(players)));
            Seconds(0.6);
        },
        [&](const std::vector<float>& moves) { return TurnWheel(moves); });
}
