// The rewards screen: pictures only while a game is live, the day's rewards from the
// configuration, and the two links.
#include "module/config/ServerLoadImage.h"
#include "module/results/RewardsScreen.h"
#include "scenes/Layout.h"
#include "tests/module/results/ResultsFixture.h"

namespace {

using namespace resultstest;
using qorvote::RewardsScreen;

// Runs the rewards screen on a panel of its own, with pictures served by the fixture's server. The
// constructor writes two small pictures, builds the panel and lets one frame pass before a test
// body starts. A configuration document, announced by the test, gives the screen its model; from
// then on the model decides which addresses are shown and opened, while ShowPrizes decides whether
// the pictures can be seen. The two tests take those halves one at a time.
class RewardsTest : public ResultsTest {
protected:
    RewardsTest() {
        WriteContent("qor/shared/Unity/Motm/prizes/regular_prize.png", Png(0, 0, 200));
        WriteContent("qor/shared/Unity/Motm/prizes/grand_prize.png", Png(200, 0, 0));
        auto& panel = engine::GameObject::Create("RewardsPanel");
        qorvote::scenes::AddCanvasGroup(panel, true);
        rewards = &panel.AddComponent<RewardsScreen>();
        qorvote::scenes::BuildRewardsPictures(panel, qorvote::scenes::Box::Full(), *rewards);
        Frames(1);
    }
    static bool Active(const engine::Ref<qorvote::ServerLoadImage>& p) { return p->gameObject().activeSelf(); }
    engine::TexturePtr Shown(const engine::Ref<qorvote::ServerLoadImage>& p) {
        auto* raw = p->gameObject().GetComponent<engine::RawImage>();
        return raw ? raw->texture : nullptr;
    }
    std::string Prize(const char* file) const { return server->BaseUrl() + "/qor/shared/Unity/Motm/prizes/" + file; }

    engine::Ref<RewardsScreen> rewards;
};

TEST_F(RewardsTest, PicturesHiddenWhileNoGameIsLiveWhateverTheModel) {
    Announce();  // the sample configuration: its standing prizes
    EXPECT_EQ(rewards->dateToday, RewardsScreen::LocalDate());
    ASSERT_TRUE(rewards->currentModel);
    EXPECT_EQ(rewards->currentModel->GrandPrize, Prize("grand_prize.png"));
    // Both pictures must be in the cache first. Otherwise the hidden checks below could pass just
    // because nothing had arrived yet.
    ASSERT_TRUE(FramesUntil([&] { return qorvote::ImageDownloader::TryGet(Prize("regular_prize.png")) &&
                                         qorvote::ImageDownloader::TryGet(Prize("grand_prize.png")); }));
    runner.RunFor(0.1);
    EXPECT_FALSE(Active(rewards->grandPrize));
    EXPECT_FALSE(Active(rewards->regularPrize));

    rewards->ShowPrizes = true;
    runner.RunFor(0.05);
    EXPECT_TRUE(Active(rewards->grandPrize));
    EXPECT_TRUE(Active(rewards->regularPrize));
    // Compared with the texture the cache holds; the wait above has already shown that neither
    // lookup is null.
    EXPECT_EQ(Shown(rewards->grandPrize), qorvote::ImageDownloader::TryGet(Prize("grand_prize.png")));
    EXPECT_EQ(Shown(rewards->regularPrize), qorvote::ImageDownloader::TryGet(Prize("regular_prize.png")));

    rewards->ShowPrizes = false;
    runner.RunFor(0.05);
    EXPECT_FALSE(Active(rewards->grandPrize));
}

TEST_F(RewardsTest, TheDaysEntryWinsAndEachPictureOpensItsPage) {
    rewards->OnClickGrandPrize();  // no model yet: nothing
    EXPECT_TRUE(engine::Device::Browser().Opened().empty());
    std::string config = Replaced(qvtest::SampleContent("qor/shared/Unity/Motm/config.json"), "{{base}}",
                                  server->BaseUrl());
    // The sample's dated entry is moved to the day the screen itself took as today, so the test
    // does not depend on the date it runs.
    config = Replaced(config, R"("date": "2024-09-15")", R"("date": ")" + rewards->dateToday + R"(")");
    // The search text includes the line break and eight spaces, so it matches only while the
    // sample keeps that layout. Just the address is compared, so no picture named
    // today_regular.png is written here.
    config = Replaced(config, "prizes/regular_prize.png\",\n        \"grandPrizeUrl\"",
                      "prizes/today_regular.png\",\n        \"grandPrizeUrl\"");
    qorvote::ConfigDocument::ParseAndAnnounce(config);
    ASSERT_TRUE(rewards->currentModel);
    EXPECT_EQ(rewards->currentModel->RegularPrize, Prize("today_regular.png"));
    rewards->OnClickRegularPrize();
    rewards->OnClickGrandPrize();
    // In click order, and two entries only: the click before the model left nothing behind.
    EXPECT_EQ(engine::Device::Browser().Opened(),
              (std::vector<std::string>{Prize("today_regular.png"), Prize("grand_prize.png")}));
}

}  // namespace
