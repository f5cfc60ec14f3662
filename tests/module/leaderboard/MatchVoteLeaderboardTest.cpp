// The leaderboard panel inside the real match-vote scene: the controller sets the popup up for the
// consent key, the headline opens the ranking, and an answer reaches the server.
#include <gtest/gtest.h>

#include "module/data/LeaderboardPermission.h"
#include "module/leaderboard/PrefrencesPopUpScreen.h"
#include "tests/module/shell/MatchVoteSceneFixture.h"

namespace {

using qorvote::PrefrencesPopUpScreen;
using qorvote::scenes::Get;

class MatchVoteLeaderboardTest : public shelltest::MatchVoteTest {
protected:
    // This body runs before the base fixture is torn down, so a consent post still under way gets
    // up to 20 seconds to end while the server and the preferences are there.
    ~MatchVoteLeaderboardTest() override { qorvote::LeaderboardPermission::WaitForPosts(std::chrono::seconds(20)); }
    engine::GameObject& Panel(const char* path) { return Get(leaderboard->gameObject(), path); }
};

TEST_F(MatchVoteLeaderboardTest, TheRankingShowsTheServersBoardAndTheConsentGoesToTheServer) {
    std::string config = shelltest::ConfigText({});
    // The 13 characters replaced are exactly "endpoints":{ and the new text repeats them, so the
    // leaderboardData entry lands in front of the existing ones. Its trailing comma relies on at
    // least one entry following.
    config.replace(config.find("\"endpoints\":{"), 13,
                   "\"endpoints\":{\"leaderboardData\":\"{{base}}/argame2/scores/leaderboard/Overall\",");
    WriteContent(qvtest::kConfigPath, config);
    OpenLoaded();
    PrefrencesPopUpScreen* popup = PrefrencesPopUpScreen::Instance();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->playerPrefsToSet, "share_data");
    Seconds(6);  // past the first-visit screens

    Tap("RANKINGButton");
    ASSERT_TRUE(FramesUntil([&] { return leaderboard->isDataLoaded; }));
    Seconds(0.6);
    EXPECT_TRUE(Shown(leaderboard));
    Tap(Panel("Content/SelectionTab/UserScoreTab"));
    Tap(Panel("Content/SettingsButton"));
    Seconds(0.6);
    Tap(Panel("PrefrencesPopUp/Dialog/No"));
    Seconds(1.1);
    // The default of -1 keeps a missing key apart from a stored No, which is 0.
    EXPECT_EQ(prefs().GetInt("share_data", -1), 0);
    // After a No the user scores stay fully blurred.
    EXPECT_FLOAT_EQ(Panel("Content/UserscoresTable/Blur").GetComponent<engine::CanvasGroup>()->alpha(), 1);
    // The post does not finish with the frames, so the test must wait for it before reading what
    // the server received.
    ASSERT_TRUE(qorvote::LeaderboardPermission::WaitForPosts(std::chrono::seconds(20)));
    auto consents = server->Consents();
    ASSERT_EQ(consents.size(), 1u);
    EXPECT_FALSE(consents[0].state);
}

}  // namespace

namespace {

TEST_F(MatchVoteLeaderboardTest, ADroppedAnswerIsSentAgainWhenTheRankingOpensNext) {
    std::string config = shelltest::ConfigText({});
    config.replace(config.find("\"endpoints\":{"), 13,
                   "\"endpoints\":{\"leaderboardData\":\"{{base}}/argame2/scores/leaderboard/Overall\",");
    WriteContent(qvtest::kConfigPath, config);
    OpenLoaded();
    Seconds(6);
    Tap("RANKINGButton");
    ASSERT_TRUE(FramesUntil([&] { return leaderboard->isDataLoaded; }));
    Seconds(0.6);
    Tap(Panel("Content/SelectionTab/UserScoreTab"));
    Tap(Panel("Content/SettingsButton"));
    Seconds(0.6);
    // The fault has to be set before the tap that posts. It applies once, so the first post is
    // lost and the later one gets through without any reset.
    server->SetFault("/argame2/frostwings/visibility", {.kind = devserver::Fault::Kind::Drop, .times = 1});
    Tap(Panel("PrefrencesPopUp/Dialog/No"));
    ASSERT_TRUE(qorvote::LeaderboardPermission::WaitForPosts(std::chrono::seconds(20)));
    Seconds(1.1);
    EXPECT_TRUE(server->Consents().empty());
    // The lost answer is kept under its own key, with the answer itself as the value: 0 for No. A
    // result of -1 would mean that nothing was kept.
    EXPECT_EQ(prefs().GetInt("share_data_unsent", -1), 0);

    // Leaving for the results and coming back is what triggers the second post. No answer is
    // tapped again, so a consent that arrives now can only come from the kept one.
    Tap("RESULTSButton");
    Seconds(0.6);
    Tap("RANKINGButton");
    ASSERT_TRUE(qorvote::LeaderboardPermission::WaitForPosts(std::chrono::seconds(20)));
    Seconds(0.2);
    const auto consents = server->Consents();
    ASSERT_EQ(consents.size(), 1u);
    EXPECT_FALSE(consents[0].state);
    // Once delivered, the kept answer is removed, so that a later opening has nothing left to
    // send.
    EXPECT_FALSE(prefs().HasKey("share_data_unsent"));
}

}  // namespace
