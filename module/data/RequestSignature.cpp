/*
 * Builds the signature and query stamp of a request. SignRequest takes the time once, has
 * SignValues hash it after the values and key, and returns both texts for WithStamp to append.
 */
#include "module/data/RequestSignature.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "engine/device/Device.h"
#include "engine/formats/Sha512.h"
#include "engine/formats/Timestamp.h"

namespace qorvote {

std::string RequestTimestamp() { return engine::TimestampText(engine::Device::WallClock().Now()); }

std::string GetSHA512_Managed(std::string_view text) { return engine::Sha512Hex(text); }

std::string SignValues(std::initializer_list<std::string_view> values, std::string_view key,
                       std::string_view ts) {
    // Values, key and ts go to the digest one after another: the bytes of their concatenation.
    std::vector<std::string_view> many;
    // Six values plus key and ts fill these eight slots without a heap allocation; seven values
    // need nine, so parts then points into many.
    std::array<std::string_view, 8> few;
    std::span<std::string_view> parts(few.data(), values.size() + 2);
    if (values.size() + 2 > few.size()) {
        many.resize(values.size() + 2);
        parts = many;
    }
    // Only views are copied, so the caller's texts must stay alive until the digest is made. Their
    // order matters, as another order gives another signature.
    std::copy(values.begin(), values.end(), parts.begin());
    parts[values.size()] = key;
    parts[values.size() + 1] = ts;
    return engine::Sha512Hex(std::span<const std::string_view>(parts));
}

RequestStamp SignRequest(std::initializer_list<std::string_view> values, std::string_view key) {
    RequestStamp stamp;
    stamp.ts = RequestTimestamp();
    stamp.sign = SignValues(values, key, stamp.ts);
    return stamp;
}

std::string WithStamp(std::string url, const RequestStamp& stamp) {
    url += url.find('?') == std::string::npos ? "?" : "&";
    url += "ts=" + stamp.ts + "&sign=" + stamp.sign;
    return url;
}

}  // namespace qorvote
