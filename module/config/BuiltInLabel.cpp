/*
 * Picks a label's text by language when the behaviour starts.
 */
#include "module/config/BuiltInLabel.h"

#include "engine/ui/Text.h"
#include "module/common/PrefKeys.h"

namespace qorvote {

// "eu-ES" looks up "eu", then "en"; a table with neither gives empty text.
std::string BuiltInLabel::TextFor(const std::string& locale) const {
    auto it = texts.find(prefs::LanguagePart(locale));
    if (it == texts.end()) it = texts.find("en");
    return it == texts.end() ? std::string() : it->second;
}

void BuiltInLabel::Start() {
    if (label) label->SetText(TextFor(prefs::Get(prefs::FeatureLocaleOrSpanish)));
}

}  // namespace qorvote
