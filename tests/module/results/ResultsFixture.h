#pragma once
// A results test: a module test whose scene holds the voting scene's data and text objects
// (configuration holder, language manager, image downloader, data dispatcher and fetcher), some
// results cards on a wheel and the two popups, built with the results panel's own builders. The
// development server is every host; the sample configuration is announced by Announce().
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/formats/Image.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "module/config/Config.h"
#include "module/config/ConfigDocument.h"
#include "module/config/ImageDownloader.h"
#include "module/config/LanguageManager.h"
#include "module/data/DataDispatcher.h"
#include "module/data/DataFetcher.h"
#include "module/results/MatchCardView.h"
#include "module/results/MultipleWinnerView.h"
#include "module/results/PrizePopupView.h"
#include "scenes/match/ResultsWidgets.h"
#include "tests/module/ModuleFixture.h"

namespace resultstest {

inline std::string Png(uint8_t r, uint8_t g, uint8_t b) {
    engine::image::Image img;
    img.width = img.height = 8;
    for (int i = 0; i < 64; ++i) img.rgba.insert(img.rgba.end(), {r, g, b, 255});
    auto bytes = engine::image::EncodePng(img);
    return std::string(bytes.begin(), bytes.end());
}

inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class ResultsTest : public qvtest::ModuleTest {
protected:
    explicit ResultsTest(int cards = 1) : qvtest::ModuleTest({.everyHost = true}) {
        qorvote::DataDispatcher::UltimateHeadshotLookup.clear();
        SetLocale("en-GB");
        engine::SceneRegistry scenes;
        scenes.Add(3, "results parts", [this, cards] {
            using engine::GameObject;
            GameObject::Create("Config").AddComponent<qorvote::Config>();
            GameObject::Create("LanguageManager").AddComponent<qorvote::LanguageManager>();
            GameObject::Create("ImageDownloader").AddComponent<qorvote::ImageDownloader>();
            auto& data = GameObject::Create("Data");
            data.AddComponent<qorvote::DataFetcher>();
            data.AddComponent<qorvote::DataDispatcher>();
            auto& canvas = GameObject::Create("Canvas");
            canvas.transform().anchorMin = {0, 0};
            canvas.transform().anchorMax = {1, 1};
            auto& wheel = GameObject::Create("Wheel", &canvas);
            for (int i = 0; i < cards; ++i) this->cards.push_back(&qorvote::scenes::BuildMatchCard(wheel, i));
            winners = &qorvote::scenes::BuildWinnersPopup(canvas);
            prize = &qorvote::scenes::BuildPrizePopup(canvas);
        });
        engine.SetScenes(std::move(scenes));
        engine.StartScene(3);
        Frames(1);
    }
    ~ResultsTest() override { qorvote::DataDispatcher::UltimateHeadshotLookup.clear(); }

    // The sample configuration, as the content host would serve it.
    void Announce() {
        qorvote::ConfigDocument::ParseAndAnnounce(
            Replaced(qvtest::SampleContent("qor/shared/Unity/Motm/config.json"), "{{base}}", server->BaseUrl()));
    }
    // A picture in the shared image cache under `url`.
    engine::TexturePtr Cache(const std::string& url) {
        auto texture = qorvote::scenes::SolidTexture(2, 2, engine::Color::White(), "cached");
        qorvote::DataDispatcher::UltimateHeadshotLookup[url] = texture;
        return texture;
    }
    static bool Shown(const engine::Component* c) { return c && c->gameObject().activeSelf(); }
    static std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text() : "<none>"; }

    std::vector<engine::Ref<qorvote::MatchCardView>> cards;
    engine::Ref<qorvote::MultipleWinnerView> winners;
    engine::Ref<qorvote::PrizePopupView> prize;
};

}  // namespace resultstest
