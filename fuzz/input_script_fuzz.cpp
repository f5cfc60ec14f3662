// Input scripts (taps, drags, keys by time) on any text.
#include <cstdint>

#include "engine/input/InputScript.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto script = engine::InputScript::Parse(fuzz::Text(data, size));
    fuzz::Check(script.ok() || !script.error().empty(), "a refused script gives no reason");
    return 0;
}
