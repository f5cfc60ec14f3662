#pragma once
// A small facepaint entry scene built by the test: the Config holder, the language manager, the
// consent popup with its six labels and accept-button image, and a stand-in content manager (an
// event for ShowPopUp and a counter for HideSplashCanvas), against the development server that
// serves the sample configuration document.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "module/config/Config.h"
#include "module/config/LanguageManager.h"
#include "module/config/Popup.h"
#include "tests/module/ModuleFixture.h"

namespace qvtest {

inline std::string SampleConfig() { return SampleContent(kConfigPath); }

// The sample document with one text replaced (the first occurrence of `from`).
inline std::string SampleConfigWith(const std::string& from, const std::string& to) {
    std::string text = SampleConfig();
    auto at = text.find(from);
    if (at == std::string::npos) ADD_FAILURE() << "not in the sample configuration: " << from;
    else text.replace(at, from.size(), to);
    return text;
}

class ConsentSceneTest : public ModuleTest {
protected:
    ConsentSceneTest() {
        WriteContent(kConfigPath, SampleConfig());
        engine::SceneRegistry scenes;
        scenes.Add(1, "entry", [this] { Build(); });
        engine.SetScenes(std::move(scenes));
        AnswerHostQuit();
    }

    void Build() {
        using engine::GameObject;
        GameObject::Create("Config").AddComponent<qorvote::Config>();
        GameObject::Create("LanguageManager").AddComponent<qorvote::LanguageManager>();
        manager = &GameObject::Create("GameManager");

        auto& canvas = GameObject::Create("Canvas");
        auto& panel = GameObject::Create("PopUp", &canvas);
        popupGroup = &panel.AddComponent<engine::CanvasGroup>();
        popupGroup->SetShown(false);
        auto label = [&](const char* name) -> engine::Text& {
            auto& t = GameObject::Create(name, &panel).AddComponent<engine::Text>();
            t.SetText(std::string("scene ") + name);
            return t;
        };
        auto& popup = GameObject::Create("Popup").AddComponent<qorvote::Popup>();
        popup.popUpGo = &panel;
        popup.title = &label("title");
        popup.subHeader = &label("subHeader");
        popup.subFooter = &label("subFooter");
        popup.camera = &label("camera");
        popup.storage = &label("storage");
        popup.yes = &label("yes");
        auto& button = GameObject::Create("Yes", &panel).AddComponent<engine::Image>();
        button.color = sceneButtonColor;
        popup.yesButton = &button;
        engine::Ref<engine::GameObject> managerRef(manager);
        popup.contentManager.showPopUp = [this, managerRef]() -> engine::Event<>* {
            return managerRef ? &showPopUpEvent : nullptr;
        };
        popup.contentManager.hideSplashCanvas = [this] { ++hideSplashCalls; };
        this->popup = &popup;
        if (extraBuild) extraBuild();
    }

    // Opens the scene and runs frames until the popup's configuration has arrived.
    void OpenScene() {
        engine.StartScene(1);
        Frames(1);
        ASSERT_TRUE(FramesUntil([this] { return configArrived(); })) << "no configuration";
    }
    bool configArrived() const {
        auto* c = qorvote::Config::Instance();
        return c && c->ConfigModel.has_value();
    }

    qorvote::LanguageManager& language() { return *qorvote::LanguageManager::Instance(); }

    const engine::Color sceneButtonColor{0.2f, 0.4f, 0.6f, 1.0f};
    engine::Event<> showPopUpEvent;
    engine::Ref<engine::GameObject> manager;
    engine::Ref<qorvote::Popup> popup;
    engine::Ref<engine::CanvasGroup> popupGroup;
    std::function<void()> extraBuild;
    int hideSplashCalls = 0;
};

}  // namespace qvtest
