#pragma once
// A fresh engine with the UI systems (drawing off unless a test turns it on), on a virtual clock at
// 60 frames a second, 1080 x 1920. Objects are placed by their screen rectangles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Clock.h"
#include "engine/ui/Image.h"
#include "engine/systems/UiSystems.h"

namespace uitest {

class UiTest : public ::testing::Test {
protected:
    UiTest() : runner(engine, clock), ui(engine, false) {
        engine::SetLogToStderr(false);
        engine.SetScreenSize(1080, 1920);
    }
    ~UiTest() override { engine::SetLogToStderr(true); }

    void Frames(int n) { runner.RunFrames(n); }
    void Seconds(double s) { runner.RunFor(s); }

    // An object whose rectangle is (x, y, w, h) in its parent's rectangle, measured from the
    // parent's lower-left corner (for a root: the screen's).
    static engine::GameObject& Box(const std::string& name, engine::Rect r, engine::GameObject* parent = nullptr) {
        auto& go = engine::GameObject::Create(name, parent);
        auto& t = go.transform();
        t.anchorMin = t.anchorMax = {0, 0};
        t.pivot = {0, 0};
        t.sizeDelta = r.size();
        t.anchoredPosition = {r.x, r.y};
        return go;
    }
    static engine::Image& ImageBox(const std::string& name, engine::Rect r, engine::GameObject* parent = nullptr,
                                   engine::Color c = engine::Color::White()) {
        auto& img = Box(name, r, parent).AddComponent<engine::Image>();
        img.color = c;
        return img;
    }

    // A tap as the host reports it: press and release in one frame.
    void Tap(engine::Vec2 p) {
        ui.input.QueuePointerDown(p);
        ui.input.QueuePointerUp(p);
        Frames(1);
    }

    engine::Engine engine;
    engine::VirtualClock clock;
    engine::FrameRunner runner;
    engine::UiSystems ui;
};

}  // namespace uitest
