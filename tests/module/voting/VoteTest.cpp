// A vote from the wheel to the development server: the taps, the stored choice, the body and its
// signature as the server's own check accepts them, the completion on the main thread, and what a
// failed request leaves behind.
#include "VotingFixture.h"
#include "module/common/PrefKeys.h"
#include "module/voting/VoteTexts.h"

namespace {

using namespace votingtest;

class VoteTest : public VotingTest {
protected:
    // The live game's first three candidates on the wheel, open for voting.
    void OpenLiveGame() {
        Open();
        Apply(Feed({{"Iker", 3}, {"Pau", 1}, {"Unai", 2}}));
        Seconds(1.2);
    }
    std::string StoredVote() { return prefs().GetString(qorvote::prefs::VoteKeyName(kLiveGame), "<none>"); }
    bool WaitForAnswer() {
        return FramesUntil([this] { return log.Contains("True") || log.Contains("False"); }, 20);
    }
};

TEST_F(VoteTest, TapsOnVoteAndConfirmPostTheCardUnderTheMarker) {
    OpenLiveGame();
    // One card on: the second player comes under the marker.
    wheelCarousel->wheel->localEulerAngles.z = 28;
    wheelCarousel->FinishDrag(0);
    Seconds(0.6);
    ASSERT_EQ(marker->potentialResponse, kLiveCandidates[1]);
    ASSERT_TRUE(VoteOffered());

    Tap(CentreOf("VoteButton"));
    Seconds(0.3);
    EXPECT_FLOAT_EQ(marker->confirmationWindow->alpha(), 1);
    EXPECT_EQ(marker->confirmationWindowText->text(), Texts().confirmationWindowMessage + "Pau ?");
    Tap(CentreOf("Confirm"));
    EXPECT_EQ(StoredVote(), kLiveCandidates[1]);  // stored before the answer
    EXPECT_TRUE(log.Contains("Setting " + kLiveGame + " to " + kLiveCandidates[1]));
    EXPECT_FALSE(marker->confirmationWindow->blocksRaycasts());

    ASSERT_TRUE(WaitForAnswer());
    EXPECT_TRUE(log.Contains("True"));
    EXPECT_TRUE(log.Contains("Request Complete"));
    EXPECT_EQ(prefs().GetInt(kLiveGame, -1), 0);
    const auto votes = server->Votes();
    ASSERT_EQ(votes.size(), 1u);
    EXPECT_EQ(votes[0].kind, "match");
    EXPECT_EQ(votes[0].target, kLiveGame);
    EXPECT_EQ(votes[0].input, kLiveCandidates[1]);
    EXPECT_EQ(votes[0].sessionId, dispatcher->OrbiID);

    Seconds(1.2);  // the vote is closed now; every card shows its score; the badge is over the vote
    EXPECT_TRUE(screen->alreadyVoted);
    EXPECT_FALSE(VoteButton().activeSelf());
    EXPECT_EQ(screen->snackBarText->text(), Texts().thankyouForVoting);
    for (auto& card : screen->CarouselCards) EXPECT_TRUE(card->voteScore->gameObject().activeSelf());
    EXPECT_TRUE(marker->yourVote->activeSelf());
}

TEST_F(VoteTest, BodyAndSignatureAreAcceptedWithAwkwardNames) {
    struct Case {
        const char* what;
        std::string userName, email;
        bool shares;
        // What the server stored as name and e-mail; empty: the device's account id.
        std::string storedName, storedEmail;
    } cases[] = {
        {"quotes, &, + and accents", "Ana \"la\" Núñez & Co + 1", "ana+fans&co\"x\"@exämple.org", true,
         "Ana \"la\" Núñez & Co + 1", "ana+fans&co\"x\"@exämple.org"},
        {"an empty user name sends the account id for both", "", "ana@fans.example", false, "", ""},
        {"an empty e-mail sends the account id for both", "Ana", "", false, "", ""},
    };
    OpenLiveGame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server->ClearReceived();
        log.Clear();
        dispatcher->Username = c.userName;
        dispatcher->Email = c.email;
        prefs().SetInt("share_data", c.shares ? 1 : 0);
        prefs().DeleteKey(kLiveGame);
        Frames(1);
        marker->potentialResponse = kLiveCandidates[2];
        marker->OnClickConfirmVote();
        ASSERT_TRUE(WaitForAnswer());
        EXPECT_TRUE(log.Contains("True"));
        const auto votes = server->Votes();
        ASSERT_EQ(votes.size(), 1u);
        EXPECT_EQ(votes[0].userName, c.storedName.empty() ? dispatcher->OrbiID : c.storedName);
        EXPECT_EQ(votes[0].userEmail, c.storedEmail.empty() ? dispatcher->OrbiID : c.storedEmail);
        EXPECT_EQ(votes[0].sessionId, dispatcher->OrbiID);
        EXPECT_EQ(votes[0].input, kLiveCandidates[2]);
        EXPECT_EQ(votes[0].valid, c.shares);
        EXPECT_TRUE(log.ContainsSubstring("Response: {"));
    }
}

TEST_F(VoteTest, BodyIsWrittenByteForByte) {
    qorvote::Vote vote{"Ana \"la\" Núñez", "a+b&c@x.org", "dev-1", "rvl-10", "Matchday 3", true};
    EXPECT_EQ(qorvote::VoteRequest::Body(vote),
              R"({"user": {"userName":"Ana \"la\" Núñez","userEmail":"a+b&c@x.org","sessionId":"dev-1",)"
              R"("score":{"input":"rvl-10","targetName":"Matchday 3","valid":true}}})");
    const auto stamp = qorvote::VoteRequest::Sign(vote, "k");
    EXPECT_EQ(stamp.sign, VotingScreen::GetSHA512_Managed("Ana \"la\" Núñeza+b&c@x.orgdev-1rvl-10Matchday 3k" + stamp.ts));
    EXPECT_EQ(stamp.ts, std::to_string(kNow));
}

TEST_F(VoteTest, AFailedRequestReopensTheVoteAndKeepsTheStoredChoice) {
    OpenLiveGame();
    server->SetFault("/argame2/frostwings/score", {.kind = devserver::Fault::Kind::Status, .status = 503});
    marker->potentialResponse = kLiveCandidates[0];
    marker->OnClickConfirmVote();
    EXPECT_TRUE(screen->alreadyVoted);  // voted until the next application
    EXPECT_FALSE(VoteButton().activeSelf());
    ASSERT_TRUE(WaitForAnswer());
    EXPECT_TRUE(log.Contains("False"));
    EXPECT_FALSE(log.Contains("Request Complete"));
    EXPECT_TRUE(log.ContainsSubstring("503"));
    Seconds(1.2);
    EXPECT_FALSE(screen->alreadyVoted);
    EXPECT_TRUE(VoteOffered());
    EXPECT_EQ(screen->snackBarText->text(), qorvote::BuiltInVoteTexts("en").voteFailed);  // said, not resent
    EXPECT_EQ(prefs().GetInt(kLiveGame, -1), -1);
    EXPECT_EQ(StoredVote(), kLiveCandidates[0]);
    EXPECT_TRUE(server->Votes().empty());
}

TEST_F(VoteTest, BadgeShowsOverTheStoredVoteOnly) {
    prefs().SetInt(kLiveGame, 0);
    prefs().SetString(qorvote::prefs::VoteKeyName(kLiveGame), kLiveCandidates[1]);
    OpenLiveGame();
    struct Case {
        float angle;  // the wheel at rest: card angle / 30 is under the marker
        bool badge;
    } cases[] = {{0, false}, {30, true}, {60, false}, {30, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        wheelCarousel->wheel->localEulerAngles.z = c.angle;
        Frames(3);
        EXPECT_EQ(marker->yourVote->activeSelf(), c.badge);
        EXPECT_EQ(marker->potentialResponse, kLiveCandidates[int(c.angle / 30)]);
    }
    // While voting is open the badge never shows, even over the stored choice.
    prefs().DeleteKey(kLiveGame);
    Frames(3);
    EXPECT_FALSE(marker->yourVote->activeSelf());
}

}  // namespace
