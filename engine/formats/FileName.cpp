/*
 * Turns arbitrary names into file names by percent-encoding, byte by byte, whatever is not in a
 * small set of plain characters. SafeFileName does the work for one component; SafeRelativePath
 * applies it to each part between slashes, and Inside joins its result to a folder.
 */
#include "engine/formats/FileName.h"

#include "engine/formats/Sha512.h"

namespace engine {

namespace {

constexpr size_t kMaxComponent = 150;
constexpr size_t kMaxRelativePath = 1024;

bool Plain(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '@' || c == '+' || c == ',' || c == '=';
}

}  // namespace

std::optional<std::string> SafeFileName(std::string_view name) {
    if (name.empty()) return std::nullopt;
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        auto c = static_cast<unsigned char>(name[i]);
        // Inner spaces stay readable ("Veza Zaviz"); a leading dot or an outer space is encoded.
        const bool innerSpace = c == ' ' && i > 0 && i + 1 < name.size();
        if ((Plain(c) && !(i == 0 && c == '.')) || innerSpace) {
            out.push_back(char(c));
        } else {
            out.push_back('%');
            // The high four bits come first, then the low four: byte 0xC3 becomes "%C3".
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    if (out.size() > kMaxComponent) {
        // "~" is always encoded above, so a shortened name cannot equal an ordinary one.
        size_t keep = 100;
        // An escape is three characters, so a "%" in either of the last two kept places would lose
        // its digits; the cut moves back to just before it. At most 100 + 1 + 40 = 141 characters
        // result, within kMaxComponent.
        if (out[keep - 1] == '%') keep -= 1;       // never cut an escape in half
        else if (out[keep - 2] == '%') keep -= 2;
        out.resize(keep);
        out += '~';
        out += Sha512Hex(name).substr(0, 40);
    }
    return out;
}

std::optional<std::string> SafeRelativePath(std::string_view name) {
    std::string out;
    size_t start = 0;
    // The bound includes name.size(), so a trailing slash yields one last empty part, which is
    // skipped like those from doubled or leading slashes.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (!part.empty()) {
            auto safe = SafeFileName(part);
            if (!out.empty()) out.push_back('/');
            // Dereferenced without a test because SafeFileName returns nullopt only for an empty
            // name, which the condition above rules out.
            out += *safe;
            if (out.size() > kMaxRelativePath) return std::nullopt;
        }
        start = end + 1;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

std::optional<std::filesystem::path> Inside(const std::filesystem::path& folder,
                                            std::string_view name) {
    auto safe = SafeFileName(name);
    if (!safe) return std::nullopt;
    return folder / *safe;
}

}  // namespace engine
