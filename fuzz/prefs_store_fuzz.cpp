// The preferences store as the host leaves it: the input is the SQLite file itself (damaged,
// half-written, of another program) and then values of any type and size written under the
// module's keys. Opening never throws or crashes; a read-only look changes nothing; a store that
// opens keeps what is written to it.
#include <cstdint>
#include <fstream>
#include <sstream>

#include "engine/device/PreferencesStore.h"
#include "fuzz/FuzzSupport.h"

namespace {
std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = fuzz::Text(data, size);
    // The first line is a value to write, the rest the file (split so that both vary).
    const size_t cut = input.find('\n');
    const std::string value(input.substr(0, cut == std::string_view::npos ? 0 : cut));
    const std::string_view file = cut == std::string_view::npos ? input : input.substr(cut + 1);
    const auto dir = fuzz::Scratch() / "prefs";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    const auto path = dir / "preferences.db";
    fuzz::WriteFile(path, file);

    if (auto look = engine::PreferencesStore::OpenReadOnly(path); look.ok()) {
        for (const auto& key : look.value()->Keys()) (void)look.value()->GetString(key), (void)look.value()->GetInt(key);
    } else {
        fuzz::Check(!look.error().empty(), "a refused store gives no reason");
    }
    fuzz::Check(Bytes(path) == file, "a read-only look changed the store");
    for (const auto& e : std::filesystem::directory_iterator(dir))
        fuzz::Check(e.path() == path || e.path().filename().string().starts_with("preferences.db-"),
                    "a read-only look left a file beside the store");

    auto store = engine::PreferencesStore::Open(path);
    store->SetString("facepaint_url", value);
    store->SetInt("scene_id", int(value.size()));
    store->SetString(value, "key of any text");
    fuzz::Check(store->GetString("facepaint_url") == value, "a written string reads back otherwise");
    fuzz::Check(store->GetInt("scene_id", -1) == int(value.size()), "a written integer reads back otherwise");
    store->Save();
    return 0;
}
