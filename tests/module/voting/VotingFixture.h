#pragma once
// The match vote's voting panel as the scene builds it (wheel, cards, marker, load zone, vote bar,
// snack bar, confirmation window) beside the scene's shared behaviours (configuration holder,
// language manager, dispatcher), with the UI systems on the virtual clock. The development server
// over verified TLS is the game server, with signing keys made for the test, and the configuration
// is the sample document pointed at it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/systems/UiSystems.h"
#include "module/config/Config.h"
#include "module/config/ConfigDocument.h"
#include "module/config/LanguageManager.h"
#include "module/data/DataDispatcher.h"
#include "module/voting/Carousel.h"
#include "module/voting/PlayerHighlightCard.h"
#include "module/voting/VoteRequest.h"
#include "module/voting/VotingScreen.h"
#include "scenes/match/VotingPanel.h"
#include "tests/module/ModuleFixture.h"
#include "tests/support/WheelTurns.h"

namespace votingtest {

using qorvote::Carousel;
using qorvote::PlayerHighlightCard;
using qorvote::VotingScreen;

// A game of the sample data that is live on the development server, with its candidates' ids.
inline const std::string kLiveGame = "Matchday 3";
inline const std::vector<std::string> kLiveCandidates = {"rvl-01", "rvl-02", "rvl-04", "rvl-05", "rvl-06", "rvl-08",
                                                         "rvl-10", "rvl-11", "rvl-14", "rvl-17", "rvl-19", "rvl-23"};
inline constexpr long long kNow = 1'800'000'000;  // the wall clock of every test

struct Player {
    std::string name;
    int votes = 0;
    bool enabled = true;
};

// "Player 0" ... with no votes.
inline std::vector<Player> Players(int count) {
    std::vector<Player> out;
    for (int i = 0; i < count; ++i) out.push_back({"Player " + std::to_string(i)});
    return out;
}

// One game whose vote ends `endInSeconds` after the test's now; response ids are the live sample
// game's candidates where there are enough, else "r<i>".
inline qorvote::TargetsDataModel Feed(const std::vector<Player>& players, double endInSeconds = 3600,
                                      const std::string& target = kLiveGame) {
    qorvote::targets game;
    game.targetName = target;
    game.startTime = (kNow - 3600) * 1000.0;
    game.endTime = (kNow + endInSeconds) * 1000.0;
    for (size_t i = 0; i < players.size(); ++i) {
        qorvote::responses r;
        r.response = players.size() <= kLiveCandidates.size() ? kLiveCandidates[i] : "r" + std::to_string(i);
        r.votes = players[i].votes;
        r.metaData.playerName = players[i].name;
        r.metaData.playerNumber = std::to_string(i + 1);
        r.metaData.playerPosition = "Midfielder";
        r.metaData.playerImage = "https://pictures.example/" + std::to_string(i) + ".png";
        r.metaData.playerEnabled = players[i].enabled;
        game.responses.push_back(r);
    }
    qorvote::TargetsDataModel feed;
    feed.targets.push_back(game);
    return feed;
}

class VotingTest : public qvtest::ModuleTest {
protected:
    VotingTest() : ModuleTest({.tls = true, .everyHost = true}) {
        qorvote::DataDispatcher::UltimateHeadshotLookup.clear();
        engine.SetScreenSize(1080, 1920);
        engine::Device::WallClock().Set(engine::WallClock::FromUnixSeconds(kNow));
        engine::SceneRegistry scenes;
        scenes.Add(3, "voting", [this] { Build(); });
        engine.SetScenes(std::move(scenes));
    }

    void Build() {
        using engine::GameObject;
        auto& services = GameObject::Create("DataService");
        config = &services.AddComponent<qorvote::Config>();
        dispatcher = &services.AddComponent<qorvote::DataDispatcher>();
        language = &GameObject::Create("LanguageManager").AddComponent<qorvote::LanguageManager>();
        auto& canvas = GameObject::Create("Canvas");
        canvas.transform().Stretch();
        auto& panel = GameObject::Create("VotingScreen", &canvas);
        panel.transform().Stretch();
        panel.AddComponent<engine::CanvasGroup>();
        BuildPanel(panel);
    }
    virtual void BuildPanel(engine::GameObject& panel) {
        screen = &panel.AddComponent<VotingScreen>();
        qorvote::scenes::BuildVotingPanelContent(panel, *screen, kContent);
    }
    static constexpr qorvote::scenes::Box kContent{{0, 0}, {1, 0.78f}};  // below the headline bar

    // The scene, the sample configuration in the given locale, the game named and the screen shown.
    void Open(const char* locale = "en-GB", const std::string& target = kLiveGame) {
        OpenScene(locale);
        screen->SetTargetName(target);
        screen->ShowScreen.Raise();
    }
    void OpenScene(const char* locale) {
        SetLocale(locale);
        engine.StartScene(3);
        Frames(1);
        marker = PlayerHighlightCard::Instance();
        wheelCarousel = Carousel::Instance();
        std::string text = qvtest::SampleContent(qvtest::kConfigPath);
        for (size_t at; (at = text.find("{{base}}")) != std::string::npos;) text.replace(at, 8, server->BaseUrl());
        config->ConfigModel = qorvote::ConfigDocument::Parse(text).value();
        config->ConfigReady.Raise();
    }
    void Apply(const qorvote::TargetsDataModel& feed) { screen->TargetDataModelReceived.Raise(feed); }
    void Seconds(double s) { Frames(int(s * 60 + 0.5)); }

    // The screen the panel was built for (the match vote's, or a season fixture's).
    virtual qorvote::WheelVotingScreen& wheelScreen() const { return *screen; }
    std::string CardName(int i) const {
        const auto& model = wheelScreen().CarouselCards.at(i)->CurrentDataModel;
        return model ? model->Name : "(none)";
    }
    std::vector<std::string> CardNames() const {
        std::vector<std::string> out;
        for (int i = 0; i < int(wheelScreen().CarouselCards.size()); ++i) out.push_back(CardName(i));
        return out;
    }
    engine::GameObject& VoteButton() const { return marker->voteButton->gameObject(); }
    bool VoteOffered() const {
        return VoteButton().activeSelf() && VoteButton().GetComponent<engine::Button>()->interactable();
    }
    const qorvote::appStrings& Texts() const { return language->AppStrings; }
    // The centre of a widget on the screen, for taps.
    static engine::Vec2 CentreOf(const std::string& name) {
        return engine::GameObject::Find(name)->transform().WorldRect().center();
    }
    void Tap(engine::Vec2 at) {
        ui.input.QueuePointerDown(at);
        Frames(1);
        ui.input.QueuePointerUp(at);
        Frames(1);
    }

    // Turns the wheel with one drag (a finger moving down turns it counter-clockwise) and reads the
    // player of the card nearest the marker at each rest position it passes; lets go and waits for
    // the wheel to settle.
    std::vector<std::pair<int, std::string>> TurnWheel(const std::vector<float>& moves) {
        engine::Vec2 at{300, 1500};
        ui.input.QueuePointerDown(at);
        Frames(1);
        auto seen = testsupport::TurnAndRead(
            moves,
            [&](float degrees) {
                at += engine::Vec2{0, -degrees * 10};
                ui.input.QueuePointerMove(at);
                Frames(1);
            },
            [&] { return wheelCarousel->CurrentRotation(); }, [&] { return NameNearestTheMarker(); });
        ui.input.QueuePointerUp(at);
        Seconds(1.5);
        return seen;
    }
    std::string NameNearestTheMarker() const {
        const engine::Vec3 m = marker->transform().position();
        float best = 1e30f;
        std::string name;
        for (const auto& card : wheelScreen().CarouselCards) {
            const engine::Vec3 p = card->transform().position();
            const float d = (p.x - m.x) * (p.x - m.x) + (p.y - m.y) * (p.y - m.y);
            if (d < best) {
                best = d;
                name = card->CurrentDataModel ? card->CurrentDataModel->Name : "(none)";
            }
        }
        return name;
    }

    engine::UiSystems ui{engine, false};
    qorvote::Config* config = nullptr;
    qorvote::DataDispatcher* dispatcher = nullptr;
    qorvote::LanguageManager* language = nullptr;
    VotingScreen* screen = nullptr;
    PlayerHighlightCard* marker = nullptr;
    Carousel* wheelCarousel = nullptr;
};

}  // namespace votingtest
