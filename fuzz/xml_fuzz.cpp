// The XML reader on any bytes: parse, select the language path, read attributes.
#include <cstdint>
#include <string_view>

#include "engine/formats/Xml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto doc = engine::xml::Document::Parse(text);
    auto sel = doc.Select("Languages/Language");
    for (const auto& node : sel.nodes) {
        (void)node.Attribute("Code");
        (void)node.Attribute("SplashText");
    }
    return 0;
}
