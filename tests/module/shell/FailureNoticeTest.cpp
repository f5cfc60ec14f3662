// What the match vote says when the configuration, the feed or the leaderboard cannot be fetched:
// the real scene against the development server with its faults, on the virtual clock.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Text.h"
#include "module/data/DataFetcher.h"
#include "module/shell/FailureNotice.h"
#include "tests/module/shell/MatchVoteSceneFixture.h"

namespace shelltest {
namespace {

using devserver::Fault;
using qorvote::FetchFailure;

const std::string kFeedPath = "/qor/test/feed.json";
const std::string kBoardPath = "/argame2/scores/leaderboard/Overall";

class FailureNoticeTest : public MatchVoteTest {
protected:
    qorvote::FailureNotice& Notice() {
        return qorvote::scenes::Get<qorvote::FailureNotice>(canvas(), "FailureNotice");
    }
    engine::GameObject& canvas() { return controller->gameObject(); }
    bool NoticeShown() {
        const auto& group = qorvote::scenes::Get<engine::CanvasGroup>(canvas(), "FailureNotice");
        return group.alpha() == 1.0f && group.interactable() && group.blocksRaycasts();
    }
    std::string Message() {
        return qorvote::scenes::Get<engine::Text>(canvas(), "FailureNotice/Dialog/Message").text();
    }
    void TapNotice(const char* button) {
        Tap(qorvote::scenes::Get(canvas(), std::string("FailureNotice/Dialog/") + button));
    }
    // The module's tries that failed (a dropped connection that curl had reused may reach the
    // server twice for one try).
    int FailedTries() {
        int n = 0;
        for (const auto& text : log.Texts()) n += text.rfind("WWW Error: ", 0) == 0;
        return n;
    }
    // Runs until the notice shows, for at most `virtualSeconds`.
    bool UntilNotice(double virtualSeconds) {
        const double end = clock.Now() + virtualSeconds;
        return FramesUntil([&] { return NoticeShown() || clock.Now() > end; }) && NoticeShown();
    }
};

// Each of the three, failing for good: three tries (one, then two seconds apart), then the word in
// the user's language; until then, and while the request is retried, no notice.
TEST_F(FailureNoticeTest, ARequestThatFailsForGoodIsTriedThreeTimesThenSaidInTheUsersLanguage) {
    struct Case {
        const char* name;
        std::string path;
        Fault fault;
        const char* locale;
        FetchFailure failure;
        std::string message;
    };
    const Case cases[] = {
        {"configuration dropped", "/" + qvtest::kConfigPath, {.kind = Fault::Kind::Drop}, "eu-ES", FetchFailure::Config,
         "Ezin izan da bozketa kargatu. Egiaztatu interneteko konexioa eta saiatu berriro."},
        {"feed answering 503", kFeedPath, {.kind = Fault::Kind::Status, .status = 503}, "ca-ES", FetchFailure::Feed,
         "No s'han pogut carregar els jugadors i els partits. Comprova la connexi\u00f3 a internet i torna-ho a provar."},
        {"leaderboard dropped", kBoardPath, {.kind = Fault::Kind::Drop}, "es-ES", FetchFailure::Leaderboard,
         "No se ha podido cargar la clasificaci\u00f3n. Comprueba tu conexi\u00f3n a internet y vuelve a intentarlo."},
        {"leaderboard in English", kBoardPath, {.kind = Fault::Kind::Status, .status = 500}, "en-GB",
         FetchFailure::Leaderboard, "The rankings could not be loaded. Check your internet connection and try again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->ClearFaults();
        server->ResetRequestCounts();
        log.Clear();
        WriteConfig({.leaderboardEndpoint = true});
        SetLocale(c.locale);
        server->SetFault(c.path, c.fault);
        Open();
        if (c.failure == FetchFailure::Leaderboard) {
            ASSERT_TRUE(FramesUntil([&] { return controller->loadingDone(); }));
            Seconds(1);
            log.Clear();
            controller->OnShowLeaderboardScreen();
        }
        // Two retries take three seconds: nothing is said before the last try has failed.
        ASSERT_TRUE(FramesUntil([&] { return FailedTries() >= 2; }));
        EXPECT_FALSE(NoticeShown());
        ASSERT_TRUE(UntilNotice(4)) << "no notice";
        EXPECT_EQ(FailedTries(), qorvote::DataFetcher::kAttempts);
        const int requests = server->RequestCount(c.path);
        EXPECT_EQ(Notice().shown(), c.failure);
        EXPECT_EQ(Message(), c.message);
        // No further tries on its own.
        Seconds(5);
        EXPECT_EQ(FailedTries(), qorvote::DataFetcher::kAttempts);
        EXPECT_EQ(server->RequestCount(c.path), requests);
        EXPECT_TRUE(NoticeShown());
    }
}

// A request that fails fewer times than it is tried gets through, and nothing is said.
TEST_F(FailureNoticeTest, AFailureThatPassesIsRetriedWithoutAWord) {
    WriteConfig({.leaderboardEndpoint = true});
    // Once: "Failed sending data to the peer" and the like.
    server->SetFault(kBoardPath, {.kind = Fault::Kind::Drop, .times = 1});
    server->SetFault("/" + qvtest::kConfigPath, {.kind = Fault::Kind::Drop, .times = 2});
    OpenLoaded();
    controller->OnShowLeaderboardScreen();
    ASSERT_TRUE(FramesUntil([&] { return server->RequestCount(kBoardPath) == 2; }));
    Seconds(4);
    EXPECT_FALSE(NoticeShown());
    EXPECT_EQ(server->RequestCount("/" + qvtest::kConfigPath), 3);
    EXPECT_EQ(leaderboard->loading->color.a, 0.0f) << "the board left its loading state";
}

// TRY AGAIN asks again and, once the server answers, the scene goes on; BACK leaves what cannot
// be shown: the leaderboard for the results, the module without its configuration or feed.
TEST_F(FailureNoticeTest, TheWaysOn) {
    WriteConfig({.leaderboardEndpoint = true});
    const std::string config = "/" + qvtest::kConfigPath;

    server->SetFault(config, {.kind = Fault::Kind::Drop});
    Open();
    ASSERT_TRUE(UntilNotice(5));
    server->ClearFaults();
    TapNotice("TryAgainButton");
    EXPECT_FALSE(NoticeShown());
    ASSERT_TRUE(FramesUntil([&] { return server->RequestCount(kFeedPath) == 1; })) << "the configuration led on to the feed";
    ASSERT_TRUE(FramesUntil([&] { return controller->loadingDone(); }));
    EXPECT_EQ(quitCalls, 0);

    server->SetFault(kBoardPath, {.kind = Fault::Kind::Drop});
    controller->OnShowLeaderboardScreen();
    ASSERT_TRUE(UntilNotice(5));
    TapNotice("BackButton");
    EXPECT_FALSE(NoticeShown());
    Seconds(1);
    EXPECT_EQ(controller->CurrentScreen, MotmScreen::AllResult);
    EXPECT_EQ(quitCalls, 0);
    controller->OnShowLeaderboardScreen();
    ASSERT_TRUE(UntilNotice(5));
    server->ClearFaults();
    const int before = server->RequestCount(kBoardPath);
    TapNotice("TryAgainButton");
    ASSERT_TRUE(FramesUntil([&] { return server->RequestCount(kBoardPath) == before + 1; }));
    Seconds(1);
    EXPECT_FALSE(NoticeShown());
    EXPECT_EQ(controller->CurrentScreen, MotmScreen::Leaderboard);

    server->SetFault(kFeedPath, {.kind = Fault::Kind::Drop});
    qorvote::DataFetcher::Instance()->RefreshData();
    ASSERT_TRUE(UntilNotice(5));
    EXPECT_EQ(Notice().shown(), FetchFailure::Feed);
    TapNotice("BackButton");
    EXPECT_EQ(quitCalls, 1) << "no feed: back to the host";
}

}  // namespace
}  // namespace shelltest
