#include "module/data/LeaderboardPermission.h"

#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Workers.h"
#include "engine/device/Device.h"
#include "engine/device/Http.h"
#include "module/common/Addresses.h"
#include "module/common/Settings.h"
#include "engine/formats/UrlEncode.h"
#include "module/data/DataDispatcher.h"
#include "module/data/RequestSignature.h"

namespace qorvote {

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

    ++inFlight_;
    // The run's end waits for the post, up to its own time-out and a margin.
    engine::Workers::Start(std::chrono::milliseconds(kTimeoutMs + 1000),
                           [url = std::move(url), options = std::move(options), headers = std::move(headers)] {
                               const std::string body;
                               engine::HttpResponse answer =
                                   engine::http::Send("POST", url, headers, &body, kTimeoutMs, options);
                               if (!answer.ok()) engine::Log(answer.error());
                               --inFlight_;
                           });
}

bool LeaderboardPermission::WaitForPosts(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (inFlight_.load() > 0) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace qorvote
