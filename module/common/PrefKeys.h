#pragma once
// Every preferences key that crosses the host boundary or that two subsystems share, with the
// default its readers pass. This is the one place where these names and defaults are written;
// every reader and writer goes through it.
//
// A key read with different defaults by different readers has one entry per default, named for
// the readers (FeatureLocale / FeatureLocaleOrSpanish). Keys whose name is built at run time (a
// game's own key, "vote-" + target name) have a helper.
//
//   int scene = qorvote::prefs::Get(qorvote::prefs::SceneId);      // -1 when missing
//   qorvote::prefs::Set(qorvote::prefs::FacepaintUrl, "");
//   engine::Device::Preferences().GetString(prefs::Username.name, prefs::Username.fallback);
#include <string>
#include <string_view>

namespace qorvote::prefs {

struct IntKey {
    std::string_view name;
    int fallback;
};
struct StringKey {
    std::string_view name;
    std::string_view fallback;
};

// --- Handshake with the host -------------------------------------------------------------------
// Which feature the dispatcher opens: 0 facepaint, 1 match vote (the common dispatcher knows more).
inline constexpr IntKey SceneId{"scene_id", -1};
// The dispatcher's log line of the current value reads it with 0.
inline constexpr IntKey SceneIdForLog{"scene_id", 0};
// 1: entering the dispatcher scene destroys the facepaint objects kept across scene loads.
inline constexpr IntKey FromUnity{"from_unity", -1};
// Folder of the chosen team's content packages, ending in "/".
inline constexpr StringKey FacepaintUrl{"facepaint_url", ""};
// The user's locale ("es-ES"). Most readers take the part before the first "-".
inline constexpr StringKey FeatureLocale{"feature_locale", ""};
// The same key as read by the facepaint texts, the language manager and the data requests.
inline constexpr StringKey FeatureLocaleOrSpanish{"feature_locale", "es-ES"};
// Address of the configuration document; its default depends on the content host (settings),
// see ContentAddresses::ConfigUrlFromPrefs().
inline constexpr std::string_view UnityConfig = "unity_config";

// --- Identity ----------------------------------------------------------------------------------
inline constexpr StringKey Username{"username", ""};
inline constexpr StringKey Email{"email", ""};
inline constexpr StringKey OrbiId{"orbi_id", ""};

// --- Voting ------------------------------------------------------------------------------------
// 0 opens the match vote live; any other value opens the results.
inline constexpr IntKey GameMode{"game_mode", 1};
// Target name of the game whose vote is open now.
inline constexpr StringKey CurrentGame{"current_game", ""};
// Non-zero: show the instructions before the voting screen.
inline constexpr IntKey TutorialComplete{"tutorial_complete", -1};
// Consent to appear on shared leaderboards: 1 yes, 0 no, -1 not answered.
inline constexpr IntKey ShareData{"share_data", -1};           // leaderboard screen and popup
inline constexpr IntKey ShareDataForVote{"share_data", 0};     // the two voting screens
inline constexpr IntKey SoccerShareData{"soccer_share_data", -1};
// The last sharing answer (1 yes, 0 no) the game server has not confirmed yet; missing once it has.
inline constexpr IntKey ShareDataUnsent{"share_data_unsent", -1};
// Response id of the user's season vote.
inline constexpr StringKey Pots{"pots", ""};

// A game's own key (its target name, or the season game's id): 0 once the user has voted.
inline IntKey GameVoted(std::string_view gameKey) { return {gameKey, -1}; }        // voting, results
inline IntKey GameVotedOrZero(std::string_view gameKey) { return {gameKey, 0}; }   // the two shells
// "vote-" + target name: response id of the user's vote in that game (default empty).
inline std::string VoteKeyName(std::string_view targetName) {
    return "vote-" + std::string(targetName);
}

// --- Texts -------------------------------------------------------------------------------------
// The camera-permission text in the current language, written by the consent popup.
inline constexpr StringKey CameraPermissions{"cameraPermissions", ""};

// The facepaint texts copied from the texts file; defaults as each reader uses them.
inline constexpr StringKey SplashText{"SplashText", ""};
inline constexpr StringKey ErrorText{"ErrorText", "Please try again later!"};          // download error, error screen
inline constexpr StringKey ErrorTextForTexts{"ErrorText", "Error! Please try again later!"};  // texts failure
inline constexpr StringKey MediaSaveText{"MediaSaveText", ""};
inline constexpr StringKey CameraText{"CameraText", "Error!Please try again later"};
inline constexpr StringKey ShareButtonText{"ShareButtonText", ""};
inline constexpr StringKey SaveButtonText{"SaveButtonText", ""};
inline constexpr StringKey DeleteButtonText{"DeleteButtonText", ""};
inline constexpr StringKey HeaderText{"HeaderText", ""};

// The eight texts-file attributes, in the order they are copied.
inline constexpr std::string_view FacepaintTextKeys[] = {
    "SplashText",      "ErrorText",      "MediaSaveText",    "CameraText",
    "ShareButtonText", "SaveButtonText", "DeleteButtonText", "HeaderText"};

// --- Analytics ---------------------------------------------------------------------------------
// "true" turns every analytics call into a no-op.
inline constexpr StringKey AnalyticsDebug{"analyticsDebug", "false"};
// Java classes of the host's analytics service and activity; their defaults are settings
// (analytics_class, analytics_activity_class).
inline constexpr std::string_view UnityAnalyticsPackage = "unity_analytics_package";
inline constexpr std::string_view UnityDispatcherActivity = "unity_dispatcher_activity";

// Every integer key above, each entry once: tools that write the store by name (the host's
// `prefs set`) store these names as integers. A test reads this header and fails on an integer key
// left out here.
inline constexpr const IntKey* IntKeys[] = {&SceneId,          &SceneIdForLog, &FromUnity,        &GameMode,
                                            &TutorialComplete, &ShareData,     &ShareDataForVote, &SoccerShareData,
                                            &ShareDataUnsent};
constexpr bool IsIntKeyName(std::string_view name) {
    for (const IntKey* key : IntKeys)
        if (key->name == name) return true;
    return false;
}

// --- Access through the device's preferences store ----------------------------------------------
int Get(const IntKey& key);
std::string Get(const StringKey& key);
void Set(const IntKey& key, int value);
void Set(const StringKey& key, std::string_view value);
// The text before the first "-" of a locale ("en-GB" -> "en"); a locale without "-" whole.
std::string LanguagePart(std::string_view locale);

}  // namespace qorvote::prefs
