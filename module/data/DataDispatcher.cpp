/*
 * Parses the texts the fetcher receives and raises them as typed events. A configuration is
 * stored, used to check the device cache and then announced; a feed replaces the last one, starts
 * its picture downloads and goes to the screens; a leaderboard answer can also trigger the player
 * ranking, which is computed from the last feed. Pictures pass through one routine that tries
 * memory, device and network in turn, and two static containers let it skip an address already
 * loaded or under way.
 */
#include "module/data/DataDispatcher.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Workers.h"
#include "engine/device/Device.h"
#include "engine/device/TextureImages.h"
#include "engine/formats/Ascii.h"
#include "engine/formats/Image.h"
#include "engine/formats/Json.h"
#include "module/common/Addresses.h"
#include "module/common/Settings.h"
#include "module/data/GameState.h"
#include "module/config/Config.h"
#include "module/config/ConfigDocument.h"
#include "module/common/PrefKeys.h"
#include "module/common/AddressForLog.h"
#include "module/data/DataFetcher.h"

namespace qorvote {

namespace {

constexpr const char* kHeadshotsFolder = "headshots";
constexpr const char* kCrcEntry = "crc";

std::string LogoUrl(std::string_view code, std::string_view shade) {
    return Addresses::Url(Addresses::ClubLogos) + "esp_" + engine::AsciiLower(code) + "_" + std::string(shade) +
           ".png";
}

// Parses a record; a text that yields no document gives the empty record.
template <class T>
T ParseOrEmpty(const std::string& text) {
    auto parsed = engine::json::Parse<T>(text);
    return parsed.ok() ? std::move(parsed.value()) : T{};
}

void LogStorageFailure(const engine::Status& status) {
    if (!status.ok()) engine::LogWarning(status.error());
}

// Takes an address off CurrentlyDownloading when its routine ends, however it ends, so a download
// stopped with its scene does not block that address for the rest of the process.
class DownloadMark {
public:
    explicit DownloadMark(std::string url) : url_(std::move(url)) {
        DataDispatcher::CurrentlyDownloading.push_back(url_);
    }
    ~DownloadMark() { Release(); }
    // released_ makes a second call do nothing: after an explicit Release another routine may have
    // entered the same address, and the destructor must not take that entry off.
    void Release() {
        if (released_) return;
        released_ = true;
        auto& list = DataDispatcher::CurrentlyDownloading;
        if (auto it = std::find(list.begin(), list.end(), url_); it != list.end()) list.erase(it);
    }

private:
    std::string url_;
    bool released_ = false;
};

}  // namespace

void DataDispatcher::Awake() { ClaimInstance(); }

void DataDispatcher::OnEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    BindToFetcher();
    FixIdentity();
}

void DataDispatcher::Start() {
    // A fetcher placed after the dispatcher in its scene exists by now.
    BindToFetcher();
}

// bound_ is set only once a fetcher is found, so the call from Start can still succeed where the
// one from OnEnable came too early. Without the flag both calls would add the handlers, and each
// answer would be handled twice.
void DataDispatcher::BindToFetcher() {
    if (bound_) return;
    DataFetcher* fetcher = DataFetcher::Instance();
    if (!fetcher) return;
    bound_ = true;
    fetcher->ConfigReceived.Add(*this, [this](const std::string& t) { OnConfigReceived(t); });
    fetcher->MessageReceived.Add(*this, [this](const std::string& t) { OnMessageReceived(t); });
    fetcher->PotsMessageReceived.Add(*this, [this](const std::string& t) { OnPotsMessageReceived(t); });
    fetcher->UserScoreReceived.Add(*this, [this](const std::string& t) { OnUserScoreMessageReceived(t); });
    fetcher->UserHistoryReceived.Add(*this,
                                     [this](const std::string& t) { OnUserHistoryMessageReceived(t); });
    fetcher->UserPrizeReceived.Add(*this, [this](const std::string& t) { OnUserPrizeMessageReceived(t); });
    fetcher->LeaderboardMessageReceived.Add(
        *this, [this](const std::string& t) { OnLeaderboardMessageReceived(t); });
    fetcher->SoccerLeaderboardMessageReceived.Add(
        *this, [this](const std::string& t) { OnSoccerLeaderboardMessageReceived(t); });
}

// Overwrites the three stored values with the device identifier and then reads them back, so
// values stored earlier do not survive. The order of the checks matters: the e-mail and the user
// name fall back on OrbiID, so an empty OrbiID quits and returns first.
void DataDispatcher::FixIdentity() {
    const std::string id = engine::Device::UniqueIdentifier();
    prefs::Set(prefs::Username, id);
    prefs::Set(prefs::Email, id);
    prefs::Set(prefs::OrbiId, id);

    Username = prefs::Get(prefs::Username);
    Email = prefs::Get(prefs::Email);
    OrbiID = prefs::Get(prefs::OrbiId);

    if (OrbiID.empty()) {
        engine::Log("Missing Orbi Id");
        engine::Application::Quit();
        return;
    }
    if (Email.empty()) {
        engine::Log("Missing Email id");
        Email = OrbiID;
        prefs::Set(prefs::Email, Email);
    }
    if (Username.empty()) {
        engine::Log("Missing Username");
        Username = OrbiID;
        prefs::Set(prefs::Username, Username);
    }
}

// --- Configuration --------------------------------------------------------------------------------

void DataDispatcher::OnConfigReceived(const std::string& message) {
    auto parsed = ConfigDocument::Parse(message);
    if (!parsed.ok()) {
        // The cache check and every listener of ConfigReady need a document: keep the previous
        // one and announce nothing, as after a failed fetch.
        engine::Log("Model is null");
        return;
    }
    Config* holder = Config::Instance();
    if (!holder) {
        engine::LogWarning("No Config holder in this scene; the configuration is dropped");
        return;
    }
    // The document is stored before the cache check, which reads it from the holder. The check
    // comes before the announcement because listeners can start image downloads, and clearing the
    // folder afterwards could delete pictures they had just saved.
    holder->ConfigModel = std::move(parsed.value());
    BringCacheInLine();
    ConfigDocument::Announce();
}

// Keeps the device's pictures only while the saved crc equals the configuration's. With "a1" saved
// and "b2" configured, "b2" is saved and the folder deleted; equal values change nothing, and a
// saved value that cannot be read counts as different. With no saved value the crc is just
// recorded. Pictures already in memory are not touched.
void DataDispatcher::BringCacheInLine() {
    const auto& global = Config::Instance()->Model().global;
    auto& storage = engine::Device::Storage();
    if (!global.useCache) {
        if (storage.DirectoryExists(kHeadshotsFolder)) LogStorageFailure(storage.DeleteDirectory(kHeadshotsFolder));
        return;
    }
    if (storage.Exists(kCrcEntry)) {
        auto saved = storage.LoadText(kCrcEntry);
        if (saved.ok() && saved.value() == global.crc) return;
        LogStorageFailure(storage.SaveText(kCrcEntry, global.crc));
        if (storage.DirectoryExists(kHeadshotsFolder)) LogStorageFailure(storage.DeleteDirectory(kHeadshotsFolder));
        engine::Log("Update Cache");
    } else {
        LogStorageFailure(storage.SaveText(kCrcEntry, global.crc));
        engine::Log("Creating CRC for cache");
    }
}

// --- Feeds -----------------------------------------------------------------------------------------

bool DataDispatcher::TakeFeed(const std::string& message) {
    // Parsing goes into the spare, so a broken text never leaves a half-read feed in response.
    // After a failure response is empty, and the player ranking has nothing to work on until the
    // next good feed.
    if (!engine::json::ParseInto(message, spareFeed_).ok()) {
        response.reset();
        return false;
    }
    if (!response) response.emplace();
    std::swap(*response, spareFeed_);
    return true;
}

void DataDispatcher::OnMessageReceived(const std::string& message) {
    if (!TakeFeed(message)) {
        TargetDataModelReceived.Raise(TargetsDataModel{});
        return;
    }
    StartImageDownloads(*response, false);
    TargetDataModelReceived.Raise(*response);
}

void DataDispatcher::OnPotsMessageReceived(const std::string& message) {
    if (!TakeFeed(message)) {
        PotsDataModelReceived.Raise(TargetsDataModel{});
        return;
    }
    StartImageDownloads(*response, true);
    PotsDataModelReceived.Raise(*response);
}

void DataDispatcher::StartImageDownloads(const TargetsDataModel& feed, bool seasonFeed) {
    for (const auto& game : feed.targets) {
        std::vector<const std::string*> pictures;
        for (const auto& candidate : game.responses)
            if (!candidate.metaData.playerName.empty()) pictures.push_back(&candidate.metaData.playerImage);
        // Takes kPicturesAhead from each end: of 30 named candidates, pictures 0 to 11 and 18 to
        // 29 are requested while 12 to 17 wait for their cards; with 24 or fewer, all are
        // requested.
        for (size_t i = 0; i < pictures.size(); ++i)
            if (i < kPicturesAhead || i + kPicturesAhead >= pictures.size()) RequestImage(*pictures[i]);
        const auto& away = game.metaData.awayTeam;
        const auto& home = game.metaData.homeTeam;
        // A season game without team codes gets no logos, and one code is enough to start both
        // downloads. The match feed asks for both logos regardless.
        if (!seasonFeed) {
            StartRoutine(GetTexture2DFromURL(MatchLogoUrl(away)));
            StartRoutine(GetTexture2DFromURL(MatchLogoUrl(home)));
        } else if (!away.empty() || !home.empty()) {
            std::string awayUrl = LogoUrl(away, "white");
            engine::Log(AddressForLog(awayUrl));
            StartRoutine(GetTexture2DFromURL(awayUrl));
            StartRoutine(GetTexture2DFromURL(LogoUrl(home, "white")));
        }
    }
    if (!seasonFeed) {
        // Without a holder the address is empty, which GetTexture2DFromURL turns into the loading
        // picture.
        const Config* holder = Config::Instance();
        StartRoutine(GetTexture2DFromURL(holder ? holder->Model().motm.multipleWinners : std::string()));
    } else {
        StartRoutine(GetTexture2DFromURL(Addresses::Url(Addresses::SeasonMultipleWinners)));
    }
}

// Checks before starting, so that cards asking repeatedly for one picture do not each create a
// routine. GetTexture2DFromURL repeats the checks for its direct callers.
void DataDispatcher::RequestImage(const std::string& url) {
    if (UltimateHeadshotLookup.count(url) ||
        std::find(CurrentlyDownloading.begin(), CurrentlyDownloading.end(), url) != CurrentlyDownloading.end())
        return;
    StartRoutine(GetTexture2DFromURL(url));
}

std::string DataDispatcher::MatchLogoUrl(std::string_view code) { return LogoUrl(code, "dark"); }

// --- User records ----------------------------------------------------------------------------------

void DataDispatcher::OnUserScoreMessageReceived(const std::string& message) {
    userModel = ParseOrEmpty<UserModel>(message);
    UserModelReceived.Raise(userModel);
}

void DataDispatcher::OnUserHistoryMessageReceived(const std::string& message) {
    historyModel = ParseOrEmpty<UserHistory::UserHistoryModel>(message);
    UserHistoryModelReceived.Raise(historyModel);
}

void DataDispatcher::OnUserPrizeMessageReceived(const std::string& message) {
    engine::Log(message);
    // The prizes are not kept in a member: the record lives only while the event is raised, so a
    // listener that needs it later has to copy it.
    UserPrizesModelReceived.Raise(ParseOrEmpty<UserPrizes>(message));
}

// --- Leaderboards ----------------------------------------------------------------------------------

void DataDispatcher::OnLeaderboardMessageReceived(const std::string& message) {
    leaderboardModel = ParseOrEmpty<LeaderboardModel>(message);
    LeaderBoardModelReceived.Raise(leaderboardModel);
    // The ranking comes from the last feed, not from this message, which only sets the moment at
    // which it is computed again. Without a feed an empty list is raised.
    auto players = OnPlayerLeaderBoard();
    LeaderBoardPlayersReceived.Raise(players);
}

void DataDispatcher::OnSoccerLeaderboardMessageReceived(const std::string& message) {
    // Uses the same record and the same event as the other leaderboard, so the later answer of the
    // two replaces the earlier. No player ranking follows here.
    leaderboardModel = ParseOrEmpty<LeaderboardModel>(message);
    LeaderBoardModelReceived.Raise(leaderboardModel);
}

std::vector<LeaderboardPlayerDetails> DataDispatcher::WinningPlayer(const targets& game) {
    // The highest count is taken over all candidates, named or not, before the winners are
    // collected. Votes of 7, 7 and 3 give two winners with a score of 1 each; an unnamed candidate
    // with 9 above a named one with 7 gives none.
    int32_t top = 0;
    for (const auto& candidate : game.responses) top = std::max(top, candidate.votes);
    std::vector<LeaderboardPlayerDetails> winners;
    for (const auto& candidate : game.responses) {
        if (candidate.votes != top || candidate.metaData.playerName.empty()) continue;
        winners.push_back({candidate.metaData.playerName, candidate.metaData.playerId,
                           candidate.metaData.playerImage, 1});
    }
    return winners;
}

std::vector<LeaderboardPlayerDetails> DataDispatcher::OnPlayerLeaderBoard() {
    PlayerLeaderboard.clear();
    playerIndex_.clear();
    if (!response) {
        engine::LogError("response is null");
        return {};
    }
    const int32_t now = NowSeconds();
    for (const auto& game : response->targets) {
        // Only a game played to its end has a winner: one upcoming or still live, or one without
        // a single vote, gives nobody a point.
        if (GameStateAt(game, now) != GameState::Over) continue;
        if (std::none_of(game.responses.begin(), game.responses.end(), [](const responses& r) { return r.votes > 0; }))
            continue;
        for (auto& winner : WinningPlayer(game)) {
            // The size before the push is the position the new entry will get. A player who wins
            // the first and third games enters at 0 with score 1, and the third game finds that
            // position and raises the score to 2. The key is copied into the index before the
            // entry is moved.
            auto [it, added] = playerIndex_.try_emplace(winner.PlayerID, PlayerLeaderboard.size());
            if (added)
                PlayerLeaderboard.push_back(std::move(winner));
            else
                PlayerLeaderboard[it->second].Score += 1;
        }
    }
    // Sorts a copy, because playerIndex_ holds positions in PlayerLeaderboard.
    std::vector<LeaderboardPlayerDetails> sorted = PlayerLeaderboard;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.Score > b.Score; });
    return sorted;
}

// --- Images ----------------------------------------------------------------------------------------

engine::Routine DataDispatcher::GetTexture2DFromURL(std::string url) {
    // The substituted address is also the cache key and the one ImageReady carries, so the loading
    // picture is found under its own address and not under an empty one.
    if (url.empty()) url = Addresses::Url(Addresses::TeamLoadingPicture);
    if (UltimateHeadshotLookup.count(url)) co_return;

    auto& storage = engine::Device::Storage();
    const std::string entry = HeadshotEntry(url);
    if (storage.Exists(entry)) {
        auto stored = storage.LoadImage(entry);
        if (stored.ok()) {
            UltimateHeadshotLookup[url] = stored.value();
            ImageReady.Raise(url);
            co_return;
        }
        // An unreadable copy is fetched again below and replaced.
    }
    // The routine does not suspend between this check and the mark below, so on the main thread
    // two routines cannot both pass it for one address.
    if (std::find(CurrentlyDownloading.begin(), CurrentlyDownloading.end(), url) !=
        CurrentlyDownloading.end())
        co_return;

    DownloadMark mark(url);
    engine::HttpResponse answer = co_await engine::http::GetImage(url);
    engine::TexturePtr texture = answer.texture ? answer.texture : engine::PlaceholderTexture();
    texture->wrap = engine::WrapMode::Clamp;
    if (UltimateHeadshotLookup.count(url)) co_return;  // another copy arrived first and stays

    UltimateHeadshotLookup[url] = texture;
    ImageReady.Raise(url);
    // Released only after the lookup has the texture, so the address is in at least one of the two
    // containers throughout and RequestImage does not start it again.
    mark.Release();
    // Only a real picture goes to the device: a failed download shows the placeholder for this
    // run but is tried again at the next one.
    if (!answer.ok() || texture->isPlaceholder) co_return;
    // Encoding the PNG and syncing it to the disk take longer than a frame: a worker does both,
    // from its own copy. A picture that came as a PNG (it decoded, so it is whole) is kept as it
    // came, which reads back as the same pixels without encoding them again; any other becomes a
    // PNG of its pixels. A copy half written is never read (it lands by rename).
    const auto body = answer.bytes();
    // Only one of the two is filled, and the worker tells from picture whether it has to encode.
    // Both own their data, because the routine and its answer may be gone before the job runs.
    std::vector<uint8_t> png;
    std::optional<engine::image::Image> picture;
    if (engine::image::Sniff(body) == engine::image::Format::Png)
        png.assign(body.begin(), body.end());
    else
        picture = engine::ImageFromTexture(*texture);
    engine::Workers::Start(std::chrono::seconds(10), [storage, entry, png = std::move(png),
                                                      picture = std::move(picture)]() mutable {
        // Removes the old copy first, so an unreadable one does not stay behind when encoding
        // fails.
        LogStorageFailure(storage.Delete(entry));
        if (picture) png = engine::image::EncodePng(*picture);
        if (png.empty())
            engine::LogWarning("cannot encode entry " + entry + " as PNG");
        else
            LogStorageFailure(storage.SaveBytes(entry, png));
    });
}

engine::Routine DataDispatcher::GetBgAndInstructionsTexture2DFromURL(std::string bgURL,
                                                                    std::string instructionURL) {
    // Both pictures are needed; without an address there is nothing to show.
    if (bgURL.empty() || instructionURL.empty()) co_return;
    std::array<engine::TexturePtr, 2> pictures;

    // The requests run one after the other, and a failed first one spares the second. An ok answer
    // without a texture counts as arrived, with the placeholder in its place. Neither picture goes
    // into the shared cache.
    engine::HttpResponse bg = co_await engine::http::GetImage(bgURL);
    if (!bg.ok()) co_return;
    pictures[0] = bg.texture ? bg.texture : engine::PlaceholderTexture();
    pictures[0]->wrap = engine::WrapMode::Clamp;

    engine::HttpResponse instructions = co_await engine::http::GetImage(instructionURL);
    if (!instructions.ok()) co_return;
    pictures[1] = instructions.texture ? instructions.texture : engine::PlaceholderTexture();
    pictures[1]->wrap = engine::WrapMode::Clamp;

    BgDownloaded.Raise(pictures);
}

}  // namespace qorvote
