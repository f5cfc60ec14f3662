// The game server's handlers on any request: line 1 the method, line 2 the path, line 3 the
// query ("a=b&c=d", decoded), the rest the body. Signed requests are also tried with the right
// signature over their own values, so the code past the signature check is reached too.
#include <cstdint>

#include "devserver/server/GameServer.h"
#include "engine/formats/Sha512.h"
#include "engine/formats/UrlEncode.h"
#include "fuzz/FuzzSupport.h"

namespace {
struct World {
    devserver::SampleData data;
    devserver::VoteStore store;
    std::unique_ptr<devserver::GameServer> server;
    World() {
        auto loaded = devserver::SampleData::Load(fuzz::SourceDir() / "content" / "data");
        if (!loaded.ok()) fuzz::Finding("the sample data does not load");
        data = std::move(loaded).value();
        if (!store.Open(fuzz::Scratch() / "votes.sqlite").ok()) fuzz::Finding("the vote store does not open");
        auto now = std::chrono::system_clock::time_point(std::chrono::seconds(1'750'000'000));
        server = std::make_unique<devserver::GameServer>(data, store, devserver::SigningKeys{"kd", "km", "ks"},
                                                         [now] { return now; });
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    auto lines = fuzz::Lines(fuzz::Text(data, size));
    devserver::Ask ask;
    ask.method = lines.size() > 0 ? std::string(lines[0]) : "GET";
    ask.path = lines.size() > 1 ? std::string(lines[1]) : "/";
    if (lines.size() > 2) {
        std::string_view query = lines[2];
        for (size_t pos = 0; pos <= query.size();) {
            size_t end = query.find('&', pos);
            if (end == std::string_view::npos) end = query.size();
            std::string_view item = query.substr(pos, end - pos);
            size_t eq = item.find('=');
            ask.params.emplace(engine::UrlDecode(item.substr(0, eq)),
                               eq == std::string_view::npos ? "" : engine::UrlDecode(item.substr(eq + 1)));
            pos = end + 1;
        }
    }
    for (size_t i = 3; i < lines.size(); ++i) ask.body += std::string(lines[i]) + (i + 1 < lines.size() ? "\n" : "");
    auto answer = world.server->Handle(ask, "http://127.0.0.1:1");
    if (answer) fuzz::Check(answer->status >= 200 && answer->status <= 599, "an answer with a malformed status");

    // The same request signed as the data key signs it, when it names e-mail and ts.
    auto email = ask.params.find("email"), ts = ask.params.find("ts");
    if (email != ask.params.end() && ts != ask.params.end()) {
        ask.params.erase("sign");
        ask.params.emplace("sign", engine::Sha512Hex({email->second, "kd", ts->second}));
        world.server->Handle(ask, "http://127.0.0.1:1");
    }
    if (world.store.Votes().size() > 1000) world.store.Clear();  // a long run stays small
    return 0;
}
