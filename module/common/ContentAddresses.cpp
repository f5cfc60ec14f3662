/*
 * Composes content addresses from the endpoint table, encoding the variable part as a single path
 * segment so that a "/" in a name cannot add a folder level.
 */
#include "module/common/ContentAddresses.h"

#include "engine/formats/UrlEncode.h"
#include "module/common/Addresses.h"

namespace qorvote::ContentAddresses {

std::string DefaultConfigUrl() { return Addresses::Url(Addresses::Config); }

std::string DefaultLanguageUrl() { return Addresses::Url(Addresses::FacepaintTexts); }

std::string FacepaintContentUrl(std::string_view tricode) {
    // The club code comes from the host or a control: it stays one path segment.
    return Addresses::Url(Addresses::ClubContent) + engine::UrlPathSegment(tricode) + "/UnityAssetBundles/";
}

// Unlike the club and team folders, the result has no "/" at its end, so callers add it before a
// file name.
std::string DivisionFolder(int division) {
    if (division == 0) return Addresses::Url(Addresses::PickerCobalt);
    if (division == 1) return Addresses::Url(Addresses::Picker123);
    return {};
}

std::string TeamContentUrl(std::string_view teamName) {
    return Addresses::Url(Addresses::PickerTeamContent) + engine::UrlPathSegment(teamName) + "/";
}

std::string ConfigUrlFromPrefs() {
    // The key is built at each call because its default depends on the current settings.
    return prefs::Get(prefs::StringKey{prefs::UnityConfig, DefaultConfigUrl()});
}

}  // namespace qorvote::ContentAddresses
