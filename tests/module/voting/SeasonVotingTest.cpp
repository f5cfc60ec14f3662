// The season vote's screen in its panel: the fixed game found by its id, the vote state from
// "pots", totals one record late, every named response shown, the single wheel index, and the
// season vote the development server checks with the season key.
#include "VotingFixture.h"
#include "module/common/PrefKeys.h"
#include "module/common/Settings.h"
#include "module/voting/VoteTexts.h"
#include "module/voting/VotingScreenPots.h"
#include "scenes/season/SeasonVotingPanel.h"

namespace {

using namespace votingtest;
using qorvote::VotingScreenPots;

const std::string kSeasonTarget = "Player of the Season 2024-25";
const std::vector<std::string> kSeasonCandidates = {"rvl-01", "rvl-06", "rvl-08", "rvl-10", "rvl-11", "rvl-14", "rvl-19"};

// The season game (by its id) with the sample season's candidates where there are enough.
qorvote::TargetsDataModel SeasonFeed(const std::vector<Player>& players, bool withSeasonGame = true) {
    auto feed = Feed(players, 0, kSeasonTarget);
    auto& game = feed.targets[0];
    if (withSeasonGame) game.metaData.gameId = VotingScreenPots::kSeasonGame;
    for (size_t i = 0; i < game.responses.size() && players.size() <= kSeasonCandidates.size(); ++i)
        game.responses[i].response = kSeasonCandidates[i];
    return feed;
}

class SeasonVotingTest : public VotingTest {
protected:
    SeasonVotingTest() {
        auto s = qorvote::Settings::Current();
        s.seasonVoteScoreEndpoint = server->BaseUrl() + "/argame2/score";
        qorvote::Settings::SetCurrent(s);
    }
    void BuildPanel(engine::GameObject& panel) override {
        season = &panel.AddComponent<VotingScreenPots>();
        qorvote::scenes::BuildSeasonVotingPanelContent(panel, *season, kContent, Url("/sponsor"));
    }
    qorvote::WheelVotingScreen& wheelScreen() const override { return *season; }
    void OpenSeason() {
        OpenScene("en-GB");
        season->SetTargetName(VotingScreenPots::kSeasonGame);
        season->ShowScreen.Raise();
    }
    void ApplySeason(const qorvote::TargetsDataModel& feed) { season->TargetDataModelReceived.Raise(feed); }
    bool WaitForAnswer() {
        return FramesUntil([this] { return log.Contains("Request Complete") || log.ContainsSubstring("HTTP/1.1"); }, 20);
    }
    VotingScreenPots* season = nullptr;
};

TEST_F(SeasonVotingTest, FiveNamedPlayersFillTheWheelInOrderEnabledOrNot) {
    OpenSeason();
    ApplySeason(SeasonFeed({{"A"}, {"B", 0, false}, {""}, {"C"}, {"D"}, {"E"}}));
    // Ahead of the marker A, B, C, ... and behind it the last ones: E under A, then D, C, ...
    EXPECT_EQ(CardNames(), (std::vector<std::string>{"A", "B", "C", "D", "E", "A", "B", "A", "B", "C", "D", "E"}));
    EXPECT_EQ(season->badFields, 1);  // only the nameless response is left out
    EXPECT_EQ(season->targetName, kSeasonTarget);
    EXPECT_EQ(season->gameID, VotingScreenPots::kSeasonGame);
    EXPECT_EQ(season->currentIndex, 1);  // card 6, the farthest ahead, holds player 6 mod 5
    EXPECT_FALSE(log.Contains("Too many bad fields!"));
}

TEST_F(SeasonVotingTest, TotalsTakeEffectAtTheNextFeed) {
    OpenSeason();
    ApplySeason(SeasonFeed({{"A", 1}, {"B", 3}}));
    Seconds(0.5);
    EXPECT_EQ(season->PlayerCardData[1]->VoteScore, "0");  // the first feed shows no totals
    ApplySeason(SeasonFeed({{"A", 10}, {"B", 30}}));
    EXPECT_EQ(season->PlayerCardData[0]->VoteScore, "250");  // this feed's votes over the last total
    EXPECT_EQ(season->PlayerCardData[1]->VoteScore, "750");
    Frames(2);
    EXPECT_EQ(season->totalVotes, 40);
}

TEST_F(SeasonVotingTest, AFeedWithoutTheSeasonGameUsesItsFirstTarget) {
    OpenSeason();
    ApplySeason(SeasonFeed({{"A"}, {"B"}}, false));
    EXPECT_TRUE(log.Contains(qorvote::WheelVotingScreen::kMissingGame));
    EXPECT_EQ(season->currentTargetIndex, 0);
    EXPECT_EQ(CardName(0), "A");
}

TEST_F(SeasonVotingTest, TheSingleIndexLoadsThePlayersAfterTheFirstTwelve) {
    OpenSeason();
    ApplySeason(SeasonFeed(Players(20)));
    Seconds(0.6);
    // Turning the usual way (the finger down) the cards passing the load zone take 7, 8, ...
    ui.input.QueuePointerDown({300, 1500});
    Frames(1);
    std::vector<std::string> under;
    engine::Vec2 at{300, 1500};
    for (int i = 0; i < 14 * 20; ++i) {
        at += engine::Vec2{0, -15};
        ui.input.QueuePointerMove(at);
        Frames(1);
        if (under.empty() || under.back() != marker->currentPlayerName) under.push_back(marker->currentPlayerName);
    }
    ASSERT_GE(under.size(), 14u);
    EXPECT_EQ(std::vector<std::string>(under.begin(), under.begin() + 14), (std::vector<std::string>{
        "Player 0", "Player 1", "Player 2", "Player 3", "Player 4", "Player 5", "Player 6", "Player 7", "Player 8",
        "Player 9", "Player 10", "Player 11", "Player 12", "Player 13"}));
    ui.input.QueuePointerUp(at);
    Frames(1);
}

TEST_F(SeasonVotingTest, AVoteIsStoredSignedWithTheSeasonKeyAndStaysClosed) {
    OpenSeason();
    ApplySeason(SeasonFeed({{"Iker", 1}, {"Biel", 1}}));
    Frames(2);
    ASSERT_TRUE(VoteOffered());
    marker->potentialResponse = kSeasonCandidates[1];
    marker->OnClickConfirmVote();
    EXPECT_EQ(prefs().GetString("pots", ""), "");  // stored once the server has accepted it
    EXPECT_FALSE(VoteButton().activeSelf());       // closed while in flight
    ASSERT_TRUE(WaitForAnswer());
    EXPECT_TRUE(log.Contains("Request Complete"));
    EXPECT_EQ(prefs().GetString("pots", ""), kSeasonCandidates[1]);
    EXPECT_EQ(prefs().GetInt(VotingScreenPots::kSeasonGame, -1), 0);
    const auto votes = server->Votes();
    ASSERT_EQ(votes.size(), 1u);
    EXPECT_EQ(votes[0].kind, "season");
    EXPECT_EQ(votes[0].target, kSeasonTarget);
    EXPECT_EQ(votes[0].input, kSeasonCandidates[1]);
    EXPECT_FALSE(log.ContainsSubstring(std::to_string(kNow)));  // nothing of the signed text is logged
    EXPECT_GT(season->snackbarCG->alpha(), 0);

    ApplySeason(SeasonFeed({{"Iker", 1}, {"Biel", 2}}));  // the next feed: closed for good
    EXPECT_TRUE(season->alreadyVoted);
    EXPECT_FALSE(VoteButton().activeSelf());
    EXPECT_TRUE(log.Contains("True"));
}

TEST_F(SeasonVotingTest, TheMatchKeyIsRefusedAtTheSeasonEndpoint) {
    auto s = qorvote::Settings::Current();
    s.seasonVoteSigningKey = s.voteSigningKey;
    qorvote::Settings::SetCurrent(s);
    OpenSeason();
    ApplySeason(SeasonFeed({{"Iker", 1}, {"Biel", 1}}));
    Frames(2);
    marker->potentialResponse = kSeasonCandidates[0];
    marker->OnClickConfirmVote();
    ASSERT_TRUE(WaitForAnswer());
    EXPECT_TRUE(log.ContainsSubstring("403"));
    EXPECT_FALSE(log.Contains("Request Complete"));
    EXPECT_TRUE(server->Votes().empty());
    // Not counted: nothing stored, the vote offered again with a line that says so.
    EXPECT_EQ(prefs().GetString("pots", ""), "");
    FramesFor(0.6);
    EXPECT_TRUE(VoteOffered());
    EXPECT_EQ(season->snackBarText->text(), qorvote::BuiltInVoteTexts("en").voteFailed);
}

TEST_F(SeasonVotingTest, WithoutNameOrEmailNothingIsSentNorStoredAndTheVoteStaysOffered) {
    OpenSeason();
    ApplySeason(SeasonFeed({{"Iker", 1}, {"Biel", 1}}));
    Frames(2);
    dispatcher->Email = "";
    server->ResetRequestCounts();
    marker->potentialResponse = kSeasonCandidates[0];
    marker->OnClickConfirmVote();
    FramesFor(0.6);
    EXPECT_EQ(prefs().GetString("pots", ""), "");
    EXPECT_EQ(server->RequestCount("/argame2/score"), 0);
    EXPECT_EQ(season->snackBarText->text(), qorvote::BuiltInVoteTexts("en").voteFailed);
    EXPECT_TRUE(VoteOffered());  // at once, not only from the next feed on
    ApplySeason(SeasonFeed({{"Iker", 1}, {"Biel", 1}}));
    EXPECT_FALSE(season->alreadyVoted);
    EXPECT_TRUE(VoteOffered());
}

TEST_F(SeasonVotingTest, AFailedSeasonVoteIsNotThankedAndIsOfferedAgain) {
    OpenSeason();
    ApplySeason(SeasonFeed({{"Iker", 1}, {"Biel", 1}}));
    Frames(2);
    server->SetFault("/argame2/score", {.kind = devserver::Fault::Kind::Status,
                                        .delay = std::chrono::milliseconds(600), .status = 503});
    marker->potentialResponse = kSeasonCandidates[1];
    marker->OnClickConfirmVote();
    // In flight: closed, also through the next poll's feed.
    FramesWhileInFlightUntil([] { return false; }, 0.3);
    ApplySeason(SeasonFeed({{"Iker", 1}, {"Biel", 1}}));
    EXPECT_TRUE(season->alreadyVoted);
    EXPECT_FALSE(VoteButton().activeSelf());

    ASSERT_TRUE(FramesWhileInFlightUntil([this] { return log.ContainsSubstring("503"); }, 20));
    FramesFor(0.6);
    EXPECT_FALSE(log.Contains("Request Complete"));
    EXPECT_EQ(prefs().GetString("pots", ""), "");
    EXPECT_EQ(prefs().GetInt(VotingScreenPots::kSeasonGame, -1), -1);
    EXPECT_TRUE(VoteOffered());
    EXPECT_EQ(season->snackBarText->text(), qorvote::BuiltInVoteTexts("en").voteFailed);
    ApplySeason(SeasonFeed({{"Iker", 1}, {"Biel", 1}}));
    EXPECT_FALSE(season->alreadyVoted);
    EXPECT_TRUE(VoteOffered());

    // Voting again: the thanks come back and the vote is counted once.
    server->ClearFaults();
    marker->potentialResponse = kSeasonCandidates[0];
    marker->OnClickConfirmVote();
    EXPECT_EQ(season->snackBarText->text(), "Thank you for voting!");
    ASSERT_TRUE(WaitForLog("Request Complete"));
    EXPECT_EQ(prefs().GetString("pots", ""), kSeasonCandidates[0]);
    ASSERT_EQ(server->Votes().size(), 1u);
}

TEST_F(SeasonVotingTest, AnAcceptedSeasonVoteIsStoredAfterTheScreenHasGone) {
    OpenSeason();
    ApplySeason(SeasonFeed({{"Iker", 1}, {"Biel", 1}}));
    Frames(2);
    server->SetFault("/argame2/score", {.kind = devserver::Fault::Kind::Delay, .delay = std::chrono::milliseconds(600)});
    marker->potentialResponse = kSeasonCandidates[1];
    marker->OnClickConfirmVote();
    OpenSeason();  // the scene goes and comes back while the vote is on the wire
    ApplySeason(SeasonFeed({{"Iker", 1}, {"Biel", 1}}));
    EXPECT_FALSE(VoteOffered());
    // The answer is logged on the request's thread; the record follows on the main thread.
    ASSERT_TRUE(FramesWhileInFlightUntil(
        [this] { return log.ContainsSubstring("Response: {") && !prefs().GetString("pots", "").empty(); }, 20));
    EXPECT_EQ(prefs().GetString("pots", ""), kSeasonCandidates[1]);
    EXPECT_EQ(prefs().GetInt(VotingScreenPots::kSeasonGame, -1), 0);
    ApplySeason(SeasonFeed({{"Iker", 1}, {"Biel", 1}}));
    EXPECT_TRUE(season->alreadyVoted);
    EXPECT_FALSE(VoteButton().activeSelf());
}

TEST_F(SeasonVotingTest, TheSponsorPictureOpensItsAddress) {
    OpenSeason();
    Tap(CentreOf("Sponsor"));
    ASSERT_FALSE(engine::Device::Browser().Opened().empty());
    EXPECT_EQ(engine::Device::Browser().Opened().back(), Url("/sponsor"));
}

}  // namespace

namespace {

// Under the season marker too: every player in order, none twice in a row, for every squad size
// up to 30, a full round and a step more each way, in one go and with reversals.
TEST_F(SeasonVotingTest, EveryPlayerComesUnderTheMarkerInOrderTurningEitherWay) {
    OpenSeason();
    testsupport::ExpectEverySquadInOrder(
        30,
        [&](int players) {
            season->ShowScreen.Raise();
            ApplySeason(SeasonFeed(Players(players)));
            Seconds(0.6);
        },
        [&](const std::vector<float>& moves) { return TurnWheel(moves); });
}

}  // namespace
