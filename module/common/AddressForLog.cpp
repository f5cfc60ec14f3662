/*
 * Shortens an address for the log by cutting scheme and host, then masking the signature in what
 * remains. Text without "://" is taken as path and query already.
 */
#include "module/common/AddressForLog.h"

namespace qorvote {

namespace {

// The query with every "sign" value (up to the next "&" or "#") replaced.
std::string WithoutSignature(std::string_view address) {
    const size_t query = address.find('?');
    if (query == std::string_view::npos) return std::string(address);
    std::string out(address.substr(0, query + 1));
    size_t at = query + 1;
    // `at` may equal the size, after a trailing "&" or a bare "?"; the field is then empty and the
    // loop ends.
    while (at <= address.size()) {
        size_t end = address.find_first_of("&#", at);
        if (end == std::string_view::npos) end = address.size();
        const std::string_view field = address.substr(at, end - at);
        if (field.substr(0, 5) == "sign=")
            out += "sign=…";
        else
            out += field;
        if (end == address.size()) break;
        out += address[end];
        if (address[end] == '#') {
            out += address.substr(end + 1);
            break;
        }
        at = end + 1;
    }
    return out;
}

}  // namespace

std::string AddressForLog(std::string_view url) {
    auto scheme = url.find("://");
    if (scheme == std::string_view::npos) return WithoutSignature(url);
    // Starts past "://" so that its slashes are not taken for the path.
    auto path = url.find_first_of("/?#", scheme + 3);
    if (path == std::string_view::npos) return "/";
    return WithoutSignature(url.substr(path));
}

}  // namespace qorvote
