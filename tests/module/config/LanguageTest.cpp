// The language manager, the language picker and the primary-colour label in a small entry scene
// whose popup fetches the sample configuration from the development server.
#include <gtest/gtest.h>

#include "ConsentSceneFixture.h"
#include "module/config/ConfigDocument.h"
#include "module/config/LanguagePicker.h"
#include "module/config/PrimaryColorText.h"

namespace {

using namespace qvtest;

qorvote::ConfigModel Sample() {
    auto parsed = qorvote::ConfigDocument::Parse(SampleConfig());
    EXPECT_TRUE(parsed.ok());
    return parsed.value();
}

TEST_F(ConsentSceneTest, LanguageByLocale) {
    const auto sample = Sample();
    struct Case {
        const char* locale;  // nullptr: key missing
        const qorvote::appStrings& texts;
        const qorvote::PopUpStrings& popUp;
    } cases[] = {
        {"eu-ES", sample.motm.eu, sample.facepaint.popUp.eu},
        {"ca-ES", sample.motm.ca, sample.facepaint.popUp.ca},
        {"pt-BR", sample.motm.es, sample.facepaint.popUp.es},
        {nullptr, sample.motm.es, sample.facepaint.popUp.es},
        {"en", sample.motm.en, sample.facepaint.popUp.en},
        {"EN-gb", sample.motm.es, sample.facepaint.popUp.es},  // codes compare exactly
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale ? c.locale : "(missing)");
        SetLocale(c.locale);
        OpenScene();
        EXPECT_EQ(language().AppStrings.loading, c.texts.loading);
        EXPECT_EQ(language().AppStrings.at, c.texts.at);
        EXPECT_EQ(language().PopUpStrings.title, c.popUp.title);
        // The popup's labels took the same language in the same frame.
        EXPECT_EQ(popup->title->text(), c.popUp.title);
        EXPECT_EQ(popup->camera->text(), c.popUp.photoText);
        EXPECT_EQ(popup->storage->text(), c.popUp.storageText);
        EXPECT_EQ(popup->yes->text(), c.popUp.accept);
    }
    // Sanity: the table above did pick different languages.
    EXPECT_NE(sample.motm.eu.loading, sample.motm.es.loading);
    EXPECT_NE(sample.facepaint.popUp.eu.title, sample.facepaint.popUp.en.title);
}

TEST_F(ConsentSceneTest, TextsStayEmptyUntilTheConfigurationArrives) {
    prefs().SetString("feature_locale", "eu-ES");
    engine.StartScene(1);
    Frames(1);
    EXPECT_TRUE(log.Contains("eu"));  // the language code is logged on start
    EXPECT_EQ(language().AppStrings.loading, "");
    EXPECT_EQ(popup->title->text(), "Aurpegi-pintura");  // the popup's built-in Basque texts meanwhile
    ASSERT_TRUE(FramesUntil([this] { return configArrived(); }));
    EXPECT_EQ(language().AppStrings.loading, Sample().motm.eu.loading);
}

TEST_F(ConsentSceneTest, NoConfigHolderLeavesTextsEmptyAndNeverRaises) {
    // A scene without a Config: the manager logs and stays on empty texts.
    engine::SceneRegistry scenes;
    scenes.Add(1, "bare", [] {
        engine::GameObject::Create("LanguageManager").AddComponent<qorvote::LanguageManager>();
    });
    engine.SetScenes(std::move(scenes));
    engine.StartScene(1);
    int raises = 0;
    Frames(1);
    language().LanguageStringsReady.Add([&] { ++raises; });
    Frames(200);
    EXPECT_TRUE(log.Contains("Config Null"));
    EXPECT_EQ(raises, 0);
    EXPECT_EQ(language().AppStrings.loading, "");
}

TEST_F(ConsentSceneTest, PickerShowsItsFieldAndKeepsTheSceneTextForOthers) {
    prefs().SetString("feature_locale", "ca-ES");
    struct Picked {
        qorvote::Lang field;
        engine::Ref<engine::Text> label;
    };
    std::vector<Picked> pickers = {{qorvote::Lang::at, {}},
                                   {qorvote::Lang::vs, {}},
                                   {qorvote::Lang::didNotPredict, {}},
                                   {qorvote::Lang::confirmationWindowMessage, {}},
                                   {qorvote::Lang::votingIsOver, {}}};
    extraBuild = [&] {
        for (auto& p : pickers) {
            auto& go = engine::GameObject::Create("Picked");
            auto& label = go.AddComponent<engine::Text>();
            label.SetText("scene text");
            go.AddComponent<qorvote::LanguagePicker>().currentField = p.field;
            p.label = &label;
        }
    };
    OpenScene();
    const auto& ca = Sample().motm.ca;
    EXPECT_EQ(pickers[0].label->text(), ca.at);
    EXPECT_EQ(pickers[1].label->text(), "scene text");  // vs
    EXPECT_EQ(pickers[2].label->text(), ca.didNotPredict);
    EXPECT_EQ(pickers[3].label->text(), ca.confirmationWindowMessage);
    EXPECT_EQ(pickers[4].label->text(), "scene text");
    // Overwritten texts come back with the next once-a-second refresh.
    pickers[0].label->SetText("changed");
    runner.RunFor(1.1);
    EXPECT_EQ(pickers[0].label->text(), ca.at);
}

TEST_F(ConsentSceneTest, RefreshOnceASecondAndTwiceAfterASecondConfiguration) {
    OpenScene();
    int raises = 0;
    language().LanguageStringsReady.Add([&] { ++raises; });
    runner.RunFor(3.05);
    EXPECT_EQ(raises, 3);

    // A second document in the same scene: texts chosen again, one more schedule.
    int configs = 0;
    int raisesAtChoice = -1;
    qorvote::Config::Instance()->ConfigReady.Add([&] {  // runs after the manager's handler
        ++configs;
        raisesAtChoice = raises;
    });
    raises = 0;
    popup->GetConfig();
    ASSERT_TRUE(FramesUntil([&] { return configs == 1; }));
    EXPECT_GE(raisesAtChoice, 1);  // the choice raised at once
    raises = 0;
    runner.RunFor(3.0);
    EXPECT_GE(raises, 5);
    EXPECT_LE(raises, 6);
}

TEST_F(ConsentSceneTest, PrimaryColour) {
    struct Case {
        std::string colour;
        engine::Color expected;
    } cases[] = {
        {"red", {1, 0, 0, 1}},
        {"", engine::Color::Clear()},  // does not parse: the label becomes invisible
        {"#11223380", engine::Color::FromBytes(0x11, 0x22, 0x33, 0x80)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour);
        WriteContent(kConfigPath, SampleConfigWith("\"text\": \"#c8102e\"", "\"text\": \"" + c.colour + "\""));
        engine::Ref<engine::Text> label;
        extraBuild = [&] {
            auto& go = engine::GameObject::Create("Primary");
            label = &go.AddComponent<engine::Text>();
            label->color = engine::Color::White();
            go.AddComponent<qorvote::PrimaryColorText>();
        };
        engine.StartScene(1);
        Frames(1);
        EXPECT_EQ(label->color, engine::Color::White());  // nothing stored yet: kept
        ASSERT_TRUE(FramesUntil([this] { return configArrived(); }));
        EXPECT_EQ(label->color, c.expected);

        // Enabling again applies the stored document.
        label->color = engine::Color::White();
        label->gameObject().SetActive(false);
        label->gameObject().SetActive(true);
        EXPECT_EQ(label->color, c.expected);
    }
}

}  // namespace
