// The settings file and its environment: the first line is read as QV_* variables
// ("NAME=value" separated by ';'), the rest as the settings text.
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "module/common/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = fuzz::Text(data, size);
    size_t eol = text.find('\n');
    std::string_view first = text.substr(0, eol), rest = eol == std::string_view::npos ? "" : text.substr(eol + 1);
    qorvote::Settings::Environment env;
    for (size_t pos = 0; pos <= first.size();) {
        size_t end = first.find(';', pos);
        if (end == std::string_view::npos) end = first.size();
        std::string_view item = first.substr(pos, end - pos);
        if (size_t eq = item.find('='); eq != std::string_view::npos)
            env[std::string(item.substr(0, eq))] = std::string(item.substr(eq + 1));
        pos = end + 1;
    }
    // A settings text that lacks or garbles a setting is refused with a reason, by contract.
    qorvote::Settings::Environment none;
    for (const auto* e : {&env, &none}) {
        auto read = qorvote::Settings::FromText(rest, *e);
        fuzz::Check(read.ok() || !read.error().empty(), "a refused settings text gives no reason");
    }
    return 0;
}
