#pragma once
// Every address the module builds from a host setting, the one table of them: which host (the
// settings static_content_host, regional_content_host, game_server, season_game_server,
// logo_host) and the fixed path. Code takes Url(endpoint) and adds only its request's own part
// (a query, a name); ContentAddresses builds the composed content addresses from this table.
// The development server keeps the server's side of the same paths (devserver/server/GameServer.h).
//
//   std::string url = Addresses::Url(Addresses::UserScore) + "?email=" + engine::UrlEncode(email);
//   std::string folder = Addresses::Url(Addresses::SeasonPictures);
#include <string>
#include <string_view>

namespace qorvote::Addresses {

enum class Host { StaticContent, RegionalContent, GameServer, SeasonGameServer, Logo };

struct Endpoint {
    Host host;
    std::string_view path;
};

// --- The game servers ---------------------------------------------------------------------------
inline constexpr Endpoint UserScore{Host::GameServer, "/argame2/frostwings/score"};
inline constexpr Endpoint UserHistory{Host::GameServer, "/argame2/frostwings/history"};
inline constexpr Endpoint UserPrizes{Host::GameServer, "/argame2/frostwings/prizes"};
inline constexpr Endpoint Visibility{Host::GameServer, "/argame2/frostwings/visibility"};
inline constexpr Endpoint Leaderboard{Host::GameServer, "/argame2/scores/leaderboard/Overall"};
inline constexpr Endpoint SoccerLeaderboard{Host::SeasonGameServer, "/argame2/scores/leaderboard/soccerar"};
inline constexpr Endpoint SeasonFeed{Host::SeasonGameServer, "/argame2/bramblers/questions?v=2"};

// --- Documents on the content hosts -------------------------------------------------------------
inline constexpr Endpoint MatchFeed{Host::StaticContent, "/ivh/shared/ivh_stg/Unity/temp/IVHSTG_target_test.json"};
inline constexpr Endpoint GoalOfTheSeasonFeed{Host::RegionalContent, "/zq/shared/bmb/videos/gots.json"};
inline constexpr Endpoint Config{Host::StaticContent, "/qor/shared/Unity/Motm/config.json"};
inline constexpr Endpoint FacepaintTexts{Host::StaticContent, "/qor/shared/Unity/LanguageFacePaint.xml"};
// Folders: a club's packages are <club>/UnityAssetBundles/ under the first; the picker's.
inline constexpr Endpoint ClubContent{Host::StaticContent, "/qor/shared/Unity/"};
inline constexpr Endpoint PickerCobalt{Host::StaticContent, "/gld/Unity/Primora/PrimoraCobalt"};
inline constexpr Endpoint Picker123{Host::StaticContent, "/gld/Unity/Primora/Primora123"};
inline constexpr Endpoint PickerTeamContent{Host::StaticContent, "/gld/Unity/Primora/UnityAssetBundles/"};

// --- Pictures -----------------------------------------------------------------------------------
inline constexpr Endpoint TeamLoadingPicture{Host::StaticContent,
                                             "/ivh/shared/ivh_stg/images/frost_predictor/team_loading.png"};
inline constexpr Endpoint PlayerLoadingPicture{Host::StaticContent,
                                               "/ivh/shared/ivh_stg/images/frost_predictor/player_loading.png"};
inline constexpr Endpoint MultipleWinnersIcon{Host::StaticContent, "/qor/shared/Unity/Motm/multiple_winners.png"};
inline constexpr Endpoint SeasonMultipleWinners{Host::StaticContent,
                                                "/ivh/shared/ivh_stg/images/frost_predictor/multiple_winners.png"};
// The season vote's folder of pictures, and two of its pictures.
inline constexpr Endpoint SeasonPictures{Host::StaticContent, "/zq/shared/bmb/"};
inline constexpr Endpoint SeasonSponsorPicture{Host::StaticContent, "/zq/shared/bmb/unity_sponsor_PoTS.png"};
inline constexpr Endpoint SeasonInstructionsPicture{Host::StaticContent, "/zq/shared/bmb/unity_instructions_PoTS.png"};
// Club logos: esp_<code>_<shade>.png in this folder.
inline constexpr Endpoint ClubLogos{Host::Logo, "/qor/shared/logos/"};

// The host part (scheme included) of the current settings.
std::string HostUrl(Host host);
// Host and path.
std::string Url(const Endpoint& endpoint);

}  // namespace qorvote::Addresses
