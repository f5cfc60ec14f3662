#include "devserver/server/SampleData.h"

#include "engine/base/Files.h"

#include "engine/formats/Json.h"

namespace devserver {

namespace {

template <class T>
engine::Status ReadFile(const std::filesystem::path& path, T& out) {
    auto text = engine::ReadTextFile(path);
    if (!text.ok()) return engine::Fail("cannot read " + path.string());
    auto parsed = engine::json::Parse<T>(text.value());
    if (!parsed.ok()) return engine::Fail(path.string() + ": " + (parsed.empty() ? std::string("empty") : parsed.error()));
    out = std::move(parsed.value());
    return engine::Ok();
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

engine::Result<SampleData> SampleData::Load(const std::filesystem::path& dataDir, const std::filesystem::path& gamesFile) {
    SampleData out;
    const std::filesystem::path games = gamesFile.empty() ? dataDir / "games.json" : gamesFile;
    for (auto read : {ReadFile(dataDir / "clubs.json", out.clubs), ReadFile(games, out.games),
                      ReadFile(dataDir / "users.json", out.users)})
        if (!read.ok()) return engine::Fail(read.error());
    return out;
}

}  // namespace devserver
