/*
 * Maps request paths to files and folders under one root and builds the HTTP answer for them.
 * Serve asks Resolve for a checked path, then lists a folder, hands a non-text file's path to the
 * caller, or reads the file into the body. Resolve gives no reason for a refusal, so a forbidden
 * path and a missing one get the same 404.
 */
#include "devserver/server/StaticContent.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "engine/base/Files.h"

namespace devserver {

namespace fs = std::filesystem;

namespace {

// The game server's input: clubs, games and users with their e-mail addresses.
constexpr const char* kPrivateFolder = "data";

bool EndsWith(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string TypeOf(const std::string& name) {
    static const std::pair<const char*, const char*> kTypes[] = {
        {".png", "image/png"},          {".jpg", "image/jpeg"},     {".jpeg", "image/jpeg"},
        {".json", "application/json"}, {".xml", "application/xml"}, {".txt", "text/plain; charset=utf-8"},
        {".html", "text/html; charset=utf-8"}};
    for (const auto& [ext, type] : kTypes)
        if (EndsWith(name, ext)) return type;
    return "application/octet-stream";
}

bool IsText(const std::string& name) {
    return EndsWith(name, ".json") || EndsWith(name, ".xml") || EndsWith(name, ".txt") ||
           EndsWith(name, ".html");
}

// The search resumes after the inserted text, so a replacement that itself contains `from` is not
// expanded again and the loop ends.
void ReplaceAll(std::string& s, std::string_view from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

}  // namespace

StaticContent::StaticContent(fs::path root) {
    std::error_code ec;
    // Links in the root are resolved once here, because Resolve compares it with paths whose links
    // are resolved too.
    root_ = fs::weakly_canonical(root, ec);
    if (ec) root_ = root.lexically_normal();
}

std::optional<fs::path> StaticContent::Resolve(const std::string& requestPath) const {
    if (requestPath.empty() || requestPath[0] != '/') return std::nullopt;
    if (requestPath.find('\0') != std::string::npos || requestPath.find('\\') != std::string::npos)
        return std::nullopt;
    fs::path rel;
    std::istringstream parts(requestPath.substr(1));
    std::string part;
    while (std::getline(parts, part, '/')) {
        // Doubled slashes and "." segments are dropped: "/a//./b" becomes "a/b", and "/" leaves
        // `rel` empty, which is the root itself.
        if (part.empty() || part == ".") continue;
        if (part == "..") return std::nullopt;
        rel /= part;
    }
    std::error_code ec;
    // Resolving links before the checks makes them judge the real target. A path whose tail does
    // not exist passes this call and is turned away by the exists check below.
    fs::path full = fs::weakly_canonical(root_ / rel, ec);
    if (ec) return std::nullopt;
    // Compares whole segments, not text: with the root /srv/tree, the path /srv/tree2/x differs at
    // "tree2" and is refused.
    auto [r, f] = std::mismatch(root_.begin(), root_.end(), full.begin(), full.end());
    if (r != root_.end()) return std::nullopt;  // a link led outside the tree
    // `f` now stands at the first segment below the root, so a link elsewhere in the tree that
    // leads into this folder is refused too.
    if (f != full.end() && *f == kPrivateFolder) return std::nullopt;
    if (!fs::exists(full, ec)) return std::nullopt;
    return full;
}

Answer StaticContent::Serve(const std::string& requestPath, const std::string& base, fs::path* file) const {
    auto found = Resolve(requestPath);
    if (!found) return {404, "text/plain; charset=utf-8", "not found\n"};
    std::error_code ec;
    if (fs::is_directory(*found, ec)) {
        // The set sorts the names, as directory iteration has no fixed order.
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(*found, ec))
            if (*found != root_ || e.path().filename() != kPrivateFolder)
                names.insert(e.path().filename().string() + (e.is_directory() ? "/" : ""));
        std::string listing;
        for (const auto& n : names) listing += n + "\n";
        return {200, "text/plain; charset=utf-8", listing};
    }
    std::string name = found->filename().string();
    // Text files are read even when `file` is given, since their body may change when the base
    // address is put in.
    if (file && !IsText(name)) {
        *file = *found;
        return {200, TypeOf(name), {}};
    }
    auto read = engine::ReadTextFile(*found);
    if (!read.ok()) return {404, "text/plain; charset=utf-8", "not found\n"};
    std::string body = std::move(read).value();
    if (IsText(name)) ReplaceAll(body, "{{base}}", base);
    return {200, TypeOf(name), std::move(body)};
}

}  // namespace devserver
