#include "module/data/LeaderboardPermission.h"

#include <thread>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/device/Device.h"
#include "engine/device/Http.h"
#include "module/common/Addresses.h"
#include "module/common/Settings.h"
#include "engine/formats/UrlEncode.h"
#include "module/common/PrefKeys.h"
#include "module/data/DataDispatcher.h"
#include "module/data/PostLane.h"
#include "module/data/RequestSignature.h"

namespace qorvote {

namespace {
// One line for every sharing answer of the process, so they reach the server in order.
PostLane& Lane() {
    static PostLane& lane = PostLane::Make();
    return lane;
}
}  // namespace

void LeaderboardPermission::PostUserPrefrenceToServer(bool IsShareData) { SubmitData(IsShareData); }

void LeaderboardPermission::SoccerPostUserPrefrenceToServer(bool IsShareData) {
    SubmitData(IsShareData);
    engine::Log("Soccer User Pref");
}

void LeaderboardPermission::SubmitData(bool IsShareData) {
    const DataDispatcher* dispatcher = DataDispatcher::Instance();
    if (!dispatcher) return;
    if (dispatcher->Username == "UserNameIsNotDefined" || dispatcher->Email == "EmailIsNotDefined") return;

    const std::string& email = dispatcher->Email;
    const std::string state = IsShareData ? "true" : "false";
    const auto& settings = Settings::Current();
    const auto stamp = SignRequest({email, state}, settings.dataSigningKey);
    std::string url = WithStamp(Addresses::Url(Addresses::Visibility) + "?state=" + state, stamp) +
                      "&email=" + engine::UrlEncode(email);

    // Everything the worker uses is made here, on the main thread.
    engine::HttpOptions options = engine::Device::HasHttp() ? engine::Device::Http().options() : engine::HttpOptions{};
    engine::HttpHeaders headers{{"Content-Type", "application/json"}};

    // Unsent until the server has it: a post that fails, or a run that ends first, leaves it.
    prefs::Set(prefs::ShareDataUnsent, IsShareData ? 1 : 0);
    const uint64_t answer = ++latestAnswer_;
    // The run's end waits for the post, up to its own time-out and a margin.
    Lane().Queue(std::chrono::milliseconds(kTimeoutMs + 1000),
                 [url = std::move(url), options = std::move(options), headers = std::move(headers), answer] {
                     const std::string body;
                     engine::HttpResponse result = engine::http::Send("POST", url, headers, &body, kTimeoutMs, options);
                     if (!result.ok()) engine::Log(result.error());
                     engine::MainThread::Post([answer, ok = result.ok()] { OnPosted(answer, ok); });
                 },
                 "consent");
}

void LeaderboardPermission::OnPosted(uint64_t answer, bool ok) {
    if (!ok || answer != latestAnswer_.load()) return;
    engine::Device::Preferences().DeleteKey(prefs::ShareDataUnsent.name);
}

void LeaderboardPermission::SendUnsent() {
    if (Lane().Pending() > 0) return;
    const int unsent = prefs::Get(prefs::ShareDataUnsent);
    if (unsent == 0 || unsent == 1) SubmitData(unsent == 1);
}

int LeaderboardPermission::PostsInFlight() { return Lane().Pending(); }

bool LeaderboardPermission::WaitForPosts(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (Lane().Pending() > 0) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace qorvote
