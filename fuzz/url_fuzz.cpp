// URL decoding on any text, and encoding then decoding giving the text back.
#include <cstdint>

#include "engine/formats/UrlEncode.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = fuzz::Text(data, size);
    std::string decoded = engine::UrlDecode(text);
    fuzz::Check(decoded.size() <= text.size(), "decoding made the text longer");
    fuzz::Check(engine::UrlDecode(engine::UrlEncode(text)) == text, "an encoded text does not decode back");
    engine::UrlPathSegment(text);
    return 0;
}
