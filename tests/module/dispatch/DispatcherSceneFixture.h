#pragma once
// The real dispatcher scene (build index 0) against the development server. The feature scenes
// are empty stand-ins: these tests only look at which one opens.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/EventSystem.h"
#include "engine/input/InputSystem.h"
#include "module/config/Config.h"
#include "module/common/PrefKeys.h"
#include "module/common/SceneIndices.h"
#include "module/dispatch/SceneDispatcher.h"
#include "scenes/DispatcherScene.h"
#include "tests/module/ModuleFixture.h"

namespace qvtest {

inline const std::string kTextsPath = "qor/shared/Unity/LanguageFacePaint.xml";

inline std::string TextsElement(const std::string& code, const std::string& tag) {
    std::string e = "<Language Code=\"" + code + "\"";
    for (auto key : qorvote::prefs::FacepaintTextKeys)
        e += " " + std::string(key) + "=\"" + std::string(key) + " " + tag + "\"";
    return e + "/>";
}
inline std::string TextsFile(const std::string& elements) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Languages>" + elements + "</Languages>";
}

class DispatcherSceneTest : public ModuleTest {
protected:
    explicit DispatcherSceneTest(ServerOptions o = {}) : ModuleTest(o) {
        engine::SceneRegistry scenes;
        qorvote::scenes::AddDispatcherScene(scenes);
        for (int i = 1; i <= 5; ++i)
            scenes.Add(i, "feature" + std::to_string(i), [this, i] {
                if (featureBuilder) featureBuilder(i);
            });
        engine.SetScenes(std::move(scenes));
        AnswerHostQuit();
        WriteContent(kTextsPath, TextsFile(TextsElement("en", "EN") + TextsElement("es", "ES")));
    }

    // A texts file that never came is logged as the failed request with its address, never as
    // a file that did not parse.
    void ExpectFetchFailureLogged() {
        EXPECT_FALSE(log.Contains("Error parsing Language XML"));
        bool found = false;
        for (const auto& line : log.Texts())
            found = found || (line.starts_with("WWW Error: ") && line.ends_with("(/" + kTextsPath + ")"));
        EXPECT_TRUE(found) << "no \"WWW Error: ...\" line naming /" << kTextsPath;
    }

    // The host starts the module on the dispatcher scene; the first frame runs its start.
    void OpenDispatcher() {
        engine.StartScene(qorvote::SceneIndex::Dispatcher);
        dispatcher = engine::GameObject::FindObjectOfType<qorvote::SceneDispatcher>();
        ASSERT_TRUE(dispatcher);
    }

    bool PanelShown() const {
        auto* panel = dispatcher->WarningPanel.get();
        return panel && panel->alpha() == 1.0f && panel->interactable() && panel->blocksRaycasts();
    }
    std::string Label() const { return dispatcher->errorText ? dispatcher->errorText->text() : "<no label>"; }
    int Scene() const { return engine.activeSceneIndex(); }

    std::function<void(int)> featureBuilder;
    engine::Ref<qorvote::SceneDispatcher> dispatcher;
};

}  // namespace qvtest
