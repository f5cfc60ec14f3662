/*
 * Picks the texts of the user's language out of the configuration and announces them to the
 * labels. The language code is read before the handler is registered, because each arriving
 * configuration is looked up with it. The chosen texts are kept as members, which listeners read
 * when the event reaches them.
 */
#include "module/config/LanguageManager.h"

#include "engine/core/Log.h"
#include "module/config/Config.h"
#include "module/common/PrefKeys.h"

namespace qorvote {

namespace {
constexpr double kRefreshPeriod = 1.0;
}

const appStrings& LanguageManager::AppStringsFor(const ConfigModel& model, const std::string& code) {
    if (code == "ca") return model.motm.ca;
    if (code == "eu") return model.motm.eu;
    if (code == "en") return model.motm.en;
    return model.motm.es;
}

// Follows the same table as the app texts; a language added to only one of them would show mixed
// languages.
const PopUpStrings& LanguageManager::PopUpStringsFor(const ConfigModel& model, const std::string& code) {
    const auto& popUp = model.facepaint.popUp;
    if (code == "ca") return popUp.ca;
    if (code == "eu") return popUp.eu;
    if (code == "en") return popUp.en;
    return popUp.es;
}

void LanguageManager::Start() {
    languageCode_ = prefs::LanguagePart(prefs::Get(prefs::FeatureLocaleOrSpanish));
    engine::Log(languageCode_);
    Config* config = Config::Instance();
    if (!config) {
        engine::Log("Config Null");
        return;
    }
    config->ConfigReady.Add(*this, [this] { OnConfigReady(); });
}

void LanguageManager::OnConfigReady() {
    const Config* config = Config::Instance();
    if (!config) return;
    const ConfigModel& model = config->Model();
    // Both sets are filled before the event goes out, since handlers read them during the raise.
    AppStrings = AppStringsFor(model, languageCode_);
    PopUpStrings = PopUpStringsFor(model, languageCode_);
    LanguageStringsReady.Raise();
    // One more schedule per configuration: a second document doubles the refresh rate.
    InvokeRepeating("RefreshLanguage", kRefreshPeriod, kRefreshPeriod, [this] { RefreshLanguage(); });
}

// Chooses nothing anew. The repeat lets a label that registered after an earlier raise still get
// its text, within about a second.
void LanguageManager::RefreshLanguage() { LanguageStringsReady.Raise(); }

}  // namespace qorvote
