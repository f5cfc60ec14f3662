#include "module/common/ContentAddresses.h"

#include "module/common/Settings.h"
#include "engine/formats/UrlEncode.h"

namespace qorvote::ContentAddresses {

namespace {
std::string Host() { return Settings::Current().staticContentHost; }

// The club code comes from the host or a control: it stays one path segment, never "." or "..",
// so it cannot point the address at another folder of the content host.
std::string PathSegment(std::string_view text) {
    std::string segment = engine::UrlEncode(text);
    if (segment == "." || segment == "..") {
        std::string dots;
        for (size_t i = 0; i < segment.size(); ++i) dots += "%2E";
        return dots;
    }
    return segment;
}
}  // namespace

std::string DefaultConfigUrl() { return Host() + "/qor/shared/Unity/Motm/config.json"; }

std::string DefaultLanguageUrl() { return Host() + "/qor/shared/Unity/LanguageFacePaint.xml"; }

std::string FacepaintContentUrl(std::string_view tricode) {
    return Host() + "/qor/shared/Unity/" + PathSegment(tricode) + "/UnityAssetBundles/";
}

std::string ConfigUrlFromPrefs() {
    return prefs::Get(prefs::StringKey{prefs::UnityConfig, DefaultConfigUrl()});
}

}  // namespace qorvote::ContentAddresses
