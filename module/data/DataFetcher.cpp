#include "module/data/DataFetcher.h"

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "module/common/Settings.h"
#include "engine/formats/UrlEncode.h"
#include "module/config/Config.h"
#include "module/config/ConfigFetch.h"
#include "module/common/ContentAddresses.h"
#include "module/common/PrefKeys.h"
#include "module/common/AddressForLog.h"
#include "module/data/DataDispatcher.h"
#include "module/data/RequestSignature.h"

namespace qorvote {

namespace {

constexpr const char* kTargetsEntry = "targets";

struct Identity {
    std::string username, email, orbiId;
};

Identity CurrentIdentity() {
    if (const DataDispatcher* d = DataDispatcher::Instance()) return {d->Username, d->Email, d->OrbiID};
    return {};
}

// The signed requests are not sent for the host's placeholder identity.
bool IdentityUndefined(const Identity& id) {
    return id.username == "UserNameIsNotDefined" || id.email == "EmailIsNotDefined";
}

// Length in characters (code points) of a UTF-8 text.
size_t Characters(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

void DataFetcher::Awake() {
    ClaimInstance();
    const auto& settings = Settings::Current();
    dataURL = settings.staticContentHost + "/ivh/shared/ivh_stg/Unity/temp/IVHSTG_target_test.json";
    userPrizeData = settings.gameServer + "/argame2/frostwings/prizes";
    userHistoryData = settings.gameServer + "/argame2/frostwings/history";
    userScoreData = settings.gameServer + "/argame2/frostwings/score";
    leaderboardDataURL = settings.gameServer + "/argame2/scores/leaderboard/Overall";
    soccerLeaderboardURL = settings.seasonGameServer + "/argame2/scores/leaderboard/soccerar";
    playerOfTheSeasonFeedURL = settings.seasonGameServer + "/argame2/bramblers/questions?v=2";
    goalOfTheSeasonFeedURL = settings.regionalContentHost + "/zq/shared/bmb/videos/gots.json";

    GetUserPrizes.Add(*this, [this](const std::string& target) { OnGetUserPrizes(target); });
    GetCongif.Add(*this, [this] { OnGetConfig(); });
    StartMoTM.Add(*this, [this] { OnStartMoTM(); });
    StartPots.Add(*this, [this] { OnStartPots(); });
    LeaderBoardData.Add(*this, [this] { OnLeaderboardData(); });

    configURL = ContentAddresses::ConfigUrlFromPrefs();
}

void DataFetcher::OnEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    OnGetConfig();
    engine::Log("DataFetcher Start");
    SubscribeToConfig();
}

void DataFetcher::Start() {
    // A holder placed after the fetcher in its scene exists by now.
    SubscribeToConfig();
}

void DataFetcher::SubscribeToConfig() {
    if (subscribed_) return;
    Config* holder = Config::Instance();
    if (!holder) return;
    subscribed_ = true;
    holder->ConfigReady.Add(*this, [this] { OnConfigReady(); });
}

void DataFetcher::OnConfigReady() {
    const ConfigModel& model = Config::Instance()->Model();
    const auto& endpoints = model.motm.endpoints;
    dataURL = endpoints.mainData;
    leaderboardDataURL = endpoints.leaderboardData;
    userPrizeData = endpoints.userPrizeData;
    userHistoryData = endpoints.userHistoryData;
    userScoreData = endpoints.userScoreData;

    if (model.global.useCache) {
        engine::Log("Using cached data");
        auto& storage = engine::Device::Storage();
        DataDispatcher* dispatcher = DataDispatcher::Instance();
        if (dispatcher && storage.Exists(kTargetsEntry)) {
            if (auto feed = storage.LoadText(kTargetsEntry); feed.ok()) dispatcher->OnMessageReceived(feed.value());
        }
        const std::string email = CurrentIdentity().email;
        if (dispatcher && !email.empty() && storage.Exists(email)) {
            auto history = storage.LoadText(email);
            if (history.ok() && history.value().size() > 2) dispatcher->OnUserHistoryMessageReceived(history.value());
        }
    }
    RefreshData();
}

void DataFetcher::RefreshData() {
    StartMoTM.Raise();
    engine::Log("Refresing Data");
}

// --- Configuration --------------------------------------------------------------------------------

void DataFetcher::OnGetConfig() { StartRoutine(WaitForConfigRequest(configURL)); }

engine::Routine DataFetcher::WaitForConfigRequest(std::string url) {
    engine::Log("Getting Config: " + AddressForLog(url));
    engine::HttpRequest request = ConfigFetch::Request(url);
    co_await ConfigFetch::Wait(request, [this](const std::string& body) { ConfigReceived.Raise(body); });
}

// --- Feeds -----------------------------------------------------------------------------------------

// A new request of a kind replaces the one of that kind still in flight, and only that one: the
// other screens' answers still come.
void DataFetcher::Restart(engine::RoutineId& slot, engine::Routine routine) {
    if (slot) StopRoutine(slot);
    slot = StartRoutine(std::move(routine));
}

void DataFetcher::OnStartMoTM() {
    Restart(feedRequest_, WaitForFeedRequest(dataURL, prefs::Get(prefs::FeatureLocaleOrSpanish)));
}

engine::Routine DataFetcher::WaitForFeedRequest(std::string url, std::string locale) {
    engine::Log("Starting Motm: " + AddressForLog(url));
    engine::HttpHeaders headers;
    headers.emplace_back("Accept-Language", std::move(locale));
    auto answer = co_await engine::http::GetText(url, std::move(headers));
    if (!answer.ok()) {
        engine::Log("WWW Error: " + answer.error());
        co_return;
    }
    engine::Log("WWW Ok!: Getting Targets Data");
    if (auto saved = engine::Device::Storage().SaveText(kTargetsEntry, answer.text()); !saved.ok())
        engine::LogWarning(saved.error());
    MessageReceived.Raise(answer.text());
}

void DataFetcher::OnStartPots() { Restart(potsRequest_, WaitForPotsRequest(playerOfTheSeasonFeedURL)); }

engine::Routine DataFetcher::WaitForPotsRequest(std::string url) {
    auto answer = co_await engine::http::GetText(url);
    if (!answer.ok()) {
        engine::Log("WWW Error: " + answer.error());
        co_return;
    }
    PotsMessageReceived.Raise(answer.text());
}

void DataFetcher::OnStartGots() { Restart(gotsRequest_, WaitForGotsRequest(goalOfTheSeasonFeedURL)); }

engine::Routine DataFetcher::WaitForGotsRequest(std::string url) {
    auto answer = co_await engine::http::GetText(url);
    if (!answer.ok()) {
        engine::Log("WWW Error: " + answer.error());
        co_return;
    }
    GotsMessageReceived.Raise(answer.text());
}

// --- Leaderboards ----------------------------------------------------------------------------------

void DataFetcher::OnLeaderboardData() {
    const std::string url = leaderboardDataURL + "?userEmail=" + engine::UrlEncode(CurrentIdentity().email);
    engine::Log(AddressForLog(url));
    Restart(leaderboardRequest_, WaitForLeaderboardRequest(url, false));
}

void DataFetcher::OnSoccerLeaderboardData() {
    const std::string url = soccerLeaderboardURL + "?userEmail=" + engine::UrlEncode(CurrentIdentity().email);
    StartRoutine(WaitForLeaderboardRequest(url, true));
}

engine::Routine DataFetcher::WaitForLeaderboardRequest(std::string url, bool soccer) {
    engine::HttpHeaders headers;
    headers.emplace_back("accept", "application/json");
    auto answer = co_await engine::http::GetText(url, std::move(headers));
    if (!answer.ok()) {
        engine::Log("WWW Error: " + answer.error());
        co_return;
    }
    if (soccer) {
        SoccerLeaderboardMessageReceived.Raise(answer.text());
        co_return;
    }
    LeaderboardMessageReceived.Raise(answer.text());
    engine::Log(answer.text());
}

// --- Signed user requests --------------------------------------------------------------------------

void DataFetcher::GetUserScore() {
    const Identity id = CurrentIdentity();
    if (IdentityUndefined(id)) return;
    const auto stamp = SignRequest({id.email}, Settings::Current().dataSigningKey);
    StartRoutine(WaitForUserScoreRequest(userScoreData + "?email=" + engine::UrlEncode(id.email) +
                                         "&ts=" + stamp.ts + "&sign=" + stamp.sign));
}

engine::Routine DataFetcher::WaitForUserScoreRequest(std::string url) {
    auto answer = co_await engine::http::GetText(url);
    if (!answer.ok()) {
        engine::Log("WWW Error: " + answer.error());
        co_return;
    }
    isUserScoreReceived = Characters(answer.text()) > 2;
    if (isUserScoreReceived) UserScoreReceived.Raise(answer.text());
}

void DataFetcher::GetUserHistory() {
    const Identity id = CurrentIdentity();
    if (IdentityUndefined(id)) return;
    const auto stamp = SignRequest({id.email}, Settings::Current().dataSigningKey);
    StartRoutine(WaitForUserHistoryRequest(userHistoryData + "?email=" + engine::UrlEncode(id.email) +
                                               "&ts=" + stamp.ts + "&sign=" + stamp.sign,
                                           id.email));
}

engine::Routine DataFetcher::WaitForUserHistoryRequest(std::string url, std::string email) {
    auto answer = co_await engine::http::GetText(url);
    if (!answer.ok()) {
        engine::Log("WWW Error: " + answer.error());
        co_return;
    }
    isUserHistoryReceived = true;
    engine::Log("WWW UserHistory!: Getting History data");
    if (Characters(answer.text()) <= 2) {
        isUserHistoryReceived = false;
        co_return;
    }
    // Stored under the e-mail itself, for the replay at the next start.
    if (auto saved = engine::Device::Storage().SaveText(email, answer.text()); !saved.ok())
        engine::LogWarning(saved.error());
    UserHistoryReceived.Raise(answer.text());
}

void DataFetcher::OnGetUserPrizes(const std::string& targetName) {
    const Identity id = CurrentIdentity();
    if (IdentityUndefined(id)) return;
    const auto stamp = SignRequest({id.orbiId, targetName}, Settings::Current().dataSigningKey);
    const std::string url = userPrizeData + "?orbiId=" + engine::UrlEncode(id.orbiId) +
                            "&target=" + engine::UrlEncode(targetName) + "&ts=" + stamp.ts +
                            "&sign=" + stamp.sign;
    engine::Log(AddressForLog(url));
    StartRoutine(WaitForUserPrizeRequest(url, targetName));
}

engine::Routine DataFetcher::WaitForUserPrizeRequest(std::string url, std::string targetName) {
    auto answer = co_await engine::http::GetText(url);
    if (!answer.ok()) {
        engine::Log("WWW Error: " + answer.error());
        co_return;
    }
    const size_t length = Characters(answer.text());
    engine::Log("WWW UserPrize!: " + answer.text() + ", " + std::to_string(length));
    if (length > 2) UserPrizeReceived.Raise(answer.text());
    UserPrizeAnswered.Raise(targetName);
}

}  // namespace qorvote
