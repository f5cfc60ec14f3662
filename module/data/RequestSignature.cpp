#include "module/data/RequestSignature.h"

#include "engine/device/Device.h"
#include "engine/formats/Sha512.h"
#include "engine/formats/Timestamp.h"

namespace qorvote {

std::string RequestTimestamp() { return engine::TimestampText(engine::Device::WallClock().Now()); }

std::string GetSHA512_Managed(std::string_view text) { return engine::Sha512Hex(text); }

std::string SignValues(std::initializer_list<std::string_view> values, std::string_view key,
                       std::string_view ts) {
    std::string text;
    for (auto v : values) text += v;
    text += key;
    text += ts;
    return GetSHA512_Managed(text);
}

RequestStamp SignRequest(std::initializer_list<std::string_view> values, std::string_view key) {
    RequestStamp stamp;
    stamp.ts = RequestTimestamp();
    stamp.sign = SignValues(values, key, stamp.ts);
    return stamp;
}

}  // namespace qorvote
