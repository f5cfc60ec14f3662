// The module's own JSON records through the real mapper: configuration, feeds, users,
// leaderboards, history and prizes. The first byte picks the record, the rest is the document.
#include <cstdint>

#include "engine/formats/Json.h"
#include "fuzz/FuzzSupport.h"
#include "module/config/ConfigModel.h"
#include "module/data/LeaderboardModel.h"
#include "module/data/TargetsDataModel.h"
#include "module/data/UserHistory.h"
#include "module/data/UserModel.h"
#include "module/data/UserPrizes.h"

namespace {
template <class T>
void Read(std::string_view text) {
    auto fresh = engine::json::Parse<T>(text);
    T reused = fresh.value();  // a record of the same shape, read again over itself
    auto again = engine::json::ParseInto(text, reused);
    fuzz::Check(again.status() == fresh.status(), "reading into a used record changed the status");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string_view text = fuzz::Text(data + 1, size - 1);
    switch (data[0] % 6) {
        case 0: Read<qorvote::ConfigModel>(text); break;
        case 1: Read<qorvote::TargetsDataModel>(text); break;
        case 2: Read<qorvote::UserModel>(text); break;
        case 3: Read<qorvote::LeaderboardModel>(text); break;
        case 4: Read<qorvote::UserHistory::UserHistoryModel>(text); break;
        default: Read<qorvote::UserPrizes>(text); break;
    }
    return 0;
}
