/*
 * Builds the addresses of the remote configuration, language file and asset bundles by appending
 * fixed paths to one host, which is read from the current settings on every call.
 */
#include "module/config/ContentAddresses.h"

#include "engine/formats/Settings.h"

namespace qorvote::ContentAddresses {

namespace {
std::string Host() { return engine::Settings::Current().staticContentHost; }
}  // namespace

std::string DefaultConfigUrl() { return Host() + "/qor/shared/Unity/Motm/config.json"; }

std::string DefaultLanguageUrl() { return Host() + "/qor/shared/Unity/LanguageFacePaint.xml"; }

// The result ends in a slash, so a bundle name can follow it directly.
std::string FacepaintContentUrl(std::string_view tricode) {
    return Host() + "/qor/shared/Unity/" + std::string(tricode) + "/UnityAssetBundles/";
}

std::string ConfigUrlFromPrefs() {
    return prefs::Get(prefs::StringKey{prefs::UnityConfig, DefaultConfigUrl()});
}

}  // namespace qorvote::ContentAddresses
