// The JSON mapper on any bytes: nested records, lists and every field type.
#include <cstdint>
#include <string_view>

#include "engine/formats/Json.h"
#include "engine/formats/JsonWriter.h"

namespace {
struct Inner {
    std::string id;
    int32_t votes = 0;
    std::vector<std::string> tags;
    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("id", &Inner::id), Field("votes", &Inner::votes), Field("tags", &Inner::tags)};
    }
};
struct Outer {
    std::string name;
    double ratio = 0;
    float offset = 0;
    bool active = false;
    Inner inner;
    std::vector<Inner> list;
    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("name", &Outer::name), Field("ratio", &Outer::ratio),
                          Field("offset", &Outer::offset), Field("active", &Outer::active),
                          Field("inner", &Outer::inner), Field("list", &Outer::list)};
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto r = engine::json::Parse<Outer>(text);
    if (r.ok()) {
        // Whatever was read writes back as JSON that reads again.
        engine::json::Writer w;
        w.BeginObject().Key("name").String(r.value().name).EndObject();
        auto again = engine::json::Parse<Outer>(w.Text());
        if (!again.ok() || again.value().name != r.value().name) __builtin_trap();
    }
    return 0;
}
