#pragma once
// Addresses on the static content host: the host part (scheme included) is the setting
// static_content_host, the paths are fixed.
//
//   std::string url = qorvote::ContentAddresses::ConfigUrlFromPrefs();  // "unity_config"
#include <string>
#include <string_view>

#include "module/common/PrefKeys.h"

namespace qorvote::ContentAddresses {

// The configuration document: default of "unity_config".
std::string DefaultConfigUrl();
// The facepaint texts file: the dispatcher's default languageURL.
std::string DefaultLanguageUrl();
// The folder of a club's content packages ("tricode" is the club code, percent-encoded as one
// path segment), ending in "/".
std::string FacepaintContentUrl(std::string_view tricode);

// "unity_config" with the default above.
std::string ConfigUrlFromPrefs();

}  // namespace qorvote::ContentAddresses
