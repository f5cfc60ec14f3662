#pragma once
// A leaderboard test: the data service of the voting scene against the development server (TLS,
// the test's own signing keys), and the leaderboard panel with its popup as the match-vote scene
// builds it, drawn and touched through the engine's UI on a 1080 x 1920 screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiGeometry.h"
#include "engine/systems/UiSystems.h"
#include "module/leaderboard/LeaderboardScreen.h"
#include "module/leaderboard/PrefrencesPopUpScreen.h"
#include "scenes/match/LeaderboardPanel.h"
#include "tests/module/data/DataFixture.h"

namespace leaderboardtest {

class LeaderboardTest : public datatest::DataTest {
protected:
    LeaderboardTest() { engine.SetScreenSize(1080, 1920); }

    // The data objects and the panel, shown or hidden; the answers reach the screen as the canvas
    // controller passes them on.
    void Build(bool shown = true) {
        WriteConfig(false, "v1");
        data = BuildScene();
        engine::ConstructionScope scope;
        auto& canvas = engine::GameObject::Create("Canvas");
        canvas.transform().Stretch();
        panel = &engine::GameObject::Create("LeaderboardScreen", &canvas);
        panel->transform().Stretch();
        auto& group = panel->AddComponent<engine::CanvasGroup>();
        group.SetAlpha(shown ? 1 : 0);
        group.SetInteractable(shown);
        group.SetBlocksRaycasts(shown);
        screen = &panel->AddComponent<qorvote::LeaderboardScreen>();
        popup = &qorvote::scenes::BuildLeaderboardWidgets(*panel, *screen);
        data.dispatcher->LeaderBoardModelReceived.Add(
            *screen, [this](const qorvote::LeaderboardModel& m) { screen->UserDataReceived.Raise(m); });
        data.dispatcher->LeaderBoardPlayersReceived.Add(
            *screen, [this](const std::vector<qorvote::LeaderboardPlayerDetails>& p) { screen->PlayerDataReceived.Raise(p); });
    }

    engine::GameObject& Find(const std::string& path) const {
        auto* t = panel->transform().Find(path);
        if (!t) t = panel->transform().Find("Content/" + path);
        if (!t) throw std::runtime_error("no " + path);
        return t->gameObject();
    }
    // A tap in the middle of an object, as the host reports one.
    void Tap(const engine::GameObject& go) {
        const auto& t = go.transform();
        const engine::Vec2 p = engine::LocalToScreen(t).Apply(t.rect().center());
        ui.input.QueuePointerDown(p);
        ui.input.QueuePointerUp(p);
        Frames(1);
    }
    void Seconds(double s) { runner.RunFor(s); }
    float Alpha(const std::string& path) const { return Find(path).GetComponent<engine::CanvasGroup>()->alpha(); }

    datatest::DataScene data;
    engine::GameObject* panel = nullptr;
    qorvote::LeaderboardScreen* screen = nullptr;
    qorvote::PrefrencesPopUpScreen* popup = nullptr;
    engine::UiSystems ui{engine, true};
};

}  // namespace leaderboardtest
