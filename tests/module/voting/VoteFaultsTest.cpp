// A match vote against an unlucky server: answered late, refused, redirected, dropped; the user
// confirming twice, leaving and coming back; a game that is not the one named; nothing to vote
// for. Each vote is counted once, as the user cast it, and the screen says only what is true.
#include "VotingFixture.h"
#include "module/common/PrefKeys.h"
#include "module/voting/VoteRequest.h"
#include "module/voting/VoteTexts.h"

namespace {

using namespace votingtest;
using devserver::Fault;

class VoteFaultsTest : public VotingTest {
protected:
    void OpenLiveGame() {
        Open();
        Apply(Feed({{"Iker", 3}, {"Pau", 1}, {"Unai", 2}}));
        Seconds(1.2);
    }
    void Confirm(const std::string& response) {
        marker->potentialResponse = response;
        marker->OnClickConfirmVote();
    }
    // Frames go on (the screen re-applies its record) while the post is on the wire.
    void FramesWhileVoting(double realSeconds) { FramesWhileInFlightUntil([] { return false; }, realSeconds); }
    // Until the answer was recorded ("True" or "False" in the log), frames going on meanwhile.
    bool WaitForRecord() {
        return FramesWhileInFlightUntil([this] { return log.Contains("True") || log.Contains("False"); }, 20);
    }
    std::string StoredVote() { return prefs().GetString(qorvote::prefs::VoteKeyName(kLiveGame), "<none>"); }
    const std::string& FailedLine() const { return qorvote::BuiltInVoteTexts("en").voteFailed; }
};

TEST_F(VoteFaultsTest, AVoteInFlightStaysClosedAndASecondConfirmSendsNothing) {
    OpenLiveGame();
    // An answer ten seconds away: still on the wire however slowly a loaded machine (or a
    // sanitizer) runs what follows.
    server->SetFault("/argame2/frostwings/score", {.kind = Fault::Kind::Delay, .delay = std::chrono::milliseconds(10000)});
    Confirm(kLiveCandidates[1]);
    FramesWhileVoting(0.5);
    EXPECT_TRUE(screen->alreadyVoted);
    EXPECT_FALSE(VoteOffered());
    EXPECT_EQ(screen->snackBarText->text(), Texts().thankyouForVoting);  // the thanks stay

    // Where VOTE was: no window opens, and a confirm changes nothing.
    marker->OnClickVote();
    Seconds(0.3);
    EXPECT_FALSE(marker->confirmationWindow->blocksRaycasts());
    Confirm(kLiveCandidates[2]);
    EXPECT_EQ(StoredVote(), kLiveCandidates[1]);

    ASSERT_TRUE(WaitForRecord());
    Seconds(0.5);
    const auto votes = server->Votes();
    ASSERT_EQ(votes.size(), 1u);
    EXPECT_EQ(votes[0].input, kLiveCandidates[1]);
    EXPECT_EQ(prefs().GetInt(kLiveGame, -1), 0);
    EXPECT_FALSE(VoteOffered());
    EXPECT_EQ(screen->snackBarText->text(), Texts().thankyouForVoting);
}

TEST_F(VoteFaultsTest, AVoteAcceptedAfterTheUserLeftIsRememberedOnReturn) {
    OpenLiveGame();
    server->SetFault("/argame2/frostwings/score", {.kind = Fault::Kind::Delay, .delay = std::chrono::milliseconds(10000)});
    Confirm(kLiveCandidates[0]);
    // The scene goes (the screen with it) and comes back while the vote is on the wire.
    Open();
    Apply(Feed({{"Iker", 3}, {"Pau", 1}, {"Unai", 2}}));
    Seconds(0.3);
    ASSERT_FALSE(log.Contains("True"));
    EXPECT_FALSE(VoteOffered());  // a new screen keeps the vote in flight closed too

    ASSERT_TRUE(WaitForRecord());
    EXPECT_TRUE(log.Contains("Request Complete"));
    EXPECT_EQ(prefs().GetInt(kLiveGame, -1), 0);
    Open();
    Apply(Feed({{"Iker", 3}, {"Pau", 1}, {"Unai", 2}}));
    Seconds(1.2);
    EXPECT_TRUE(screen->alreadyVoted);
    EXPECT_FALSE(VoteOffered());
    EXPECT_EQ(screen->snackBarText->text(), Texts().thankyouForVoting);
    EXPECT_EQ(server->Votes().size(), 1u);
}

TEST_F(VoteFaultsTest, EveryAnswerButA2xxIsAFailureThatIsSaid) {
    struct Case {
        const char* what;
        Fault fault;
        bool accepted;
        std::string logged;  // a line of the log, or "" for none in particular
    } cases[] = {
        {"302 without a Location", {.kind = Fault::Kind::Status, .status = 302}, false, "HTTP/1.1 302 Found"},
        {"500", {.kind = Fault::Kind::Status, .status = 500}, false, "HTTP/1.1 500 Internal Server Error"},
        {"503", {.kind = Fault::Kind::Status, .status = 503}, false, "HTTP/1.1 503 Service Unavailable"},
        {"dropped", {.kind = Fault::Kind::Drop}, false, ""},
        {"204 without a body", {.kind = Fault::Kind::Status, .status = 204}, true, "Request Complete"},
    };
    OpenLiveGame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prefs().DeleteKey(kLiveGame);
        log.Clear();
        Seconds(0.2);
        ASSERT_TRUE(VoteOffered());
        server->SetFault("/argame2/frostwings/score", c.fault);
        Confirm(kLiveCandidates[1]);
        ASSERT_TRUE(WaitForRecord());
        Seconds(1.2);
        if (!c.logged.empty()) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
        EXPECT_EQ(log.Contains("True"), c.accepted);
        EXPECT_EQ(log.Contains("False"), !c.accepted);
        EXPECT_EQ(prefs().GetInt(kLiveGame, -1), c.accepted ? 0 : -1);
        EXPECT_EQ(VoteOffered(), !c.accepted);
        EXPECT_EQ(screen->snackBarText->text(), c.accepted ? Texts().thankyouForVoting : FailedLine());
        EXPECT_EQ(StoredVote(), kLiveCandidates[1]);  // the choice is kept either way
        server->ClearFaults();
    }
    // Nothing is sent again by itself.
    EXPECT_EQ(server->RequestCount("/argame2/frostwings/score"), 5);
}

TEST_F(VoteFaultsTest, TheFailedLineIsInTheUsersLanguage) {
    for (const char* locale : {"es-ES", "ca-ES", "eu-ES", "en-GB"}) {
        SCOPED_TRACE(locale);
        prefs().DeleteKey(kLiveGame);
        log.Clear();
        Open(locale);
        Apply(Feed({{"Iker", 3}, {"Pau", 1}}));
        Seconds(1.2);
        server->SetFault("/argame2/frostwings/score", {.kind = Fault::Kind::Status, .status = 503, .times = 1});
        Confirm(kLiveCandidates[0]);
        ASSERT_TRUE(WaitForRecord());
        Seconds(1.2);
        EXPECT_EQ(screen->snackBarText->text(),
                  qorvote::BuiltInVoteTexts(qorvote::prefs::LanguagePart(locale)).voteFailed);
    }
    EXPECT_NE(qorvote::BuiltInVoteTexts("eu").voteFailed, qorvote::BuiltInVoteTexts("es").voteFailed);
}

TEST_F(VoteFaultsTest, TheVoteGoesToTheGameOnTheScreen) {
    Open("en-GB", "Matchday 9");  // no game of the feed
    Apply(Feed({{"Iker", 3}, {"Pau", 1}}));
    Seconds(1.2);
    EXPECT_EQ(screen->weekNumber->text(), kLiveGame);
    ASSERT_TRUE(VoteOffered());
    Confirm(kLiveCandidates[1]);
    ASSERT_TRUE(WaitForRecord());
    Seconds(1.2);
    const auto votes = server->Votes();
    ASSERT_EQ(votes.size(), 1u);
    EXPECT_EQ(votes[0].target, kLiveGame);
    EXPECT_EQ(prefs().GetInt(kLiveGame, -1), 0);
    EXPECT_EQ(StoredVote(), kLiveCandidates[1]);
    EXPECT_FALSE(prefs().HasKey("Matchday 9"));
    EXPECT_FALSE(VoteOffered());
    wheelCarousel->wheel->localEulerAngles.z = 30;  // the vote under the marker: its badge shows
    Frames(3);
    EXPECT_TRUE(marker->yourVote->activeSelf());
}

TEST_F(VoteFaultsTest, NoVoteWithoutAPlayerOnTheWheel) {
    enum class Opening { NoGameNamed, BeforeAnyFeed, NoValidPlayer };
    const std::pair<const char*, Opening> cases[] = {
        {"no game named", Opening::NoGameNamed},
        {"before any feed", Opening::BeforeAnyFeed},
        {"a game without a valid player", Opening::NoValidPlayer},
    };
    for (const auto& [what, opening] : cases) {
        SCOPED_TRACE(what);
        switch (opening) {
            case Opening::NoGameNamed:
                OpenScene("en-GB");
                screen->ShowScreen.Raise();
                Apply(Feed({{"Iker", 3}}));
                break;
            case Opening::BeforeAnyFeed: Open(); break;
            case Opening::NoValidPlayer:
                Open();
                Apply(Feed({{""}, {"Pau", 0, false}}));
                break;
        }
        Seconds(1.2);
        EXPECT_FALSE(VoteOffered());
        marker->OnClickVote();
        Seconds(0.3);
        EXPECT_FALSE(marker->confirmationWindow->blocksRaycasts());
        Confirm(marker->potentialResponse);
        Seconds(0.6);
        EXPECT_FALSE(prefs().HasKey(qorvote::prefs::VoteKeyName("")));
        EXPECT_FALSE(prefs().HasKey(qorvote::prefs::VoteKeyName(kLiveGame)));
        EXPECT_FALSE(marker->yourVote->activeSelf());
        EXPECT_NE(screen->snackBarText->text(), Texts().thankyouForVoting);
        // Cards without a player show no score and no "%".
        for (auto& card : screen->CarouselCards)
            if (!card->CurrentDataModel) {
                EXPECT_FALSE(card->voteScore->gameObject().activeInHierarchy());
            }
    }
    EXPECT_EQ(server->RequestCount("/argame2/frostwings/score"), 0);
}

TEST_F(VoteFaultsTest, ARefusedVoteIsNotShownAsTheUsersVoteWhenTheGameEnds) {
    OpenLiveGame();
    server->SetFault("/argame2/frostwings/score", {.kind = Fault::Kind::Status, .status = 400});
    Confirm(kLiveCandidates[1]);
    ASSERT_TRUE(WaitForRecord());
    Apply(Feed({{"Iker", 3}, {"Pau", 1}, {"Unai", 2}}, -60));  // the game is over now
    Seconds(1.2);
    EXPECT_TRUE(screen->alreadyVoted);
    EXPECT_EQ(StoredVote(), kLiveCandidates[1]);
    wheelCarousel->wheel->localEulerAngles.z = 30;  // the stored choice under the marker
    Frames(3);
    ASSERT_EQ(marker->potentialResponse, kLiveCandidates[1]);
    EXPECT_FALSE(marker->yourVote->activeSelf());
}

TEST_F(VoteFaultsTest, TheLogHasTheVotesAddressWithoutHostOrSignature) {
    OpenLiveGame();
    Confirm(kLiveCandidates[0]);
    ASSERT_TRUE(WaitForRecord());
    const std::string ts = std::to_string(kNow);
    EXPECT_TRUE(log.Contains("/argame2/frostwings/score?ts=" + ts + "&sign=…"));
    EXPECT_FALSE(log.ContainsSubstring(server->BaseUrl()));
    std::string name = dispatcher->Username, email = dispatcher->Email;
    if (name.empty() || email.empty()) name = email = dispatcher->OrbiID;
    const auto stamp = qorvote::VoteRequest::Sign({name, email, dispatcher->OrbiID, kLiveCandidates[0], kLiveGame},
                                                  keys.matchVote);
    ASSERT_EQ(server->Votes().size(), 1u);  // so that signature was the one sent
    EXPECT_FALSE(log.ContainsSubstring(stamp.sign));
}

}  // namespace
