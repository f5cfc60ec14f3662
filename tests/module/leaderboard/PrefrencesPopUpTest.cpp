// The sharing popup: its three looks, the stored answer, the signed consent the server accepts,
// and the hide after an answer.
#include <optional>
#include <string>

#include "LeaderboardFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using leaderboardtest::LeaderboardTest;
using qorvote::LeaderboardPermission;

class PrefrencesPopUpTest : public LeaderboardTest {
protected:
    // Brings the popup up the way a user does, and waits for the targets data before the first
    // tap. A failed ASSERT_TRUE leaves just this helper, not the calling test, which goes on with
    // its next line.
    void Open() {
        Build();
        ASSERT_TRUE(WaitForLog("WWW Ok!: Getting Targets Data"));
        Tap(Find("SelectionTab/UserScoreTab"));
        Tap(Find("SettingsButton"));
        Seconds(0.6);
    }
    // "yes", "no" or "none": which answer looks chosen, checked against both buttons and labels.
    std::string Look() {
        // The chosen look is recognised by the sprite: a button counts as chosen when it carries
        // the popup's selected sprite. Its label must then be black, and the label of a button
        // that is not chosen white.
        const bool yes = popup->yes->sprite == popup->selected, no = popup->no->sprite == popup->selected;
        EXPECT_EQ(popup->yesText->color, yes ? engine::Color::Black() : engine::Color::White());
        EXPECT_EQ(popup->noText->color, no ? engine::Color::Black() : engine::Color::White());
        EXPECT_FALSE(yes && no);
        return yes ? "yes" : no ? "no" : "none";
    }
    // A missing key gives nullopt, which keeps "not answered" apart from a stored 0.
    std::optional<int> Stored(const std::string& key) {
        if (!prefs().HasKey(key)) return std::nullopt;
        return prefs().GetInt(key, -99);
    }
};

TEST_F(PrefrencesPopUpTest, ShowingMirrorsTheStoredAnswer) {
    struct Case {
        const char* name;
        std::optional<int> before;
        const char* look;
        std::optional<int> after;
        int selection;
    };
    // A stored 7 shows as yes and is normalised to 1 in the preferences. A missing answer stays
    // missing: showing the popup must not create the key, and neither button looks chosen.
    const Case cases[] = {
        {"seven reads as yes and is rewritten", 7, "yes", 1, 1},
        {"yes", 1, "yes", 1, 1},
        {"no", 0, "no", 0, 0},
        {"not answered", std::nullopt, "none", std::nullopt, 1},
    };
    Build();
    popup->Init("share_data");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before)
            prefs().SetInt("share_data", *c.before);
        else
            prefs().DeleteKey("share_data");
        // Set to 1 before each showing, so the stored No has to move it to 0, while the unanswered
        // case must leave it as it was.
        popup->currentSelection = 1;
        popup->ShowScreen.Raise();
        Frames(1);
        EXPECT_EQ(Look(), c.look);
        EXPECT_EQ(Stored("share_data"), c.after);
        EXPECT_EQ(popup->currentSelection, c.selection);
        popup->HidePopUp();
        // The cases share one popup, so the hide gets time to run before the next case raises
        // ShowScreen.
        Seconds(0.6);
    }
}

TEST_F(PrefrencesPopUpTest, AnAnswerIsStoredRaisedSignedForTheServerAndHidesThePopup) {
    struct Case {
        const char* button;
        bool state;
    };
    for (const Case c : {Case{"No", false}, Case{"Yes", true}}) {
        SCOPED_TRACE(c.button);
        Open();
        // Init has to come before the tap, because it names the key the answer is stored under.
        // The last test shows what happens without it.
        popup->Init("share_data");
        // The loop runs twice against the same server, so the consents are counted from here and
        // not from zero.
        const size_t before = server->Consents().size();
        std::vector<bool> raised;
        int hidden = 0;
        popup->SharePermission.Add([&](bool v) { raised.push_back(v); });
        popup->HideScreenComplete.Add([&] { ++hidden; });
        Tap(Find(std::string("PrefrencesPopUp/Dialog/") + c.button));
        EXPECT_EQ(Stored("share_data"), int(c.state));
        EXPECT_EQ(Look(), c.state ? "yes" : "no");
        // Comparing the whole vector also proves that the event was raised once and not repeated.
        EXPECT_EQ(raised, std::vector<bool>{c.state});

        // Still up for half a second, then fading for another half, taking no touch meanwhile.
        Seconds(0.45);
        EXPECT_FLOAT_EQ(Alpha("PrefrencesPopUp"), 1);
        EXPECT_TRUE(popup->screenCG->blocksRaycasts());
        // 0.45 + 0.1 = 0.55 s after the answer, just past the half second. Touch is cut off as the
        // fade begins, but the completion event must not have been raised yet.
        Seconds(0.1);
        EXPECT_FALSE(popup->screenCG->blocksRaycasts());
        EXPECT_FALSE(popup->screenCG->interactable());
        EXPECT_EQ(hidden, 0);
        // 0.55 + 0.5 = 1.05 s, just past the end of the fade at 1.0 s. Now the popup is invisible
        // and the completion event has come exactly once.
        Seconds(0.5);
        EXPECT_FLOAT_EQ(Alpha("PrefrencesPopUp"), 0);
        EXPECT_EQ(hidden, 1);

        // The server took the consent: its signature check passed.
        ASSERT_TRUE(LeaderboardPermission::WaitForPosts(std::chrono::seconds(20)));
        auto consents = server->Consents();
        ASSERT_EQ(consents.size(), before + 1);
        EXPECT_EQ(consents.back().state, c.state);
        EXPECT_EQ(consents.back().email, data.dispatcher->Email);
        // The scene is taken down so that the next round's Open builds a new one and its lookups
        // do not meet the old panel.
        engine::Destroy(panel->transform().parent()->gameObject());
        DestroyScene(data);
    }
}

TEST_F(PrefrencesPopUpTest, BeforeInitTheAnswerGoesUnderTheEmptyKeyAndOnlyYesIsPosted) {
    Open();
    // A 1 is stored first so that a No written to this key by mistake would show up as a 0.
    prefs().SetInt("share_data", 1);
    Tap(Find("PrefrencesPopUp/Dialog/No"));
    EXPECT_EQ(Stored(""), 0);
    EXPECT_EQ(Stored("share_data"), 1);
    // Waiting first gives the empty list its meaning: a post still on its way would otherwise be
    // missed.
    ASSERT_TRUE(LeaderboardPermission::WaitForPosts(std::chrono::seconds(20)));
    EXPECT_TRUE(server->Consents().empty());

    // Called while the hide from the No is still in its half-second wait. After 0.6 s a hide that
    // had survived would already be fading, so an alpha of 1 shows that it was cancelled.
    popup->ForceShow();
    Seconds(0.6);
    EXPECT_FLOAT_EQ(Alpha("PrefrencesPopUp"), 1) << "the pending hide was cancelled";
    Tap(Find("PrefrencesPopUp/Dialog/Yes"));
    EXPECT_EQ(Stored(""), 1);
    ASSERT_TRUE(LeaderboardPermission::WaitForPosts(std::chrono::seconds(20)));
    ASSERT_EQ(server->Consents().size(), 1u);
    EXPECT_TRUE(server->Consents()[0].state);
}

}  // namespace
