// Formats and device services against their bare baselines, with the goal ratios printed at the end:
//  - a 1 MB feed-like document read again into the previous feed's records vs simdjson's own DOM
//    parse of the same bytes (goal 1.5x),
//  - the first read into fresh records (what every opening of a vote pays) vs simdjson's DOM
//    parse plus filling the same records by hand (goal 1.0x),
//  - a preferences read vs a lookup in a std::unordered_map (goal 2x),
//  - signing a short text vs OpenSSL used as we use it: the digest fetched once, one context
//    reused, the parts fed in turn, the digest written as hex (goal 1.0x).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/GoalRatios.h"
#include "engine/core/Log.h"
#include "engine/device/PreferencesStore.h"
#include "engine/formats/Json.h"
#include "engine/formats/Sha512.h"
#include "engine/formats/Timestamp.h"

namespace {

using engine::json::Field;

struct Response {
    std::string responseId, playerName, playerImage, playerId;
    int32_t votes = 0;
    float rating = 0;
    static constexpr auto Fields() {
        return std::tuple{Field("responseId", &Response::responseId),
                          Field("playerName", &Response::playerName),
                          Field("playerImage", &Response::playerImage),
                          Field("playerId", &Response::playerId), Field("votes", &Response::votes),
                          Field("rating", &Response::rating)};
    }
};

struct Target {
    std::string targetName, homeTeam, awayTeam, startDate;
    bool isActive = false;
    std::vector<Response> responses;
    static constexpr auto Fields() {
        return std::tuple{Field("targetName", &Target::targetName), Field("homeTeam", &Target::homeTeam),
                          Field("awayTeam", &Target::awayTeam), Field("startDate", &Target::startDate),
                          Field("isActive", &Target::isActive), Field("responses", &Target::responses)};
    }
};

struct Feed {
    std::vector<Target> targets;
    static constexpr auto Fields() { return std::tuple{Field("targets", &Feed::targets)}; }
};

const std::string& FeedText() {
    static const std::string text = [] {
        std::string s = "{\"version\":3,\"targets\":[";
        for (int t = 0; s.size() < 1024 * 1024; ++t) {
            if (t) s += ",";
            s += "{\"targetName\":\"Game " + std::to_string(t) +
                 "\",\"homeTeam\":\"HOM\",\"awayTeam\":\"AWY\",\"startDate\":\"2024-05-01T18:00:00Z\","
                 "\"isActive\":true,\"extra\":{\"ignored\":[1,2,3]},\"responses\":[";
            for (int r = 0; r < 12; ++r) {
                if (r) s += ",";
                s += "{\"responseId\":\"r" + std::to_string(t * 100 + r) + "\",\"playerName\":\"Player " +
                     std::to_string(r) + "\",\"playerImage\":\"https://img.test/p/" + std::to_string(r) +
                     ".png\",\"playerId\":\"id" + std::to_string(r) + "\",\"votes\":" +
                     std::to_string(r * 37) + ",\"rating\":7.5}";
            }
            s += "]}";
        }
        return s + "]}";
    }();
    return text;
}

// A refresh: the feed is read again into the records of the previous one.
void BM_FeedMappedIntoRecords(benchmark::State& state) {
    const std::string& text = FeedText();
    Feed feed;
    for (auto _ : state) {
        auto parsed = engine::json::ParseInto(text, feed);
        benchmark::DoNotOptimize(parsed.status());
        benchmark::DoNotOptimize(feed.targets.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_FeedMappedIntoRecords);

// The first read, into fresh records.
void BM_FeedMappedFresh(benchmark::State& state) {
    const std::string& text = FeedText();
    for (auto _ : state) {
        auto feed = engine::json::Parse<Feed>(text);
        benchmark::DoNotOptimize(feed.value().targets.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_FeedMappedFresh);

void BM_FeedSimdjsonDom(benchmark::State& state) {
    const std::string& text = FeedText();
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        auto err = parser.parse(text.data(), text.size()).get(root);
        benchmark::DoNotOptimize(err);
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_FeedSimdjsonDom);

// The DOM parse and a hand-written fill of fresh records from it: the fresh read's bare baseline.
std::string_view Str(simdjson::dom::element e, const char* key) {
    std::string_view v;
    if (e[key].get(v)) return {};
    return v;
}

void BM_FeedSimdjsonDomFilled(benchmark::State& state) {
    const std::string& text = FeedText();
    simdjson::dom::parser parser;
    for (auto _ : state) {
        Feed feed;
        simdjson::dom::element root;
        simdjson::dom::array targets;
        if (!parser.parse(text.data(), text.size()).get(root) && !root["targets"].get(targets)) {
            for (simdjson::dom::element t : targets) {
                Target& target = feed.targets.emplace_back();
                target.targetName = Str(t, "targetName");
                target.homeTeam = Str(t, "homeTeam");
                target.awayTeam = Str(t, "awayTeam");
                target.startDate = Str(t, "startDate");
                bool active = false;
                if (!t["isActive"].get(active)) target.isActive = active;
                simdjson::dom::array responses;
                if (t["responses"].get(responses)) continue;
                for (simdjson::dom::element r : responses) {
                    Response& response = target.responses.emplace_back();
                    response.responseId = Str(r, "responseId");
                    response.playerName = Str(r, "playerName");
                    response.playerImage = Str(r, "playerImage");
                    response.playerId = Str(r, "playerId");
                    int64_t votes = 0;
                    if (!r["votes"].get(votes)) response.votes = int32_t(votes);
                    double rating = 0;
                    if (!r["rating"].get(rating)) response.rating = float(rating);
                }
            }
        }
        benchmark::DoNotOptimize(feed.targets.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_FeedSimdjsonDomFilled);

const std::vector<std::string>& Keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k = {"scene_id", "from_unity", "feature_locale", "game_mode",
                                      "current_game", "share_data", "tutorial_complete", "username"};
        for (int i = 0; i < 56; ++i) k.push_back("vote-Game " + std::to_string(i));
        return k;
    }();
    return keys;
}

void BM_PreferencesRead(benchmark::State& state) {
    engine::SetLogToStderr(false);
    auto file = std::filesystem::temp_directory_path() / ("qv-bench-prefs-" + std::to_string(::getpid()) + ".db");
    {
        auto prefs = engine::PreferencesStore::Open(file);
        for (size_t i = 0; i < Keys().size(); ++i) prefs->SetInt(Keys()[i], int(i));
        size_t i = 0;
        for (auto _ : state) {
            benchmark::DoNotOptimize(prefs->GetInt(Keys()[i], -1));
            i = (i + 1) % Keys().size();
        }
    }
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
}
BENCHMARK(BM_PreferencesRead);

void BM_UnorderedMapLookup(benchmark::State& state) {
    std::unordered_map<std::string, int> map;
    for (size_t i = 0; i < Keys().size(); ++i) map[Keys()[i]] = int(i);
    size_t i = 0;
    for (auto _ : state) {
        auto it = map.find(Keys()[i]);
        benchmark::DoNotOptimize(it == map.end() ? -1 : it->second);
        i = (i + 1) % Keys().size();
    }
}
BENCHMARK(BM_UnorderedMapLookup);

void BM_SignShortText(benchmark::State& state) {
    const std::string email = "user+tag@example.com";
    const std::string key = "AbCdEfGhIjKlMnOpQrStUvWxYz0123456789abcd";  // a made-up key
    auto now = std::chrono::system_clock::time_point(std::chrono::seconds(1700000000));
    for (auto _ : state) {
        std::string sign = engine::Sha512Hex({email, key, engine::TimestampText(now)});
        benchmark::DoNotOptimize(sign.data());
    }
}
BENCHMARK(BM_SignShortText);

// The same three parts straight through OpenSSL, used as the signing uses it: the digest fetched
// once, one context reused, the timestamp's text by std::to_string, the hex by a plain loop.
void BM_OpenSslDigestAsUsed(benchmark::State& state) {
    const std::string email = "user+tag@example.com";
    const std::string key = "AbCdEfGhIjKlMnOpQrStUvWxYz0123456789abcd";
    const long long seconds = 1700000000;
    EVP_MD* md = EVP_MD_fetch(nullptr, "SHA512", nullptr);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    static constexpr char hex[] = "0123456789abcdef";
    for (auto _ : state) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int len = 0;
        const std::string stamp = std::to_string(seconds);
        EVP_DigestInit_ex(ctx, md, nullptr);
        for (const std::string* part : {&email, &key, &stamp}) EVP_DigestUpdate(ctx, part->data(), part->size());
        EVP_DigestFinal_ex(ctx, digest, &len);
        std::string sign(size_t(len) * 2, '0');
        for (unsigned int i = 0; i < len; ++i) {
            sign[2 * i] = hex[digest[i] >> 4];
            sign[2 * i + 1] = hex[digest[i] & 15];
        }
        benchmark::DoNotOptimize(sign.data());
    }
    EVP_MD_CTX_free(ctx);
    EVP_MD_free(md);
}
BENCHMARK(BM_OpenSslDigestAsUsed);

}  // namespace

int main(int argc, char** argv) {
    return benchbase::RunWithGoals(
        argc, argv,
        {
            // Both sides stream a megabyte through memory the other cores share: three times the pairs.
            {"feed refreshed into records / simdjson DOM parse", "BM_FeedMappedIntoRecords", "BM_FeedSimdjsonDom", 1.5,
             3},
            {"feed read fresh into records / simdjson DOM parse plus filling them", "BM_FeedMappedFresh",
             "BM_FeedSimdjsonDomFilled", 1.0},
            {"preferences read / unordered_map lookup", "BM_PreferencesRead", "BM_UnorderedMapLookup", 2.0},
            {"signing a short text / OpenSSL as we use it", "BM_SignShortText", "BM_OpenSslDigestAsUsed", 1.0},
        });
}
