#include "module/common/AddressForLog.h"

namespace qorvote {

std::string AddressForLog(std::string_view url) {
    auto scheme = url.find("://");
    if (scheme == std::string_view::npos) return std::string(url);
    auto path = url.find_first_of("/?#", scheme + 3);
    if (path == std::string_view::npos) return "/";
    return std::string(url.substr(path));
}

}  // namespace qorvote
