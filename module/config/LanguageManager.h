#pragma once
// The scene's language: the user's language is taken once, on start, from "feature_locale"
// (text before the first "-", default "es-ES"); "es", "ca", "eu" and "en" pick their own texts,
// anything else Spanish.
//
// At each ConfigReady of the scene's Config holder the manager chooses AppStrings and
// PopUpStrings of that language from the stored document, raises LanguageStringsReady at once
// and schedules RefreshLanguage (which raises it again) every second from one second later for
// as long as it lives. Every ConfigReady adds one more such schedule. Without a Config holder in
// the scene it logs "Config Null" and the texts stay empty.
//
// Text owners add one handler that only sets their labels:
//   qorvote::LanguageManager::Instance()->LanguageStringsReady.Add(*this, [this] {
//       label->SetText(qorvote::LanguageManager::Instance()->AppStrings.loading);
//   });
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Instance.h"
#include "module/config/ConfigModel.h"

namespace qorvote {

class LanguageManager : public engine::Behaviour, public engine::SingleInstance<LanguageManager> {
public:
    qorvote::appStrings AppStrings;
    qorvote::PopUpStrings PopUpStrings;
    engine::Event<> LanguageStringsReady;

    void Awake() override { ClaimInstance(); }
    void Start() override;

    void RefreshLanguage();

    // The language code read on start ("" before).
    const std::string& languageCode() const { return languageCode_; }

    // The texts of `code` in `model`, by the language table (unknown codes give Spanish).
    static const qorvote::appStrings& AppStringsFor(const ConfigModel& model, const std::string& code);
    static const qorvote::PopUpStrings& PopUpStringsFor(const ConfigModel& model, const std::string& code);

private:
    void OnConfigReady();

    std::string languageCode_;
};

}  // namespace qorvote
