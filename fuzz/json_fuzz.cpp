// The JSON mapper on any bytes: nested records, lists and every field type. It must agree with
// simdjson's own full parse on what is JSON, and reading into an old record must equal a fresh read.
#include <cstdint>
#include <string_view>

#include "engine/formats/Json.h"
#include "engine/formats/JsonWriter.h"
#include "fuzz/FuzzSupport.h"

namespace {
struct Inner {
    std::string id;
    int32_t votes = 0;
    std::vector<std::string> tags;
    bool operator==(const Inner&) const = default;
    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("id", &Inner::id), Field("votes", &Inner::votes), Field("tags", &Inner::tags)};
    }
};
struct Outer {
    std::string name = "initial";
    double ratio = 0;
    float offset = 0;
    bool active = false;
    Inner inner;
    std::vector<Inner> list;
    bool operator==(const Outer& o) const {
        // NaN cannot come out of JSON, so plain comparison is exact.
        return name == o.name && ratio == o.ratio && offset == o.offset && active == o.active &&
               inner == o.inner && list == o.list;
    }
    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("name", &Outer::name), Field("ratio", &Outer::ratio),
                          Field("offset", &Outer::offset), Field("active", &Outer::active),
                          Field("inner", &Outer::inner), Field("list", &Outer::list)};
    }
};

// An old record with storage in every field, as a refresh finds it.
Outer Old() {
    Outer o;
    o.name = "an older name, long enough to live on the heap";
    o.ratio = 3;
    o.active = true;
    o.inner = {"inner", 7, {"a", "b"}};
    o.list = {{"x", 1, {"t"}}, {"y", 2, {}}, {"z", 3, {"u", "v", "w"}}};
    return o;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = fuzz::Text(data, size);
    auto r = engine::json::Parse<Outer>(text);

    simdjson::dom::parser dom;
    simdjson::dom::element root;
    // simdjson copies the bytes with memcpy, which an empty input from a null pointer upsets.
    auto err = text.empty() ? simdjson::EMPTY : dom.parse(text.data(), text.size()).get(root);
    const bool deep = r.error() == "the document is nested too deeply" || err == simdjson::DEPTH_ERROR;
    if (!deep && !r.empty()) {
        const bool domObject = !err && root.is_object();
        fuzz::Check(r.ok() == domObject, "the mapper and simdjson disagree on whether this is a JSON object");
    }

    Outer reused = Old();
    auto again = engine::json::ParseInto(text, reused);
    fuzz::Check(again.status() == r.status(), "reading into an old record changed the status");
    if (r.ok()) {
        fuzz::Check(reused == r.value(), "reading into an old record differs from a fresh read");
        // Whatever was read writes back as JSON that reads again.
        engine::json::Writer w;
        w.BeginObject().Key("name").String(r.value().name).EndObject();
        auto back = engine::json::Parse<Outer>(w.Text());
        fuzz::Check(back.ok() && back.value().name == r.value().name, "a written name does not read back");
    }
    return 0;
}
