/*
 * Looks up built-in words by the stored locale, read again on every call.
 */
#include "scenes/SceneTexts.h"

#include "module/common/PrefKeys.h"

namespace qorvote::scenes {

std::string SceneLanguage() { return prefs::LanguagePart(prefs::Get(prefs::FeatureLocale)); }

std::string Say(const Words& words) { return words.In(SceneLanguage()); }

}  // namespace qorvote::scenes
