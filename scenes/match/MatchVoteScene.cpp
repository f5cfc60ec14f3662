/*
 * Assembles the match-vote scene in one pass: the service components, the canvas with its layers
 * from back to front, the references and click bindings between them, and last the four panel
 * builders and the analytics. Siblings on the canvas are stacked in the order they are made, so
 * moving a block changes what covers what. The builders run late because their shared context
 * refers to the services, the controller and the headline, and one of them reads a controller
 * field set here. The scene opens on the results screen, under the onboarding screen and the black
 * cover.
 */
#include "scenes/match/MatchVoteScene.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Texture.h"
#include "module/config/BuiltInLabel.h"
#include "module/config/Config.h"
#include "module/config/ImageDownloader.h"
#include "module/config/LanguageManager.h"
#include "module/data/DataDispatcher.h"
#include "module/data/DataFetcher.h"
#include "module/data/LeaderboardPermission.h"
#include "module/leaderboard/LeaderboardScreen.h"
#include "module/results/AllResultScreen.h"
#include "module/results/RewardsScreen.h"
#include "module/shell/CanvasController.h"
#include "module/shell/FailureNotice.h"
#include "module/shell/HeadlineArea.h"
#include "module/shell/InstructionScreen.h"
#include "module/shell/OnboardingScreen.h"
#include "module/voting/VotingScreen.h"
#include "scenes/Analytics.h"
#include "scenes/HeadlineBar.h"
#include "scenes/Layout.h"
#include "scenes/PaintedSprite.h"
#include "scenes/VotePalette.h"
#include "scenes/match/MatchVotePanels.h"
#include "scenes/match/MatchVoteTexts.h"
#include "scenes/match/RemotePicture.h"

namespace qorvote::scenes {

namespace {

using engine::Color;
using engine::GameObject;

using namespace palette;

// Alpha 0xf2 is 242 of 255, about 95 percent, so what lies below a veiled screen barely shows
// through.
constexpr Color kVeil = Color::FromBytes(0x0b, 0x0d, 0x14, 0xf2);
constexpr Color kClear = Color::Clear();

// Boxes, top of the screen first.
namespace box {
// The bar's lower edge at 0.815 and the content's upper edge at 0.78 leave 3.5 percent of the
// height between them.
constexpr Box Headline{{0, 0.815f}, {1, 1}};
// What the panels show lies below the bar, also where tall screens move the bar down.
constexpr Box Content{{0, 0}, {1, 0.78f}};
constexpr Box CoverLine{{0.05f, 0.45f}, {0.95f, 0.55f}};  // the loading line on the black cover
constexpr Box BackgroundSponsor = Box::Pinned({0.5f, 0.04f}, {300, 90});  // the logo's 10:3
// Inside the headline bar.
namespace bar {
// Above the bar, off the screen until a tall screen moves the bar down: it covers the notch area.
constexpr Box AboveBar{{0, 1}, {1, 1.5f}};
// The bar's boxes are fractions of the bar, not of the screen. Its rows keep apart: this one ends
// at 0.68, the sponsor bar spans 0.4 to 0.66 and the button row 0.04 to 0.36.
constexpr Box TopRow{{0, 0.68f}, {1, 1}};
constexpr Box Back = TopRow.Inside({{0.02f, 0.1f}, {0.14f, 0.9f}});
constexpr Box Title = TopRow.Inside({{0.16f, 0.05f}, {0.7f, 0.95f}});
constexpr Box Score = TopRow.Inside({{0.7f, 0.1f}, {0.86f, 0.9f}});
constexpr Box MenuButton = TopRow.Inside({{0.86f, 0.1f}, {0.98f, 0.9f}});
constexpr Box SponsorBar{{0, 0.4f}, {1, 0.66f}};
// The two logos keep their pictures' proportions (2:1 and 10:3) on every screen.
constexpr Box SponsorBarLogo = Box::Pinned({0.03f, 0.53f}, {160, 80});
// A height of 80 at 10:3 gives a width of 266.7, rounded to 267.
constexpr Box Sponsor = Box::Pinned({0.97f, 0.53f}, {267, 80});
constexpr Box ButtonRow{{0, 0.04f}, {1, 0.36f}};
constexpr Box LeftTab = ButtonRow.Inside({{0.01f, 0.05f}, {0.09f, 0.95f}});
// Ends at 0.1 and 0.9 so that the two arrow tabs, which stop at 0.09 and start at 0.91, stay free
// on either side.
constexpr Box ScreenButtons = ButtonRow.Inside({{0.1f, 0.05f}, {0.9f, 0.95f}});
constexpr Box RightTab = ButtonRow.Inside({{0.91f, 0.05f}, {0.99f, 0.95f}});
// The drop-down menu hangs below the bar's right end.
constexpr Box Menu{{0.52f, -0.62f}, {0.99f, 0.68f}};
}  // namespace bar
// Inside the instruction screen: full screen under the bar, its content below it.
namespace how {
// Content starts at the screen's bottom and is 0.78 high, so heights only shrink by that factor:
// 0.8 to 0.9 here is 0.624 to 0.702 of the screen.
constexpr Box Title = Content.Inside({{0.08f, 0.8f}, {0.92f, 0.9f}});
constexpr Box Steps = Content.Inside({{0.1f, 0.36f}, {0.9f, 0.78f}});
constexpr Box Sponsor = Box::Pinned({0.5f, 0.2f}, {300, 90});
constexpr Box Exit = Content.Inside({{0.25f, 0.1f}, {0.75f, 0.18f}});  // clear of the background sponsor
}  // namespace how
// Inside the onboarding screen.
namespace onboarding {
constexpr Box Next{{0.3f, 0.04f}, {0.7f, 0.1f}};
}
// The failure notice's dialog and, in its fractions, its message and two ways on.
namespace notice {
constexpr Box Dialog{{0.08f, 0.36f}, {0.92f, 0.64f}};
constexpr Box Message{{0.06f, 0.4f}, {0.94f, 0.94f}};
// The two answers share one height and leave a gap of 0.02 between them; the message starts at
// 0.4, above their top at 0.32.
constexpr Box TryAgain{{0.05f, 0.08f}, {0.49f, 0.32f}};
constexpr Box Back{{0.51f, 0.08f}, {0.95f, 0.32f}};
}  // namespace notice
}  // namespace box

// A full-screen panel of the scene with its screen behaviour.
template <class Screen>
Screen& ScreenPanel(GameObject& canvas, const char* name, bool shown) {
    // The panel has no background of its own, so the scene's background pictures stay visible
    // behind it. The canvas group made here stays on the object, where the analytics calls at the
    // end look it up again.
    auto& group = Panel(canvas, name, Box::Full(), {.hidden = !shown, .background = std::nullopt});
    return group.gameObject().template AddComponent<Screen>();
}

}  // namespace

void BuildMatchVoteScene() {
    // The data objects first, so that every screen finds them when it is first enabled.
    auto& services = GameObject::Create("MatchVoteServices");
    // These components share one object apart from the canvas. The references kept here go to the
    // panel builders through the context below.
    auto& config = services.AddComponent<Config>();
    auto& images = services.AddComponent<ImageDownloader>();
    auto& language = services.AddComponent<LanguageManager>();
    auto& dispatcher = services.AddComponent<DataDispatcher>();
    auto& fetcher = services.AddComponent<DataFetcher>();
    auto& permission = services.AddComponent<LeaderboardPermission>();

    auto& canvas = Canvas();
    // Sits on the canvas object itself. Its fields stay unset until the references block below,
    // once the screens they point to exist.
    auto& controller = canvas.AddComponent<CanvasController>();
    Picture(canvas, "BackgroundColour", Box::Full(), {.color = kNight});
    auto& bg = RemotePicture(canvas, "Background", Box::Full());
    // Cover mode fills the whole screen and lets the picture run over the edges, unlike the
    // instructions picture further down.
    KeepAspect(bg.gameObject(), /*cover=*/true);
    auto& bgSponsor = RemotePicture(canvas, "BackgroundSponsor", box::BackgroundSponsor);

    // The results screen is in front when the scene opens; the others wait hidden.
    auto& results = ScreenPanel<AllResultScreen>(canvas, "AllResultScreen", true);
    // Only the empty panels are made here, to fix their place in the stack. Their widgets come at
    // the end as children of each panel, which leaves the order among the canvas's own children as
    // it is.
    auto& voting = ScreenPanel<VotingScreen>(canvas, "VotingScreen", false);
    auto& leaderboard = ScreenPanel<LeaderboardScreen>(canvas, "LeaderboardScreen", false);
    auto& rewards = ScreenPanel<RewardsScreen>(canvas, "RewardsScreen", false);

    // The instructions lie over the voting and rewards screens, under the bar.
    auto& instructionGroup =
        Panel(canvas, "InstructionScreen", Box::Full(), {.hidden = true, .background = kVeil});
    auto& instruction = instructionGroup.gameObject().AddComponent<InstructionScreen>();
    auto& how = instructionGroup.gameObject();
    Label(how, "Title", box::how::Title, Say(match_text::HowToVote), {.size = 64, .style = engine::Text::FontStyle::Bold});
    // The index picks both the text and the slice of the box, while the object names count from 1:
    // i = 0 gives "Step1" in the first of three slices. Steps must hold at least three texts.
    for (int i = 0; i < 3; ++i)
        Label(how, "Step" + std::to_string(i + 1), box::how::Steps.Down(i, 3, 0.06f), Say(match_text::Steps[i]),
              {.size = 44, .align = engine::Text::Anchor::MiddleLeft});
    auto& instructionSponsor = RemotePicture(how, "Sponsor", box::how::Sponsor);
    auto exit =
        Button(how, "ExitButton", box::how::Exit, {.color = kClub, .text = Say(match_text::GotIt), .label = {.size = 46}});

    // The headline bar.
    auto& barGroup = Panel(canvas, "HeadlineArea", box::Headline, {.background = kBar});
    auto& headline = barGroup.gameObject().AddComponent<HeadlineArea>();
    // The bar's widgets are children of this object, so they move with it when the bar is moved
    // down.
    auto& bar = barGroup.gameObject();
    Picture(bar, "AboveBar", box::bar::AboveBar, {.color = kBar});
    auto row = HeadlineBarRow(bar, headline, {box::bar::Back, box::bar::Title, box::bar::MenuButton},
                              Say(match_text::Title));
    auto& score = Label(bar, "Score", box::bar::Score, "0",
                        {.size = 48, .color = kClub, .style = engine::Text::FontStyle::Bold});
    // Made before the two logos so that they lie on top of it.
    auto& sponsorBg = RemotePicture(bar, "SponsorBar", box::bar::SponsorBar);
    auto& sponsorTitleBar = RemotePicture(bar, "SponsorBarLogo", box::bar::SponsorBarLogo);
    auto& sponsor = RemotePicture(bar, "Sponsor", box::bar::Sponsor);
    auto leftTab =
        Button(bar, "LeftTab", box::bar::LeftTab, {.color = kClear, .text = "<", .label = {.size = 56}});
    auto rightTab =
        Button(bar, "RightTab", box::bar::RightTab, {.color = kClear, .text = ">", .label = {.size = 56}});
    // Named as in English, whatever they say.
    const char* const screenButtons[] = {"RESULTS", "VOTE", "RANKING", "PRIZES"};
    // Must keep the order of screenButtons, since one index joins a button's object name to its
    // text.
    const Words* const screenWords[] = {&match_text::Results, &match_text::Vote, &match_text::Ranking,
                                        &match_text::Prizes};
    // Holds the buttons in that same order: 0 results, 1 vote, 2 ranking, 3 prizes. The references
    // and the bindings below pick them by these positions, so a reordering has to be made in all
    // of these places.
    std::vector<ButtonParts> parts;
    for (int i = 0; i < 4; ++i)
        parts.push_back(Button(
            bar, std::string(screenButtons[i]) + "Button", box::bar::ScreenButtons.Across(i, 4, 0.02f),
            {.text = Say(*screenWords[i]), .label = {.size = 36, .style = engine::Text::FontStyle::Bold}}));
    // The menu's box reaches from -0.62 up to 0.68 of the bar and so crosses the sponsor and
    // button rows; it comes after them to open on top.
    HeadlineBarMenu(bar, headline, box::bar::Menu,
                    {{{"SeasonVoteItem", Say(match_text::SeasonVote)}, {"ThirdFeatureItem", Say(match_text::ThirdFeature)}}});

    // The opening: the splash over the instructions picture, then the cover over everything.
    auto& onboardingGroup = Panel(canvas, "OnboardingScreen", Box::Full(), {.background = kNight});
    auto& onboarding = onboardingGroup.gameObject().AddComponent<OnboardingScreen>();
    // Under its pictures, for as long as they are still on their way.
    Label(onboardingGroup.gameObject(), "Loading", box::CoverLine, Say(match_text::Loading), {.size = 44});
    auto& instructionsPicture = RemotePicture(onboardingGroup.gameObject(), "Instructions", Box::Full());
    KeepAspect(instructionsPicture.gameObject());  // its steps must show whole
    // Made between the two pictures on purpose: over the instructions, where it must be seen, and
    // under the splash, which hides it and keeps touches from it at first.
    auto next = Button(onboardingGroup.gameObject(), "NextButton", box::onboarding::Next,
                       {.color = Color::White(),
                        .text = Say(match_text::Next),
                        .label = {.size = 46, .color = kClub, .style = engine::Text::FontStyle::Bold}});
    KeepSafe(next.object);
    auto& splash = RemotePicture(onboardingGroup.gameObject(), "Splash", Box::Full());
    KeepAspect(splash.gameObject(), /*cover=*/true);
    // The object must carry a RawImage, as the result is used without a test.
    splash.GetComponent<engine::RawImage>()->raycastTarget = true;  // holds the touches until it fades
    auto& cover = Panel(canvas, "BlackLoading", Box::Full(), {.background = Color::Black()});
    // Until the configuration's texts are in, the cover says what it waits for.
    auto& coverLine = Label(cover.gameObject(), "Loading", box::CoverLine, "", {.size = 44});
    // The label starts empty. The component gets all four texts keyed by language code instead of
    // one chosen by Say, so the choice of language is left to it.
    auto& coverText = coverLine.gameObject().AddComponent<BuiltInLabel>();
    coverText.label = &coverLine;
    const Words& loading = match_text::Loading;
    coverText.texts = {{"en", loading.en}, {"es", loading.es}, {"ca", loading.ca}, {"eu", loading.eu}};

    // Over everything, the cover too: what could not be fetched, and the ways on.
    auto& noticeGroup = Panel(canvas, "FailureNotice", Box::Full(), {.hidden = true, .background = kVeil});
    // The message label in this dialog starts empty too; its possible texts are handed to the
    // notice below.
    auto& noticeDialog = Picture(noticeGroup.gameObject(), "Dialog", box::notice::Dialog, {.color = kBar, .catchesTouches = true});
    auto& noticeText = Label(noticeDialog.gameObject(), "Message", box::notice::Message, "", {.size = 40});
    auto tryAgain = Button(noticeDialog.gameObject(), "TryAgainButton", box::notice::TryAgain,
                           {.color = kClub, .text = Say(match_text::TryAgain),
                            .label = {.size = 34, .style = engine::Text::FontStyle::Bold}});
    auto noticeBack = Button(noticeDialog.gameObject(), "BackButton", box::notice::Back,
                             {.color = kPlain, .text = Say(match_text::Back), .label = {.size = 34}});
    auto& failureNotice = noticeGroup.gameObject().AddComponent<FailureNotice>();

    // References.
    controller.headlineArea = &headline;
    controller.allresultScreen = &results;
    controller.votingScreen = &voting;
    controller.leaderboardScreen = &leaderboard;
    controller.instructionScreen = &instruction;
    controller.rewardsScreen = &rewards;
    // Must be set before the panel builders run: the leaderboard's builder copies it for the
    // user-score rows that its list makes later. With an empty name those rows would keep their
    // labels' default font.
    controller.frostPredictorFont = kMatchVoteFont;
    controller.bg = &bg;
    controller.blackLoading = &cover;
    controller.bgSponsor = &bgSponsor;
    controller.onboardingScreen = &onboarding;

    headline.score = &score;
    headline.sponsor = &sponsor;
    headline.title = &row.title;
    // The indices follow the order in which the buttons were made above.
    headline.allResults = &parts[0].image;
    headline.predict = &parts[1].image;
    headline.leaderboad = &parts[2].image;
    headline.rewards = &parts[3].image;
    // One flat sprite serves as the marked look of all four buttons, and one more below as the
    // unmarked look; neither is made per button.
    headline.allresultsActive = headline.predictActive = headline.leaderboardActive = headline.rewardsActive =
        Flat(kClub, "screen button marked");
    headline.allresultsInActive = headline.predictInActive = headline.leaderboardInActive =
        headline.rewardsInActive = Flat(kPlain, "screen button");
    // Has to agree with the one ScreenPanel call that passes true, or the bar would mark a screen
    // other than the one shown.
    headline.allResults->sprite = headline.allresultsActive;  // the results open first
    for (auto* image : {headline.predict.get(), headline.leaderboad.get(), headline.rewards.get()})
        image->sprite = headline.allresultsInActive;
    headline.sponsorBg_ = &sponsorBg;
    headline.sponsorTitleBar_ = &sponsorTitleBar;

    failureNotice.panel = &noticeGroup;
    failureNotice.message = &noticeText;
    failureNotice.messages = {Say(match_text::ConfigFailed), Say(match_text::FeedFailed),
                              Say(match_text::LeaderboardFailed)};

    instruction.instructionSponsor = &instructionSponsor;
    onboarding.splash = &splash;
    onboarding.instructions = &instructionsPicture;

    // Bindings.
    leftTab.button.onClick.Add(headline, [&headline] { headline.OnClickLeftTab(); });
    // A handler that captures a local reference refers to the object behind it, not to the local
    // name, so it stays valid after this function returns for as long as that object lives.
    rightTab.button.onClick.Add(headline, [&headline] { headline.OnClickRightTab(); });
    parts[0].button.onClick.Add(headline, [&headline] { headline.OnClickAllResults(); });
    parts[1].button.onClick.Add(headline, [&headline] { headline.OnClickPredict(); });
    parts[2].button.onClick.Add(headline, [&headline] { headline.OnClickLeaderboard(); });
    parts[3].button.onClick.Add(headline, [&headline] { headline.OnClickRewards(); });
    exit.button.onClick.Add(instruction, [&instruction] { instruction.OnClickExitInstruction(); });
    next.button.onClick.Add(onboarding, [&onboarding] { onboarding.OnClickNext(); });
    tryAgain.button.onClick.Add(failureNotice, [&failureNotice] { failureNotice.OnClickTryAgain(); });
    noticeBack.button.onClick.Add(failureNotice, [&failureNotice] { failureNotice.OnClickBack(); });

    // The four screens, each built by its own file.
    const auto context = [&](GameScreen& screen) {
        // The fields are filled by position and must follow the struct's order. The canvas and the
        // panel are both GameObjects, so swapping those two would still compile. Only the panel
        // differs from one call to the next.
        return MatchVotePanelContext{canvas, screen.gameObject(), config,     fetcher,  dispatcher,  language,
                                     images, permission,          controller, headline, box::Content};
    };
    // Each context is a temporary that ends with its call. A builder may keep the objects it
    // refers to, for example in a click handler, but not the context itself.
    BuildResultsPanel(context(results), results);
    BuildVotingPanel(context(voting), voting);
    BuildLeaderboardPanel(context(leaderboard), leaderboard);
    BuildRewardsPanel(context(rewards), rewards);

    AddAnalytics();
    // The onboarding and the instructions are reported as one and the same page.
    ReportPage(onboardingGroup, AnalyticsPage::MatchOnboarding);
    ReportPage(instructionGroup, AnalyticsPage::MatchOnboarding);
    // ScreenPanel hands back the behaviour and not the group, so the group is fetched from the
    // object here and for the next three screens.
    ReportPage(results.gameObject(), AnalyticsPage::MatchResults, results.gameObject().GetComponent<engine::CanvasGroup>());
    ReportPage(voting.gameObject(), AnalyticsPage::MatchVoting, voting.gameObject().GetComponent<engine::CanvasGroup>());
    ReportPage(leaderboard.gameObject(), AnalyticsPage::MatchLeaderboard, leaderboard.gameObject().GetComponent<engine::CanvasGroup>());
    ReportPage(rewards.gameObject(), AnalyticsPage::MatchRewards, rewards.gameObject().GetComponent<engine::CanvasGroup>());
}

// Passes the builder as a function without calling it, so registering makes no objects. The
// header's default puts it at the match vote's own index; a caller may give another.
void AddMatchVoteScene(engine::SceneRegistry& registry, int buildIndex) {
    registry.Add(buildIndex, "MatchVote", BuildMatchVoteScene);
}

}  // namespace qorvote::scenes
