/*
 * Requests the configuration, the feeds, the leaderboards and the user's records and raises the
 * answers as raw text for others to parse. The first enable fetches the configuration; once it is
 * announced, its addresses replace built-in ones, stored texts may be replayed and the match feed
 * is requested. Other requests start when their event is raised or their method is called. They
 * share one retry helper, and those made for a user take the identity the dispatcher holds at that
 * moment.
 */
#include "module/data/DataFetcher.h"

#include <functional>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "module/common/Addresses.h"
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
    // UTF-8 continuation bytes have the top bits 10 and are skipped: "é" is stored as C3 A9 and
    // counts once.
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Seconds before try `attempt` + 1: kRetrySeconds, then doubling.
double RetryDelay(int attempt) { return DataFetcher::kRetrySeconds * double(1 << (attempt - 1)); }

// The opening every request shares: `request()` sent up to `attempts` times, RetryDelay apart,
// each failure logged ("WWW Error: …"). `answer` is the last answer, ok or not.
engine::Routine Fetch(std::function<engine::HttpRequest()> request, int attempts, engine::HttpResponse& answer) {
    // attempts must be at least 1, as the loop ends only by success or by equality. With 3 there
    // are waits of one and then two times kRetrySeconds, and none after the last failure. The
    // request is built afresh for each try.
    for (int attempt = 1;; ++attempt) {
        answer = co_await request();
        if (answer.ok()) co_return;
        engine::Log("WWW Error: " + answer.error());
        if (attempt == attempts) co_return;
        co_await engine::Seconds{RetryDelay(attempt)};
    }
}

}  // namespace

void DataFetcher::Awake() {
    ClaimInstance();
    // Built-in addresses to start with. OnConfigReady replaces five of them and leaves the soccer
    // leaderboard and the two season feeds as set here.
    dataURL = Addresses::Url(Addresses::MatchFeed);
    userPrizeData = Addresses::Url(Addresses::UserPrizes);
    userHistoryData = Addresses::Url(Addresses::UserHistory);
    userScoreData = Addresses::Url(Addresses::UserScore);
    leaderboardDataURL = Addresses::Url(Addresses::Leaderboard);
    soccerLeaderboardURL = Addresses::Url(Addresses::SoccerLeaderboard);
    playerOfTheSeasonFeedURL = Addresses::Url(Addresses::SeasonFeed);
    goalOfTheSeasonFeedURL = Addresses::Url(Addresses::GoalOfTheSeasonFeed);

    // The fetcher listens to its own request events: raising one is enough to start the request,
    // as RefreshData does with StartMoTM.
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

// subscribed_ is set only when a holder exists, so Start can complete what OnEnable could not.
// Without it both would subscribe, and each announcement would replay the stored texts and request
// the feed twice.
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
    // The addresses are taken over first because RefreshData at the end requests dataURL.
    dataURL = endpoints.mainData;
    leaderboardDataURL = endpoints.leaderboardData;
    userPrizeData = endpoints.userPrizeData;
    userHistoryData = endpoints.userHistoryData;
    userScoreData = endpoints.userScoreData;

    if (model.global.useCache) {
        engine::Log("Using cached data");
        auto& storage = engine::Device::Storage();
        DataDispatcher* dispatcher = DataDispatcher::Instance();
        // The stored texts go straight to the dispatcher's handlers, so the screens have the last
        // saved feed and history while the network request is still under way.
        if (dispatcher && storage.Exists(kTargetsEntry)) {
            if (auto feed = storage.LoadText(kTargetsEntry); feed.ok()) dispatcher->OnMessageReceived(feed.value());
        }
        const std::string email = CurrentIdentity().email;
        if (dispatcher && !email.empty() && storage.Exists(email)) {
            auto history = storage.LoadText(email);
            // A text of two characters or fewer, such as [] or {}, holds no records and is not
            // replayed.
            if (history.ok() && history.value().size() > 2) dispatcher->OnUserHistoryMessageReceived(history.value());
        }
    }
    // Runs with or without a replay, so stored data only bridges the time until the new feed
    // arrives.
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
    engine::HttpResponse answer;
    // url and answer can be passed by reference because they live in this routine's frame, which
    // stays suspended until Fetch ends.
    co_await Fetch([&url] { return ConfigFetch::Request(url); }, kAttempts, answer);
    if (!answer.ok()) {
        RequestFailed.Raise(FetchFailure::Config);
        co_return;
    }
    engine::Log("WWW Ok!: " + answer.text());
    ConfigReceived.Raise(answer.text());
}

// --- Feeds -----------------------------------------------------------------------------------------

// A new request of a kind replaces the one of that kind still in flight, and only that one: the
// other screens' answers still come.
void DataFetcher::Restart(engine::RoutineId& slot, engine::Routine routine) {
    // Stopping the old routine keeps its late answer from replacing the newer one. The routines do
    // not clear their slot when they end, so StopRoutine can be given the id of one already
    // finished.
    if (slot) StopRoutine(slot);
    slot = StartRoutine(std::move(routine));
}

void DataFetcher::OnStartMoTM() {
    // The locale is read at each request, so a changed language takes effect at the next refresh.
    Restart(feedRequest_, WaitForFeedRequest(dataURL, prefs::Get(prefs::FeatureLocaleOrSpanish)));
}

engine::Routine DataFetcher::WaitForFeedRequest(std::string url, std::string locale) {
    engine::Log("Starting Motm: " + AddressForLog(url));
    engine::HttpResponse answer;
    co_await Fetch([&] { return engine::http::GetText(url, {{"Accept-Language", locale}}); }, kAttempts, answer);
    if (!answer.ok()) {
        RequestFailed.Raise(FetchFailure::Feed);
        co_return;
    }
    engine::Log("WWW Ok!: Getting Targets Data");
    // Saved as received, before anyone parses it, whether or not the configuration uses the cache;
    // only the replay in OnConfigReady depends on that setting. A failed save is logged and the
    // feed is still delivered.
    if (auto saved = engine::Device::Storage().SaveText(kTargetsEntry, answer.text()); !saved.ok())
        engine::LogWarning(saved.error());
    MessageReceived.Raise(answer.text());
}

void DataFetcher::OnStartPots() { Restart(potsRequest_, WaitForPotsRequest(playerOfTheSeasonFeedURL)); }

engine::Routine DataFetcher::WaitForPotsRequest(std::string url) {
    // In the user's language, as the match feed: the positions are words.
    const std::string locale = prefs::Get(prefs::FeatureLocaleOrSpanish);
    engine::HttpResponse answer;
    // A single try: a failure is logged by Fetch and ends here without RequestFailed, unlike the
    // match feed.
    co_await Fetch([&] { return engine::http::GetText(url, {{"Accept-Language", locale}}); }, 1, answer);
    if (!answer.ok()) co_return;
    PotsMessageReceived.Raise(answer.text());
}

void DataFetcher::OnStartGots() { Restart(gotsRequest_, WaitForGotsRequest(goalOfTheSeasonFeedURL)); }

engine::Routine DataFetcher::WaitForGotsRequest(std::string url) {
    engine::HttpResponse answer;
    co_await Fetch([&url] { return engine::http::GetText(url); }, 1, answer);
    if (!answer.ok()) co_return;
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
    // Runs without a slot, so a second call does not stop the first and both answers can be
    // raised.
    StartRoutine(WaitForLeaderboardRequest(url, true));
}

engine::Routine DataFetcher::WaitForLeaderboardRequest(std::string url, bool soccer) {
    engine::HttpResponse answer;
    // The shooter board (soccer) has a screen of its own and no word for a failure here.
    const int attempts = soccer ? 1 : kAttempts;
    co_await Fetch([&url] { return engine::http::GetText(url, {{"accept", "application/json"}}); }, attempts, answer);
    if (!answer.ok()) {
        if (!soccer) RequestFailed.Raise(FetchFailure::Leaderboard);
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
    // The signature is made over the plain e-mail while the address carries the encoded form;
    // encoding before signing would change the signed value.
    const auto stamp = SignRequest({id.email}, Settings::Current().dataSigningKey);
    StartRoutine(WaitForUserScoreRequest(WithStamp(userScoreData + "?email=" + engine::UrlEncode(id.email), stamp)));
}

engine::Routine DataFetcher::WaitForUserScoreRequest(std::string url) {
    engine::HttpResponse answer;
    co_await Fetch([&url] { return engine::http::GetText(url); }, 1, answer);
    if (!answer.ok()) co_return;
    // An ok answer of two characters or fewer clears the flag and raises nothing; a failed request
    // leaves the flag as it was.
    isUserScoreReceived = Characters(answer.text()) > 2;
    if (isUserScoreReceived) UserScoreReceived.Raise(answer.text());
}

void DataFetcher::GetUserHistory() {
    const Identity id = CurrentIdentity();
    if (IdentityUndefined(id)) return;
    const auto stamp = SignRequest({id.email}, Settings::Current().dataSigningKey);
    // The e-mail travels with the request, so the answer is stored under the identity that asked,
    // even if that changes meanwhile.
    StartRoutine(
        WaitForUserHistoryRequest(WithStamp(userHistoryData + "?email=" + engine::UrlEncode(id.email), stamp), id.email));
}

engine::Routine DataFetcher::WaitForUserHistoryRequest(std::string url, std::string email) {
    engine::HttpResponse answer;
    co_await Fetch([&url] { return engine::http::GetText(url); }, 1, answer);
    if (!answer.ok()) co_return;
    isUserHistoryReceived = true;
    engine::Log("WWW UserHistory!: Getting History data");
    // A text this short is neither stored nor raised, so a fuller history saved earlier stays
    // available for the replay.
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
    // The values are signed in the order of the query: the identifier, then the target.
    const auto stamp = SignRequest({id.orbiId, targetName}, Settings::Current().dataSigningKey);
    const std::string url = WithStamp(
        userPrizeData + "?orbiId=" + engine::UrlEncode(id.orbiId) + "&target=" + engine::UrlEncode(targetName), stamp);
    engine::Log(AddressForLog(url));
    StartRoutine(WaitForUserPrizeRequest(url, targetName));
}

engine::Routine DataFetcher::WaitForUserPrizeRequest(std::string url, std::string targetName) {
    engine::HttpResponse answer;
    co_await Fetch([&url] { return engine::http::GetText(url); }, 1, answer);
    if (!answer.ok()) co_return;
    const size_t length = Characters(answer.text());
    engine::Log("WWW UserPrize!: " + answer.text() + ", " + std::to_string(length));
    // UserPrizeAnswered follows every ok answer: for [] it is raised alone, for a longer text it
    // comes after UserPrizeReceived. A failed request raises neither.
    if (length > 2) UserPrizeReceived.Raise(answer.text());
    UserPrizeAnswered.Raise(targetName);
}

}  // namespace qorvote
