/*
 * Parses demo files into Scenario values and gathers a folder of them in a stable order. Load goes
 * line by line with one switch of state: lines before the script marker are trimmed and split,
 * lines after it are kept as they are. LoadAll calls Load for each file and carries on past those
 * that fail.
 */
#include "host/lib/Scenario.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "engine/base/Files.h"

namespace qorvote::host {

namespace fs = std::filesystem;

extern const char* const kSourceDir;  // qorvote_host_paths

fs::path SourceTree() { return fs::path(kSourceDir); }
fs::path DefaultDemosDir() { return SourceTree() / "content" / "demos"; }

namespace {
std::string Trim(const std::string& s) {
    // The casts matter: isspace is undefined for negative values, which bytes above 127 can be in
    // a plain char.
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}
}  // namespace

engine::Result<Scenario> Scenario::Load(const fs::path& file) {
    auto text = engine::ReadTextFile(file);
    if (!text.ok()) return engine::Fail("cannot read " + file.string());
    std::istringstream in(text.value());
    Scenario s;
    s.file = file;
    s.name = file.stem().string();
    std::string line;
    int number = 0;
    bool inScript = false;
    while (std::getline(in, line)) {
        ++number;
        // Done before the script branch, so files with Windows line ends give a script without
        // stray carriage returns.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (inScript) {
            s.script += line + "\n";
            continue;
        }
        std::string t = Trim(line);
        if (t.empty() || t[0] == '#') continue;
        if (t == "[script]") {
            inScript = true;
            s.scriptLine = number + 1;
            continue;
        }
        // Only the first '=' splits, so "faults = a=b" has the value "a=b". Without one the key is
        // empty, and the line is refused before eq + 1 is used.
        auto eq = t.find('=');
        std::string key = eq == std::string::npos ? "" : Trim(t.substr(0, eq));
        if (key.empty() || key.find(' ') != std::string::npos)
            return engine::Fail(file.string() + ":" + std::to_string(number) + ": expected \"key = value\"");
        std::string value = Trim(t.substr(eq + 1));
        if (key == "description")
            s.description = value;
        else
            s.options.emplace_back(key, value);
    }
    return s;
}

std::vector<Scenario> Scenario::LoadAll(const fs::path& folder, std::vector<std::string>* errors) {
    std::vector<fs::path> files;
    std::error_code ec;
    // increment(ec) reports a failure through ec where ++ would throw; files found until then are
    // still loaded.
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::end(it); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".demo") files.push_back(it->path());
    if (ec && errors) errors->push_back("cannot list " + folder.string() + ": " + ec.message());
    // Directory iteration has no specified order.
    std::sort(files.begin(), files.end());
    std::vector<Scenario> all;
    for (const auto& f : files) {
        if (auto s = Load(f); s.ok())
            all.push_back(std::move(*s));
        else if (errors)
            errors->push_back(s.error());
    }
    return all;
}

}  // namespace qorvote::host
