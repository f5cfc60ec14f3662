// The cards and the highlight marker in the real panel: the highlight and its separator, the
// headshot from the shared cache, the confirmation question's language, the marker's flip, and the
// vote button's two switches.
#include "VotingFixture.h"

namespace {

using namespace votingtest;
using qorvote::PlayerCarouselCardModel;
using qorvote::PlayerCarouselCardView;

TEST_F(VotingTest, HighlightScalesTheFrameAndFillsTheSeparatorLate) {
    Open();
    Apply(Feed(Players(12)));
    Seconds(1.5);
    PlayerCarouselCardView& first = *screen->CarouselCards[0];
    EXPECT_FLOAT_EQ(first.hex->transform().localScale.x, 1.5f);
    EXPECT_FLOAT_EQ(first.seperator->fillAmount, 1);
    EXPECT_TRUE(first.playerHighlightDetail->activeSelf());
    EXPECT_FALSE(first.name->gameObject().activeSelf());

    // The next card passes the marker in well under 0.7 s: its exit clears the separator, and the
    // fill scheduled at its entry still comes.
    PlayerCarouselCardView& second = *screen->CarouselCards[1];
    wheelCarousel->wheel->localEulerAngles.z = 30;
    Frames(3);
    EXPECT_TRUE(second.playerHighlightDetail->activeSelf());
    EXPECT_FALSE(first.playerHighlightDetail->activeSelf());
    EXPECT_TRUE(first.name->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(first.seperator->fillAmount, 0);
    wheelCarousel->wheel->localEulerAngles.z = 60;
    Frames(3);
    EXPECT_FALSE(second.playerHighlightDetail->activeSelf());
    EXPECT_FLOAT_EQ(second.seperator->fillAmount, 0);
    Seconds(0.4);
    EXPECT_FLOAT_EQ(second.seperator->fillAmount, 0);
    Seconds(0.8);
    EXPECT_FLOAT_EQ(second.seperator->fillAmount, 1);
    EXPECT_FLOAT_EQ(second.hex->transform().localScale.x, 1);
}

TEST_F(VotingTest, CardsShowCachedHeadshotsWithinASecondAndNeverDownload) {
    Open();
    auto feed = Feed(Players(12));
    feed.targets[0].responses[1].metaData.playerImage = "";
    Apply(feed);
    PlayerCarouselCardView& card = *screen->CarouselCards[0];
    EXPECT_EQ(card.headshot->texture, card.placeholderHeadshotTexture);
    auto picture = engine::Texture::Create(4, 4, "headshot");
    qorvote::DataDispatcher::UltimateHeadshotLookup[feed.targets[0].responses[0].metaData.playerImage] = picture;
    Seconds(1.1);
    EXPECT_EQ(card.headshot->texture, picture);
    // An empty address stays empty and shows the placeholder.
    EXPECT_EQ(screen->CarouselCards[1]->CurrentDataModel->HeadShotURL, "");
    EXPECT_EQ(screen->CarouselCards[1]->headshot->texture, card.placeholderHeadshotTexture);
    EXPECT_EQ(server->RequestCount("/0.png"), 0);

    // A model without an address gets the loading picture's; a change to the model object shows
    // at the next second.
    auto model = std::make_shared<PlayerCarouselCardModel>();
    model->Name = "Nadie";
    card.SetDataModel.Raise(model);
    EXPECT_EQ(model->HeadShotURL, PlayerCarouselCardView::DefaultHeadshotUrl());
    EXPECT_EQ(PlayerCarouselCardView::DefaultHeadshotUrl(),
              server->BaseUrl() + "/ivh/shared/ivh_stg/images/frost_predictor/player_loading.png");
}

TEST_F(VotingTest, ConfirmationQuestionTurnsFromEnglishToTheUsersLanguage) {
    Open("eu-ES");
    Apply(Feed(Players(12)));
    Frames(3);  // card 0 entered the marker and stays
    const auto& motm = config->Model().motm;
    EXPECT_EQ(marker->confirmationWindowText->text(), motm.en.confirmationWindowMessage + "Player 0 ?");
    Seconds(1.1);
    EXPECT_EQ(marker->confirmationWindowText->text(), motm.eu.confirmationWindowMessage + "Player 0 ?");
    EXPECT_EQ(marker->currentPlayerName, "Player 0");
}

TEST_F(VotingTest, MarkerCardFlipsTwelveTimesTheWheel) {
    Open();
    for (float z : {0.0f, 7.5f, 15.0f, 30.0f}) {
        wheelCarousel->wheel->localEulerAngles.z = z;
        Frames(1);
        EXPECT_FLOAT_EQ(marker->highlightCard->localEulerAngles.x, 12 * z);
    }
}

TEST_F(VotingTest, VoteButtonSwitchesOnceVotingIsClosed) {
    Open();
    Seconds(0.6);
    auto& image = *VoteButton().GetComponent<engine::Image>();
    marker->SetAlreadyVoted(true);
    EXPECT_FALSE(VoteButton().activeSelf());
    EXPECT_EQ(marker->votingBg->color, engine::Color::Black());
    EXPECT_EQ(marker->votingBg->sprite, marker->whitePixel);
    marker->VoteButtonSetActive(false);  // nothing once closed
    Seconds(0.6);
    EXPECT_FLOAT_EQ(image.color.a, 1);
    marker->SpinningStart();
    Seconds(0.3);
    EXPECT_FLOAT_EQ(marker->votingBg->fillAmount, 0);
    marker->SpinningStop();  // still shows the (not interactable) button
    EXPECT_TRUE(VoteButton().activeSelf());
    EXPECT_FALSE(VoteButton().GetComponent<engine::Button>()->interactable());
    Seconds(0.3);
    EXPECT_FLOAT_EQ(marker->votingBg->fillAmount, 1);
    marker->SetAlreadyVoted(false);
    EXPECT_EQ(marker->votingBg->sprite, marker->yellowVote);
    marker->VoteButtonSetActive(false);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(image.color.a, 0);
}

TEST_F(VotingTest, CancelClosesTheConfirmationWindowWithoutAVote) {
    Open();
    Apply(Feed(Players(3)));
    Seconds(0.6);
    int votes = 0;
    marker->Voted.Add([&](const std::string&) { ++votes; });
    Tap(CentreOf("VoteButton"));
    Seconds(0.3);
    EXPECT_TRUE(marker->confirmationWindow->blocksRaycasts());
    Tap(CentreOf("Cancel"));
    Seconds(0.3);
    EXPECT_FLOAT_EQ(marker->confirmationWindow->alpha(), 0);
    EXPECT_FALSE(marker->confirmationWindow->interactable());
    EXPECT_EQ(votes, 0);
    // Hidden, the window takes no touch: a tap where its confirm button was reaches nothing.
    Tap(CentreOf("Confirm"));
    EXPECT_EQ(votes, 0);
}

}  // namespace
