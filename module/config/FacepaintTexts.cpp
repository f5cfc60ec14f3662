/*
 * Turns an XML answer into stored preference texts for one language. The blocking route only
 * fetches and hands over to the storing step, whose checks all come before the first write, so an
 * unusable answer leaves the preferences untouched.
 */
#include "module/config/FacepaintTexts.h"

#include "engine/device/Device.h"
#include "engine/formats/Xml.h"
#include "module/common/PrefKeys.h"

namespace qorvote::FacepaintTexts {

bool LoadAndStore(const std::string& url, std::string_view code, long timeoutMs, std::string* fetchError) {
    return Store(engine::http::GetBlocking(url, timeoutMs), code, fetchError);
}

bool Store(const engine::HttpResponse& answer, std::string_view code, std::string* fetchError) {
    if (!answer.ok()) {
        if (fetchError) *fetchError = answer.error();
        return false;  // nothing came: there is nothing to parse
    }
    auto doc = engine::xml::Document::Parse(answer.text());
    if (!doc.ok()) return false;
    auto languages = doc.Select("Languages/Language");
    if (!languages.ok()) return false;

    auto& store = engine::Device::Preferences();
    for (const auto& language : languages.nodes) {
        if (language.Attribute("Code") != code) continue;
        // Each key is both the attribute's name and the preference's name, so the two must stay
        // identical.
        for (std::string_view key : prefs::FacepaintTextKeys)
            store.SetString(key, language.Attribute(key));
        store.Save();
    }
    // Also reached when no element matched: true does not mean that texts were stored.
    return true;
}

}  // namespace qorvote::FacepaintTexts
