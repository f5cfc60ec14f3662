#include "module/common/ContentAddresses.h"

#include "module/common/Settings.h"
#include "engine/formats/UrlEncode.h"

namespace qorvote::ContentAddresses {

namespace {
std::string Host() { return Settings::Current().staticContentHost; }
}  // namespace

std::string DefaultConfigUrl() { return Host() + "/qor/shared/Unity/Motm/config.json"; }

std::string DefaultLanguageUrl() { return Host() + "/qor/shared/Unity/LanguageFacePaint.xml"; }

std::string FacepaintContentUrl(std::string_view tricode) {
    // The club code comes from the host or a control: it stays one path segment.
    return Host() + "/qor/shared/Unity/" + engine::UrlPathSegment(tricode) + "/UnityAssetBundles/";
}

std::string DivisionFolder(int division) {
    if (division == 0) return Host() + "/gld/Unity/Primora/PrimoraCobalt";
    if (division == 1) return Host() + "/gld/Unity/Primora/Primora123";
    return {};
}

std::string TeamContentUrl(std::string_view teamName) {
    return Host() + "/gld/Unity/Primora/UnityAssetBundles/" + engine::UrlPathSegment(teamName) + "/";
}

std::string ConfigUrlFromPrefs() {
    return prefs::Get(prefs::StringKey{prefs::UnityConfig, DefaultConfigUrl()});
}

}  // namespace qorvote::ContentAddresses
