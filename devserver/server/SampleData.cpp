#include "devserver/server/SampleData.h"

#include <fstream>
#include <sstream>

namespace devserver {

namespace {

template <class T>
bool ReadFile(const std::filesystem::path& path, T& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path.string();
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    auto parsed = engine::json::Parse<T>(s.str());
    if (!parsed.ok()) {
        error = path.string() + ": " + (parsed.empty() ? std::string("empty") : parsed.error);
        return false;
    }
    out = std::move(parsed.value);
    return true;
}

}  // namespace

const SamplePlayer* SampleData::Player(const std::string& id) const {
    for (const auto& p : clubs.players)
        if (p.id == id) return &p;
    return nullptr;
}

const SampleClub* SampleData::Club(const std::string& code) const {
    for (const auto& c : clubs.clubs)
        if (c.code == code) return &c;
    return nullptr;
}

engine::Result<SampleData> SampleData::Load(const std::filesystem::path& dataDir) {
    SampleData out;
    std::string error;
    if (ReadFile(dataDir / "clubs.json", out.clubs, error) && ReadFile(dataDir / "games.json", out.games, error) &&
        ReadFile(dataDir / "users.json", out.users, error))
        return out;
    return engine::Fail(error);
}

}  // namespace devserver
