// The leaderboard panel: player standings, user scores on the recycling list, the cover and the
// notice, against the development server.
#include <string>
#include <vector>

#include "module/config/LanguageManager.h"
#include "LeaderboardFixture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "module/leaderboard/PlayerScoreTableRow.h"

namespace {

using leaderboardtest::LeaderboardTest;
using qorvote::LeaderboardModel;
using qorvote::LeaderboardPlayerDetails;

// Scores fall from 20 by one per player, so Players(3) has 20, 19 and 18 and is already in
// standing order. The picture addresses double as keys of the headshot lookup.
std::vector<LeaderboardPlayerDetails> Players(int n) {
    std::vector<LeaderboardPlayerDetails> out;
    for (int i = 0; i < n; ++i)
        out.push_back({"Player " + std::to_string(i + 1), "p" + std::to_string(i + 1),
                       "https://pictures.test/p" + std::to_string(i + 1) + ".png", 20 - i});
    return out;
}

// One board of n users; entry `bold` is the user's own (-1: none).
LeaderboardModel Board(int n, int bold = -1) {
    LeaderboardModel m;
    // The board is added even for n = 0, so Board(0) is one board without users, a different case
    // from a model without boards.
    m.scores.emplace_back();
    for (int i = 0; i < n; ++i) {
        qorvote::users u;
        u.userName = "fan" + std::to_string(i + 1);
        // The index never reaches -1, so the default marks nobody.
        u.bold = i == bold;
        u.score.score = 100 - i;
        m.scores.front().users.push_back(u);
    }
    return m;
}

std::string TextOf(engine::GameObject& row, const char* label) {
    return row.transform().Find(label)->gameObject().GetComponent<engine::Text>()->text();
}
bool Bold(engine::GameObject& row) {
    return row.transform().Find("Name")->gameObject().GetComponent<engine::Text>()->fontStyle ==
           engine::Text::FontStyle::Bold;
}

// Adds shortcuts into the two tables. Rows are addressed by their position under the scroll
// content, which for the player table is also the standing, counted from 0.
class LeaderboardScreenTest : public LeaderboardTest {
protected:
    bool Scrolls(const char* table) { return Find(std::string(table) + "/Scroll View").GetComponent<engine::ScrollRect>()->enabled(); }
    engine::GameObject& PlayerRow(int i) { return Find("MotmStandingTable/Scroll View/Content").transform().GetChild(i)->gameObject(); }
};

TEST_F(LeaderboardScreenTest, PlayerStandingsFillAtMostTenRowsAndScrollAboveFive) {
    struct Case {
        int players, shown;
        bool scrolls;
    };
    // Twelve players exceed the ten rows and three fit without scrolling, so the cases cover both
    // the cap and the plain list.
    for (const Case c : {Case{12, 10, true}, Case{3, 3, false}}) {
        SCOPED_TRACE(c.players);
        Build();
        Frames(2);
        // The ten rows exist from the start and are only switched on and off, which is why they
        // can be inspected before any data has come.
        for (int i = 0; i < 10; ++i) EXPECT_FALSE(PlayerRow(i).activeSelf()) << "hidden before any data " << i;
        screen->PlayerDataReceived.Raise(Players(c.players));
        Frames(1);
        EXPECT_EQ(Scrolls("MotmStandingTable"), c.scrolls);
        for (int i = 0; i < 10; ++i) {
            auto& row = PlayerRow(i);
            ASSERT_EQ(row.activeSelf(), i < c.shown) << i;
            // A hidden row's texts are of no interest, so the check stops at its active state.
            if (i >= c.shown) continue;
            EXPECT_EQ(TextOf(row, "Name"), "Player " + std::to_string(i + 1));
            EXPECT_EQ(TextOf(row, "Standing"), std::to_string(i + 1));
            EXPECT_EQ(TextOf(row, "Score"), std::to_string(20 - i));
        }
        // The panel's parent is the canvas; destroying it and the data objects lets the next case
        // build everything afresh.
        engine::Destroy(panel->transform().parent()->gameObject());
        DestroyScene(data);
    }
}

TEST_F(LeaderboardScreenTest, AHeadshotShowsFromTheCacheElseTheStandInUntilItArrives) {
    Build();
    Frames(2);
    auto cached = engine::Texture::Create(8, 8, "p2");
    // The lookup is static and is filled before the standings are raised, so the second player's
    // picture is found at once while the first player's is not.
    qorvote::DataDispatcher::UltimateHeadshotLookup["https://pictures.test/p2.png"] = cached;
    screen->PlayerDataReceived.Raise(Players(2));
    Frames(1);
    auto shown = [&](int i) { return PlayerRow(i).transform().Find("HeadShot")->gameObject().GetComponent<engine::RawImage>()->texture; };
    EXPECT_EQ(shown(0), PlayerRow(0).GetComponent<qorvote::PlayerScoreTableRow>()->tempTexture);
    EXPECT_EQ(shown(1), cached);

    // One that arrives later shows when the dispatcher announces it.
    auto late = engine::Texture::Create(8, 8, "p1");
    qorvote::DataDispatcher::UltimateHeadshotLookup["https://pictures.test/p1.png"] = late;
    // The texture has to be in the lookup before the announcement, because the event carries only
    // the address.
    data.dispatcher->ImageReady.Raise("https://pictures.test/p1.png");
    EXPECT_EQ(shown(0), late);
    EXPECT_EQ(shown(1), cached);
}

TEST_F(LeaderboardScreenTest, UserScoresListTheFirstBoardAndScrollAboveFive) {
    struct Case {
        const char* name;
        LeaderboardModel model;
        int rows;
        bool scrolls;
    };
    // Five and eight users lie on either side of the scrolling limit; the two empty cases must
    // still count as loaded.
    const Case cases[] = {
        {"empty first board", Board(0), 0, false},
        {"no board at all", LeaderboardModel{}, 0, false},
        {"five users", Board(5), 5, false},
        {"eight users", Board(8), 8, true},
    };
    Build();
    // The player table is what the panel shows first, so the user tab is tapped before its list is
    // examined.
    Tap(Find("SelectionTab/UserScoreTab"));
    Frames(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen->UserDataReceived.Raise(c.model);
        Frames(2);
        EXPECT_TRUE(screen->isDataLoaded);
        EXPECT_EQ(screen->scroll->itemCount(), c.rows);
        EXPECT_EQ(Scrolls("UserscoresTable"), c.scrolls);
        int active = 0;
        // Each active row adds one, as the bool converts to 0 or 1.
        for (auto* row : screen->scroll->rows()) active += row->activeSelf();
        // The list reuses a limited set of row objects, so a long board has fewer active rows than
        // items. With five items and a pool of eight, five would be active.
        EXPECT_EQ(active, std::min(c.rows, int(screen->scroll->rows().size())));
    }
    // Data came: the loading label has faded out.
    Seconds(0.3);
    EXPECT_EQ(Find("Loading").GetComponent<engine::Text>()->color.a, 0);
}

TEST_F(LeaderboardScreenTest, OnlyTheServersOwnRowIsBoldAlsoInReusedRows) {
    Build();
    Tap(Find("SelectionTab/UserScoreTab"));
    // Thirty users are more than the list shows at once, so scrolling has to reuse rows. Index 2
    // is the bold entry, fan3 in standing 3.
    screen->UserDataReceived.Raise(Board(30, 2));
    Frames(2);
    auto* boldRow = screen->scroll->RowForItem(2);
    ASSERT_NE(boldRow, nullptr);
    EXPECT_TRUE(Bold(*boldRow));
    EXPECT_EQ(TextOf(*boldRow, "Standing"), "3");
    EXPECT_EQ(TextOf(*boldRow, "Name"), "fan3");
    // The neighbours on both sides are checked, so a mark that is off by one would show.
    for (int i : {0, 1, 3}) EXPECT_FALSE(Bold(*screen->scroll->RowForItem(i))) << i;

    // Scrolled down, the row that showed the bold entry shows another one, in plain type.
    screen->scroll->ScrollToItem(20);
    Frames(2);
    // No row stands for item 2 any more, yet boldRow still points to a live object, because rows
    // are refilled and not destroyed.
    ASSERT_EQ(screen->scroll->RowForItem(2), nullptr);
    EXPECT_NE(TextOf(*boldRow, "Name"), "fan3");
    EXPECT_FALSE(Bold(*boldRow));

    // A new answer without the user's row leaves no bold row anywhere.
    screen->scroll->ScrollToItem(0);
    // The same length without a bold entry: the rows at the top are filled again and must drop the
    // earlier bold type.
    screen->UserDataReceived.Raise(Board(30));
    Frames(2);
    for (auto* row : screen->scroll->rows()) EXPECT_FALSE(Bold(*row));
}

TEST_F(LeaderboardScreenTest, EveryShowAsksTheServerAndTheUsersOwnRowIsBold) {
    // The panel is built hidden, so that raising ShowScreen is what triggers the request.
    Build(false);
    ASSERT_TRUE(WaitForLog("WWW Ok!: Getting Targets Data"));
    screen->ShowScreen.Raise();
    ASSERT_TRUE(FramesUntil([&] { return screen->isDataLoaded; }));
    const auto& board = screen->leaderboardModel.scores.at(0).users;
    int own = -1;
    for (size_t i = 0; i < board.size(); ++i)
        if (board[i].bold) own = int(i);
    // Still -1 if the server marked nobody; the assertion stops the test before that is used as an
    // index.
    ASSERT_GE(own, 0);
    EXPECT_EQ(board[size_t(own)].userName, data.dispatcher->Email);
    // The feed's winner is first in the player standings.
    EXPECT_TRUE(PlayerRow(0).activeSelf());
    EXPECT_EQ(TextOf(PlayerRow(0), "Name"), "Ana");

    // Showing again asks again.
    screen->isDataLoaded = false;
    screen->HideScreen.Raise();
    screen->ShowScreen.Raise();
    EXPECT_TRUE(FramesUntil([&] { return screen->isDataLoaded; }));
}

// The user's own row says "You" in the user's language, never the device identifier it is stored
// under, even when the host named the user.
TEST_F(LeaderboardScreenTest, TheUsersOwnRowReadsYouInTheUsersLanguage) {
    // The locale is set before the language manager is created, and the code eu is confirmed
    // before any row is filled.
    SetLocale("eu-ES");
    // A stored name is present on purpose: the row must read Zu and not Ana Fan.
    prefs().SetString("user_name", "Ana Fan");
    Build();
    auto& language = engine::GameObject::Create("LanguageManager").AddComponent<qorvote::LanguageManager>();
    Frames(2);
    ASSERT_EQ(language.languageCode(), "eu");
    Tap(Find("SelectionTab/UserScoreTab"));
    LeaderboardModel board = Board(8);
    // Board(8) fills indices 0 to 7, so the added user is item 8, the ninth row, and the list has
    // to be scrolled to reach it.
    board.scores[0].users.push_back({});
    board.scores[0].users.back().userName = data.dispatcher->OrbiID;  // the request's identity
    board.scores[0].users.back().bold = true;
    screen->UserDataReceived.Raise(board);
    screen->scroll->ScrollToItem(8);
    Frames(2);
    auto* own = screen->scroll->RowForItem(8);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(TextOf(*own, "Name"), "Zu");
    EXPECT_TRUE(Bold(*own));
    // The row just above keeps its own name, so the replacement applies to the user's entry alone.
    EXPECT_EQ(TextOf(*screen->scroll->RowForItem(7), "Name"), "fan8");
}

TEST_F(LeaderboardScreenTest, TheCoverFollowsTheConsentAndTheNoticeShowsForThreeSeconds) {
    struct Case {
        const char* name;
        int shareData;  // -1: missing
        float cover;
    };
    // A missing answer counts like a no: the scores stay covered in both cases and are open only
    // for a stored 1.
    for (const Case c : {Case{"missing", -1, 1}, Case{"no", 0, 1}, Case{"yes", 1, 0}}) {
        SCOPED_TRACE(c.name);
        if (c.shareData < 0)
            prefs().DeleteKey("share_data");
        else
            prefs().SetInt("share_data", c.shareData);
        Build();
        // The popup is given the preference key it works on after Build has created it and before
        // the user tab is opened.
        popup->Init("share_data");
        Tap(Find("SelectionTab/UserScoreTab"));
        Seconds(0.6);
        EXPECT_FLOAT_EQ(Alpha("UserscoresTable/Blur"), c.cover);
        EXPECT_FLOAT_EQ(Find("SettingsButton").GetComponent<engine::Image>()->color.a, 1);

        Tap(Find("SettingsButton"));
        Seconds(0.6);
        EXPECT_FLOAT_EQ(Alpha("PrefrencesPopUp"), 1);
        Tap(Find("PrefrencesPopUp/Dialog/Yes"));
        Seconds(0.6);
        // Yes uncovers the scores whatever was stored before; in the third case they were open
        // already and stay so.
        EXPECT_FLOAT_EQ(Alpha("UserscoresTable/Blur"), 0);
        EXPECT_EQ(Alpha("Snackbar"), 0) << "the notice waits for the popup to have hidden";
        Seconds(0.7);  // the popup hid 1 s after the answer; the notice fades in over 0.25 s
        EXPECT_FLOAT_EQ(Alpha("Snackbar"), 1);
        // Counted from the tap on Yes, the notice is looked at after about 0.6, 1.3, 3.8 and 4.3
        // seconds. It is fully in at 1.25, so it must hold through 3.8 and be gone by 4.3.
        Seconds(2.5);
        EXPECT_FLOAT_EQ(Alpha("Snackbar"), 1);
        Seconds(0.5);
        EXPECT_FLOAT_EQ(Alpha("Snackbar"), 0);

        // The player tab uncovers and hides the cog.
        Tap(Find("SelectionTab/MotmTab"));
        Seconds(0.6);
        EXPECT_FALSE(Find("SettingsButton").GetComponent<engine::Button>()->interactable());
        EXPECT_FLOAT_EQ(Alpha("UserscoresTable"), 0);
        EXPECT_FLOAT_EQ(Alpha("MotmStandingTable"), 1);
        // Popup, notice and tab state must not carry over into the next consent case, so canvas
        // and data objects are both removed.
        engine::Destroy(panel->transform().parent()->gameObject());
        DestroyScene(data);
    }
}

}  // namespace
