#pragma once
// The composed addresses on the static content host (a club's or a team's folder, a division's,
// the configuration with its preferences default), built from the address table (Addresses.h).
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
// The team picker's division folder (0 Cobalt, 1 the 123 division; "" for others), holding the
// team list and the logos.
std::string DivisionFolder(int division);
// The content folder of a team of the picker (the name percent-encoded as one path segment),
// ending in "/".
std::string TeamContentUrl(std::string_view teamName);

// "unity_config" with the default above.
std::string ConfigUrlFromPrefs();

}  // namespace qorvote::ContentAddresses
