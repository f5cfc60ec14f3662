// Every scene of every build speaks the user's language from its first frame: built in Spanish,
// Catalan or Basque, no label of it still says what it says in English, apart from the few words
// the languages share (names, "NO", "OK", "RANKING") and what has no letters.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "scenes/CommonScenes.h"
#include "scenes/Scenes.h"
#include "scenes/TeamPickerScene.h"
#include "tests/module/ModuleFixture.h"

namespace shelltest {
namespace {

// The same in every language: names of things, and the two words English shares with them.
const std::set<std::string> kShared = {"NO", "OK", "RANKING", "NORVIA", "Primora Cobalt", "Primora 123"};

std::string PathOf(const engine::GameObject& go) {
    std::string path = go.name;
    for (auto* t = go.transform().parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
    return path;
}

bool HasLetters(const std::string& text) {
    for (unsigned char c : text)
        if (std::isalpha(c) || c >= 0x80) return true;
    return false;
}

class SceneTextsTest : public qvtest::ModuleTest {
protected:
    SceneTextsTest() : ModuleTest({.tls = true, .everyHost = true}) {}

    // Each label's text, by its path, right after the scene is opened in `locale`.
    std::map<std::string, std::string> Labels(void (*addBuild)(engine::SceneRegistry&), int scene, const char* locale) {
        engine::SceneRegistry scenes;
        addBuild(scenes);
        engine.SetScenes(std::move(scenes));
        SetLocale(locale);
        engine.StartScene(scene);
        std::map<std::string, std::string> labels;
        for (auto* text : engine::GameObject::FindObjectsOfType<engine::Text>(true))
            labels[PathOf(text->gameObject())] = text->text();
        return labels;
    }
};

TEST_F(SceneTextsTest, NoSceneSaysInEnglishWhatItHasAWordForInTheUsersLanguage) {
    struct Build {
        const char* name;
        void (*add)(engine::SceneRegistry&);
        std::vector<int> scenes;
    };
    const Build builds[] = {
        {"dispatcher", qorvote::scenes::AddScenes, {0, 1, 2, 3, 4, 5}},
        {"common", qorvote::scenes::AddCommonScenes, {0}},
        {"picker", qorvote::scenes::AddPickerBuild, {0}},
    };
    for (const auto& build : builds) {
        for (int scene : build.scenes) {
            const auto english = Labels(build.add, scene, "en-GB");
            EXPECT_FALSE(english.empty());
            for (const char* locale : {"es-ES", "ca-ES", "eu-ES"}) {
                SCOPED_TRACE(std::string(build.name) + " build, scene " + std::to_string(scene) + ", " + locale);
                int compared = 0;
                for (const auto& [path, text] : Labels(build.add, scene, locale)) {
                    auto it = english.find(path);
                    if (it == english.end() || !HasLetters(text) || kShared.count(text)) continue;
                    ++compared;
                    EXPECT_NE(text, it->second) << path << " is still in English";
                }
                EXPECT_GT(compared, 0);
            }
        }
    }
}

}  // namespace
}  // namespace shelltest
