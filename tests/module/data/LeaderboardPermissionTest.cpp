// The sharing-consent post: signed, on its own worker thread, failures logged in one line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "DataFixture.h"

namespace {

using datatest::DataScene;
using qorvote::LeaderboardPermission;

// Posts consent answers from a built data scene to the development server, then compares what the
// server recorded with the log and the stored preferences. The tests begin with Start, call a post
// method and block in Wait, because the request runs on another thread and its results may be read
// only once it has ended. Where the share_data_unsent key matters, a frame is run between the wait
// and the check. Faults set on the server, or settings swapped after the scene is built, produce
// the failures.
class LeaderboardPermissionTest : public datatest::DataTest {
protected:
    DataScene Start() {
        WriteConfig(false, "v1");
        DataScene scene = BuildScene();
        // The scene's own targets request has to finish before the log is cleared. A late line
        // from it would otherwise break the tests that compare the whole log. EXPECT is used
        // because ASSERT cannot appear in a function that returns a value.
        EXPECT_TRUE(WaitForLog("WWW Ok!: Getting Targets Data"));
        log.Clear();
        return scene;
    }
    // The tests assert this result, so posts still unfinished at the limit fail the test.
    bool Wait() { return LeaderboardPermission::WaitForPosts(std::chrono::seconds(20)); }
};

TEST_F(LeaderboardPermissionTest, TwoAnswersWithinASecondArePostedInTheirOrder) {
    DataScene scene = Start();
    scene.permission->PostUserPrefrenceToServer(true);
    scene.permission->PostUserPrefrenceToServer(false);
    ASSERT_TRUE(Wait());
    auto consents = server->Consents();
    // ASSERT, because the indexing below needs both entries.
    ASSERT_EQ(consents.size(), 2u);
    // The second leaves when the first has ended: the server ends with the last answer.
    EXPECT_TRUE(consents[0].state);
    EXPECT_FALSE(consents[1].state);
    for (const auto& c : consents) EXPECT_EQ(c.email, scene.dispatcher->Email);
    EXPECT_TRUE(log.Texts().empty());  // success tells nobody
    Frames(1);
    EXPECT_FALSE(prefs().HasKey("share_data_unsent"));
}

TEST_F(LeaderboardPermissionTest, NoYesNoWithinASecondWithTheFirstDelayedEndsWithNo) {
    DataScene scene = Start();
    // The first request is held for 800 ms, so the "yes" is still waiting when the last "no"
    // arrives. Without the delay the "yes" could already have left, and the server would record
    // three answers.
    server->SetFault("/argame2/frostwings/visibility",
                     {.kind = devserver::Fault::Kind::Delay, .delay = std::chrono::milliseconds(800), .times = 1});
    scene.permission->PostUserPrefrenceToServer(false);
    scene.permission->PostUserPrefrenceToServer(true);
    scene.permission->PostUserPrefrenceToServer(false);
    ASSERT_TRUE(Wait());
    const auto consents = server->Consents();
    // The "yes" still waiting behind the delayed "no" was replaced by the newer "no".
    ASSERT_EQ(consents.size(), 2u);
    EXPECT_FALSE(consents[0].state);
    EXPECT_FALSE(consents[1].state);
    Frames(1);
    EXPECT_FALSE(prefs().HasKey("share_data_unsent"));
}

TEST_F(LeaderboardPermissionTest, AnAnswerWhosePostFailedIsSentAgainAtTheNextStart) {
    DataScene scene = Start();
    // The fault covers one request, so the repeat at the next start can get through.
    server->SetFault("/argame2/frostwings/visibility", {.kind = devserver::Fault::Kind::Drop, .times = 1});
    scene.permission->PostUserPrefrenceToServer(false);
    ASSERT_TRUE(Wait());
    Frames(1);
    EXPECT_TRUE(server->Consents().empty());
    // 0 is the stored "no"; the default of -1 tells it apart from a missing key.
    EXPECT_EQ(prefs().GetInt("share_data_unsent", -1), 0);  // kept on the device, in the store

    // The next start (a new scene) sends it again, once, until the server has it.
    DestroyScene(scene);
    // No post method is called here: building the scene and running its frames triggers the
    // repeat. The frames come before Wait, which could otherwise return with nothing yet in
    // flight.
    DataScene again = BuildScene();
    Frames(2);
    ASSERT_TRUE(Wait());
    Frames(1);
    const auto consents = server->Consents();
    ASSERT_EQ(consents.size(), 1u);
    EXPECT_FALSE(consents[0].state);
    EXPECT_FALSE(prefs().HasKey("share_data_unsent"));
    DestroyScene(again);
    BuildScene();
    Frames(2);
    ASSERT_TRUE(Wait());
    EXPECT_EQ(server->Consents().size(), 1u);  // nothing more to send
}

TEST_F(LeaderboardPermissionTest, EmailWithAmpersandAndPlusArrivesUnchanged) {
    DataScene scene = Start();
    // In form-encoded text a raw & ends the field and a raw + is read as a space, so this address
    // survives only if it is escaped.
    scene.dispatcher->Email = "fan+one&two=3 x@example.org";
    scene.permission->PostUserPrefrenceToServer(true);
    ASSERT_TRUE(Wait());
    auto consents = server->Consents();
    ASSERT_EQ(consents.size(), 1u);
    EXPECT_EQ(consents[0].email, "fan+one&two=3 x@example.org");
}

TEST_F(LeaderboardPermissionTest, SoccerVariantPostsTheSameAndLogsItsLine) {
    DataScene scene = Start();
    scene.permission->SoccerPostUserPrefrenceToServer(false);
    ASSERT_TRUE(Wait());
    ASSERT_EQ(server->Consents().size(), 1u);
    EXPECT_FALSE(server->Consents()[0].state);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Soccer User Pref"});
}

TEST_F(LeaderboardPermissionTest, PlaceholderIdentitySendsNothing) {
    DataScene scene = Start();
    // One placeholder is enough to stop the post: first only the name is undefined, then only the
    // email.
    scene.dispatcher->Username = "UserNameIsNotDefined";
    scene.permission->PostUserPrefrenceToServer(true);
    scene.dispatcher->Username = "someone";
    scene.dispatcher->Email = "EmailIsNotDefined";
    scene.permission->PostUserPrefrenceToServer(true);
    // Read before Wait, so it shows that no post was started, not merely that one ended quickly.
    EXPECT_EQ(LeaderboardPermission::PostsInFlight(), 0);
    ASSERT_TRUE(Wait());
    EXPECT_EQ(server->RequestCount("/argame2/frostwings/visibility"), 0);
}

TEST_F(LeaderboardPermissionTest, UnreachableServerLogsOneLine) {
    DataScene scene = Start();
    qorvote::Settings unreachable = settings;
    unreachable.gameServer = "https://127.0.0.1:1";
    // The settings change after the scene was built, so the post has to read them when it is
    // called.
    qorvote::Settings::SetCurrent(unreachable);
    scene.permission->PostUserPrefrenceToServer(true);
    ASSERT_TRUE(Wait());
    auto lines = log.Texts();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0].empty());
    // The wording of the failure is left open, but it must not contain the server's address.
    EXPECT_EQ(lines[0].find("127.0.0.1"), std::string::npos) << lines[0];
}

TEST_F(LeaderboardPermissionTest, ServerErrorLogsItsStatusLine) {
    DataScene scene = Start();
    server->SetFault("/argame2/frostwings/visibility",
                     {.kind = devserver::Fault::Kind::Status, .status = 500, .times = 1});
    scene.permission->PostUserPrefrenceToServer(false);
    ASSERT_TRUE(Wait());
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"HTTP/1.1 500 Internal Server Error"});
    EXPECT_TRUE(server->Consents().empty());
}

TEST_F(LeaderboardPermissionTest, WrongSignatureIsRefused) {
    DataScene scene = Start();
    qorvote::Settings wrong = settings;
    // Only the key differs from a normal post, so the refusal comes from the signature alone.
    wrong.dataSigningKey = datatest::RandomKey();
    qorvote::Settings::SetCurrent(wrong);
    scene.permission->PostUserPrefrenceToServer(true);
    ASSERT_TRUE(Wait());
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"HTTP/1.1 403 Forbidden"});
    EXPECT_TRUE(server->Consents().empty());
}

}  // namespace
