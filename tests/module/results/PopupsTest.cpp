// The tied-winners popup's rows, and the prize popup: its record, picture, closing and link.
#include "engine/ui/Button.h"
#include "module/config/ServerLoadImage.h"
#include "module/results/WinnerRow.h"
#include "tests/module/results/ResultsFixture.h"

namespace {

using namespace resultstest;
using qorvote::MultipleWinnersModel;
using qorvote::UserPrizes;
using qorvote::WinnerRow;

// Builds the popup's model from bare names. Entries are numbered from 1 by their place in the
// list, empty names included, so a row's label tells which entry it came from: B after an empty
// name gives "2 B". The picture address carries the same number.
MultipleWinnersModel WinnersNamed(std::initializer_list<const char*> names) {
    MultipleWinnersModel m;
    int i = 0;
    for (const char* name : names) {
        ++i;
        m.Winners.push_back({name, std::to_string(i), "33", "DF", "https://img.test/" + std::to_string(i) + ".png"});
    }
    return m;
}

class WinnersPopupTest : public ResultsTest {
protected:
    // Reads the labels of the rows in child order. Closing marks rows for destruction while they
    // are still children of popUp, so those are passed over. The other children must carry a
    // WinnerRow, as the label is read without a null check.
    std::vector<std::string> Rows() {
        std::vector<std::string> out;
        for (auto* child : winners->popUp->children())
            if (!child->gameObject().destroyPending())
                out.push_back(child->gameObject().GetComponent<WinnerRow>()->playerNumberAndName->text());
        return out;
    }
};

TEST_F(WinnersPopupTest, RowsUpToTheThirdEntrySkippingEmptyNames) {
    struct Case {
        const char* what;
        MultipleWinnersModel model;
        // The rows stop after a third entry that has a name. In A, B, "", D, E the third entry is
        // skipped before the stop is reached, so D and E follow and four rows appear; in "", B, C,
        // D the stop comes after C, with two rows.
        std::vector<std::string> rows;
    } cases[] = {
        {"five named", WinnersNamed({"A", "B", "C", "D", "E"}), {"1 A", "2 B", "3 C"}},
        {"empty name first", WinnersNamed({"", "B", "C", "D"}), {"2 B", "3 C"}},
        {"empty name third: no stop", WinnersNamed({"A", "B", "", "D", "E"}), {"1 A", "2 B", "4 D", "5 E"}},
        {"none", WinnersNamed({}), {}},
    };
    for (const auto& c : cases) {
        winners->SetDataModel.Raise(c.model);
        EXPECT_EQ(Rows(), c.rows) << c.what;
        EXPECT_TRUE(winners->cg->interactable()) << c.what;
        EXPECT_TRUE(winners->cg->blocksRaycasts()) << c.what;
        winners->HideMultipleWinner();
        EXPECT_TRUE(Rows().empty()) << c.what;
        EXPECT_FALSE(winners->cg->interactable()) << c.what;
        EXPECT_FALSE(winners->cg->blocksRaycasts()) << c.what;
        Frames(1);
    }
    runner.RunFor(0.3);
    EXPECT_EQ(winners->cg->alpha(), 0.0f);
    // childCount takes in rows still waiting for destruction, unlike Rows(), so zero here means
    // they are really gone.
    EXPECT_EQ(winners->popUp->childCount(), 0);
}

TEST_F(WinnersPopupTest, OpenedTwiceAddsTheSecondRowsBelowAndFillsEachRow) {
    auto headshot = Cache("https://img.test/1.png");
    winners->SetDataModel.Raise(WinnersNamed({"Ana", "Bea"}));
    // The popup is not closed in between, so the earlier rows stay. Numbering starts over with the
    // new model, hence "1 Cai" under "2 Bea".
    winners->SetDataModel.Raise(WinnersNamed({"Cai"}));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1 Ana", "2 Bea", "1 Cai"}));
    runner.RunFor(0.3);
    EXPECT_EQ(winners->cg->alpha(), 1.0f);

    auto* first = winners->popUp->GetChild(0)->gameObject().GetComponent<WinnerRow>();
    auto* second = winners->popUp->GetChild(1)->gameObject().GetComponent<WinnerRow>();
    EXPECT_EQ(first->playerHeadshot->texture, headshot);
    EXPECT_EQ(second->playerHeadshot->texture, winners->placeHolderTexture);  // not cached
    EXPECT_EQ(first->votingPercent->text(), "33 %");
    EXPECT_EQ(first->playerPosition->text(), "DF");
    // The rows stand one under the other.
    EXPECT_GT(first->transform().position().y, second->transform().position().y);
}

class PrizePopupTest : public ResultsTest {
protected:
    PrizePopupTest() {
        // The picture is in place before the configuration is announced, so a download that
        // follows can find it.
        WriteContent("qor/shared/Unity/Motm/prizes/regular_prize.png", Png(0, 200, 0));
        Announce();
    }
    void Receive(UserPrizes p) { qorvote::DataDispatcher::Instance()->UserPrizesModelReceived.Raise(p); }
    std::string PrizeUrl() const { return server->BaseUrl() + "/qor/shared/Unity/Motm/prizes/regular_prize.png"; }
    engine::TexturePtr Picture() const { return prize->prizeImage->rawImage->texture; }
};

TEST_F(PrizePopupTest, APrizeWithAPictureOpensThePopupWithItsTitleAndPicture) {
    EXPECT_EQ(TextOf(prize->title), "Your prize");
    Receive(UserPrizes{});  // "{}": no picture, nothing opens
    // Time for a fade to finish: checked at once, an alpha of 0 would also fit a popup just
    // starting to open.
    runner.RunFor(0.3);
    EXPECT_EQ(prize->cg->alpha(), 0.0f);
    EXPECT_FALSE(prize->cg->blocksRaycasts());

    Receive({"Matchday 1", PrizeUrl(), "NOOP"});
    ASSERT_TRUE(prize->model);
    EXPECT_EQ(prize->model->target, "Matchday 1");
    ASSERT_TRUE(prize->gameName);
    EXPECT_EQ(TextOf(prize->gameName), "Matchday 1");  // the popup names the game of its prize
    EXPECT_TRUE(prize->cg->interactable());
    EXPECT_TRUE(prize->cg->blocksRaycasts());
    ASSERT_TRUE(FramesUntil([&] { return qorvote::ImageDownloader::TryGet(PrizeUrl()) != nullptr; }));
    Frames(1);
    EXPECT_EQ(Picture(), qorvote::ImageDownloader::TryGet(PrizeUrl()));
    runner.RunFor(0.3);
    EXPECT_EQ(prize->cg->alpha(), 1.0f);
}

TEST_F(PrizePopupTest, ClosingTellsTheCardsAtOnceAndPutsTheDefaultPictureBackAfterTheFade) {
    Receive({"Matchday 1", PrizeUrl(), "NOOP"});
    // The prize picture must have replaced the default first, or the later return to the default
    // would prove nothing.
    ASSERT_TRUE(FramesUntil([&] { return Picture() != prize->defaultPrizeTex; }));
    runner.RunFor(0.3);
    int told = 0;
    prize->PrizePopupHideComplete.Add([&] { ++told; });
    prize->HidePrizePopUp();
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(prize->cg->interactable());
    EXPECT_FALSE(prize->cg->blocksRaycasts());
    // Half of the 0.3 seconds allowed for the fade: the popup is still partly visible, so the
    // prize picture has to stay until the rest has passed.
    runner.RunFor(0.15);
    EXPECT_NE(Picture(), prize->defaultPrizeTex);
    EXPECT_GT(prize->cg->alpha(), 0.0f);
    runner.RunFor(0.15);
    EXPECT_EQ(Picture(), prize->defaultPrizeTex);
    EXPECT_EQ(prize->cg->alpha(), 0.0f);
}

TEST_F(PrizePopupTest, TheLinkOpensUnlessEmptyOrNoop) {
    prize->OnClickPrize();  // no prize yet
    struct Case {
        const char* what;
        std::string link;
        bool opens;
    } cases[] = {
        {"a page", "https://club.test/claim", true},
        {"NOOP", "NOOP", false},
        {"holding NOOP", "https://club.test/NOOP/claim", false},
        {"empty", "", false},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        Receive({"Matchday 1", PrizeUrl(), c.link});
        prize->OnClickPrize();
        // Opened() is compared as a running list, so a link that must not open shows as no change:
        // one entry after the first row and still one after the last. An address opened by the
        // click before any prize would show up here too.
        if (c.opens) expected.push_back(c.link);
        EXPECT_EQ(engine::Device::Browser().Opened(), expected) << c.what;
    }
}

}  // namespace
