#pragma once
// A wheel of twelve cards in a small scene with the UI systems (input, trigger contacts, event
// system), on the virtual clock: the pointer is driven through the real event system.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Clock.h"
#include "engine/ui/Image.h"
#include "engine/systems/UiSystems.h"

namespace qvtest {

class WheelTest : public ::testing::Test {
protected:
    WheelTest() {
        engine::SetLogToStderr(false);
        engine.SetScreenSize(1080, 1920);
    }
    ~WheelTest() override { engine::SetLogToStderr(true); }

    // The touch area over the whole screen carries the wheel behaviour; the wheel inside it, its
    // centre on the right edge, carries the twelve cards.
    template <class WheelBehaviour>
    WheelBehaviour& BuildWheel() {
        engine::SceneRegistry scenes;
        scenes.Add(3, "wheel", [this] {
            auto& area = engine::GameObject::Create("Carousel");
            area.transform().Stretch();
            area.AddComponent<engine::Image>().color = engine::Color::Clear();
            auto& wheelObject = engine::GameObject::Create("Wheel", &area);
            wheelObject.transform().anchorMin = wheelObject.transform().anchorMax = {1, 0.5f};
            wheelObject.transform().sizeDelta = {0, 0};
            for (int i = 0; i < 12; ++i) {
                auto& card = engine::GameObject::Create("Card" + std::to_string(i), &wheelObject);
                card.transform().localEulerAngles.z = 180 - 30.0f * i;
            }
            wheel = &wheelObject.transform();
            area.AddComponent<WheelBehaviour>().wheel = wheel;
            extraBuild(area);
        });
        engine.SetScenes(std::move(scenes));
        engine.StartScene(3);
        Frames(1);
        auto* behaviour = engine::GameObject::Find("Carousel")->GetComponent<WheelBehaviour>();
        EXPECT_NE(behaviour, nullptr);
        return *behaviour;
    }

    void Frames(int n) { runner.RunFrames(n); }
    void Seconds(double s) { Frames(int(s * 60 + 0.5)); }

    // Presses at `at`, moves by each step in its own frame, and lets go (unless `release` is false).
    void Drag(engine::Vec2 at, std::initializer_list<engine::Vec2> steps, bool release = true) {
        ui.input.QueuePointerDown(at);
        Frames(1);
        for (auto step : steps) {
            at += step;
            ui.input.QueuePointerMove(at);
            Frames(1);
        }
        if (release) {
            ui.input.QueuePointerUp(at);
            Frames(1);
        }
    }
    // A press, two moves by `by` (the first begins the drag) and a release in one frame: a drag of
    // no duration.
    void Flick(engine::Vec2 at, engine::Vec2 by) {
        ui.input.QueuePointerDown(at);
        ui.input.QueuePointerMove(at + by);
        ui.input.QueuePointerMove(at + by + by);
        ui.input.QueuePointerUp(at + by + by);
        Frames(1);
    }

    engine::Engine engine;
    engine::VirtualClock clock;
    engine::FrameRunner runner{engine, clock};
    engine::UiSystems ui{engine, false};
    engine::LogCapture log;
    engine::RectTransform* wheel = nullptr;
    std::function<void(engine::GameObject&)> extraBuild = [](engine::GameObject& area) {};
};

}  // namespace qvtest
