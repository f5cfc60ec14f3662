/*
 * Reads the sample JSON files into one SampleData and answers lookups on it. Load parses the three
 * files and then builds the player index, which Player needs, while Club scans its list in order.
 * Both return pointers into the vectors, so a result lasts only while that data stays in place and
 * unchanged.
 */
#include "devserver/server/SampleData.h"

#include "engine/base/Files.h"

#include "engine/formats/Json.h"

namespace devserver {

namespace {

// `out` is assigned only after a successful parse, so a failed read leaves it as it was.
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
    auto it = playerIndex_.find(id);
    if (it == playerIndex_.end()) return nullptr;
    return &(it->second.squad ? clubs.players : games.players)[it->second.index];
}

// Must run again after either player list changes, since the index stores positions in them.
void SampleData::IndexPlayers() {
    playerIndex_.clear();
    for (size_t i = 0; i < games.players.size(); ++i) playerIndex_[games.players[i].id] = {false, i};
    for (size_t i = 0; i < clubs.players.size(); ++i) playerIndex_[clubs.players[i].id] = {true, i};  // the squad wins a shared id
}

const SampleClub* SampleData::Club(const std::string& code) const {
    for (const auto& c : clubs.clubs)
        if (c.code == code) return &c;
    return nullptr;
}

engine::Result<SampleData> SampleData::Load(const std::filesystem::path& dataDir, const std::filesystem::path& gamesFile) {
    SampleData out;
    const std::filesystem::path games = gamesFile.empty() ? dataDir / "games.json" : gamesFile;
    // All three files are read before the loop checks a result; the first failure in this order is
    // reported.
    for (auto read : {ReadFile(dataDir / "clubs.json", out.clubs), ReadFile(games, out.games),
                      ReadFile(dataDir / "users.json", out.users)})
        if (!read.ok()) return engine::Fail(read.error());
    out.IndexPlayers();
    return out;
}

}  // namespace devserver
